"""The game's voice lines: one table of texts and voice settings, spoken by
espeak-ng and coloured by sox; the buzzer, the camera click and the winning
fanfare with its bleat are synthesised by sox; ffmpeg measures their loudness.

Every file is 16-bit mono PCM at 22050 Hz, brought to one loudness (TARGET_LUFS,
measured by ffmpeg's EBU R128 meter) with its true peak at most MAX_TRUE_PEAK,
and comes out the same on every run: sox runs with a fixed random seed and no
dither. The same table gives the game its subtitles (write_subtitles).
"""

import os
import re
import subprocess
import tempfile

RATE = "22050"

# name, text, espeak-ng voice (language+variant), pitch 0-99, words a minute,
# sox effects after speaking. Synthesised lines have a recipe instead of a text.
VOICE_LINES = [
    # wrong number
    ("UH_YOU_SUCK", "Uhhhh... you suck!", "en+croak", 30, 120, "pitch -200 reverb 15"),
    ("BUZZER", None, None, 0, 0, "buzzer"),
    ("TRY_AGAIN", "Nope. Try again.", "en-us+m3", 65, 150, "tempo 0.95"),
    ("SO_WRONG_IDIOT", "So wrong, you idiot!", "en+klatt3", 80, 145, "pitch 150"),
    ("COUNT_FEET", "Just count the feet, and divide by four!", "en-us+Andy", 55, 160, ""),
    ("DRUNK", "Are you drunk? Go home, you're drunk.", "en+grandpa", 40, 110,
     "tremolo 3 40 chorus 0.6 0.8 40 0.4 0.3 2 -s"),
    ("SOCIETY", "And people like you are part of society.", "en+Mr serious", 35, 135, "reverb 30"),
    # not a number
    ("ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER", "Are you dumb? This is not even a number!", "en+f4", 70, 165,
     ""),
    ("DO_YOU_TRY", "Do you even try?", "en-us+Storm", 45, 125, "pitch -100"),
    ("NORMAL_PEOPLE_NUMBERS", "Normal people type numbers here.", "en+m7", 50, 140, ""),
    ("TEACH_COUNTING", "Should I teach you counting? One. Two. Three.", "en+klatt2", 60, 140, ""),
    # time-out
    ("YOUR_MUM_IS_SO_SLOW", "Your mum is so slow... and so are you.", "en+croak", 45, 130, ""),
    ("CONCENTRATE", "Concentrate! Con, cen, trate!", "en-us+m1", 50, 170, "overdrive 6"),
    ("SO_SLOW", "Sooo... slooow...", "en+grandma", 40, 80, "tempo 0.8"),
    ("DIE_STUPIDITY", "I am dying of your stupidity.", "en+Demonic", 25, 120, "pitch -300 reverb 40"),
    # correct: a goat joins the herd
    ("SO_CLOSE", "Ooh, so close!", "en+f5", 75, 140, "reverb 10"),
    ("START_DOUBTING", "Now you start doubting yourself, don't you?", "en+AnxiousAndy", 55, 150, ""),
    # correct: the picture question, a goat dies, the game is won
    ("PICTURE_QUESTION", "Oh, how lovely. Do you want to take a picture?", "en+f2", 85, 150, "pitch 100"),
    ("DEAD_GOAT", "Oops. You counted so hard, a goat died.", "en+m2", 40, 130, "reverb 20"),
    ("WIN_GOAT", None, None, 0, 0, "fanfare"),
    # the difficulty changes
    ("LEVEL_PROGRESSION_0", "Fine. Back to normal.", "en+announcer", 45, 140, ""),
    ("LEVEL_PROGRESSION_1", "Let me make it easier for you, sweetie.", "en+f3", 80, 130, ""),
    ("LEVEL_PROGRESSION_2", "Too easy? Now it gets much harder!", "en+Demonic", 30, 140,
     "pitch -200 echo 0.8 0.7 60 0.3"),
    # answers to the picture question
    ("YES_PICTURE", "Say cheese!", "en+f1", 85, 150, "click"),
    ("NO_PICTURE", "Fine. No picture for you.", "en+m4", 40, 130, ""),
]


# Every line is heard at this integrated loudness (LUFS), within LOUDNESS_TOLERANCE,
# so that turning the volume up for a quiet line never means being blasted by the next.
TARGET_LUFS = -16.0
LOUDNESS_TOLERANCE = 0.5
# The highest true peak (dBTP) a line may reach; lines aim a little lower, so
# that rounding to 16 bits cannot push them over.
MAX_TRUE_PEAK = -1.0
AIMED_TRUE_PEAK = -1.5

# What the subtitles say for the sounds without words, by recipe.
SOUND_DESCRIPTIONS = {
    "buzzer": "[Buzzer]",
    "fanfare": "[Fanfare, then a goat bleats]",
    "click": "[Camera clicks]",
}


def sox(*args):
    # -R: sox's random numbers start from a fixed seed; -D: no dither.
    subprocess.run(["sox", "-R", "-D", *args], check=True)


def speak(text, voice, pitch, speed, path):
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", path, text], check=True)


def note(path, freq, seconds):
    """A brassy note: sawtooth and square an octave apart, softened."""
    sox("-r", RATE, "-c", "2", "-n", "-b", "16", path, "synth", str(seconds), "sawtooth", str(freq), "square",
        str(freq * 2), "remix", "-", "lowpass", "2500", "fade", "t", "0.01", str(seconds), "0.05", "vol", "0.5")


def bleat(path):
    """A goat's 'meh-eh-eh': a nasal tone that wavers quickly and falls."""
    sox("-r", RATE, "-c", "1", "-n", "-b", "16", path, "synth", "1.1", "sawtooth", "560-430", "tremolo", "11", "75",
        "bandpass", "1100", "900h", "fade", "t", "0.05", "1.1", "0.3", "vol", "0.8")


def click(path):
    """A camera's shutter: two short bursts of noise."""
    sox("-r", RATE, "-c", "1", "-n", "-b", "16", path, "synth", "0.03", "whitenoise", "vol", "0.4", "highpass", "2000",
        "pad", "0", "0.06", "repeat", "1", "fade", "t", "0", "0.15", "0.02")


def make_buzzer(out):
    # two low, rough tones at once: the game-show "wrong" buzzer
    sox("-r", RATE, "-c", "2", "-n", "-b", "16", out, "synth", "0.9", "sawtooth", "98", "square", "104", "remix", "-",
        "overdrive", "10", "fade", "t", "0.01", "0.9", "0.05", "gain", "-n", "-1")


def make_fanfare(out, tmp):
    parts = []
    # G4 C5 E5 G5, the last one held
    for i, (freq, seconds) in enumerate(((392, 0.14), (523, 0.14), (659, 0.14), (784, 0.6))):
        path = os.path.join(tmp, f"note{i}.wav")
        note(path, freq, seconds)
        parts.append(path)
    goat = os.path.join(tmp, "bleat.wav")
    bleat(goat)
    sox(*parts, goat, "-b", "16", out, "gain", "-n", "-1")


def measure(path):
    """Integrated loudness (LUFS) and true peak (dBTP) by ffmpeg's EBU R128 meter."""
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f",
                             "null", "-"], check=True, capture_output=True, text=True)
    summary = result.stderr[result.stderr.rindex("Summary:"):]
    loudness = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return loudness, peak


def limit(source, out, ceiling):
    """ffmpeg's look-ahead limiter: sample peaks at most `ceiling` dBFS, 5 ms ahead, 50 ms release."""
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source, "-af",
                    f"alimiter=limit={10 ** (ceiling / 20):.6f}:attack=5:release=50:level=false:latency=true",
                    "-c:a", "pcm_s16le", out], check=True)


def normalise(source, out, tmp):
    """Brings a line to TARGET_LUFS. Where its peaks stand too far above its
    loudness for a plain gain, they are limited first, a little more each round."""
    limited = os.path.join(tmp, "limited.wav")
    current, ceiling = source, None
    for _ in range(20):
        loudness, peak = measure(current)
        gain = TARGET_LUFS - loudness
        excess = peak + gain - AIMED_TRUE_PEAK
        if excess <= 0:
            sox(current, "-b", "16", out, "gain", f"{gain:.2f}")
            check_level(out)
            return
        ceiling = (peak if ceiling is None else ceiling) - excess - 0.25
        limit(source, limited, ceiling)
        current = limited
    raise RuntimeError(f"{out}: cannot reach {TARGET_LUFS} LUFS under {MAX_TRUE_PEAK} dBTP")


def check_level(path):
    loudness, peak = measure(path)
    if abs(loudness - TARGET_LUFS) > LOUDNESS_TOLERANCE or peak > MAX_TRUE_PEAK:
        raise RuntimeError(f"{path}: {loudness} LUFS, true peak {peak} dBTP")


def make_voice(name, text, voice, pitch, speed, effects, out, tmp):
    raw = os.path.join(tmp, name + ".raw.wav")
    speak(text, voice, pitch, speed, raw)
    inputs = [raw]
    if effects == "click":
        shutter = os.path.join(tmp, "click.wav")
        click(shutter)
        inputs.append(shutter)
        effects = ""
    # headroom first, so that reverb and echo do not clip before the final level
    sox(*inputs, "-c", "1", "-b", "16", out, "gain", "-6", *effects.split(), "rate", RATE, "gain", "-n", "-1")


def make_sounds(sounds_dir):
    os.makedirs(sounds_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text, voice, pitch, speed, effects in VOICE_LINES:
            made = os.path.join(tmp, name + ".wav")
            if effects == "buzzer":
                make_buzzer(made)
            elif effects == "fanfare":
                make_fanfare(made, tmp)
            else:
                make_voice(name, text, voice, pitch, speed, effects, made, tmp)
            normalise(made, os.path.join(sounds_dir, name + ".wav"), tmp)


def subtitle(text, effects):
    """What the player reads while a line plays: its words, and a bracketed
    description of any sound without words."""
    parts = [text, SOUND_DESCRIPTIONS.get(effects)]
    return " ".join(part for part in parts if part)


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_subtitles(path):
    """The game's table of subtitles, one for each line, as C++ source."""
    rows = [f"    {{\"sounds/{name}.wav\", {cpp_string(subtitle(text, effects))}}},"
            for name, text, _, _, _, effects in VOICE_LINES]
    with open(path, "w", encoding="utf-8") as target:
        target.write("// Made by tools/make_assets/voices.py from its table of voice lines: edit that table, not this\n"
                     "// file, so that a line and its subtitle cannot drift apart.\n"
                     "#include \"subtitles.h\"\n\nnamespace brimvale {\n\nnamespace {\n\n"
                     "constexpr SubtitleText texts[] = {\n" + "\n".join(rows) + "\n};\n\n}  // namespace\n\n"
                     "const std::span<const SubtitleText> subtitle_texts{texts};\n\n}  // namespace brimvale\n")

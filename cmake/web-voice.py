#!/usr/bin/python3
"""Makes one voice line smaller for the web page: 4-bit IMA ADPCM (a WAV
format that the game's checks and SDL read like any other) at a lower sample
rate, heard as loud as the desktop's line.

Usage: web-voice.py SOURCE.wav OUTPUT.wav RATE

Resampling drops what lies above half the new rate, and with it some of the
loudness of the lines whose effects add hiss or shimmer there; the ADPCM
steps raise the peaks a little. So the line is measured before and after
with ffmpeg's EBU R128 meter, as the game's lines were made, and given back
the loudness it lost, as far as its true peak stays clear of clipping. sox runs without
dither or randomness: a build gives the same bytes again."""
import os
import re
import subprocess
import sys
import tempfile

# dBTP: ADPCM's steps raise the peaks by up to a decibel. The game's own lines
# keep -1 dBTP (tools/make_assets/voices.py); these keep clear of clipping.
MAX_TRUE_PEAK = -0.5
CLOSE_ENOUGH = 0.1    # LU: a difference the meter's own rounding makes


def measure(path):
    """Integrated loudness (LUFS) and true peak (dBTP)."""
    report = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-i", path, "-af", "ebur128=peak=true",
                             "-f", "null", "-"], capture_output=True, text=True, check=True).stderr
    summary = report[report.rindex("Summary:"):]
    loudness = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return loudness, peak


def encode(source, output, rate, gain):
    subprocess.run(["sox", "-D", "-R", source, "-r", rate, "-e", "ima-adpcm", output, "gain", f"{gain:.2f}"],
                   check=True)


def main():
    source, output, rate = sys.argv[1:]
    loudness, peak = measure(source)
    ceiling = max(MAX_TRUE_PEAK, peak)
    with tempfile.TemporaryDirectory() as scratch:
        trial = os.path.join(scratch, "line.wav")
        gain = 0.0
        for _ in range(3):
            encode(source, trial, rate, gain)
            made_loudness, made_peak = measure(trial)
            lost, over = loudness - made_loudness, made_peak - ceiling
            if abs(lost) <= CLOSE_ENOUGH and over <= 0:
                break
            gain += min(lost, -over)  # what was lost, as far as the peak allows
        os.replace(trial, output)
    print(f"{os.path.basename(source)}: {loudness:.1f} LUFS, {peak:.1f} dBTP -> {made_loudness:.1f} LUFS, "
          f"{made_peak:.1f} dBTP at {rate} Hz (gain {gain:+.2f} dB)")


if __name__ == "__main__":
    main()

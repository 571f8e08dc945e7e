// Subtitles: what a voice line says, shown below the pen while the line plays,
// for a player who cannot hear it. The texts come from the same table that the
// voice lines are spoken from (tools/make_assets/voices.py writes
// subtitle_texts.cpp), so a line and its subtitle cannot drift apart.
#pragma once

#include "platform/seams.h"
#include "sdl_handles.h"
#include "types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// One voice line, by the path the game plays it from, and its subtitle.
struct SubtitleText {
    std::string_view line;
    std::string_view text;
};

// Every voice line's subtitle (generated).
extern const std::span<const SubtitleText> subtitle_texts;

// The subtitle of the line played from `path`; empty for a sound without one.
std::string_view subtitle_for(std::string_view path);

// Which subtitle shows when: from the frame in which a line starts until its
// duration has passed, by the millisecond ticks; a newer line replaces it.
// Lines are followed also while subtitles are off, so that switching them on
// shows the line that is playing.
class SubtitleTrack {
public:
    // Lines that `player` started before are not shown.
    SubtitleTrack(bool on, const platform::SoundPlayer& player) : on_(on), seen_(player.latest_start().number) {}

    bool on() const { return on_; }
    void toggle() { on_ = !on_; }

    // Takes up the line `player` started last, if it is new, as starting at `now_ms`.
    void follow(const platform::SoundPlayer& player, std::uint32_t now_ms);

    // What shows at `now_ms`: empty when subtitles are off or no line plays.
    std::string_view text(std::uint32_t now_ms) const;

private:
    bool on_;
    std::uint64_t seen_;  // the player's count of started lines, as last followed
    std::string_view text_;
    std::uint32_t start_ms_ = 0;
    std::uint32_t duration_ms_ = 0;
    bool not_heard_ = false;  // the line had not arrived: its words show even with subtitles off
};

// Draws a subtitle centred in a horizontal band of the frame, broken into two
// lines when one would not fit the frame's width. The text is rendered only
// when it changes.
class SubtitleView {
public:
    static constexpr int font_size = 24;
    static constexpr int margin = 20;  // kept clear at the frame's left and right edges

    // Opens the game's font at font_size; throws FatalError naming it when it cannot be opened.
    explicit SubtitleView(const char* font_file);

    // Draws `text` in `colour` centred between `band_top` and `band_bottom` of
    // `target`; nothing for an empty text.
    void draw(SDL_Surface* target, std::string_view text, Colour colour, int band_top, int band_bottom);

    // The text broken into the lines it is drawn as, each at most `width` pixels wide where a break allows.
    std::vector<std::string> lines(std::string_view text, int width) const;
    TTF_Font* font() const { return font_.get(); }

private:
    int text_width(const std::string& text) const;

    FontPtr font_;
    std::string rendered_text_;
    Colour rendered_colour_;
    std::vector<SurfacePtr> rendered_;
};

}  // namespace brimvale

/*
 * Picks the words for the voice line that started last and draws them. A SubtitleTrack notices a
 * new start by its number, looks the words up by path and lets them lapse by the clock; a
 * SubtitleView breaks them into lines that fit and keeps the rendered surfaces between frames.
 * follow must run before text in a frame for a line that has just started to show in it.
 */
#include "subtitles.h"

#include "platform/data_files.h"

#include <algorithm>
#include <cstdlib>

namespace brimvale {

std::string_view subtitle_for(std::string_view path) {
    // Plain std:: algorithms: the web build's standard library has no std::ranges ones.
    const auto found = std::find_if(subtitle_texts.begin(), subtitle_texts.end(),
                                    [&](const SubtitleText& subtitle) { return subtitle.line == path; });
    return found == subtitle_texts.end() ? std::string_view{} : found->text;
}

void SubtitleTrack::follow(const platform::SoundPlayer& player, std::uint32_t now_ms) {
    const platform::StartedLine& started = player.latest_start();
    // The number, not the path, tells a new start, so the same line played twice in a row restarts
    // its time.
    if (started.number == seen_) return;
    seen_ = started.number;
    text_ = subtitle_for(started.path);
    start_ms_ = now_ms;
    duration_ms_ = started.duration_ms;
    not_heard_ = started.not_arrived;
}

std::string_view SubtitleTrack::text(std::uint32_t now_ms) const {
    // The unsigned subtraction survives the tick count's wrap: a start at 4294967000 read at 200
    // gives 496 ms. Before the first line the duration is 0, so nothing shows.
    if ((!on_ && !not_heard_) || now_ms - start_ms_ >= duration_ms_) return {};
    return text_;
}

SubtitleView::SubtitleView(const char* font_file) : font_(platform::load_font(font_file, font_size)) {}

int SubtitleView::text_width(const std::string& text) const {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_.get(), text.c_str(), &w, &h);
    return w;
}

// One line when it fits; otherwise two, broken at the space nearest the middle
// that lets both fit (or, failing that, simply nearest the middle).
std::vector<std::string> SubtitleView::lines(std::string_view text, int width) const {
    const std::string whole(text);
    if (text_width(whole) <= width) return {whole};
    std::vector<std::size_t> spaces;
    for (std::size_t i = 0; i < whole.size(); ++i)
        if (whole[i] == ' ') spaces.push_back(i);
    if (spaces.empty()) return {whole};
    // For "Nope. Try again." the middle is 8 and the spaces are at 5 and 9, so 9 is tried first:
    // "Nope. Try" and "again.".
    const auto middle = static_cast<long>(whole.size() / 2);
    const auto from_middle = [&](std::size_t i) { return std::labs(static_cast<long>(i) - middle); };
    // Of two spaces as near the middle, the earlier one is tried first.
    std::stable_sort(spaces.begin(), spaces.end(),
                     [&](std::size_t a, std::size_t b) { return from_middle(a) < from_middle(b); });
    // The space at the break is dropped, so it does not push either centred line sideways.
    auto split = [&](std::size_t at) { return std::vector{whole.substr(0, at), whole.substr(at + 1)}; };
    for (std::size_t at : spaces) {
        auto two = split(at);
        if (text_width(two[0]) <= width && text_width(two[1]) <= width) return two;
    }
    return split(spaces.front());
}

void SubtitleView::draw(SDL_Surface* target, std::string_view text, Colour colour, int band_top, int band_bottom) {
    if (text.empty()) return;
    if (text != rendered_text_ || !(colour == rendered_colour_) || rendered_.empty()) {
        rendered_.clear();
        for (const std::string& line : lines(text, target->w - 2 * margin))
            rendered_.emplace_back(
                TTF_RenderUTF8_Blended(font_.get(), line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
        rendered_text_ = text;
        rendered_colour_ = colour;
    }
    const int line_height = TTF_FontLineSkip(font_.get());
    int top = (band_top + band_bottom) / 2 - line_height * static_cast<int>(rendered_.size()) / 2;
    for (const SurfacePtr& line : rendered_) {
        // A line that failed to render is null; it is skipped but keeps its height, so the other
        // line stays in place.
        if (line) {
            SDL_Rect dest{(target->w - line->w) / 2, top, 0, 0};
            SDL_BlitSurface(line.get(), nullptr, target, &dest);
        }
        top += line_height;
    }
}

}  // namespace brimvale

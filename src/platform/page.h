// The page around the frame, where the game runs in a web browser. On a phone
// the frame is small: the page shows the voice lines' words itself, at a size
// that can be read, lights up the keys that answer the picture question, and
// offers a new game once a won game's line has ended (a phone has no Escape).
// The page also stops the countdown's clock while it is hidden, so that a
// glance at another app does not cost the turn. On the desktop there is no
// page: the frame shows everything and the clock is the system's.
// page_desktop.cpp and page_web.cpp are the two sides; the build picks one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brimvale::platform {

// What a drawn frame is about, as the page needs to know it.
enum class PageMoment { turn_running, turn_stopped, picture_question, won };

struct PageView {
    std::string_view subtitle;  // the words the frame would show under the pen; empty: none
    PageMoment moment = PageMoment::turn_running;
    // A voice line still plays: the keys of the picture question and of the
    // won game wait for its end.
    bool line_playing = false;
};

// Hands the page what goes around this frame. True where the page shows the
// subtitles itself, and the frame leaves them out; false on the desktop.
bool show_around_frame(const PageView& view);

// Whole seconds since the epoch, as the countdown counts them. In a page the
// clock stands still while the page is hidden and goes on from where it
// stopped; on the desktop it is the system's.
std::int64_t countdown_clock_seconds();

// A page brings the voice lines after its first frame has been shown. For a
// line it names that has not arrived yet: how long the line lasts, in
// milliseconds (the page knows it from its build). Nothing once the line is
// at hand, for a line the page does not name, and always on the desktop.
std::optional<std::uint32_t> late_voice_line_ms(std::string_view path);

}  // namespace brimvale::platform

// The page's side (web/page.js): it shows the subtitles and the end of a won
// game, and keeps the clock that stands still while the page is hidden.
#include "platform/page.h"

#include <emscripten.h>

#include <cmath>
#include <string>

namespace brimvale::platform {

namespace {

const char* moment_name(PageMoment moment) {
    switch (moment) {
    case PageMoment::turn_running: return "running";
    case PageMoment::turn_stopped: return "stopped";
    case PageMoment::picture_question: return "picture-question";
    case PageMoment::won: return "won";
    }
    return "running";
}

}  // namespace

// Called every drawn frame: the page only touches its elements when
// something has changed.
bool show_around_frame(const PageView& view) {
    const std::string subtitle(view.subtitle);
    return EM_ASM_INT(
               {
                   if (!Module.showAroundFrame) return 0;
                   Module.showAroundFrame(UTF8ToString($0), UTF8ToString($1), $2 != 0);
                   return 1;
               },
               subtitle.c_str(), moment_name(view.moment), view.line_playing ? 1 : 0) != 0;
}

// web/loader.js answers -1 for a line at hand or one it does not name.
std::optional<std::uint32_t> late_voice_line_ms(std::string_view path) {
    const std::string name(path);
    const int ms = EM_ASM_INT({ return Module.lateVoiceLine ? Module.lateVoiceLine(UTF8ToString($0)) : -1; },
                              name.c_str());
    if (ms < 0) return std::nullopt;
    return static_cast<std::uint32_t>(ms);
}

// The page's clock in milliseconds; Date.now() where the page has none.
std::int64_t countdown_clock_seconds() {
    const double ms = EM_ASM_DOUBLE({ return Module.playClock ? Module.playClock() : Date.now(); });
    return static_cast<std::int64_t>(std::floor(ms / 1000.0));
}

}  // namespace brimvale::platform

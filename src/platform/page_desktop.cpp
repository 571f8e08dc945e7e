// No page around the desktop's window: the frame shows everything, and the
// countdown goes by the system's clock.
#include "platform/page.h"

#include <chrono>

namespace brimvale::platform {

bool show_around_frame(const PageView&) { return false; }

std::optional<std::uint32_t> late_voice_line_ms(std::string_view) { return std::nullopt; }

std::int64_t countdown_clock_seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace brimvale::platform

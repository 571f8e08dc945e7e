// The level's judge, given any answer text: whatever bytes a player's input
// method delivers must be judged without a fault, and every verdict must agree
// with what the answer plainly is.
#include "level.h"
#include "platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace brimvale;

namespace {

bool only_binary_digits(const std::u32string& text) {
    return !text.empty() && text.find_first_not_of(U"01") == std::u32string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes give the herd's count (any, though the game's lie within 0 to 210).
    const int amount = data[0] << 8 | data[1];
    const std::u32string answer =
        platform::utf8_to_u32(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    const AnswerKind kind = judge_answer(answer, amount);
    if (kind == AnswerKind::binary && !only_binary_digits(answer)) std::abort();
    if (answer.empty() && kind != AnswerKind::not_a_number) std::abort();
    // The count written in ASCII digits is correct (or the win, where both readings meet: "1" for one).
    if (judge_answer(platform::utf8_to_u32(std::to_string(amount)), amount) == AnswerKind::wrong) std::abort();
    return 0;
}

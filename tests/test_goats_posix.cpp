// The goat sheet's case of Linux's own: a named pipe in the sheet's place.
#include "goats_test.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace brimvale {
namespace {

using namespace goat_testing;

INSTANTIATE_TEST_SUITE_P(Spoilt, BadSheetTest,
                         ::testing::Values(
                             // Opening one used to wait for a writer for good, with the window frozen.
                             BadSheetCase{"BecameANamedPipe",
                                          [](const auto& sheet) {
                                              std::filesystem::remove(sheet);
                                              ASSERT_EQ(::mkfifo(sheet.c_str(), 0600), 0);
                                          },
                                          "it is a named pipe, not a regular file"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimvale

// Formats read from data files: only the expected conversions are filled.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "services/Format.h"

using namespace eng;

// Checks formatChecked, which takes a format, a string of expected kinds and the arguments, and
// returns the filled text. In the kinds, i stands for an integer and s for a string, and the
// conversions must match them in number and order. A mismatch gives an empty string and a log line
// instead of undefined behaviour.
TEST(FormatChecked, FillsTheExpectedConversions) {
    EXPECT_EQ(formatChecked("gold_%d", "i", 3), "gold_3");
    EXPECT_EQ(formatChecked("boughtGold_%i", "i", -12), "boughtGold_-12");
    EXPECT_EQ(formatChecked("%s_%d", "si", "nail", 4), "nail_4");
    EXPECT_EQ(formatChecked("%s_%d.png", "si", std::string("tool"), 10), "tool_10.png");
    EXPECT_EQ(formatChecked("100%% %03d", "i", 7), "100% 007");
    EXPECT_EQ(formatChecked("[%-4d][%4s]", "is", 5, "ab"), "[5   ][  ab]");
    EXPECT_EQ(formatChecked("plain", "", 0).size(), 0u);  // an argument too many
    EXPECT_EQ(formatChecked("plain", ""), "plain");
}

TEST(FormatChecked, RefusesEverythingElseWithOneLogLine) {
    struct Case {
        const char* fmt;
        const char* kinds;
    } cases[] = {
        {"%s", "i"},       {"%d%d", "i"},  {"%n", "i"},     {"%x", "i"},  {"%ld", "i"},
        {"%*d", "i"},      {"%.3d", "i"},  {"gold_", "i"},  {"%d_%s", "si"}, {"%", "i"},
        {"%99999d", "i"},  {"%p", "i"},    {"%f", "i"},
    };
    // Small widths and flags pass in the test above, but a huge width, a star, a precision or a
    // length modifier is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        log::Capture capture;
        EXPECT_EQ(formatChecked(c.fmt, c.kinds, 1), "");
        EXPECT_EQ(capture.count("Format: \"" + std::string(c.fmt) + "\""), 1u);
    }
    log::Capture capture;
    EXPECT_EQ(formatChecked("%s_%d", "si", 1, 2), "");  // arguments of the wrong kind
    EXPECT_EQ(capture.lines().size(), 1u);
}

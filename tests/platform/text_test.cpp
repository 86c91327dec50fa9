/*
 * Tests the GBK helpers, which convert to and from UTF-8, search, cut and count by whole two-byte
 * characters, and the fixed-width number fields, written right-aligned and read leniently or
 * strictly.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

namespace lc {
namespace {

TEST(Gbk, RoundTripKeepsCharactersOutsideGb2312) {
    const std::string gbk = "荀彧";  // 彧 lies outside GB2312
    // Two characters in four bytes shows that this file's narrow literals are GBK bytes, which
    // every test here relies on.
    EXPECT_EQ(gbk.size(), 4u);
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
    EXPECT_EQ(GbkToUtf8(gbk), "\xE8\x8D\x80\xE5\xBD\xA7");
}

TEST(Gbk, FindDoesNotMatchTheSecondByteOfACharacter) {
    // 豛 is 0xD8 0x5C: its second byte is a backslash.
    const std::string text = "豛\\";
    ASSERT_EQ(static_cast<unsigned char>(text[1]), 0x5C);
    // Positions are 1-based: the lone backslash is at byte offset 2, so 3, and a byte-by-byte scan
    // would wrongly stop on the trail byte.
    EXPECT_EQ(GbkFind(text, "\\"), 3);
    // 丂 (0x81 0x40) ends in '@'.
    EXPECT_EQ(GbkFind("丂@", "@"), 3);
    // No match gives 0; starting at 3 skips the comma at 2, finds the one at 4, and GbkFindLast
    // reports that same one.
    EXPECT_EQ(GbkFind("abc", "d"), 0);
    EXPECT_EQ(GbkFind("a,b,c", ",", 3), 4);
    EXPECT_EQ(GbkFindLast("a,b,c", ","), 4);
}

TEST(Gbk, CutNeverSplitsACharacter) {
    const std::string text = "列城烽烟";
    // Three bytes hold only one two-byte character, so the cut stops at 2 bytes rather than half a
    // character.
    EXPECT_EQ(GbkCut(text, 3), "列");
    EXPECT_EQ(GbkCut(text, 4), "列城");
    EXPECT_EQ(GbkCut(text, 100), text);
    // A two-byte character counts once: 4 bytes, 3 characters.
    EXPECT_EQ(GbkCharCount("a列b"), 3);
}

TEST(FixedWidth, WritesLikePrintfAndDoesNotCut) {
    struct Case {
        long long value;
        int width;
        const char* expected;
    } cases[] = {
        {7, 6, "     7"}, {0, 2, " 0"}, {-1, 2, "-1"}, {-5, 3, " -5"}, {1234, 3, "1234"}, {12345678, 8, "12345678"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fixed(c.value, c.width), c.expected) << c.value;
    // Fixed only pads and never cuts, while FixedExact gives nothing when the number is wider than
    // asked.
    EXPECT_FALSE(FixedExact(1000, 3).has_value());
    EXPECT_EQ(FixedExact(-99, 3).value(), "-99");
    EXPECT_EQ(FixedText("曹操", 10), "      曹操");
}

TEST(FixedWidth, ReadsLenientlyAndStrictly) {
    EXPECT_EQ(ReadNumber("     7"), 7);
    EXPECT_EQ(ReadNumber(" -12x"), -12);
    EXPECT_EQ(ReadNumber("abc"), 0);
    EXPECT_EQ(ReadNumber(""), 0);
    // Lenient reading clamps at the int maximum, where strict parsing rejects the number.
    EXPECT_EQ(ReadNumber("99999999999"), 2147483647);
    EXPECT_EQ(ParseNumber("  42"), 42);
    EXPECT_EQ(ParseNumber("-3"), -3);
    EXPECT_FALSE(ParseNumber("4 2").has_value());
    EXPECT_FALSE(ParseNumber("   ").has_value());
    EXPECT_FALSE(ParseNumber("99999999999").has_value());
}

}  // namespace
}  // namespace lc

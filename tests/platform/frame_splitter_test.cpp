#include <gtest/gtest.h>

#include "platform/frame_splitter.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

// Feeds the reads in order and collects every message handed on.
Messages FeedAll(FrameSplitter& splitter, const std::vector<std::string>& reads) {
    Messages all;
    for (const std::string& read : reads) {
        FrameSplitter::Result result = splitter.Feed(read);
        EXPECT_FALSE(result.overflow);
        all.insert(all.end(), result.messages.begin(), result.messages.end());
    }
    return all;
}

TEST(FrameSplitter, HandsOnWholeMessagesWhateverTheReads) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        Messages expected;
        size_t pending;
    } cases[] = {
        {"one in one read", {"ffhh\0"s}, {"ffhh"}, 0},
        {"two in one read", {"ffhh\0iidd12\0"s}, {"ffhh", "iidd12"}, 0},
        {"one over three reads", {"ffdd  ", "   7341", "     120\0"s}, {"ffdd     7341     120"}, 0},
        {"a NUL in the middle ends the first", {"ab\0cd\0"s}, {"ab", "cd"}, 0},
        {"the tail waits for its NUL", {"ab\0cd"s}, {"ab"}, 2},
        {"a NUL alone completes the held part", {"cc第一行\r\n", "\0"s}, {"cc第一行\r\n"}, 0},
        {"empty messages carry nothing", {"\0\0ab\0\0"s}, {"ab"}, 0},
        {"tabs and GBK pass untouched", {"ee  1张飞@许昌\t2\t\0"s}, {"ee  1张飞@许昌\t2\t"}, 0},
    };
    for (const Case& c : cases) {
        FrameSplitter splitter;
        EXPECT_EQ(FeedAll(splitter, c.reads), c.expected) << c.what;
        EXPECT_EQ(splitter.Pending(), c.pending) << c.what;
    }
}

TEST(FrameSplitter, AMessageOverTheLimitOverflowsWithoutWaitingForItsEnd) {
    FrameSplitter splitter;
    const std::string limit(FrameSplitter::kMaxMessage, 'a');
    FrameSplitter::Result fits = splitter.Feed(limit + '\0');
    ASSERT_EQ(fits.messages.size(), 1u);
    EXPECT_FALSE(fits.overflow);

    // Messages before the long one still arrive; the long one is refused as soon as it is too long.
    FrameSplitter::Result result = splitter.Feed(std::string("ok") + '\0' + limit);
    EXPECT_FALSE(result.overflow);
    result = splitter.Feed("b");
    EXPECT_TRUE(result.overflow);
    EXPECT_EQ(splitter.Pending(), 0u);
    result = splitter.Feed(std::string("late") + '\0');
    EXPECT_TRUE(result.overflow);
    EXPECT_TRUE(result.messages.empty());
}

TEST(FrameSplitter, FramesOnlyWhatCanTravelWhole) {
    EXPECT_EQ(FrameSplitter::Frame("ffhh"), std::string("ffhh\0", 5));
    EXPECT_TRUE(FrameSplitter::CanFrame(std::string(FrameSplitter::kMaxMessage, 'a')));
    EXPECT_FALSE(FrameSplitter::CanFrame(std::string(FrameSplitter::kMaxMessage + 1, 'a')));
    EXPECT_FALSE(FrameSplitter::CanFrame(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace lc

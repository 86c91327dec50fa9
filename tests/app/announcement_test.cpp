#include <gtest/gtest.h>

#include "app/announcement.h"
#include "platform/http.h"
#include "support/http_test_server.h"

namespace lc {
namespace {

TEST(Announcement, OnlyTheTextBetweenBothMarkers) {
    struct Case {
        const char* page;
        const char* expected;
    } cases[] = {
        {"x<body>\r\nHello\r\n</body>", "Hello"},
        {"<html><body>\r\n新的一季开始了！\r\n</body></html>", "新的一季开始了！"},
        {"<body>\r\n\r\n</body>", ""},
        {"no markers at all", ""},
        {"abc<body>\r\nonly the start marker", ""},
        // Only the end marker: the page's own bytes must not leak out as an announcement.
        {"0123456789abcdef\r\n</body>", ""},
        // The end marker before the start marker.
        {"\r\n</body>xx<body>\r\nlate", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractAnnouncement(c.page), c.expected) << c.page;
}

// The markers are bytes of the page: what comes before them need not be valid GBK, and control
// characters other than line breaks and tabs are not shown.
TEST(Announcement, MarkersAreFoundAsBytesAndControlCharactersAreDropped) {
    using namespace std::string_literals;
    struct Case {
        std::string page;
        std::string expected;
    } cases[] = {
        {"\x81<body>\r\n公告\r\n</body>", "公告"},
        {"\xFF\xFE\x80<body>\r\n今晚\r\n</body>", "今晚"},
        {"<body>\r\nA\0B\x07" "C\x1b\x7f\tD\r\nE\r\n</body>"s, "ABC\tD\r\nE"},
        {"<body>\r\n</body>", ""},
        {"\r\n</body><body>\r\nlater\r\n</body>", "later"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractAnnouncement(c.page), c.expected) << c.page;
}

TEST(Announcement, FetchedFromARealServer) {
    testing::HttpTestServer server;
    server.SetPage("/gonggao.htm", "<html><body>\r\n今晚八点开服\r\n</body></html>");
    EXPECT_EQ(ExtractAnnouncement(HttpGet(server.BaseAddress() + "/gonggao.htm")), "今晚八点开服");
}

}  // namespace
}  // namespace lc

#include <gtest/gtest.h>

#include "platform/http.h"
#include "support/http_test_server.h"

namespace lc {
namespace {

TEST(HttpGet, FetchesTheBodyAndSendsTheCookie) {
    testing::HttpTestServer server;
    server.SetPage("/gonggao.htm", "<body>\r\n公告\r\n</body>");
    EXPECT_EQ(HttpGet(server.BaseAddress() + "/gonggao.htm", "auth=1"), "<body>\r\n公告\r\n</body>");
    EXPECT_EQ(server.LastCookie(), "auth=1");
}

TEST(HttpGet, FailuresAreAnEmptyBody) {
    testing::HttpTestServer server;
    EXPECT_EQ(HttpGet(server.BaseAddress() + "/missing.htm"), "");  // 404
    EXPECT_EQ(HttpGet(""), "");
    EXPECT_EQ(HttpGet("file:///etc/passwd"), "");  // only web pages
    // A port where nobody listens: take a free one from a server that is gone.
    std::string gone;
    {
        testing::HttpTestServer closed;
        gone = closed.BaseAddress();
    }
    EXPECT_EQ(HttpGet(gone + "/x"), "");
}

}  // namespace
}  // namespace lc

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

// The cookie stands for the member's login: it follows a redirect that stays on the page's own
// scheme, host and port, and never one that leads anywhere else.
TEST(HttpGet, TheCookieStaysWithThePagesOwnHostAndPort) {
    testing::HttpTestServer site, elsewhere;
    site.SetPage("/profile", "own");
    elsewhere.SetPage("/profile", "other");
    const std::string sitePort = site.BaseAddress().substr(site.BaseAddress().rfind(':'));
    struct Case {
        const char* name;
        std::string location;
        std::string body;
        bool siteGetsCookie;
    } cases[] = {
        {"same host and port", "/profile", "own", true},
        {"same origin spelled out", site.BaseAddress() + "/profile", "own", true},
        {"another port", elsewhere.BaseAddress() + "/profile", "other", false},
        {"another host name", "http://localhost" + sitePort + "/profile", "own", false},
    };
    for (const Case& c : cases) {
        site.SetRedirect("/space", c.location);
        const int before = site.Requests();
        EXPECT_EQ(HttpGet(site.BaseAddress() + "/space", "auth=secret"), c.body) << c.name;
        EXPECT_EQ(site.Requests() - before, c.body == "own" ? 2 : 1) << c.name;
        if (c.body == "own")
            EXPECT_EQ(site.LastCookie(), c.siteGetsCookie ? "auth=secret" : "") << c.name;
        else
            EXPECT_EQ(elsewhere.LastCookie(), "") << c.name;
    }
    // Back from elsewhere to the page's own origin, the cookie goes along again.
    site.SetRedirect("/space", elsewhere.BaseAddress() + "/back");
    elsewhere.SetRedirect("/back", site.BaseAddress() + "/profile");
    EXPECT_EQ(HttpGet(site.BaseAddress() + "/space", "auth=secret"), "own");
    EXPECT_EQ(elsewhere.LastCookie(), "");
    EXPECT_EQ(site.LastCookie(), "auth=secret");
}

TEST(HttpGet, RedirectsEndAfterFiveOrAtAPlaceThatIsNoWebPage) {
    testing::HttpTestServer site;
    site.SetRedirect("/loop", "/loop");
    EXPECT_EQ(HttpGet(site.BaseAddress() + "/loop"), "");
    EXPECT_EQ(site.Requests(), 6);  // the first and five redirects
    site.SetRedirect("/file", "file:///etc/passwd");
    EXPECT_EQ(HttpGet(site.BaseAddress() + "/file"), "");
}

}  // namespace
}  // namespace lc

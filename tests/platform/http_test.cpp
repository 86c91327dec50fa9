#include <gtest/gtest.h>

#include <QThread>

#include <chrono>
#include <optional>

#include "platform/http.h"
#include "support/event_loop.h"
#include "support/hanging_up_site.h"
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

// A site that answers, even with an error or an empty page, answered; one that nobody serves, or
// that hangs up without a word, did not.
TEST(HttpFetch, TellsASiteThatAnsweredFromOneThatCouldNotBeReached) {
    testing::HttpTestServer server;
    server.SetPage("/empty", "");
    server.SetPage("/page", "body");
    testing::HangingUpSite hangsUp;
    std::string gone;
    {
        testing::HttpTestServer closed;
        gone = closed.BaseAddress();
    }
    const struct {
        std::string url;
        bool answered;
        std::string body;
    } cases[] = {
        {server.BaseAddress() + "/page", true, "body"},
        {server.BaseAddress() + "/empty", true, ""},
        {server.BaseAddress() + "/missing", true, ""},
        {gone + "/page", false, ""},
        {hangsUp.BaseAddress() + "/page", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const HttpPage page = HttpFetch(c.url);
        EXPECT_EQ(page.answered, c.answered) << c.url;
        EXPECT_EQ(page.body, c.body) << c.url;
    }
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


// The fetch's time limit holds for the whole fetch, every redirect included: a chain whose
// answers each come well within it still ends when the limit is spent.
TEST(HttpGet, OneTimeLimitCoversTheRedirects) {
    testing::HttpTestServer site;
    for (const char* hop : {"/1", "/2", "/3", "/4"}) site.SetRedirect(hop, std::string("/") + char(hop[1] + 1));
    site.SetRedirect("/5", "/page");
    site.SetPage("/page", "arrived");
    struct Case {
        int answerMs;  // how long each of the six answers takes
        std::string body;
    } cases[] = {
        {50, "arrived"},  // 0.3 s in all
        {1000, ""},       // 6 s in all, each answer well within the 3 s
    };
    for (const Case& c : cases) {
        site.SetDelayMs(c.answerMs);
        EXPECT_EQ(HttpGet(site.BaseAddress() + "/1", "", std::chrono::milliseconds(3000)), c.body) << c.answerMs;
    }
}

// A page loads while the caller's thread goes on; the body comes back on that thread.
TEST(PageFetcher, HandsTheBodyBackOnTheCallersThread) {
    testing::HttpTestServer site;
    site.SetPage("/page", "body");
    site.SetDelayMs(300);
    PageFetcher fetcher;
    std::optional<std::string> body;
    QThread* deliveredOn = nullptr;
    const std::string url = site.BaseAddress() + "/page";
    ASSERT_TRUE(fetcher.Fetch(url, "", [&](const HttpPage& page) {
        body = page.body;
        deliveredOn = QThread::currentThread();
    }));
    EXPECT_FALSE(body);  // Fetch did not wait for the page
    EXPECT_TRUE(fetcher.Loading(url));
    EXPECT_FALSE(fetcher.Fetch(url, "", [&](const HttpPage&) { ADD_FAILURE() << "fetched twice"; }));
    ASSERT_TRUE(testing::RunUntil([&] { return body.has_value(); }));
    EXPECT_EQ(*body, "body");
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_FALSE(fetcher.Loading(url));
    EXPECT_EQ(site.Requests(), 1);
}

// A fetcher that goes while a page loads (the program ends) stops the fetch and calls nobody.
TEST(PageFetcher, GoingStopsTheFetchesUnderWay) {
    constexpr int kPageTakesMs = 60'000;
    testing::HttpTestServer site;
    site.SetPage("/slow", "late");
    site.SetDelayMs(kPageTakesMs);
    bool called = false;
    std::optional<PageFetcher> fetcher(std::in_place);
    ASSERT_TRUE(fetcher->Fetch(site.BaseAddress() + "/slow", "", [&](const HttpPage&) { called = true; }));
    ASSERT_TRUE(testing::RunUntil([&] { return site.Requests() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    fetcher.reset();
    const auto takenToGo = std::chrono::steady_clock::now() - start;
    testing::RunUntil([] { return false; }, 200);
    EXPECT_FALSE(called);
    // A fetch that waited for the page would take all of it.
    EXPECT_LT(takenToGo, std::chrono::milliseconds(kPageTakesMs / 4));
}

}  // namespace
}  // namespace lc

#pragma once
// An HTTP GET of a page's body: connect time-out 3 s, 8 s in all, no cache. A failed fetch
// (no answer, an error status, a body over 4 MiB, more than 5 redirects) is an empty body.
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace lc {

inline constexpr std::chrono::milliseconds kHttpTimeLimit{8000};

// What a fetch brought: the body (empty on any failure), and whether the site answered at all.
// A site that answers with an error, or an empty page, answered; one that cannot be reached (no
// connection, no whole answer in time) did not.
struct HttpPage {
    std::string body;
    bool answered = false;
};

// Redirects are followed; the cookie (the member's login) goes only to the scheme, host and
// port of url itself, never to a place a redirect leads elsewhere.
// The time limit holds for the whole fetch, redirects included; a stop request ends it early
// (an empty body).
HttpPage HttpFetch(const std::string& url, const std::string& cookie = "",
                   std::chrono::milliseconds timeLimit = kHttpTimeLimit, std::stop_token stop = {});
// The body alone.
std::string HttpGet(const std::string& url, const std::string& cookie = "",
                    std::chrono::milliseconds timeLimit = kHttpTimeLimit, std::stop_token stop = {});

// Fetches pages off the window thread, so that the window keeps answering while a page loads,
// and hands each body back to the thread that made the fetcher, through its Qt event loop.
class PageFetcher {
public:
    using Done = std::function<void(const HttpPage& page)>;

    PageFetcher();
    // Stops the fetches under way and waits for them; their done is never called.
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    // Starts fetching url (HttpFetch) and returns at once; done runs later on this thread with
    // what came. False, and nothing started, while the same url is still loading.
    bool Fetch(const std::string& url, const std::string& cookie, Done done,
               std::chrono::milliseconds timeLimit = kHttpTimeLimit);
    bool Loading(const std::string& url) const;
    // No page is loading, and every done has run.
    bool Idle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lc

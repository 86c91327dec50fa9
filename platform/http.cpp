#include "platform/http.h"

#include <curl/curl.h>

#include <QObject>
#include <QMetaObject>

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace lc {
namespace {

constexpr size_t kMaxBody = 4 * 1024 * 1024;
constexpr int kMaxRedirects = 5;
constexpr std::chrono::milliseconds kConnectTimeLimit{3000};

size_t Collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    size_t bytes = size * count;
    if (body->size() + bytes > kMaxBody) return 0;  // aborts the transfer
    body->append(data, bytes);
    return bytes;
}

// Scheme, host and port of an address (the port spelled out even when it is the scheme's
// default), lower-cased by the parser; nothing when the address does not parse.
std::optional<std::string> OriginOf(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<std::string> origin;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = std::string(scheme) + "://" + host + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(handle);
    return origin;
}

struct Answer {
    bool ok = false;
    bool answered = false;  // an answer came, if perhaps too big to take
    long status = 0;
    std::string body;
    std::string redirect;  // where a 3xx answer points, resolved against the request's address
};

// Aborts the transfer once its fetch has been asked to stop.
int StopRequested(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// One request, no redirect followed, given the time the whole fetch has left.
Answer GetOnce(const std::string& url, const std::string& cookie, std::chrono::milliseconds left,
               const std::stop_token& stop) {
    Answer answer;
    CURL* curl = curl_easy_init();
    if (!curl) return answer;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(kConnectTimeLimit, left).count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopRequested);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!cookie.empty()) curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
    const CURLcode result = curl_easy_perform(curl);
    answer.ok = result == CURLE_OK;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.answered = answer.ok || (result == CURLE_WRITE_ERROR && answer.status != 0);
    char* location = nullptr;
    if (answer.ok && answer.status >= 300 && answer.status < 400 &&
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
        answer.redirect = location;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace

HttpPage HttpFetch(const std::string& url, const std::string& cookie, std::chrono::milliseconds timeLimit,
                   std::stop_token stop) {
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (url.empty()) return {};
    // One deadline for the whole fetch: each redirect gets only what the ones before it left.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    // Redirects are followed here rather than by libcurl, which would hand the cookie to
    // whatever host, scheme or port a redirect names: the cookie goes only to the origin of
    // the address asked for.
    const std::optional<std::string> home = OriginOf(url);
    std::string next = url;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero() || stop.stop_requested()) return {};
        const bool sameOrigin = home && OriginOf(next) == home;
        Answer answer = GetOnce(next, sameOrigin ? cookie : std::string(), left, stop);
        if (!answer.ok || answer.status >= 400) return {{}, answer.answered};
        if (answer.redirect.empty()) return {answer.status >= 300 ? std::string() : std::move(answer.body), true};
        next = std::move(answer.redirect);
    }
    return {{}, true};  // too many redirects
}

std::string HttpGet(const std::string& url, const std::string& cookie, std::chrono::milliseconds timeLimit,
                    std::stop_token stop) {
    return HttpFetch(url, cookie, timeLimit, std::move(stop)).body;
}

struct PageFetcher::Impl {
    struct Job {
        std::string url;
        std::jthread thread;
    };
    // Lives on the thread that made the fetcher: what is posted to it runs there, and what is
    // still pending when it goes is dropped with it.
    QObject home;
    std::list<Job> jobs;  // window thread only
};

PageFetcher::PageFetcher() : impl_(std::make_unique<Impl>()) {}

PageFetcher::~PageFetcher() {
    // The threads post to home until they end, so home outlives them.
    for (Impl::Job& job : impl_->jobs) job.thread.request_stop();
    for (Impl::Job& job : impl_->jobs) job.thread.join();
}

bool PageFetcher::Loading(const std::string& url) const {
    for (const Impl::Job& job : impl_->jobs)
        if (job.url == url) return true;
    return false;
}

bool PageFetcher::Idle() const { return impl_->jobs.empty(); }

bool PageFetcher::Fetch(const std::string& url, const std::string& cookie, Done done,
                        std::chrono::milliseconds timeLimit) {
    if (Loading(url)) return false;
    Impl& impl = *impl_;
    auto job = impl.jobs.insert(impl.jobs.end(), Impl::Job{url, {}});
    job->thread = std::jthread([&impl, job, url, cookie, timeLimit, done = std::move(done)](std::stop_token stop) {
        HttpPage page = HttpFetch(url, cookie, timeLimit, stop);
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            &impl.home,
            [&impl, job, done, page = std::move(page)] {
                job->thread.join();  // it ends right after posting this
                impl.jobs.erase(job);
                done(page);
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace lc

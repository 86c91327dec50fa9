#pragma once
// A real web server on 127.0.0.1 with a free port, serving pages that a test sets.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace lc::testing {

class HttpTestServer {
public:
    HttpTestServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string body, location;
            int delayMs = 0;
            {
                std::lock_guard lock(mutex_);
                lastCookie_ = request.get_header_value("Cookie");
                ++requests_;
                delayMs = delayMs_;
                if (auto moved = redirects_.find(request.target); moved != redirects_.end()) {
                    location = moved->second;
                } else if (auto it = pages_.find(request.target); it != pages_.end()) {
                    body = it->second;
                } else if (!FromFolder(request.path, body)) {
                    response.status = 404;
                    return;
                }
            }
            {
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return closing_; });
                released_.wait(lock, [this] { return !held_; });
            }
            if (!location.empty())
                response.set_redirect(location);
            else
                response.set_content(body, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpTestServer() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        Release();
        server_.stop();
        thread_.join();
    }

    // target is the path with its query, e.g. "/gonggao.htm".
    void SetPage(const std::string& target, const std::string& body) {
        std::lock_guard lock(mutex_);
        pages_[target] = body;
    }
    // Pages not set are served from the folder, as a static web server does: the address's
    // path names the file and the query is not looked at.
    void ServeFolder(const std::filesystem::path& folder) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
    }
    // A request for target is answered "302 Found" with the location.
    void SetRedirect(const std::string& target, const std::string& location) {
        std::lock_guard lock(mutex_);
        redirects_[target] = location;
    }
    // Every answer, a redirect too, waits this long, or until the server goes: a test never
    // waits out a long delay that the program gave up on.
    void SetDelayMs(int ms) {
        std::lock_guard lock(mutex_);
        delayMs_ = ms;
    }
    // Every answer waits from now until Release, as the answers of a slow site do.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    std::string LastCookie() {
        std::lock_guard lock(mutex_);
        return lastCookie_;
    }
    int Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    // The caller holds mutex_. The path stays inside the folder: no "..", and leading slashes
    // dropped, as "//etc/passwd" would otherwise name a file outside it.
    bool FromFolder(const std::string& path, std::string& body) const {
        if (folder_.empty() || path.find("..") != std::string::npos) return false;
        const std::filesystem::path inside = std::filesystem::path(path).relative_path();
        if (inside.empty()) return false;
        std::ifstream file(folder_ / inside, std::ios::binary);
        if (!file) return false;
        body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return true;
    }

    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::string> redirects_;
    int requests_ = 0;
    std::filesystem::path folder_;
    std::string lastCookie_;
    int delayMs_ = 0;
    bool held_ = false;
    bool closing_ = false;
    std::condition_variable released_;
    int port_ = 0;
};

}  // namespace lc::testing

#include "platform/ini_write_behind.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

template <class Entries>
auto FindKey(Entries& entries, const std::filesystem::path& file, std::string_view section, std::string_view key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.SameKey(file, section, key); });
}

}  // namespace

IniWriteBehind::~IniWriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void IniWriteBehind::Write(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view value, unsigned mode) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = FindKey(waiting_, file, section, key); it != waiting_.end()) {
            it->value = value;
            it->mode = mode;
        } else {
            waiting_.push_back({file, std::string(section), std::string(key), std::string(value), mode});
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

std::optional<std::string> IniWriteBehind::Waiting(const std::filesystem::path& file, std::string_view section,
                                                   std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = FindKey(waiting_, file, section, key); it != waiting_.end()) return it->value;
    if (auto it = FindKey(writing_, file, section, key); it != writing_.end()) return it->value;
    return std::nullopt;
}

void IniWriteBehind::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && writing_.empty(); });
}

void IniWriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and everything is written
        writing_.swap(waiting_);
        for (const Entry& entry : writing_) {
            auto last = FindKey(written_, entry.file, entry.section, entry.key);
            if (last != written_.end() && last->value == entry.value) continue;
            lock.unlock();
            bool ok = false;
            GuardEvent([&] { ok = IniWrite(entry.file, entry.section, entry.key, entry.value, entry.mode); });
            lock.lock();
            last = FindKey(written_, entry.file, entry.section, entry.key);
            if (!ok) {
                if (last != written_.end()) written_.erase(last);
            } else if (last != written_.end()) {
                last->value = entry.value;
            } else {
                written_.push_back(entry);
            }
        }
        writing_.clear();
        changed_.notify_all();
    }
}

}  // namespace lc

#include "platform/ini_write_behind.h"

#include <QMetaObject>
#include <QObject>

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

IniWriteBehind::IniWriteBehind() : home_(std::make_unique<QObject>()) {}

IniWriteBehind::~IniWriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void IniWriteBehind::Write(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view value, unsigned mode, std::string notSaved) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = FindKey(waiting_, file, section, key); it != waiting_.end()) {
            it->value = value;
            it->mode = mode;
            it->notSaved = std::move(notSaved);
        } else {
            waiting_.push_back({file, std::string(section), std::string(key), std::string(value), mode, std::move(notSaved)});
        }
        // What this file could not take before goes with it, should it take it now.
        for (auto it = notSaved_.begin(); it != notSaved_.end();) {
            if (it->file == file && FindKey(waiting_, it->file, it->section, it->key) == waiting_.end()) {
                waiting_.push_back(std::move(*it));
                it = notSaved_.erase(it);
            } else {
                ++it;
            }
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

std::optional<std::string> IniWriteBehind::Unwritten(const std::filesystem::path& file, std::string_view section,
                                                     std::string_view key) const {
    std::lock_guard lock(mutex_);
    for (const std::vector<Entry>* entries : {&waiting_, &writing_, &notSaved_})
        if (auto it = FindKey(*entries, file, section, key); it != entries->end()) return it->value;
    return std::nullopt;
}

void IniWriteBehind::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && writing_.empty(); });
}

void IniWriteBehind::OnNotSaved(std::function<void(const std::string& text)> tell) {
    std::lock_guard lock(mutex_);
    tell_ = std::move(tell);
}

void IniWriteBehind::TellNotSaved(const std::string& text) {
    std::lock_guard lock(mutex_);
    TellLocked(text);
}

void IniWriteBehind::TellLocked(const std::string& text) {
    if (text.empty() || std::find(told_.begin(), told_.end(), text) != told_.end()) return;
    told_.push_back(text);
    QMetaObject::invokeMethod(
        home_.get(),
        [this, text] {
            std::function<void(const std::string&)> tell;
            {
                std::lock_guard lock(mutex_);
                tell = tell_;
            }
            if (tell) tell(text);
        },
        Qt::QueuedConnection);
}

void IniWriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and everything is written
        writing_.swap(waiting_);
        for (const Entry& entry : writing_) {
            lock.unlock();
            bool ok = false;
            GuardEvent([&] { ok = IniWrite(entry.file, entry.section, entry.key, entry.value, entry.mode); });
            lock.lock();
            auto kept = FindKey(notSaved_, entry.file, entry.section, entry.key);
            if (ok) {
                if (kept != notSaved_.end()) notSaved_.erase(kept);
                continue;
            }
            if (kept != notSaved_.end()) *kept = entry;
            else notSaved_.push_back(entry);
            TellLocked(entry.notSaved);
        }
        writing_.clear();
        changed_.notify_all();
    }
}

}  // namespace lc

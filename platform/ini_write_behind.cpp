#include "platform/ini_write_behind.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/ini_file.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

// How long a value that waited in vain for another copy of the program waits before it is
// tried again (each try waits kIniLockWait for that copy besides).
constexpr std::chrono::milliseconds kIniLockRetry{1000};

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
                           std::string_view value, unsigned mode, NotSavedWords notSaved) {
    {
        std::lock_guard lock(mutex_);
        // The newest value of a key is the one to write; one kept back from before goes with it.
        std::erase_if(kept_, [&](const Entry& e) { return e.SameKey(file, section, key); });
        if (auto it = FindKey(waiting_, file, section, key); it != waiting_.end()) {
            it->value = value;
            it->mode = mode;
            it->notSaved = std::move(notSaved);
            it->tried = false;
            it->before.reset();
        } else {
            waiting_.push_back({file, std::string(section), std::string(key), std::string(value), mode, std::move(notSaved)});
        }
        // What this file could not take before goes with it, should it take it now.
        TryKeptAgain([&](const Entry& e) { return e.file == file; });
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

std::optional<std::string> IniWriteBehind::Unwritten(const std::filesystem::path& file, std::string_view section,
                                                     std::string_view key) const {
    std::lock_guard lock(mutex_);
    for (const std::vector<Entry>* entries : {&waiting_, &writing_, &kept_})
        if (auto it = FindKey(*entries, file, section, key); it != entries->end()) return it->value;
    return std::nullopt;
}

void IniWriteBehind::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && writing_.empty(); });
}

void IniWriteBehind::LastTry() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;  // nothing was ever handed over
    lastTry_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !lastTry_ && waiting_.empty() && writing_.empty(); });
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

template <class Keep>
void IniWriteBehind::TryKeptAgain(Keep&& keep) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (keep(*it) && FindKey(waiting_, it->file, it->section, it->key) == waiting_.end()) {
            waiting_.push_back(std::move(*it));
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void IniWriteBehind::Run() {
    std::unique_lock lock(mutex_);
    const auto due = [this] { return stopping_ || lastTry_ || !waiting_.empty(); };
    const auto lockedOut = [](const Entry& e) { return e.kept == IniWriteResult::Locked; };
    for (;;) {
        // A value that waited in vain for another copy's change goes once that change is done.
        if (std::none_of(kept_.begin(), kept_.end(), lockedOut))
            changed_.wait(lock, due);
        else if (!changed_.wait_for(lock, kIniLockRetry, due))
            TryKeptAgain(lockedOut);
        if (lastTry_) TryKeptAgain([](const Entry&) { return true; });
        const bool last = std::exchange(lastTry_, false);
        if (!waiting_.empty()) WriteWaiting(lock);
        if (last) changed_.notify_all();
        if (stopping_ && waiting_.empty()) return;  // everything that waited is written
    }
}

void IniWriteBehind::WriteWaiting(std::unique_lock<std::mutex>& lock) {
    writing_.swap(waiting_);
    // A file that another copy keeps to itself is not waited for twice in one round.
    std::vector<std::filesystem::path> lockedFiles;
    for (Entry& entry : writing_) {
        const bool waitedInVain = std::find(lockedFiles.begin(), lockedFiles.end(), entry.file) != lockedFiles.end();
        lock.unlock();
        IniWriteResult result = waitedInVain ? IniWriteResult::Locked : IniWriteResult::Refused;
        if (!waitedInVain) {
            GuardEvent([&] {
                // Tried again, it goes only over what the key held when it was first tried.
                if (!std::exchange(entry.tried, true)) {
                    if (const std::optional<std::string> text = ReadExistingFile(entry.file))
                        entry.before = IniValue(*text, entry.section, entry.key);
                    result = IniSet(entry.file, entry.section, entry.key, entry.value, entry.mode);
                } else {
                    result = IniSet(entry.file, entry.section, entry.key, entry.value, entry.mode,
                                    entry.before ? &*entry.before : nullptr);
                }
            });
        }
        lock.lock();
        // Written, or overtaken by a newer value of another copy, or by a newer one of this copy
        // that waits: nothing to keep.
        if (result == IniWriteResult::Written || result == IniWriteResult::Overtaken ||
            FindKey(waiting_, entry.file, entry.section, entry.key) != waiting_.end())
            continue;
        if (result == IniWriteResult::Locked) lockedFiles.push_back(entry.file);
        entry.kept = result;
        TellLocked(result == IniWriteResult::Locked ? entry.notSaved.locked : entry.notSaved.refused);
        kept_.push_back(std::move(entry));
    }
    writing_.clear();
    changed_.notify_all();
}

}  // namespace lc

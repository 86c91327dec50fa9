#pragma once
// Keys of INI files written beside the window's work. A value that may change many times a
// second (a server can hand out a secret with every message) is taken in memory at once and
// reaches its file on a thread of its own: only the newest value of each key, however many
// came while a write ran. A value that cannot reach its file (read-only, unreadable, a full disk,
// another copy of the program changing it too long) is kept in memory for this run and tried
// again, and the player is told once why.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ini_file.h"

class QObject;

namespace lc {

class IniWriteBehind {
public:
    // What the player is told, once, when a value cannot reach its file, by why (empty: nothing).
    struct NotSavedWords {
        std::string refused;  // the file cannot take it (read-only, unreadable, a full disk)
        std::string locked;   // another copy of the program kept the file to itself too long
    };

    // What it tells goes to the thread that makes it.
    IniWriteBehind();
    IniWriteBehind(const IniWriteBehind&) = delete;
    IniWriteBehind& operator=(const IniWriteBehind&) = delete;
    // Writes what waits, then ends the thread.
    ~IniWriteBehind();

    // Sets section/key of file to value, as IniWrite does, soon. Never waits on the disk.
    // A value the file refuses is kept in memory for this run and tried again with the next value
    // for that file; one that waited in vain for another copy of the program is tried again every
    // moment until it goes. Either is tried again at LastTry, and goes only over what the key
    // held when it was first tried: a value another copy wrote since is newer, and stays.
    void Write(const std::filesystem::path& file, std::string_view section, std::string_view key,
               std::string_view value, unsigned mode = 0644, NotSavedWords notSaved = {});
    // The value handed over for that key that is not in its file, if any: still to be written,
    // or kept in memory because it could not be.
    std::optional<std::string> Unwritten(const std::filesystem::path& file, std::string_view section,
                                         std::string_view key) const;
    // Returns once everything handed over so far has been written (or has failed to be).
    void Flush();
    // As the program ends: every value kept back is tried once more, with what waits, and this
    // returns once each has gone or failed again.
    void LastTry();

    // Receives each text to tell, once, on the thread that made the writer.
    void OnNotSaved(std::function<void(const std::string& text)> tell);
    // Tells text as a value that could not be saved does (once); for a write made elsewhere.
    // Any thread.
    void TellNotSaved(const std::string& text);

private:
    struct Entry {
        std::filesystem::path file;
        std::string section, key, value;
        unsigned mode = 0644;
        NotSavedWords notSaved;
        bool tried = false;
        // What the key held as the value was first tried (when the file could be read).
        std::optional<std::string> before;
        IniWriteResult kept = IniWriteResult::Written;  // why it is kept back
        bool SameKey(const std::filesystem::path& f, std::string_view s, std::string_view k) const {
            return file == f && section == s && key == k;
        }
    };
    void Run();
    // Writes what waits, one value after another; called and returns with the lock held.
    void WriteWaiting(std::unique_lock<std::mutex>& lock);
    // Hands the kept values that keep should try again back to waiting_.
    template <class Keep>
    void TryKeptAgain(Keep&& keep);
    void TellLocked(const std::string& text);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> waiting_;   // one per key, its newest value
    std::vector<Entry> writing_;   // taken by the thread, not yet in the files
    std::vector<Entry> kept_;      // values that could not be written, kept for this run
    std::vector<std::string> told_;
    std::function<void(const std::string&)> tell_;
    std::unique_ptr<QObject> home_;  // on the thread that made the writer
    bool lastTry_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lc

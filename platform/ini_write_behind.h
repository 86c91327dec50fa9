#pragma once
// Keys of INI files written beside the window's work. A value that may change many times a
// second (a server can hand out a secret with every message) is taken in memory at once and
// reaches its file on a thread of its own: only the newest value of each key, however many
// came while a write ran, and none that the file was last given already.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lc {

class IniWriteBehind {
public:
    IniWriteBehind() = default;
    IniWriteBehind(const IniWriteBehind&) = delete;
    IniWriteBehind& operator=(const IniWriteBehind&) = delete;
    // Writes what waits, then ends the thread.
    ~IniWriteBehind();

    // Sets section/key of file to value, as IniWrite does, soon. Never waits on the disk.
    void Write(const std::filesystem::path& file, std::string_view section, std::string_view key,
               std::string_view value, unsigned mode = 0644);
    // The value handed over for that key and not yet in its file, if any.
    std::optional<std::string> Waiting(const std::filesystem::path& file, std::string_view section,
                                       std::string_view key) const;
    // Returns once everything handed over so far has been written (or has failed to be).
    void Flush();

private:
    struct Entry {
        std::filesystem::path file;
        std::string section, key, value;
        unsigned mode = 0644;
        bool SameKey(const std::filesystem::path& f, std::string_view s, std::string_view k) const {
            return file == f && section == s && key == k;
        }
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> waiting_;   // one per key, its newest value
    std::vector<Entry> writing_;   // taken by the thread, not yet in the files
    std::vector<Entry> written_;   // what each key's file was last given
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lc

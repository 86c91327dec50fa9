#pragma once
// One key of one section of an INI file, as GBK bytes. Reading never fails: a file that cannot
// be read, a missing section or key give the default. Writing keeps every other line as it was
// and replaces the file in one step, so a crash never leaves half a file behind.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

// Section and key names match without regard to ASCII case; spaces around names and values
// are dropped. Lines that are neither a section, a key=value pair, a comment nor blank are skipped.
std::string IniRead(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue = "");

// IniRead of an INI text already read.
std::string IniValue(const std::string& iniText, std::string_view section, std::string_view key,
                     std::string_view defaultValue = "");

// How an INI text reads: how many section and key=value lines it has, and the numbers (from 1)
// of the lines that are none of these, nor a comment or blank, which reading skips.
struct IniShape {
    int sections = 0;
    int keys = 0;
    std::vector<int> strayLines;
};
IniShape ShapeOfIni(const std::string& iniText);

// How long a change waits for another copy of the program to finish its own.
inline constexpr std::chrono::milliseconds kIniLockWait{2000};

// What became of a change to an INI file.
enum class IniWriteResult {
    Written,    // the file holds the value (it may have held it already)
    Locked,     // another copy was changing the file for longer than kIniLockWait: nothing was
                // changed, and the same change may go once it is done
    Refused,    // the file cannot take it (read-only, unreadable, a full disk, no file in its
                // place): it is left as it was
    Overtaken,  // the key no longer held what the change expected (another copy wrote it
                // meanwhile): nothing was changed
};

// Sets section/key to value, creating the file, the section or the key when missing.
// The change is made on the file as it is at that moment, under a lock that every copy of the
// program takes (the file "<name>.lock" beside it), so that a line another copy has just written
// is kept; past kIniLockWait of waiting for it, the change is not made. A link is written
// through: its target changes, the link stays.
// A file that is there but cannot be read (a folder, no permission to read it) or is read-only
// is left as it is. Setting a value the file holds already writes nothing and succeeds.
// mode: the permissions of a file made anew (0600 for a file that holds a secret); a file that
// was there keeps its owner and its mode, narrowed to mode.
// expected: when given, the change is made only while the key holds that value (a missing key
// holds ""), as read under the lock.
IniWriteResult IniSet(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view value, unsigned mode = 0644, const std::string* expected = nullptr);
// IniSet without an expected value: true when Written.
bool IniWrite(const std::filesystem::path& file, std::string_view section, std::string_view key,
              std::string_view value, unsigned mode = 0644);

// Runs in IniWrite once it has read the file and before it writes the change back: lets a test
// hold one writer there while another tries. Unset in the program.
void SetIniWriteHook(std::function<void()> hook);

// Writes text to file through a temporary file, fsync and rename (and fsync of the folder), all
// in the folder of the file behind any link, which stays. A file made anew gets the permissions
// mode (less the umask); one that was there keeps its owner and its mode, narrowed to mode.
// Something other than a file in its place (a folder, a device) is never replaced.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode = 0644);
// The whole file, or empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
// The whole file; empty when there is none; nullopt when something is there that cannot be read
// as a file (no permission, a folder, a pipe, a failing disk).
std::optional<std::string> ReadExistingFile(const std::filesystem::path& file);

}  // namespace lc

#pragma once
// One key of one section of an INI file, as GBK bytes. Reading never fails: a file that cannot
// be read, a missing section or key give the default. Writing keeps every other line as it was
// and replaces the file in one step, so a crash never leaves half a file behind.
#include <filesystem>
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

// Sets section/key to value, creating the file, the section or the key when missing.
// Returns false when the file could not be written, and when it is there but cannot be read
// (a folder, no permission to read it), which is then left as it is.
// mode: the permissions of the file written (0600 for a file that holds a secret).
bool IniWrite(const std::filesystem::path& file, std::string_view section, std::string_view key,
              std::string_view value, unsigned mode = 0644);

// Writes text to file through a temporary file, fsync and rename (and fsync of the folder). The
// file gets the permissions mode (less the umask), whatever the old file had.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode = 0644);
// The whole file, or empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
// The whole file; empty when there is none; nullopt when something is there that cannot be read
// as a file (no permission, a folder, a pipe, a failing disk).
std::optional<std::string> ReadExistingFile(const std::filesystem::path& file);

}  // namespace lc

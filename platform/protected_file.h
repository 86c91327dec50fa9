#pragma once
// A password-protected text file of CR LF lines. On disk: the magic "LCPF" and a version byte,
// the Argon2id salt, the XChaCha20-Poly1305 nonce, and the ciphertext of the whole text with
// its tag; the header and salt are authenticated with it. A write replaces the file in one step
// (temporary file, fsync, rename, fsync of the folder), so a crash leaves the old file or the
// new one. A wrong password or any change to the bytes makes the file read as empty, with the
// status saying why.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

enum class ProtectedFileStatus {
    Ok,       // read and authenticated, or written
    Missing,  // no such file: reads as empty
    Empty,    // a file of zero bytes (emptied on purpose): reads as empty
    IoError,  // the file could not be read or written
    Damaged,  // not a protected file of this version, cut short, altered, or not this password's
};

// Key derivation cost: libsodium's interactive limits (2 passes over 64 MiB, tens of
// milliseconds), enough for a file that is written once a minute.
inline constexpr unsigned long long kProtectedFileOpsLimit = 2;
inline constexpr size_t kProtectedFileMemLimit = 64u << 20;

// The whole text of a protected file; empty unless the status is Ok.
ProtectedFileStatus ReadProtectedText(const std::filesystem::path& file, std::string_view password,
                                      std::string& text);
// Replaces the file with the text under the password (Ok or IoError); the old file stays
// whole when the new one cannot be written.
ProtectedFileStatus WriteProtectedText(const std::filesystem::path& file, std::string_view password,
                                       std::string_view text);

// A password of letters and digits drawn from the system's secure random source.
std::string RandomPassword(int length);

// Line access to a protected file: the whole text is loaded on Open, edited in memory through a
// line cursor, and written back whole by Save.
class ProtectedFile {
public:
    // A file with no lines yet, to be written to file with the password.
    ProtectedFile(std::filesystem::path file, std::string password);

    // Loads the file's lines (none unless the status is Ok) and puts the cursor on the first.
    ProtectedFileStatus Open();
    // True when the file was read, or is missing or empty and so starts with no lines.
    static bool Usable(ProtectedFileStatus status) {
        return status == ProtectedFileStatus::Ok || status == ProtectedFileStatus::Missing ||
               status == ProtectedFileStatus::Empty;
    }

    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The cursor: the 0-based number of the next line to read, 0 to LineCount().
    int Tell() const { return cursor_; }
    void Seek(int line);
    bool AtEnd() const { return cursor_ >= LineCount(); }
    // The line under the cursor, moving the cursor on; empty at the end.
    std::string ReadLine();
    // Inserts a line before the cursor; the cursor stays on the line it was on.
    void InsertLine(std::string_view line);
    // Removes the line under the cursor; nothing at the end.
    void DeleteLine();

    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line followed by CR LF.
    std::string Text() const;
    ProtectedFileStatus Save() const;

private:
    std::filesystem::path file_;
    std::string password_;
    std::vector<std::string> lines_;
    int cursor_ = 0;
};

}  // namespace lc

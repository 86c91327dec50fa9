#pragma once
// The server snapshot: serverlog.<extension> beside the program, a protected file holding one
// INI section "huaxia" with the clock, the daytime counter, the final stage, the player records
// and the state of every general and city. One snapshot file is written at a time, whole, from
// a copy taken under the world lock; the key derivation and the write run without it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/protected_file.h"

namespace lc {

struct Game;
struct World;

inline constexpr std::string_view kSnapshotSection = "huaxia";
inline constexpr int kSnapshotPasswordLength = 8;

// Key lines of an INI text in a protected file, loaded and edited in memory.
// The section line is "[" + section + "]", matched whole with letter case ignored; a key line's
// key is the text before its first "=", spaces around it ignored, letter case counting.
// The value is everything after that "=", so a value may hold "=".
std::string ReadProtectedIniValue(ProtectedFile& file, std::string_view section, std::string_view key,
                                  std::string_view defaultValue);
// Replaces the key's line in place (keeping its key part as it stood) or adds it as the
// section's last line, adding the section at the end when missing. False, and nothing changed,
// when section, key or value is blank or the value holds a line break.
bool WriteProtectedIniValue(ProtectedFile& file, std::string_view section, std::string_view key,
                            std::string_view value);

// The same on a file on disk, one open per call. Reading a file that cannot be opened gives
// the empty text, not the default; writing refuses it (false) rather than replace it.
std::string ReadProtectedIniValue(const std::filesystem::path& file, std::string_view password,
                                  std::string_view section, std::string_view key, std::string_view defaultValue);
bool WriteProtectedIniValue(const std::filesystem::path& file, std::string_view password, std::string_view section,
                            std::string_view key, std::string_view value);

// The file of one snapshot: "serverlog." + extension ("ini" when empty) in the run folder.
std::filesystem::path SnapshotFile(const Game& game, const std::string& extension = "");

// Writes the whole server snapshot into SnapshotFile(extension); the save jobs pass "ini" or
// "bak". Online players' lastSeenTime becomes the clock of this save. The first save without a
// snapshot password in settings.ini makes one and stores it there. True when the file was
// written; a failed save leaves the old file as it was.
bool SaveServerState(Game& game, const std::string& extension = "");

enum class RestoreStatus {
    Restored,    // the players, generals and cities came back (some bad entries may be skipped)
    ClockOnly,   // the snapshot holds no player table: only the clock, daytime and final stage
    NoSnapshot,  // no serverlog.ini, or an emptied one: the clock starts at 0
    Unreadable,  // not this password's file, damaged, or a player table past the world's limit:
                 // nothing changed, and the file is set aside
};

struct RestoreResult {
    RestoreStatus status = RestoreStatus::NoSnapshot;
    int skipped = 0;          // values and entries passed over as unusable
    bool fromBackup = false;  // serverlog.ini could not be used and serverlog.bak was
    std::vector<std::filesystem::path> setAside;  // where unusable snapshots were moved
};

// Reads serverlog.ini back when a server is built: the clock, the daytime counter, the final
// stage, the player table (every restored player offline), the generals' and the cities' saved
// fields, and the news line of a successful import. A key or entry that is missing or unusable
// leaves what it would have set as it was. A file that cannot be used is renamed to
// "serverlog.<ext>.<date>-<time>.unreadable", so that no later save destroys it, and then
// serverlog.bak is tried the same way.
RestoreResult RestoreServerState(Game& game);

// The snapshot's text, CR LF lines, exactly as a save writes it inside the protection, and its
// application as a restore does it; both with the world lock held (the fuzz target and the
// benchmark use them without the file layer).
std::string SnapshotText(World& world);
RestoreResult RestoreSnapshotText(World& world, const std::string& text);

// The operator's notice of a restore that could not use serverlog.ini; empty when it could.
std::string RestoreNotice(const RestoreResult& result);

}  // namespace lc

#pragma once
// The server snapshot: serverlog.<extension> beside the program, a protected file holding one
// INI section "huaxia" with the clock, the daytime counter, the final stage, the player records
// and the state of every general and city. One snapshot file is written at a time, whole, from
// a copy taken under the world lock; the key derivation and the write run without it.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/protected_file.h"

namespace lc {

struct Game;

inline constexpr std::string_view kSnapshotSection = "huaxia";
// The largest player table a snapshot may bring back: a file that names more is refused, so a
// bad count cannot allocate without end.
inline constexpr int kMaxSnapshotPlayers = 99999;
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
    Unreadable,  // not this password's file, or damaged: nothing changed, the file is set aside
};

struct RestoreResult {
    RestoreStatus status = RestoreStatus::NoSnapshot;
    int skipped = 0;  // values and entries passed over as unusable
};

// Reads serverlog.ini back when a server is built: the clock, the daytime counter, the final
// stage, the player table (every restored player offline), the generals' and the cities' saved
// fields, and the news line of a successful import. A key or entry that is missing or unusable
// leaves what it would have set as it was. An unreadable file is renamed to
// "serverlog.ini.unreadable" so that the next save does not destroy it.
RestoreResult RestoreServerState(Game& game);

}  // namespace lc

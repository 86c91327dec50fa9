#include "server/server_snapshot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/disk_info.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "platform/ini_file.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "roster/general_snapshot.h"
#include "roster/general_table.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/new_games.h"
#include "server/admission/password_hash.h"
#include "server/battle_results.h"
#include "server/server_logs.h"

namespace lc {
namespace {

constexpr int kPlayerEntryWidth = 105;
constexpr int kPlayersPerKey = 10;
constexpr int kCellEntryWidth = 21;
constexpr int kMaxToll = 100;
constexpr int kMaxCellValue = 100;
constexpr const char* kImportedNews = "导入服务器备份成功！";

// One writer of the snapshot files at a time, in this process.
std::mutex& SnapshotFileMutex() {
    static std::mutex mutex;
    return mutex;
}

// ---- INI lines ----

// Letter case ignored for single-byte characters only: a double-byte character matches itself.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t at = 0; at < a.size();) {
        const int length = GbkCharLength(a, at);
        if (length == 2) {
            if (a.substr(at, 2) != b.substr(at, 2)) return false;
        } else if (std::toupper(static_cast<unsigned char>(a[at])) != std::toupper(static_cast<unsigned char>(b[at]))) {
            return false;
        }
        at += length;
    }
    return true;
}

bool IsSectionLine(std::string_view line, std::string_view section) {
    return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
           SameIgnoringCase(line.substr(1, section.size()), section) && GbkFindLast(line, "]") == static_cast<int>(line.size());
}

// A line that, trimmed, begins with "[" and ends with a "]" of its own (not a character's
// second byte).
bool IsAnySectionLine(std::string_view line) {
    const std::string trimmed = Trim(line);
    return trimmed.size() >= 2 && trimmed.front() == '[' && GbkFindLast(trimmed, "]") == static_cast<int>(trimmed.size());
}

// The text before the line's first "=", or nullopt when it holds none.
std::optional<std::string_view> KeyPart(std::string_view line) {
    const int at = GbkFind(line, "=");
    if (at == 0) return std::nullopt;
    return line.substr(0, at - 1);
}

// Puts the cursor on the line after the section's header; false when there is none.
bool SeekSection(ProtectedFile& file, std::string_view section) {
    file.Seek(0);
    while (!file.AtEnd()) {
        if (IsSectionLine(file.ReadLine(), section)) return true;
    }
    return false;
}

// Hands each key line of the section, with its key part, to visit until visit returns true; the
// cursor then stands after that line. Otherwise it ends on the next section's header or at the
// end of the file. False when the section is missing.
template <class Visit>
bool VisitKeyLines(ProtectedFile& file, std::string_view section, Visit visit) {
    if (!SeekSection(file, section)) return false;
    while (!file.AtEnd()) {
        const int at = file.Tell();
        const std::string line = file.ReadLine();
        if (IsAnySectionLine(line)) {
            file.Seek(at);
            break;
        }
        const auto keyPart = KeyPart(line);
        if (keyPart && visit(line, *keyPart)) break;
    }
    return true;
}

std::string ValueOf(const std::string& line, std::string_view keyPart) { return line.substr(keyPart.size() + 1); }

// Every key of the section with the value of its first line.
std::unordered_map<std::string, std::string> SectionValues(ProtectedFile& file, std::string_view section) {
    std::unordered_map<std::string, std::string> values;
    VisitKeyLines(file, section, [&](const std::string& line, std::string_view keyPart) {
        values.emplace(Trim(keyPart), ValueOf(line, keyPart));
        return false;
    });
    return values;
}

// ---- fixed-width fields ----

// Appends "%<width>d" of the nearest value that fits the width, so one entry never shifts the
// next. Entries are appended in place: the snapshot of many players is formatted under the
// world lock.
void PutFitNumber(std::string& out, long long value, int width) {
    long long limit = 1;
    for (int k = 0; k < width; ++k) limit *= 10;
    char field[24];
    const int length = std::snprintf(field, sizeof field, "%*lld", width, std::clamp(value, 1 - limit / 10, limit - 1));
    out.append(field, static_cast<size_t>(length));
}

// Appends "%<width>s" of the text cut to the width at a character boundary; a line break or other
// control byte would split the snapshot's line, so it becomes "?".
void PutFitText(std::string& out, std::string_view text, int width) {
    const std::string cut = GbkCut(text, width);
    out.append(static_cast<size_t>(width) - cut.size(), ' ');
    for (const char c : cut) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
}

class FieldCutter {
public:
    explicit FieldCutter(std::string_view entry) : entry_(entry) {}
    std::string_view Text(int width) {
        const std::string_view field = entry_.substr(std::min(at_, entry_.size()), width);
        at_ += width;
        return field;
    }
    std::optional<int> Number(int width) { return ParseNumber(Text(width)); }

private:
    std::string_view entry_;
    size_t at_ = 0;
};

std::string WithoutLeftPadding(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

bool AtLeast(const std::optional<int>& value, int low) { return value && *value >= low; }
bool Within(const std::optional<int>& value, int low, int high) { return value && *value >= low && *value <= high; }

// A player's place: none (0, 0, a player without a lord) or a cell of the board.
bool UsablePlace(int x, int y) { return (x == 0 && y == 0) || OnBoard(x, y); }

bool FullGrid(const World& world) {
    if (world.mapGrid.Count() != kMapWidth) return false;
    return std::all_of(world.mapGrid.begin(), world.mapGrid.end(),
                       [](const Array1<MapCell>& column) { return column.Count() == kMapHeight; });
}

// ---- entries ----

// The password field stays blank: a password is kept only as its hash, under its own key.
void PutPlayerEntry(std::string& out, int index, const PlayerRecord& r) {
    PutFitNumber(out, index, 6);
    PutFitText(out, r.nickname, 10);
    out.append(10, ' ');
    for (const long long number : {r.lastSeenTime, r.gold, r.score}) PutFitNumber(out, number, 8);
    PutFitNumber(out, r.mapX, 1);
    PutFitNumber(out, r.mapY, 1);
    PutFitNumber(out, r.generalCount, 3);
    PutFitText(out, r.identity, 50);
}

std::string PasswordKey(int index) { return "h" + Dec(index); }
// The digests of the secrets that know the player's machines, under keys of their own too: the
// one given last alone (as a file of one machine per player holds it), and the others, oldest
// first, joined by commas. A file without them brings the player back as he logs in from any
// machine.
std::string MachineSecretKey(int index) { return "s" + Dec(index); }
std::string OtherMachinesKey(int index) { return "m" + Dec(index); }
constexpr char kDigestSeparator = ',';
// And the secrets used at a machine's last login that still count beside the one given in their
// place until that one has been used, each as "given:used".
std::string ReplacedSecretsKey(int index) { return "r" + Dec(index); }
constexpr char kReplacedSeparator = ':';
// The address a player was last online from, which tells his network, and the marks of a game
// still new (the clock at its lord, and whether it has moved or acted: "since,0" or "since,1"):
// the rules that share lords by network go on after a restart as before it. A file without them
// brings every game back as a played one of no network.
std::string AddressKey(int index) { return "a" + Dec(index); }
std::string NewGameKey(int index) { return "n" + Dec(index); }
constexpr size_t kLongestAddress = 45;

// A game still new, as the file keeps it.
struct NewGameMarks {
    int since = 0;
    bool played = false;
};

std::string NewGameText(const PlayerRecord& record) {
    return Dec(record.newGameSince) + (record.newGamePlayed ? ",1" : ",0");
}

std::optional<NewGameMarks> ReadNewGame(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto since = ParseNumber(text.substr(0, comma));
    const std::string_view played = text.substr(comma + 1);
    if (!since || *since < 0 || (played != "0" && played != "1")) return std::nullopt;
    return NewGameMarks{*since, played == "1"};
}

// An IPv4 or IPv6 address as the server writes it: its characters only, and not too long.
bool UsableAddress(std::string_view text) {
    return !text.empty() && text.size() <= kLongestAddress && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':';
    });
}

// One usable player entry, as the file holds it.
struct SavedPlayer {
    int index = 0;
    std::string nickname, password, identity;
    int lastSeenTime = 0, gold = 0, score = 0, mapX = 0, mapY = 0, generalCount = 0;
    bool nameHadSpaces = false;  // the file held the name with a space at its end
    std::vector<std::string> machineSecrets;  // their digests
    std::map<std::string, std::string> replacedSecrets;
    std::string ipAddress;
    std::optional<NewGameMarks> newGame;
};

// The entry's fields; nullopt for an unusable entry. The table's size is checked when applied.
std::optional<SavedPlayer> ReadPlayerEntry(std::string_view entry) {
    FieldCutter cut(entry);
    const auto index = cut.Number(6);
    const std::string nicknameField = WithoutLeftPadding(cut.Text(10));
    const std::string nickname = Trim(nicknameField);
    // Only the field's left padding: a password is compared exactly.
    const std::string password = WithoutLeftPadding(cut.Text(10));
    const auto lastSeenTime = cut.Number(8), gold = cut.Number(8), score = cut.Number(8);
    const auto mapX = cut.Number(1), mapY = cut.Number(1), generalCount = cut.Number(3);
    const std::string identity = Trim(cut.Text(50));
    if (!index || nickname.empty()) return std::nullopt;
    if (!AtLeast(lastSeenTime, 0) || !AtLeast(gold, 0) || !score || !AtLeast(generalCount, 0)) return std::nullopt;
    if (!mapX || !mapY || !UsablePlace(*mapX, *mapY)) return std::nullopt;
    SavedPlayer saved{*index, nickname, password, identity, *lastSeenTime, *gold, *score, *mapX, *mapY, *generalCount};
    saved.nameHadSpaces = nickname != nicknameField;
    return saved;
}

// Fills the record the entry names; false, and nothing changed, when the table has no such record.
// A new game is never younger than the restored clock.
bool RestorePlayer(const SavedPlayer& saved, Array1<PlayerRecord>& table, int clock) {
    if (!table.Contains(saved.index)) return false;
    PlayerRecord& record = table[saved.index];
    record.nickname = saved.nickname;
    record.password = saved.password;
    record.identity = saved.identity;
    record.machineSecrets = saved.machineSecrets;
    record.replacedSecrets = saved.replacedSecrets;
    record.lastSeenTime = saved.lastSeenTime;
    record.gold = saved.gold;
    record.score = saved.score;
    record.mapX = saved.mapX;
    record.mapY = saved.mapY;
    record.generalCount = saved.generalCount;
    record.ipAddress = saved.ipAddress;
    record.newGame = saved.newGame.has_value();
    if (saved.newGame) {
        record.newGamePlayed = saved.newGame->played;
        record.newGameSince = std::min(saved.newGame->since, clock);
    }
    return true;
}

// A name belongs to one record, spaces at its ends aside. A file from before that rule may hold
// one name twice ("同名" and "同名 "): the entry saved as the bare name keeps it (the other was
// registered beside it later), else the first; the others are left out, so that no login lands
// on another player's record.
void KeepNamesUnique(std::vector<SavedPlayer>& players, int& skipped) {
    std::unordered_map<std::string, size_t> holder;  // name -> position in players
    std::vector<bool> dropped(players.size(), false);
    for (size_t k = 0; k < players.size(); ++k) {
        const auto [found, first] = holder.emplace(players[k].nickname, k);
        if (first) continue;
        size_t loser = k;
        if (players[found->second].nameHadSpaces && !players[k].nameHadSpaces) std::swap(loser, found->second);
        dropped[loser] = true;
        ++skipped;
    }
    std::vector<SavedPlayer> kept;
    for (size_t k = 0; k < players.size(); ++k)
        if (!dropped[k]) kept.push_back(std::move(players[k]));
    players = std::move(kept);
}

void PutCellEntry(std::string& out, const MapCell& cell) {
    for (const int number : {cell.GetOwner(), cell.GetToll(), cell.GetCellValue()}) PutFitNumber(out, number, 6);
    PutFitNumber(out, cell.GetDefence(), 3);
}

bool RestoreCellEntry(std::string_view entry, int playerCount, MapCell& cell) {
    FieldCutter cut(entry);
    const auto owner = cut.Number(6), toll = cut.Number(6), value = cut.Number(6), defence = cut.Number(3);
    if (!Within(owner, 0, playerCount) || !Within(toll, 0, kMaxToll) || !Within(value, 0, kMaxCellValue) ||
        !Within(defence, 0, kMaxCityDefence))
        return false;
    cell.SetOwner(*owner);
    cell.SetToll(*toll);
    cell.SetCellValue(*value);
    cell.SetDefence(*defence);
    return true;
}

// ---- the snapshot text ----

// A value that a key line can hold: not blank, and on one line.
bool UsableIniValue(std::string_view value) {
    return !Trim(value).empty() && value.find_first_of("\r\n") == std::string_view::npos;
}

// The text of one section written from nothing, each key once: appended line by line, so a
// snapshot of any number of players takes one pass. What WriteProtectedIniValue refuses is left
// out here too.
class SectionText {
public:
    SectionText(std::string_view section, size_t expectedSize) {
        text_.reserve(expectedSize);
        text_.append("[").append(section).append("]\r\n");
    }
    void Put(std::string_view key, std::string_view value) {
        if (UsableIniValue(value)) text_.append(key).append("=").append(value).append("\r\n");
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

// Every key in its order; runs under the world lock, so it only formats.
std::string FormatSnapshot(World& world) {
    const int players = world.playerTable.Count();
    SectionText out(kSnapshotSection, 1024 + static_cast<size_t>(world.roster.Count()) * 24 +
                                          static_cast<size_t>(players) * (kPlayerEntryWidth + 140));
    out.Put("time", Dec(world.gameClock));
    out.Put("validtime", Dec(world.daytimeClock));
    out.Put("end", world.serverState.finalStage != 0 ? "真" : "假");
    out.Put("player", Dec(players));
    for (int k = 1; k <= SnapshotKeyCount(world.roster.Count()); ++k)
        out.Put(SnapshotKeyName(k), FormatSnapshotKey(world.roster, k));

    std::string entries;
    int counted = 0;
    for (int index = 1; index <= players; ++index) {
        PlayerRecord& record = world.playerTable[index];
        if (record.nickname.empty()) continue;
        if (!record.clientAddress.empty()) record.lastSeenTime = world.gameClock;
        PutPlayerEntry(entries, index, record);
        if (++counted % kPlayersPerKey == 0) {
            out.Put("p" + Dec(counted / kPlayersPerKey), entries);
            entries.clear();
        }
    }
    if (!entries.empty()) out.Put("p" + Dec(counted / kPlayersPerKey + 1), entries);

    if (FullGrid(world)) {
        for (int y = 1; y <= kMapHeight; ++y) {
            std::string row;
            for (int x = 1; x <= kMapWidth; ++x) PutCellEntry(row, world.mapGrid[x][y]);
            out.Put("d" + Dec(y), row);
        }
    }

    for (int index = 1; index <= players; ++index) {
        const PlayerRecord& record = world.playerTable[index];
        if (record.nickname.empty()) continue;
        if (!record.password.empty()) out.Put(PasswordKey(index), record.password);
        out.Put(AddressKey(index), record.ipAddress);
        if (IsNewGame(world, record)) out.Put(NewGameKey(index), NewGameText(record));
        if (record.machineSecrets.empty()) continue;
        out.Put(MachineSecretKey(index), record.machineSecrets.back());
        std::string others;
        for (auto digest = record.machineSecrets.begin(); digest + 1 < record.machineSecrets.end(); ++digest) {
            if (!others.empty()) others += kDigestSeparator;
            others += *digest;
        }
        if (!others.empty()) out.Put(OtherMachinesKey(index), others);
        std::string replaced;
        for (const auto& [given, used] : record.replacedSecrets) {
            if (!replaced.empty()) replaced += kDigestSeparator;
            replaced += given + kReplacedSeparator + used;
        }
        if (!replaced.empty()) out.Put(ReplacedSecretsKey(index), replaced);
    }
    return out.Take();
}

using SnapshotValues = std::unordered_map<std::string, std::string>;

std::string Lookup(const SnapshotValues& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// The parts of a text between its separators.
std::vector<std::string> Parts(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(separator, at), text.size());
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// The digests of player index's machines, the one given last at the end; those that are no
// digest are left out, and no more than a player keeps.
std::vector<std::string> SavedMachineSecrets(const SnapshotValues& values, int index) {
    std::vector<std::string> digests;
    for (const std::string& digest : Parts(Lookup(values, OtherMachinesKey(index)), kDigestSeparator))
        if (IsMachineSecretDigest(digest)) digests.push_back(digest);
    if (const std::string last = Lookup(values, MachineSecretKey(index)); IsMachineSecretDigest(last))
        digests.push_back(last);
    KeepNewestMachines(digests);
    return digests;
}

// The secrets still counting beside those given in their place, of the machines kept; what is
// no pair of digests, or names no machine kept, is left out.
std::map<std::string, std::string> SavedReplacedSecrets(const SnapshotValues& values, int index,
                                                        const std::vector<std::string>& machines) {
    std::map<std::string, std::string> replaced;
    for (const std::string& pair : Parts(Lookup(values, ReplacedSecretsKey(index)), kDigestSeparator)) {
        const std::vector<std::string> digests = Parts(pair, kReplacedSeparator);
        if (digests.size() == 2 && IsMachineSecretDigest(digests[1]) &&
            std::find(machines.begin(), machines.end(), digests[0]) != machines.end())
            replaced[digests[0]] = digests[1];
    }
    return replaced;
}

// The usable player entries, each password as its hash. A file from before passwords were
// hashed holds them in clear, and its identities as the machines sent them: both are hashed
// here, as the program now keeps and receives them. Hashing takes a while, so this runs
// without the world lock; skipped counts the unusable entries.
std::vector<SavedPlayer> ReadSavedPlayers(const SnapshotValues& values, int& skipped) {
    std::vector<SavedPlayer> players;
    const auto playerCount = ParseNumber(Lookup(values, "player"));
    if (!Within(playerCount, 1, kMaxPlayerRecords)) return players;
    for (int k = 1; k <= (*playerCount - 1) / kPlayersPerKey + 1; ++k) {
        const std::string entries = Lookup(values, "p" + Dec(k));
        if (entries.empty()) continue;
        if (entries.size() % kPlayerEntryWidth != 0 || entries.size() > size_t{kPlayerEntryWidth} * kPlayersPerKey) {
            ++skipped;
            continue;
        }
        for (size_t at = 0; at < entries.size(); at += kPlayerEntryWidth) {
            std::optional<SavedPlayer> saved = ReadPlayerEntry(std::string_view(entries).substr(at, kPlayerEntryWidth));
            if (!saved || saved->index < 1 || saved->index > *playerCount) {
                ++skipped;
                continue;
            }
            const std::string hash = Lookup(values, PasswordKey(saved->index));
            if (!hash.empty()) {
                if (!IsPasswordHash(hash)) {
                    ++skipped;
                    continue;
                }
                saved->password = hash;
            } else if (!saved->password.empty()) {
                saved->password = HashPassword(saved->password);
                // Never brought back without the password it had.
                if (saved->password.empty()) {
                    ++skipped;
                    continue;
                }
            }
            saved->identity = KeptIdentity(saved->identity);
            saved->machineSecrets = SavedMachineSecrets(values, saved->index);
            saved->replacedSecrets = SavedReplacedSecrets(values, saved->index, saved->machineSecrets);
            if (const std::string address = Lookup(values, AddressKey(saved->index)); UsableAddress(address))
                saved->ipAddress = address;
            else if (!address.empty())
                ++skipped;
            if (const std::string marks = Lookup(values, NewGameKey(saved->index)); !marks.empty()) {
                saved->newGame = ReadNewGame(marks);
                if (!saved->newGame) ++skipped;
            }
            players.push_back(std::move(*saved));
        }
    }
    KeepNamesUnique(players, skipped);
    return players;
}

// Applies a readable snapshot with its player entries read already; runs under the world lock.
RestoreResult ApplySnapshot(World& world, const SnapshotValues& values, const std::vector<SavedPlayer>& players,
                            int skippedPlayers) {
    RestoreResult result{RestoreStatus::ClockOnly};
    auto value = [&](const std::string& key) { return Lookup(values, key); };
    // A player count that is no number, or names more records than this server may hold, is a
    // file this server cannot use: nothing of it is applied, so that it can be kept aside
    // rather than replaced by an empty world.
    const std::string playerText = value("player");
    const auto playerCount = ParseNumber(playerText);
    if (!playerText.empty() && (!playerCount || *playerCount > world.maxPlayerRecords))
        return {RestoreStatus::Unreadable};
    // A clock value that is not a count reads 0, as a missing one does.
    auto clock = [&](const std::string& key) {
        const std::string text = value(key);
        const auto number = ParseNumber(text);
        if (AtLeast(number, 0)) return *number;
        if (!text.empty()) ++result.skipped;
        return 0;
    };
    world.gameClock = clock("time");
    world.daytimeClock = clock("validtime");
    world.serverState.finalStage = value("end") == "真" ? 1 : 0;

    if (!AtLeast(playerCount, 1)) return result;
    const int n = *playerCount;

    Array1<PlayerRecord> table;
    for (int index = 1; index <= n; ++index) table.Append(world.playerTemplate);
    world.playerTable = std::move(table);

    for (int k = 1; k <= SnapshotKeyCount(world.roster.Count()); ++k) {
        const std::string generals = value(SnapshotKeyName(k));
        if (generals.empty()) continue;
        const auto records = ParseSnapshotKey(k, generals);
        if (!records) {
            ++result.skipped;
            continue;
        }
        for (const auto& [id, snapshot] : *records) {
            if (!world.roster.Contains(id) || snapshot.owner > n) {
                ++result.skipped;
                continue;
            }
            GameEntity& general = world.roster[id];
            ApplyGeneralSnapshot(general, snapshot);
            // A lord is never killed; one kept without stamina (an older server let a relayed fall
            // kill him) comes back at full strength rather than stay out of every draw.
            if (IsLordInPlay(general) && general.GetHp() <= 0) {
                general.SetHp(general.GetMaxHp());
                general.SetTroops(general.GetCommand() * 100);
            }
        }
    }

    result.skipped += skippedPlayers;
    for (const SavedPlayer& saved : players)
        if (!RestorePlayer(saved, world.playerTable, world.gameClock)) ++result.skipped;

    if (FullGrid(world)) {
        for (int y = 1; y <= kMapHeight; ++y) {
            const std::string row = value("d" + Dec(y));
            if (row.empty()) continue;
            if (row.size() != size_t{kCellEntryWidth} * kMapWidth) {
                ++result.skipped;
                continue;
            }
            for (int x = 1; x <= kMapWidth; ++x) {
                const auto entry = std::string_view(row).substr((x - 1) * kCellEntryWidth, kCellEntryWidth);
                if (!RestoreCellEntry(entry, n, world.mapGrid[x][y])) ++result.skipped;
            }
        }
    }

    AppendNews(world, kImportedNews);
    result.status = RestoreStatus::Restored;
    return result;
}

// Reads the player entries (hashing takes a while, so without the world lock) and applies the
// values under it, unless the caller holds it already.
RestoreResult ApplySnapshotValues(World& world, const SnapshotValues& values, bool lock = true) {
    int skippedPlayers = 0;
    const std::vector<SavedPlayer> players = ReadSavedPlayers(values, skippedPlayers);
    if (!lock) return ApplySnapshot(world, values, players, skippedPlayers);
    std::lock_guard held(world.worldMutex);
    return ApplySnapshot(world, values, players, skippedPlayers);
}

// The snapshot password from the settings; with create, a new one is made and stored in
// settings.ini when there is none. Empty when there is none (or it cannot be stored). Called
// with the snapshot file mutex held.
std::string SnapshotPassword(Game& game, bool create) {
    std::string& password = game.platform.settings.snapshotPassword;
    if (!password.empty()) return password;
    const auto settingsFile = game.RunFile("settings.ini");
    // Another run of the program may have made one since this one read its settings.
    std::string stored = LoadSettings(settingsFile).snapshotPassword;
    if (stored.empty() && create) {
        stored = RandomPassword(kSnapshotPasswordLength);
        if (stored.size() != kSnapshotPasswordLength) return {};
        // A snapshot under a password that is kept nowhere could never be read again: none is
        // written, and the host hears why (once); the next save tries again. One that another
        // copy stored meanwhile is the one its snapshots are under: it is used, never replaced.
        switch (SaveNewSetting(settingsFile, "snapshotPassword", stored)) {
            case IniWriteResult::Written:
                break;
            case IniWriteResult::Overtaken:
                stored = LoadSettings(settingsFile).snapshotPassword;
                if (stored.empty()) return {};
                break;
            case IniWriteResult::Locked:
                game.iniWriter.TellNotSaved(
                    "服务器存档的密码暂时无法写入程序目录下的settings.ini（同时运行的另一个游戏程序正占用着它），"
                    "这次没有存档；下次存档时会再试。");
                return {};
            case IniWriteResult::Refused:
                game.iniWriter.TellNotSaved(
                    "服务器存档的密码无法写入程序目录下的settings.ini（文件只读或无法写入），战场无法存档；"
                    "让settings.ini可以写入后，下次存档时会再试。");
                return {};
        }
    }
    password = stored;
    return password;
}

// Reads one snapshot file and, when it can be used, applies it. Missing and emptied files
// change nothing here (NoSnapshot). Called with the snapshot file mutex held.
RestoreResult RestoreFile(Game& game, const std::filesystem::path& path, const std::string& password) {
    ProtectedFile file(path, password);
    const ProtectedFileStatus status = file.Open();
    if (status == ProtectedFileStatus::Missing || status == ProtectedFileStatus::Empty) return {RestoreStatus::NoSnapshot};
    if (status != ProtectedFileStatus::Ok) return {RestoreStatus::Unreadable};
    return ApplySnapshotValues(game.world, SectionValues(file, kSnapshotSection));
}

// Moves a snapshot that could not be used to a dated name beside it, where no save writes.
void SetAside(Game& game, const std::filesystem::path& path, std::vector<std::filesystem::path>& setAside) {
    const WallTime now = game.platform.clock.Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 0;; ++n) {
        aside = path;
        aside += "." + std::string(stamp) + (n == 0 ? "" : "-" + Dec(n)) + ".unreadable";
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path, aside, ec);
    if (!ec) setAside.push_back(aside);
}

bool UsableExtension(std::string_view extension) {
    return std::all_of(extension.begin(), extension.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string ReadProtectedIniValue(ProtectedFile& file, std::string_view section, std::string_view key,
                                  std::string_view defaultValue) {
    std::string value(defaultValue);
    VisitKeyLines(file, section, [&](const std::string& line, std::string_view keyPart) {
        if (Trim(keyPart) != key) return false;
        value = ValueOf(line, keyPart);
        return true;
    });
    return value;
}

bool WriteProtectedIniValue(ProtectedFile& file, std::string_view section, std::string_view key,
                            std::string_view value) {
    if (Trim(section).empty() || Trim(key).empty() || !UsableIniValue(value)) return false;
    bool replaced = false;
    const bool found = VisitKeyLines(file, section, [&](const std::string& line, std::string_view keyPart) {
        if (Trim(keyPart) != key) return false;
        file.Seek(file.Tell() - 1);
        file.DeleteLine();
        file.InsertLine(std::string(keyPart) + "=" + std::string(value));
        replaced = true;
        return true;
    });
    if (replaced) return true;
    if (!found) {
        file.Seek(file.LineCount());
        file.InsertLine("[" + std::string(section) + "]");
    }
    // At the next section's header, or at the end.
    file.InsertLine(std::string(key) + "=" + std::string(value));
    return true;
}

std::string ReadProtectedIniValue(const std::filesystem::path& file, std::string_view password,
                                  std::string_view section, std::string_view key, std::string_view defaultValue) {
    ProtectedFile opened(file, std::string(password));
    const ProtectedFileStatus status = opened.Open();
    if (status != ProtectedFileStatus::Ok && status != ProtectedFileStatus::Empty) return {};
    return ReadProtectedIniValue(opened, section, key, defaultValue);
}

bool WriteProtectedIniValue(const std::filesystem::path& file, std::string_view password, std::string_view section,
                            std::string_view key, std::string_view value) {
    if (file.empty()) return false;
    ProtectedFile opened(file, std::string(password));
    if (!ProtectedFile::Usable(opened.Open())) return false;
    if (!WriteProtectedIniValue(opened, section, key, value)) return false;
    return opened.Save() == ProtectedFileStatus::Ok;
}

std::filesystem::path SnapshotFile(const Game& game, const std::string& extension) {
    return game.RunFile("serverlog." + (extension.empty() ? std::string("ini") : extension));
}

bool SaveServerState(Game& game, const std::string& extension) {
    if (!UsableExtension(extension)) return false;
    std::lock_guard writer(SnapshotFileMutex());
    const std::string password = SnapshotPassword(game, true);
    if (password.empty()) return false;
    // Rewritten whole: a fresh text, never the keys of an older file. The world is locked only
    // while the text is formatted; enciphering and writing wait for nobody.
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        // Never a file that a restore would refuse.
        if (game.world.playerTable.Count() > game.world.maxPlayerRecords) return false;
        text = FormatSnapshot(game.world);
    }
    return WriteProtectedText(SnapshotFile(game, extension), password, text) == ProtectedFileStatus::Ok;
}

RestoreResult RestoreServerState(Game& game) {
    std::lock_guard writer(SnapshotFileMutex());
    const std::string password = SnapshotPassword(game, false);
    RestoreResult result = RestoreFile(game, SnapshotFile(game), password);
    if (result.status == RestoreStatus::NoSnapshot) {
        std::lock_guard lock(game.world.worldMutex);
        game.world.gameClock = 0;
        game.world.daytimeClock = 0;
        game.world.serverState.finalStage = 0;
        return result;
    }
    if (result.status != RestoreStatus::Unreadable) return result;
    std::vector<std::filesystem::path> setAside;
    SetAside(game, SnapshotFile(game), setAside);
    RestoreResult backup = RestoreFile(game, SnapshotFile(game, "bak"), password);
    if (backup.status == RestoreStatus::Unreadable) SetAside(game, SnapshotFile(game, "bak"), setAside);
    if (backup.status == RestoreStatus::Restored || backup.status == RestoreStatus::ClockOnly) {
        result = backup;
        result.fromBackup = true;
    }
    result.setAside = std::move(setAside);
    return result;
}

std::string SnapshotText(World& world) { return FormatSnapshot(world); }

RestoreResult RestoreSnapshotText(World& world, const std::string& text) {
    ProtectedFile file({}, {});
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        file.InsertLine(std::string_view(text).substr(at, end - at));
        at = end + 2;
    }
    return ApplySnapshotValues(world, SectionValues(file, kSnapshotSection), false);
}

std::string RestoreNotice(const RestoreResult& result) {
    if (result.setAside.empty()) return {};
    std::string names;
    for (const auto& path : result.setAside) names += (names.empty() ? "" : "、") + path.filename().string();
    if (result.fromBackup) return "服务器存档无法读取，已另存为" + names + "；战场已从备份serverlog.bak恢复。";
    return "服务器存档无法读取，已另存为" + names + "；备份也无法使用，战场从头开始。";
}

}  // namespace lc

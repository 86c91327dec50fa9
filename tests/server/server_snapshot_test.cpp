#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/set_up_game_data.h"
#include "client/connect_client_shell.h"
#include "core/game.h"
#include "platform/headless_platform.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "roster/general_snapshot.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_hash.h"
#include "server/server_snapshot.h"
#include "support/event_loop.h"
#include "support/file_size_limit.h"
#include "support/other_copy.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

constexpr const char* kPassword = "Q7w2Er9T";
constexpr const char* kImported = "导入服务器备份成功！";

// One server instance in the test folder with its tables built.
struct Server {
    Server(const std::filesystem::path& folder, const Settings& settings) : headless(folder, settings), game(headless.platform) {
        SetUpGameData(game.world);
        game.world.serverState.hostName = "snapshot-host";
    }
    HeadlessPlatform headless;
    Game game;
    World& world = game.world;
};

// "%6d%10s%10s%8d%8d%8d%1d%1d%3d%50s", written here the way the snapshot lays it out.
std::string PlayerEntry(int index, const std::string& nickname, int gold, int mapX = 2, int mapY = 3,
                        int lastSeen = 40, int count = 1, const std::string& identity = "disk-1") {
    return Fixed(index, 6) + FixedText(nickname, 10) + FixedText("pw", 10) + Fixed(lastSeen, 8) + Fixed(gold, 8) +
           Fixed(-7, 8) + Fixed(mapX, 1) + Fixed(mapY, 1) + Fixed(count, 3) + FixedText(identity, 50);
}

std::string CellEntry(int owner, int toll, int value, int defence) {
    return Fixed(owner, 6) + Fixed(toll, 6) + Fixed(value, 6) + Fixed(defence, 3);
}

class ServerSnapshot : public ::testing::Test {
protected:
    std::unique_ptr<Server> MakeServer() { return MakeServer(LoadSettings(folder / "settings.ini")); }
    std::unique_ptr<Server> MakeServer(const Settings& settings) {
        return std::make_unique<Server>(folder.Path(), settings);
    }
    static Settings WithPassword(const std::string& password = kPassword) {
        Settings settings;
        settings.snapshotPassword = password;
        return settings;
    }
    // Writes serverlog.ini as the lines given, under kPassword.
    void WriteSnapshotLines(const std::vector<std::string>& lines) {
        ProtectedFile file(folder / "serverlog.ini", kPassword);
        for (const std::string& line : lines) file.InsertLine(line);
        ASSERT_EQ(file.Save(), ProtectedFileStatus::Ok);
    }
    std::vector<std::string> SnapshotLines(const std::string& name, const std::string& password) {
        ProtectedFile file(folder / name, password);
        EXPECT_EQ(file.Open(), ProtectedFileStatus::Ok);
        return file.Lines();
    }

    testing::TempFolder folder;
};

// A world in play: 26 records, 23 of them named (5, 17 and the last one free slots), some
// online; generals owned, wounded and garrisoned; cities owned with their own toll and defence.
void PlayOn(World& world) {
    static const std::string hash = HashPassword("密码");
    world.gameClock = 123456;
    world.daytimeClock = 7890;
    world.serverState.finalStage = 1;
    for (int index = 1; index <= 26; ++index) {
        PlayerRecord record = world.playerTemplate;
        if (index != 5 && index != 17 && index != 26) {
            record.nickname = "玩家" + Dec(index);
            record.password = index % 4 == 0 ? "" : hash;
            record.identity = IdentityHash("WDC WD10EZEX-00BN5A0WD-WCC3F" + Dec(1000 + index));
            record.clientAddress = index % 3 == 0 ? "127.0.0.1:" + Dec(40000 + index) : "";
            record.lastSeenTime = 1000 + index;
            record.gold = 500 * index;
            record.score = index == 7 ? -35 : 20 * index;
            record.mapX = 1 + index % 8;
            record.mapY = 1 + index % 6;
            record.generalCount = index % 5;
            record.state = 3;
            record.acceptsChat = 1;
            record.offlineEvents.Append("被偷袭");
        }
        world.playerTable.Append(record);
    }
    struct General {
        int id, owner, hp, troops, weapon, armour, x, y, deaths;
    } generals[] = {{1, 3, 55, 4321, 66, 7, 4, 5, 2}, {50, 25, 0, 0, 100, 28, 0, 0, 9},
                    {51, 1, 120, 99999, 1, 1, 8, 6, 0}, {443, 24, 7, 12, 5, 3, 1, 1, 1}};
    for (const General& g : generals) {
        ApplyGeneralSnapshot(world.roster[g.id], {g.owner, g.hp, g.troops, g.weapon, g.armour, g.x, g.y, g.deaths});
    }
    world.mapGrid[2][3].SetOwner(3);
    world.mapGrid[2][3].SetToll(77);
    world.mapGrid[2][3].SetCellValue(12);
    world.mapGrid[2][3].SetDefence(345);
    world.mapGrid[8][6].SetOwner(25);
    world.mapGrid[8][6].SetDefence(999);
    world.mapGrid[1][1].SetToll(0);
}

TEST_F(ServerSnapshot, AWorldInPlayComesBackInAFreshServer) {
    auto saved = MakeServer(WithPassword());
    PlayOn(saved->world);
    ASSERT_TRUE(SaveServerState(saved->game, "ini"));
    // Every online player was seen at this save.
    for (int index = 3; index <= 24; index += 3) EXPECT_EQ(saved->world.playerTable[index].lastSeenTime, 123456);
    EXPECT_EQ(saved->world.playerTable[4].lastSeenTime, 1004);

    // The text behind the protection: one section, the keys in their order, fixed-width entries.
    const auto lines = SnapshotLines("serverlog.ini", kPassword);
    std::vector<std::string> keys;
    for (const std::string& line : lines) keys.push_back(line.substr(0, line.find('=')));
    std::vector<std::string> expectedKeys{"[huaxia]", "time", "validtime", "end", "player", "z1", "z2", "z3", "z4",
                                          "z5", "z6", "z7", "z8", "z9", "p1", "p2", "p3", "d1", "d2", "d3", "d4",
                                          "d5", "d6"};
    // A password is kept as its hash under a key of its own, never in the player's entry.
    for (int index = 1; index <= 26; ++index)
        if (!saved->world.playerTable[index].password.empty()) expectedKeys.push_back("h" + Dec(index));
    EXPECT_EQ(keys, expectedKeys);
    for (const std::string& line : lines) EXPECT_EQ(line.find("密码"), std::string::npos) << line;
    EXPECT_EQ(lines[14].substr(3 + 16, 10), std::string(10, ' '));
    EXPECT_EQ(lines[1], "time=123456");
    EXPECT_EQ(lines[3], "end=真");
    EXPECT_EQ(lines[4], "player=26");
    EXPECT_EQ(lines[13].size(), 3 + 43 * 23u);  // z9: generals 401 to 443
    EXPECT_EQ(lines[14].size(), 3 + 10 * 105u);
    EXPECT_EQ(lines[16].size(), 3 + 3 * 105u);  // the 21st to 23rd named players
    EXPECT_EQ(lines[16].substr(3, 6), "    23");  // 5 and 17 are free slots
    EXPECT_EQ(lines[17].size(), 3 + 8 * 21u);

    auto restored = MakeServer(WithPassword());
    restored->world.gameClock = 5;
    const RestoreResult result = RestoreServerState(restored->game);
    EXPECT_EQ(result.status, RestoreStatus::Restored);
    EXPECT_EQ(result.skipped, 0);

    const World& before = saved->world;
    const World& after = restored->world;
    EXPECT_EQ(after.gameClock, 123456);
    EXPECT_EQ(after.daytimeClock, 7890);
    EXPECT_EQ(after.serverState.finalStage, 1);
    ASSERT_EQ(after.playerTable.Count(), 26);
    for (int index = 1; index <= 26; ++index) {
        const PlayerRecord& was = before.playerTable[index];
        PlayerRecord expected = after.playerTemplate;  // offline, with only the saved fields
        if (!was.nickname.empty()) {
            expected.nickname = was.nickname;
            expected.password = was.password;
            expected.identity = was.identity;
            expected.lastSeenTime = was.lastSeenTime;
            expected.gold = was.gold;
            expected.score = was.score;
            expected.mapX = was.mapX;
            expected.mapY = was.mapY;
            expected.generalCount = was.generalCount;
        }
        EXPECT_EQ(after.playerTable[index], expected) << "player " << index;
    }
    for (int id = 1; id <= before.roster.Count(); ++id)
        EXPECT_EQ(TakeGeneralSnapshot(after.roster[id]), TakeGeneralSnapshot(before.roster[id])) << "general " << id;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 6; ++y) {
            const MapCell& was = before.mapGrid[x][y];
            const MapCell& is = after.mapGrid[x][y];
            EXPECT_EQ(is.GetOwner(), was.GetOwner()) << x << "," << y;
            EXPECT_EQ(is.GetToll(), was.GetToll()) << x << "," << y;
            EXPECT_EQ(is.GetCellValue(), was.GetCellValue()) << x << "," << y;
            EXPECT_EQ(is.GetDefence(), was.GetDefence()) << x << "," << y;
        }
    }
    EXPECT_EQ(after.serverState.newsLog[after.serverState.newsLog.Count()], kImported);
}

// A player keeps the secrets of his last machines: the one given last under the key that a file
// of one machine a player holds it in, the others beside it, oldest first, and the secret a
// machine used at its last login beside the one given in its place. Such an older file still
// loads, and what is no digest, or more than a player keeps, is left out.
TEST_F(ServerSnapshot, EachMachinesSecretComesBackAndAFileOfOneMachineEachStillLoads) {
    std::vector<std::string> digests;
    for (const char* secret : {"a", "b", "c", "d", "e", "f"}) digests.push_back(MachineSecretDigest(secret));
    auto saved = MakeServer(WithPassword());
    PlayOn(saved->world);
    saved->world.playerTable[1].machineSecrets = {digests[0], digests[1], digests[2]};
    saved->world.playerTable[1].replacedSecrets = {{digests[1], digests[4]}, {digests[2], digests[5]}};
    saved->world.playerTable[2].machineSecrets = {digests[3]};
    ASSERT_TRUE(SaveServerState(saved->game, "ini"));
    const auto lines = SnapshotLines("serverlog.ini", kPassword);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("s1=" + digests[2]));
    EXPECT_TRUE(has("r1=" + digests[1] + ":" + digests[4] + "," + digests[2] + ":" + digests[5]));
    EXPECT_TRUE(has("m1=" + digests[0] + "," + digests[1]));
    EXPECT_TRUE(has("s2=" + digests[3]));
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("m2=")) << line;
    auto restored = MakeServer(WithPassword());
    ASSERT_EQ(RestoreServerState(restored->game).status, RestoreStatus::Restored);
    EXPECT_EQ(restored->world.playerTable[1].machineSecrets, saved->world.playerTable[1].machineSecrets);
    EXPECT_EQ(restored->world.playerTable[1].replacedSecrets, saved->world.playerTable[1].replacedSecrets);
    EXPECT_EQ(restored->world.playerTable[2].machineSecrets, saved->world.playerTable[2].machineSecrets);
    EXPECT_TRUE(restored->world.playerTable[2].replacedSecrets.empty());
    EXPECT_TRUE(restored->world.playerTable[3].machineSecrets.empty());

    WriteSnapshotLines({"[huaxia]", "time=5", "player=3",
                        "p1=" + PlayerEntry(1, "甲", 100) + PlayerEntry(2, "乙", 100) + PlayerEntry(3, "丙", 100),
                        "s1=" + digests[0], "s2=" + digests[5],
                        "m2=" + digests[0] + ",secret," + digests[1] + "," + digests[2] + "," + digests[3] + "," +
                            digests[4],
                        "s3=SECRET", "r1=" + digests[0] + ":" + digests[5] + "," + digests[1] + ":" + digests[4],
                        "r2=" + digests[2] + ":secret:" + digests[4]});
    auto older = MakeServer(WithPassword());
    ASSERT_EQ(RestoreServerState(older->game).status, RestoreStatus::Restored);
    EXPECT_EQ(older->world.playerTable[1].machineSecrets, std::vector<std::string>{digests[0]});
    EXPECT_EQ(older->world.playerTable[1].replacedSecrets, (std::map<std::string, std::string>{{digests[0], digests[5]}}));
    EXPECT_TRUE(older->world.playerTable[2].replacedSecrets.empty());
    EXPECT_EQ(older->world.playerTable[2].machineSecrets,
              (std::vector<std::string>{digests[2], digests[3], digests[4], digests[5]}));
    EXPECT_TRUE(older->world.playerTable[3].machineSecrets.empty());
}

// A game still new comes back new, with the clock at its lord and whether it has moved, and
// every player with the address he was last online from: the rules that share lords by network
// go on after a restart as before it. A game no longer new comes back played. A file written
// before these marks still loads, every game in it a played one; marks that cannot be read are
// left out, and a new game is never younger than the clock.
TEST_F(ServerSnapshot, NewGamesAndThePlayersNetworksComeBackAndAnOlderFileStillLoads) {
    auto saved = MakeServer(WithPassword());
    PlayOn(saved->world);
    Array1<PlayerRecord>& table = saved->world.playerTable;
    auto mark = [&](int index, const std::string& address, bool played, int since) {
        table[index].ipAddress = address;
        table[index].newGame = true;
        table[index].newGamePlayed = played;
        table[index].newGameSince = since;
    };
    mark(1, "127.60.1.1", false, 123400);   // idle
    mark(2, "2001:db8::7", true, 123000);   // moved, its ten minutes not over
    mark(3, "127.61.1.1", true, 100);       // played
    ASSERT_TRUE(SaveServerState(saved->game, "ini"));
    const auto lines = SnapshotLines("serverlog.ini", kPassword);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    for (const char* line : {"a1=127.60.1.1", "a2=2001:db8::7", "a3=127.61.1.1", "n1=123400,0", "n2=123000,1"})
        EXPECT_TRUE(has(line)) << line;
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("n3=") || line.starts_with("a4=")) << line;

    auto restored = MakeServer(WithPassword());
    ASSERT_EQ(RestoreServerState(restored->game).status, RestoreStatus::Restored);
    for (int index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        const PlayerRecord& was = table[index];
        const PlayerRecord& is = restored->world.playerTable[index];
        EXPECT_EQ(is.ipAddress, was.ipAddress);
        EXPECT_EQ(is.newGame, index <= 2);
        EXPECT_EQ(is.newGamePlayed, index == 2);
        EXPECT_EQ(is.newGameSince, index <= 2 ? was.newGameSince : 0);
    }

    WriteSnapshotLines({"[huaxia]", "time=500", "player=4",
                        "p1=" + PlayerEntry(1, "甲", 100) + PlayerEntry(2, "乙", 100) + PlayerEntry(3, "丙", 100) +
                            PlayerEntry(4, "丁", 100),
                        "a1=127.0.0.1\x01", "n1=12", "a2=127.9.9.9", "n2=999999,1", "n3=40,2", "n4=40,0"});
    auto marked = MakeServer(WithPassword());
    const RestoreResult result = RestoreServerState(marked->game);
    ASSERT_EQ(result.status, RestoreStatus::Restored);
    EXPECT_EQ(result.skipped, 3);
    const Array1<PlayerRecord>& back = marked->world.playerTable;
    EXPECT_EQ(back[1].ipAddress, "");
    EXPECT_FALSE(back[1].newGame);
    EXPECT_EQ(back[2].ipAddress, "127.9.9.9");
    EXPECT_TRUE(back[2].newGame && back[2].newGamePlayed);
    EXPECT_EQ(back[2].newGameSince, 500);
    EXPECT_FALSE(back[3].newGame);
    EXPECT_TRUE(back[4].newGame && !back[4].newGamePlayed);
    EXPECT_EQ(back[4].newGameSince, 40);

    WriteSnapshotLines({"[huaxia]", "time=500", "player=2", "p1=" + PlayerEntry(1, "甲", 100) + PlayerEntry(2, "乙", 100)});
    auto older = MakeServer(WithPassword());
    ASSERT_EQ(RestoreServerState(older->game).status, RestoreStatus::Restored);
    for (int index = 1; index <= 2; ++index) {
        EXPECT_EQ(older->world.playerTable[index].nickname, index == 1 ? "甲" : "乙");
        EXPECT_FALSE(older->world.playerTable[index].newGame);
        EXPECT_EQ(older->world.playerTable[index].ipAddress, "");
    }
}

TEST_F(ServerSnapshot, TheBackupGoesToItsOwnFileAndAMissingOrEmptiedMainFileRestoresNothing) {
    auto server = MakeServer(WithPassword());
    PlayOn(server->world);
    ASSERT_TRUE(SaveServerState(server->game, "bak"));
    EXPECT_TRUE(std::filesystem::exists(folder / "serverlog.bak"));
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini"));
    EXPECT_EQ(SnapshotLines("serverlog.bak", kPassword)[4], "player=26");
    EXPECT_FALSE(SaveServerState(server->game, "../bak"));

    auto fresh = MakeServer(WithPassword());
    fresh->world.gameClock = 99;
    EXPECT_EQ(RestoreServerState(fresh->game).status, RestoreStatus::NoSnapshot);
    EXPECT_EQ(fresh->world.gameClock, 0);
    EXPECT_TRUE(fresh->world.playerTable.Empty());

    // An emptied serverlog.ini (the records were dropped on close) restores nothing as well.
    std::ofstream(folder / "serverlog.ini", std::ios::binary | std::ios::trunc).flush();
    EXPECT_EQ(RestoreServerState(fresh->game).status, RestoreStatus::NoSnapshot);
}

TEST_F(ServerSnapshot, DamagedAndOutOfRangeValuesAreSkippedAndTheRestComesBack) {
    auto reference = MakeServer(WithPassword());  // the world as the tables build it
    Array1<GameEntity> roster = reference->world.roster;
    ApplyGeneralSnapshot(roster[2], {9, 10, 10, 1, 1, 0, 0, 0});  // owner 9 of a 5-player table
    ApplyGeneralSnapshot(roster[3], {4, 33, 444, 12, 5, 3, 2, 1});
    WriteSnapshotLines({
        "[HuaXia]",  // letter case does not matter
        "time=soon",
        " validtime = 42",
        "end=yes",
        "player=5",
        "z1=" + FormatSnapshotKey(roster, 1),
        "z2=garbage",
        "p1=" + PlayerEntry(2, "良民", 800) + PlayerEntry(7, "越界", 800) + PlayerEntry(3, "坏位", 800, 9, 1) +
            PlayerEntry(4, "", 800) + PlayerEntry(5, "负金", -1) + PlayerEntry(1, "无主", 0, 0, 0, 0, 0, ""),
        "p2=" + PlayerEntry(3, "第二页", 900),  // a key the player count does not reach
        "d1=" + CellEntry(6, 10, 10, 10) + CellEntry(1, 500, 10, 10) + CellEntry(2, 30, 40, 50) +
            CellEntry(0, 0, 0, -5) + CellEntry(0, 5, 101, 0) + CellEntry(-1, 5, 5, 5) + CellEntry(1, 5, 5, 5) +
            CellEntry(2, 5, 5, 5).replace(3, 1, "x"),
        "d2=" + CellEntry(1, 1, 1, 1),  // not a whole row
        // no d3 to d6
    });

    auto server = MakeServer(WithPassword());
    World& world = server->world;
    const RestoreResult result = RestoreServerState(server->game);
    EXPECT_EQ(result.status, RestoreStatus::Restored);
    // time, general 2, key z2, four player entries, six cells of d1, key d2.
    EXPECT_EQ(result.skipped, 1 + 1 + 1 + 4 + 6 + 1);

    EXPECT_EQ(world.gameClock, 0);
    EXPECT_EQ(world.daytimeClock, 42);
    EXPECT_EQ(world.serverState.finalStage, 0);
    ASSERT_EQ(world.playerTable.Count(), 5);
    EXPECT_EQ(world.playerTable[2].nickname, "良民");
    EXPECT_EQ(world.playerTable[2].gold, 800);
    EXPECT_EQ(world.playerTable[2].score, -7);
    EXPECT_EQ(world.playerTable[1].nickname, "无主");  // named, no lord yet: no place, no identity
    EXPECT_EQ(world.playerTable[1].identity, "");
    for (int index : {3, 4, 5}) EXPECT_EQ(world.playerTable[index], world.playerTemplate) << index;

    const World& built = reference->world;
    EXPECT_EQ(TakeGeneralSnapshot(world.roster[2]), TakeGeneralSnapshot(built.roster[2]));
    EXPECT_EQ(TakeGeneralSnapshot(world.roster[3]), (GeneralSnapshot{4, 33, 444, 12, 5, 3, 2, 1}));
    for (int id = 51; id <= 443; ++id)  // z2 refused, z3 to z9 missing: as built
        ASSERT_EQ(TakeGeneralSnapshot(world.roster[id]), TakeGeneralSnapshot(built.roster[id])) << id;

    EXPECT_EQ(world.mapGrid[3][1].GetOwner(), 2);
    EXPECT_EQ(world.mapGrid[3][1].GetDefence(), 50);
    EXPECT_EQ(world.mapGrid[7][1].GetOwner(), 1);
    for (int x : {1, 2, 4, 5, 6, 8}) EXPECT_EQ(world.mapGrid[x][1], built.mapGrid[x][1]) << x;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 2; y <= 6; ++y) EXPECT_EQ(world.mapGrid[x][y], built.mapGrid[x][y]) << x << "," << y;
    }
    EXPECT_EQ(world.serverState.newsLog[world.serverState.newsLog.Count()], kImported);
}

TEST_F(ServerSnapshot, APlayerCountOfNoneRestoresTheClockOnly) {
    const char* counts[] = {"0", "-3", ""};
    for (const char* count : counts) {
        std::vector<std::string> lines = {"[huaxia]", "time=77", "validtime=7", "end=真"};
        if (*count) lines.push_back(std::string("player=") + count);
        lines.push_back("p1=" + PlayerEntry(1, "甲", 10));
        lines.push_back("d1=" + CellEntry(1, 1, 1, 1));
        WriteSnapshotLines(lines);

        auto server = MakeServer(WithPassword());
        PlayOn(server->world);
        server->world.serverState.finalStage = 0;
        const int news = server->world.serverState.newsLog.Count();
        const MapCell cell = server->world.mapGrid[1][1];
        EXPECT_EQ(RestoreServerState(server->game).status, RestoreStatus::ClockOnly) << count;
        EXPECT_EQ(server->world.gameClock, 77) << count;
        EXPECT_EQ(server->world.daytimeClock, 7) << count;
        EXPECT_EQ(server->world.serverState.finalStage, 1) << count;
        EXPECT_EQ(server->world.playerTable.Count(), 26) << count;
        EXPECT_EQ(server->world.mapGrid[1][1], cell) << count;
        EXPECT_EQ(server->world.serverState.newsLog.Count(), news) << count;
    }
}

// A count that is no number or names more records than a server holds is a file this server
// cannot use: nothing of it is applied, and it is kept aside under a dated name so that the
// next save of the (empty) world does not destroy it.
TEST_F(ServerSnapshot, APlayerCountPastTheLimitChangesNothingAndIsKeptAside) {
    const char* counts[] = {"many", "100000", "2147483647"};
    for (const char* count : counts) {
        WriteSnapshotLines({"[huaxia]", "time=77", "validtime=7", "end=真", std::string("player=") + count,
                            "p1=" + PlayerEntry(1, "甲", 10)});
        const std::string bytes = ReadWholeFile(folder / "serverlog.ini");
        auto server = MakeServer(WithPassword());
        PlayOn(server->world);
        server->headless.clock.Set({2026, 12, 14, 21, 5, 9});
        const RestoreResult result = RestoreServerState(server->game);
        EXPECT_EQ(result.status, RestoreStatus::Unreadable) << count;
        EXPECT_EQ(server->world.gameClock, 123456) << count;
        EXPECT_EQ(server->world.playerTable.Count(), 26) << count;
        ASSERT_EQ(result.setAside.size(), 1u) << count;
        EXPECT_EQ(result.setAside[0].filename().string().rfind("serverlog.ini.20261214-210509", 0), 0u);
        EXPECT_EQ(ReadWholeFile(result.setAside[0]), bytes) << count;
        EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini")) << count;
    }
    // Three in the same second keep three names.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        kept += entry.path().filename().string().find(".unreadable") != std::string::npos;
    EXPECT_EQ(kept, 3);
}

TEST_F(ServerSnapshot, WhenTheSnapshotCannotBeUsedTheBackupStandsIn) {
    auto saved = MakeServer(WithPassword());
    PlayOn(saved->world);
    ASSERT_TRUE(SaveServerState(saved->game, "bak"));
    const std::string damaged = "LCPF not a snapshot at all";
    std::ofstream(folder / "serverlog.ini", std::ios::binary) << damaged;

    auto next = MakeServer(WithPassword());
    const RestoreResult result = RestoreServerState(next->game);
    EXPECT_EQ(result.status, RestoreStatus::Restored);
    EXPECT_TRUE(result.fromBackup);
    EXPECT_EQ(next->world.playerTable.Count(), 26);
    EXPECT_EQ(next->world.gameClock, 123456);
    ASSERT_EQ(result.setAside.size(), 1u);
    EXPECT_EQ(ReadWholeFile(result.setAside[0]), damaged);
    EXPECT_EQ(RestoreNotice(result), "服务器存档无法读取，已另存为" + result.setAside[0].filename().string() +
                                         "；战场已从备份serverlog.bak恢复。");
    // The regular save writes a new serverlog.ini; the one kept aside stays as it was.
    ASSERT_TRUE(SaveServerState(next->game));
    EXPECT_EQ(ReadWholeFile(result.setAside[0]), damaged);
    EXPECT_TRUE(std::filesystem::exists(folder / "serverlog.bak"));

    // Neither usable: both are kept aside and the world starts as it stood.
    std::ofstream(folder / "serverlog.ini", std::ios::binary | std::ios::trunc) << damaged;
    std::ofstream(folder / "serverlog.bak", std::ios::binary | std::ios::trunc) << damaged;
    auto third = MakeServer(WithPassword());
    third->world.gameClock = 31;
    const RestoreResult neither = RestoreServerState(third->game);
    EXPECT_EQ(neither.status, RestoreStatus::Unreadable);
    EXPECT_FALSE(neither.fromBackup);
    EXPECT_EQ(third->world.gameClock, 31);
    EXPECT_EQ(neither.setAside.size(), 2u);
    EXPECT_NE(RestoreNotice(neither).find("备份也无法使用"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.bak"));
}

TEST_F(ServerSnapshot, ATablePastTheLimitIsNeverSaved) {
    auto server = MakeServer(WithPassword());
    PlayOn(server->world);
    ASSERT_TRUE(SaveServerState(server->game));
    const std::string bytes = ReadWholeFile(folder / "serverlog.ini");
    server->world.maxPlayerRecords = 25;
    EXPECT_FALSE(SaveServerState(server->game));
    EXPECT_EQ(ReadWholeFile(folder / "serverlog.ini"), bytes);
}

TEST_F(ServerSnapshot, AnUnreadableSnapshotChangesNothingAndIsKeptAside) {
    auto saved = MakeServer(WithPassword());
    PlayOn(saved->world);
    ASSERT_TRUE(SaveServerState(saved->game));
    const std::string bytes = ReadWholeFile(folder / "serverlog.ini");

    auto other = MakeServer(WithPassword("0therPw9"));
    other->world.gameClock = 31;
    const RestoreResult result = RestoreServerState(other->game);
    EXPECT_EQ(result.status, RestoreStatus::Unreadable);
    EXPECT_EQ(other->world.gameClock, 31);
    EXPECT_TRUE(other->world.playerTable.Empty());
    // The next save does not overwrite it: the host can still bring back the right password.
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini"));
    ASSERT_EQ(result.setAside.size(), 1u);
    EXPECT_EQ(result.setAside[0].filename().string().rfind("serverlog.ini.", 0), 0u);
    EXPECT_EQ(ReadWholeFile(result.setAside[0]), bytes);
}

TEST_F(ServerSnapshot, TheFirstSaveMakesAPasswordThatIsStoredOnceAndKept) {
    auto server = MakeServer();  // no settings.ini yet
    ASSERT_EQ(server->headless.platform.settings.snapshotPassword, "");
    PlayOn(server->world);
    ASSERT_TRUE(SaveServerState(server->game));
    const std::string password = LoadSettings(folder / "settings.ini").snapshotPassword;
    ASSERT_EQ(password.size(), 8u);
    for (char c : password) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << password;
    EXPECT_EQ(server->headless.platform.settings.snapshotPassword, password);
    EXPECT_EQ(SnapshotLines("serverlog.ini", password)[1], "time=123456");

    ASSERT_TRUE(SaveServerState(server->game, "bak"));
    EXPECT_EQ(LoadSettings(folder / "settings.ini").snapshotPassword, password);
    EXPECT_EQ(SnapshotLines("serverlog.bak", password)[1], "time=123456");

    // The next run reads it from settings.ini and restores with it.
    auto next = MakeServer();
    EXPECT_EQ(RestoreServerState(next->game).status, RestoreStatus::Restored);
    EXPECT_EQ(next->world.playerTable.Count(), 26);
    ASSERT_TRUE(SaveServerState(next->game));
    EXPECT_EQ(LoadSettings(folder / "settings.ini").snapshotPassword, password);

    // Two runs that both started without one agree on the one stored first.
    auto late = MakeServer(Settings{});
    PlayOn(late->world);
    ASSERT_TRUE(SaveServerState(late->game));
    EXPECT_EQ(late->headless.platform.settings.snapshotPassword, password);
}

// settings.ini cannot take the new password: no snapshot is written under it, the file stays as
// the host made it, and the host is told once, below what his display box holds.
TEST_F(ServerSnapshot, NoSnapshotIsWrittenUnderAPasswordThatCannotBeKept) {
    const std::string before = "[settings]\r\nport=19821\r\n";
    struct Case {
        const char* name;
        const char* inTheWay;  // a folder where the temporary file goes
        mode_t mode;
        bool diskFull;
    } cases[] = {
        {"CannotBeReplaced", "settings.ini.tmp", 0600, false},
        {"ReadOnly", nullptr, 0444, false},
        {"DiskFull", nullptr, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder here;
        const auto settings = here / "settings.ini";
        std::ofstream(settings, std::ios::binary) << before;
        ::chmod(settings.c_str(), c.mode);
        if (c.inTheWay) std::filesystem::create_directory(here / c.inTheWay);
        Server server(here.Path(), LoadSettings(settings));
        ConnectClientShell(server.game, {});
        server.headless.window.SetText(Control::DisplayBox, "服务器建立成功。");
        PlayOn(server.world);
        {
            std::optional<testing::FileSizeLimit> full;
            if (c.diskFull) {
                ASSERT_TRUE(full.emplace().Set());
            }
            EXPECT_FALSE(SaveServerState(server.game));
            EXPECT_FALSE(SaveServerState(server.game, "bak"));
        }
        EXPECT_FALSE(std::filesystem::exists(here / "serverlog.ini"));
        EXPECT_FALSE(std::filesystem::exists(here / "serverlog.bak"));
        EXPECT_EQ(server.headless.platform.settings.snapshotPassword, "");
        EXPECT_EQ(ReadWholeFile(settings), before);
        EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::all,
                  static_cast<std::filesystem::perms>(c.mode));
        const auto said = [&] {
            const std::string box = server.headless.window.Text(Control::DisplayBox);
            int times = 0;
            for (size_t at = box.find("服务器存档的密码无法写入"); at != std::string::npos; at = box.find("服务器存档的密码无法写入", at + 1))
                ++times;
            return times;
        };
        EXPECT_TRUE(testing::RunUntil([&] { return said() > 0; }));
        testing::RunUntil([] { return false; }, 100);
        EXPECT_EQ(said(), 1);
        EXPECT_EQ(server.headless.window.Text(Control::DisplayBox).rfind("服务器建立成功。\r\n", 0), 0u);
        ::chmod(settings.c_str(), 0600);
    }
}

// settings.ini is kept by another copy of the program, in the middle of its own change, when the
// first snapshot is due: no snapshot is written, and the host hears that the file was taken (not
// that it cannot be written), once; the next save stores the password and the snapshot. A
// password the other copy stored meanwhile is the one used, and stays.
TEST_F(ServerSnapshot, APasswordThatWaitedForAnotherCopyIsStoredAtTheNextSave) {
    const std::string before = "[settings]\r\nport=19821\r\n";
    for (const bool otherStoresOne : {false, true}) {
        SCOPED_TRACE(otherStoresOne ? "TheOtherCopyStoresOne" : "TheOtherCopyChangesSomethingElse");
        testing::TempFolder here;
        const auto settings = here / "settings.ini";
        std::ofstream(settings, std::ios::binary) << before;
        Server server(here.Path(), LoadSettings(settings));
        ConnectClientShell(server.game, {});
        server.headless.window.SetText(Control::DisplayBox, "服务器建立成功。");
        PlayOn(server.world);
        {
            testing::OtherCopy other(settings);
            EXPECT_FALSE(SaveServerState(server.game));
            EXPECT_FALSE(std::filesystem::exists(here / "serverlog.ini"));
            EXPECT_EQ(ReadWholeFile(settings), before);
            other.Writes(before + (otherStoresOne ? "snapshotPassword=Theirs12\r\n" : "maxPlayers=30\r\n"));
        }
        ASSERT_TRUE(SaveServerState(server.game));
        const std::string password = LoadSettings(settings).snapshotPassword;
        EXPECT_EQ(password.size(), 8u);
        if (otherStoresOne) {
            EXPECT_EQ(password, "Theirs12");
        }
        EXPECT_EQ(server.headless.platform.settings.snapshotPassword, password);
        EXPECT_EQ(IniRead(settings, "settings", "maxPlayers"), otherStoresOne ? "" : "30");
        ProtectedFile snapshot(here / "serverlog.ini", password);
        EXPECT_EQ(snapshot.Open(), ProtectedFileStatus::Ok);
        const auto said = [&](const std::string& text) {
            const std::string box = server.headless.window.Text(Control::DisplayBox);
            int times = 0;
            for (size_t at = box.find(text); at != std::string::npos; at = box.find(text, at + 1)) ++times;
            return times;
        };
        EXPECT_TRUE(testing::RunUntil([&] { return said("服务器存档的密码暂时无法写入") > 0; }));
        testing::RunUntil([] { return false; }, 100);
        EXPECT_EQ(said("服务器存档的密码暂时无法写入"), 1);
        EXPECT_EQ(said("服务器存档的密码无法写入"), 0);
    }
}

// A settings.ini that the host keeps elsewhere behind a link: the password goes to its target,
// the link stays, and the next run finds it there.
TEST_F(ServerSnapshot, ThePasswordIsStoredThroughALink) {
    std::filesystem::create_directory(folder / "kept");
    std::ofstream(folder / "kept" / "settings.ini", std::ios::binary) << "[settings]\r\nport=19821\r\n";
    std::filesystem::create_symlink("kept/settings.ini", folder / "settings.ini");
    auto server = MakeServer();
    PlayOn(server->world);
    ASSERT_TRUE(SaveServerState(server->game));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.ini"));
    const std::string password = IniRead(folder / "kept" / "settings.ini", "settings", "snapshotPassword");
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(IniRead(folder / "kept" / "settings.ini", "settings", "port"), "19821");
    EXPECT_EQ(RestoreServerState(MakeServer()->game).status, RestoreStatus::Restored);
    const std::vector<std::string> lines = SnapshotLines("serverlog.ini", password);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "time=123456");
}

// The key-value access of the snapshot's INI text.
TEST(ProtectedIni, FindsKeysAndSectionsAsWritten) {
    testing::TempFolder folder;
    ProtectedFile file(folder / "f.ini", kPassword);
    for (const char* line : {"[other]", "time=1", "[HUAXIA]", "[k=\x81]", " time =2", "a=b=c", "[next]", "end=x"})
        file.InsertLine(line);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } reads[] = {
        {"huaxia", "time", "2"},     // past a line that only looks like a header (its "]" is a second byte)
        {"huaxia", "a", "b=c"},      // a value may hold "="
        {"huaxia", "end", "none"},   // in the next section
        {"huaxia", "TIME", "none"},  // key case counts
        {"other", "time", "1"},
        {" huaxia", "time", "none"},
    };
    for (const Case& c : reads)
        EXPECT_EQ(ReadProtectedIniValue(file, c.section, c.key, "none"), c.expected) << c.section << "." << c.key;

    EXPECT_TRUE(WriteProtectedIniValue(file, "huaxia", "time", "3"));   // in place, key part kept
    EXPECT_TRUE(WriteProtectedIniValue(file, "huaxia", "new", "值"));   // the section's last line
    EXPECT_TRUE(WriteProtectedIniValue(file, "third", "k", "v"));      // a new section at the end
    for (const char* value : {"", "  ", "a\r\nb"}) EXPECT_FALSE(WriteProtectedIniValue(file, "huaxia", "x", value));
    EXPECT_FALSE(WriteProtectedIniValue(file, "huaxia", " ", "v"));
    EXPECT_EQ(file.Lines(), (std::vector<std::string>{"[other]", "time=1", "[HUAXIA]", "[k=\x81]", " time =3", "a=b=c",
                                                      "new=值", "[next]", "end=x", "[third]", "k=v"}));
}

TEST(ProtectedIni, OnDiskAFileThatCannotBeOpenedIsNeitherReadNorReplaced) {
    testing::TempFolder folder;
    const auto file = folder / "serverlog.ini";
    EXPECT_EQ(ReadProtectedIniValue(file, kPassword, "huaxia", "time", "def"), "");  // missing: cannot be opened
    ASSERT_TRUE(WriteProtectedIniValue(file, kPassword, "huaxia", "time", "5"));
    ASSERT_TRUE(WriteProtectedIniValue(file, kPassword, "huaxia", "end", "真"));
    EXPECT_EQ(ReadProtectedIniValue(file, kPassword, "huaxia", "time", "def"), "5");
    EXPECT_EQ(ReadProtectedIniValue(file, kPassword, "huaxia", "player", "def"), "def");
    const std::string bytes = ReadWholeFile(file);

    EXPECT_FALSE(WriteProtectedIniValue(file, kPassword, "huaxia", "time", " "));
    EXPECT_FALSE(WriteProtectedIniValue(file, "wrongpw1", "huaxia", "time", "6"));
    EXPECT_EQ(ReadProtectedIniValue(file, "wrongpw1", "huaxia", "time", "def"), "");
    EXPECT_EQ(ReadWholeFile(file), bytes);
}

}  // namespace
}  // namespace lc

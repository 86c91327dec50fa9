/*
 * Tests the jobs the server runs on a schedule: tax collection, the end-of-game check, log
 * trimming and the line and byte ceilings of the logs, the save threads, and the liveness probe.
 * The fixture wraps ServerWithPlayers and offers helpers to set a cell's owner, defence and toll,
 * to own the first cells of the 8 by 6 board, and to leave a chosen number of generals ownerless.
 * Taxes, EndOfGame and LogTrimming are parameterised over case tables, the named tables naming
 * each instance after its case. The thread tests stop and restart the world's worker threads to
 * wait for a job.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "server/periodic_jobs.h"
#include "server/server_logs.h"
#include "server/server_with_players.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

class PeriodicJobs : public ::testing::Test {
protected:
    World& world() { return server.game.world; }
    Game& game() { return server.game; }
    MapCell& Cell(int x, int y) { return world().mapGrid[x][y]; }
    void Own(int x, int y, int owner, int defence, int toll) {
        Cell(x, y).SetOwner(owner);
        Cell(x, y).SetDefence(defence);
        Cell(x, y).SetToll(toll);
    }
    // Owns the first count cells of the board, column by column.
    void OwnCells(int count, int owner) {
        // Columns x 1 to 8 by rows y 1 to 6 make 48 cells; a count of 41 fills six columns (36
        // cells) and five cells of column 7.
        for (int x = 1; x <= 8 && count > 0; ++x)
            for (int y = 1; y <= 6 && count > 0; ++y, --count) Cell(x, y).SetOwner(owner);
    }
    // Leaves exactly free generals alive and ownerless; every other one is owned by player 1.
    void LeaveFreeGenerals(int free) {
        // The first free generals in roster order become ownerless through the post-decrement;
        // e.g. free 2 leaves the first two with owner 0 and the rest with owner 1.
        for (GameEntity& general : world().roster) general.SetOwner(free-- > 0 ? 0 : 1);
    }

    testing::ServerWithPlayers server;
};

// ---- taxes ----

struct TaxCase {
    const char* name;
    int defence, toll;
    int tax;  // -1: not taxed
};

// A city of defence 50 or more pays its toll plus 5 for each full hundred of defence: 150 and toll
// 80 give 85, 299 and toll 7 give 17; defence 49 pays nothing, and toll 0 is still counted as a
// taxed city.
const TaxCase kTaxCases[] = {
    {"DefenceFiftyPaysTheToll", 50, 30, 30},
    {"DefenceFortyNinePaysNothing", 49, 30, -1},
    {"DefenceNinetyNinePaysTheToll", 99, 30, 30},
    {"EveryFullHundredAddsFive", 150, 80, 85},
    {"TwoHundredAddsTen", 299, 7, 17},
    {"TollZeroStillCountsAsTaxed", 60, 0, 0},
};

class Taxes : public PeriodicJobs, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(Taxes, ACityPaysItsOwnerByDefenceAndToll) {
    const TaxCase& c = GetParam();
    const int owner = server.AddPlayer("甲", 100);
    Own(3, 4, owner, c.defence, c.toll);
    const int newsBefore = world().serverState.newsLog.Count();
    CollectTaxes(game());
    if (c.tax < 0) {
        EXPECT_EQ(world().playerTable[owner].gold, 100);
        EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
        EXPECT_EQ(server.ReceivedBy(owner), Messages{});
    } else {
        EXPECT_EQ(world().playerTable[owner].gold, 100 + c.tax);
        // The owner's message gives the number of his taxed cities in two characters and their
        // total in five, e.g. "iill 1   85".
        EXPECT_EQ(server.ReceivedBy(owner), Messages{"iill 1" + Fixed(c.tax, 5)});
        EXPECT_EQ(world().serverState.newsLog[newsBefore + 1],
                  "各地开始征税，本次共有1座城市收到税款总计" + Dec(c.tax) + "两黄金。");
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, Taxes, ::testing::ValuesIn(kTaxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked totals: the online owner's cities pay 10 (defence 50), 35 (100, toll 30) and 16 (310,
// toll 1), 61 in all; the offline owner's pays 20 + 5 = 25; owner 99 is left out, so 4 cities pay
// 86.
TEST_F(PeriodicJobs, AnOnlineOwnerHearsOnceForAllHisCitiesAndAnOfflineOwnerOnlyGetsTheGold) {
    const int online = server.AddPlayer("甲", 0);
    const int offline = server.AddPlayer("乙", 10, false);
    const int stranger = server.AddPlayer("丙", 0);
    Own(1, 2, online, 50, 10);
    Own(5, 5, offline, 120, 20);
    Own(6, 1, online, 100, 30);
    Own(8, 3, online, 310, 1);
    Own(7, 2, 99, 500, 50);  // an owner with no record pays nobody and is not counted
    CollectTaxes(game());
    EXPECT_EQ(world().playerTable[online].gold, 10 + 35 + 16);
    EXPECT_EQ(world().playerTable[offline].gold, 10 + 25);
    EXPECT_EQ(server.ReceivedBy(online), Messages{"iill 3   61"});
    EXPECT_EQ(server.ReceivedBy(stranger), Messages{});
    const auto& news = world().serverState.newsLog;
    EXPECT_EQ(news[news.Count()], "各地开始征税，本次共有4座城市收到税款总计86两黄金。");
}

// ---- end of the game ----

struct EndCase {
    const char* name;
    int ownedCells, freeGenerals;
    bool deadFreeGeneral;  // one more ownerless general, with stamina 0
    int finalStage;
};

// The final stage needs more than 40 owned cells and at most 50 living ownerless generals; 41
// cells with 51 free go on, and an ownerless general at stamina 0 is not counted as free.
const EndCase kEndCases[] = {
    {"FortyCitiesNeverEnd", 40, 0, false, 0},
    {"FortyOneCitiesFiftyFreeEnd", 41, 50, false, 1},
    {"FortyOneCitiesFiftyOneFreeGoOn", 41, 51, false, 0},
    {"ADeadGeneralIsNotFree", 41, 50, true, 1},
    {"EveryCityOwnedAndNoneFree", 48, 0, false, 1},
};

class EndOfGame : public PeriodicJobs, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfGame, TheFinalStageComesWithTheCitiesTakenAndTheGeneralsGone) {
    const EndCase& c = GetParam();
    OwnCells(c.ownedCells, 1);
    LeaveFreeGenerals(c.freeGenerals);
    if (c.deadFreeGeneral) {
        // The roster is indexed from 1, so this is its last general, turned ownerless and dead on
        // top of the free count.
        GameEntity& last = world().roster[world().roster.Count()];
        last.SetOwner(0);
        last.SetHp(0);
    }
    CheckEndOfGame(game());
    EXPECT_EQ(world().serverState.finalStage, c.finalStage);
}

INSTANTIATE_TEST_SUITE_P(Board, EndOfGame, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// CheckEndOfGame does not lower a stage already set, even on a board far from the end condition.
TEST_F(PeriodicJobs, TheFinalStageStaysOnceDeclared) {
    world().serverState.finalStage = 1;
    CheckEndOfGame(game());  // an open board
    EXPECT_EQ(world().serverState.finalStage, 1);
}

// ---- log trimming ----

struct TrimCase {
    int newsLines, chatLines;
    int newsKept, chatKept;
};

const TrimCase kTrimCases[] = {
    {300, 300, 300, 300},
    {301, 301, 201, 201},
    {450, 420, 350, 320},  // at most 100 lines a run
    {1, 0, 1, 0},
};

class LogTrimming : public PeriodicJobs, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(LogTrimming, TheNewsKeepsItsFirstLineAndBothKeepTheNewest) {
    const TrimCase& c = GetParam();
    ServerState& state = world().serverState;
    state.newsLog.Clear();
    state.chatLog.Clear();
    for (int i = 1; i <= c.newsLines; ++i) state.newsLog.Append("news" + Dec(i));
    for (int i = 1; i <= c.chatLines; ++i) state.chatLog.Append("chat" + Dec(i));
    TrimServerLogs(game());
    ASSERT_EQ(state.newsLog.Count(), c.newsKept);
    ASSERT_EQ(state.chatLog.Count(), c.chatKept);
    EXPECT_EQ(state.newsLog[1], "news1");
    if (c.newsKept > 1) {
        EXPECT_EQ(state.newsLog[2], "news" + Dec(c.newsLines - c.newsKept + 2));
        EXPECT_EQ(state.newsLog[c.newsKept], "news" + Dec(c.newsLines));
    }
    if (c.chatKept > 0) {
        // The chat keeps only the newest lines with no fixed first line: 420 kept to 320 starts at
        // chat101.
        EXPECT_EQ(state.chatLog[1], "chat" + Dec(c.chatLines - c.chatKept + 1));
        EXPECT_EQ(state.chatLog[c.chatKept], "chat" + Dec(c.chatLines));
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, LogTrimming, ::testing::ValuesIn(kTrimCases));

// Writers far faster than the trim job: both logs stay within their ceiling of lines and bytes,
// losing the oldest lines, and the news keeps its description.
TEST_F(PeriodicJobs, AFloodOfLinesNeverGrowsALogPastItsCeiling) {
    // AppendNews and AppendChat enforce the ceiling themselves, without TrimServerLogs, so the
    // counts are checked after every single append.
    ServerState& state = world().serverState;
    state.newsLog.Clear();
    state.chatLog.Clear();
    AppendNews(world(), "description");
    constexpr int kLines = 300000;
    size_t newsBytes = 0;
    for (int i = 1; i <= kLines; ++i) {
        AppendNews(world(), "news" + Dec(i));
        AppendChat(world(), "chat" + Dec(i));
        ASSERT_LE(state.newsLog.Count(), kMaxLogLines);
        ASSERT_LE(state.chatLog.Count(), kMaxLogLines);
    }
    EXPECT_EQ(state.newsLog[1], "description");
    EXPECT_EQ(state.newsLog[state.newsLog.Count()], "news" + Dec(kLines));
    EXPECT_EQ(state.newsLog[2], "news" + Dec(kLines - state.newsLog.Count() + 2));
    EXPECT_EQ(state.chatLog[state.chatLog.Count()], "chat" + Dec(kLines));
    // The chat is only required to keep at least kMaxLogLines - 100 lines after the flood.
    EXPECT_GE(state.chatLog.Count(), kMaxLogLines - 100);

    // A line longer than a log line may be is cut at a character's edge.
    std::string longLine;
    for (int i = 0; i < 1000; ++i) longLine += "长";
    AppendNews(world(), "a" + longLine);
    const std::string& kept = state.newsLog[state.newsLog.Count()];
    // The kept line is kMaxLogLineBytes - 1 bytes: "a" followed by the first kMaxLogLineBytes - 2
    // bytes of the long part.
    EXPECT_EQ(kept, "a" + longLine.substr(0, kMaxLogLineBytes - 2));
    for (const std::string& line : state.newsLog) newsBytes += line.size();
    // Every line lies within the byte limit, so the whole news log fits kMaxLogLines times
    // kMaxLogLineBytes.
    EXPECT_LE(newsBytes, size_t{kMaxLogLines} * kMaxLogLineBytes);
}

// ---- saving and the liveness probe ----

TEST_F(PeriodicJobs, TheSaveJobsWriteTheirOwnFilesOnTheSaveThread) {
    server.AddPlayer("甲", 100);
    const auto ini = server.folder / "serverlog.ini";
    const auto bak = server.folder / "serverlog.bak";
    // A regular save writes serverlog.ini and leaves serverlog.bak absent; only the backup save
    // writes the .bak file.
    ASSERT_TRUE(StartSaveThread(game(), SaveGameRegular));
    ASSERT_TRUE(world().saveThread.Wait(60000));
    EXPECT_TRUE(std::filesystem::exists(ini));
    EXPECT_FALSE(std::filesystem::exists(bak));
    ASSERT_TRUE(StartSaveThread(game(), SaveGameBackup));
    ASSERT_TRUE(world().saveThread.Wait(60000));
    EXPECT_TRUE(std::filesystem::exists(bak));
}

TEST_F(PeriodicJobs, NoSecondSaveStartsWhileTheLastOneRuns) {
    server.AddPlayer("甲", 100);
    {
        // The save cannot finish while the world is held.
        std::lock_guard lock(world().worldMutex);
        // The test holds the world mutex, so the first save cannot finish and the second
        // StartSaveThread is refused; only the regular save's file appears.
        ASSERT_TRUE(StartSaveThread(game(), SaveGameRegular));
        EXPECT_FALSE(StartSaveThread(game(), SaveGameBackup));
    }
    ASSERT_TRUE(world().saveThread.Wait(60000));
    EXPECT_TRUE(std::filesystem::exists(server.folder / "serverlog.ini"));
    EXPECT_FALSE(std::filesystem::exists(server.folder / "serverlog.bak"));
}

TEST_F(PeriodicJobs, NoJobStartsOnceTheWorldsThreadsStop) {
    // After the worker threads stop no job can start; Restart brings them back for the rest of the
    // fixture.
    world().workerThreads.StopAndJoin();
    EXPECT_FALSE(StartSaveThread(game(), SaveGameRegular));
    world().workerThreads.Restart();
}

TEST_F(PeriodicJobs, TheProbeReachesEveryOnlinePlayerOnly) {
    const int first = server.AddPlayer("甲", 0);
    server.AddPlayer("乙", 0, false);
    const int third = server.AddPlayer("丙", 0);
    const std::string stranger = server.Connect();  // a connection without a record
    StartJobThread(game(), ProbeClients);
    // Stopping and joining the workers waits for the probe job to finish before the received
    // messages are read: only online players with a record get "test".
    world().workerThreads.StopAndJoin();
    world().workerThreads.Restart();
    EXPECT_EQ(server.ReceivedBy(first), Messages{"test"});
    EXPECT_EQ(server.ReceivedBy(third), Messages{"test"});
    EXPECT_EQ(server.Received(stranger), Messages{});
}

}  // namespace
}  // namespace lc

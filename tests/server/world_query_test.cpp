/*
 * Checks how DispatchWorldQuery answers the client's "ff" requests: the player list, paged news
 * and chat logs, challenge refusals, watch requests, moves and cell looks. A fixture wraps a
 * ServerWithPlayers. Tests add players and set world fields under the world mutex, send request
 * text from a connection address, then compare the messages each connection received. One table
 * test checks LogPageText on its own. Another feeds malformed or foreign requests and shows they
 * are dropped with no answer and no change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/log_pages.h"
#include "server/server_with_players.h"
#include "protocol/wire_messages.h"
#include "server/world_query.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

class WorldQuery : public ::testing::Test {
protected:
    Game& game() { return server.game; }
    // The reference points into the shared player table, so callers hold worldMutex while they
    // read or write through it, as every test here does.
    PlayerRecord& Player(int index) { return game().world.playerTable[index]; }
    // A request as a client writes it ("ff" + sub-code + body), from the given connection.
    void Request(const std::string& text, const std::string& sender) {
        // An ASSERT in a void helper ends only this helper on failure, so the test goes on with
        // the request unsent.
        ASSERT_EQ(text.substr(0, 2), "ff");
        DispatchWorldQuery(game(), std::string_view(text).substr(2), sender);
    }
    // Replaces the news log with "L1" to "Ln", L1 first, so page expectations can name lines by
    // number.
    void SetNewsLog(int lines) {
        std::lock_guard lock(game().world.worldMutex);
        Array1<std::string>& log = game().world.serverState.newsLog;
        log.Clear();
        for (int i = 1; i <= lines; ++i) log.Append("L" + std::to_string(i));
    }

    testing::ServerWithPlayers server;
};

TEST_F(WorldQuery, PlayerListCountsCommandersAndListsTheVisible) {
    // AddPlayer takes a name, gold, whether the player is online, then optionally a map column and
    // row; the places in the expected list follow from these cells.
    const int idle = server.AddPlayer("甲", 100, true, 1, 3);
    const int duel = server.AddPlayer("乙", 100, true, 1, 4);
    const int truce = server.AddPlayer("丙", 100, true, 1, 5);
    const int task = server.AddPlayer("丁", 100, true, 2, 2);
    const int hidden = server.AddPlayer("戊", 100, true);
    server.AddPlayer("己", 100, false);  // offline: counted, not listed
    const int unplaced = server.AddPlayer("庚", 100, true, 0, 0);  // no map column yet
    const int retired = server.AddPlayer("辛", 100, true);
    {
        std::lock_guard lock(game().world.worldMutex);
        Player(duel).state = 1;
        Player(truce).state = 2;
        Player(task).state = 5;
        Player(hidden).state = 3;
        Player(retired).identity.clear();
    }
    const std::string asker = server.AddressOf(idle);
    Request("ffhh", asker);
    Request("ffhh ", asker);  // anything after the sub-code is another request
    // The count comes first, three characters wide. Each listed name follows with "@", its cell's
    // place, a label for states 1, 2 and 5, and a running number, each ended by a tab. The hidden
    // (state 3), offline and unplaced players are absent, and the trailing-space request adds no
    // second answer.
    EXPECT_EQ(server.Received(asker),
              Messages{"ee  6甲@成都\t1\t乙@梓潼_战斗中\t2\t丙@武威_免战\t3\t丁@江州_执行任务\t4\t"});
    // The list goes only to the asking connection.
    EXPECT_EQ(server.ReceivedBy(unplaced), Messages{});
}

TEST_F(WorldQuery, PlayerListWithNobodyListed) {
    const std::string asker = server.Connect();
    Request("ffhh", asker);
    // With nobody listed the answer is the count alone.
    EXPECT_EQ(server.Received(asker), Messages{"ee  0"});
}

TEST(LogPages, TenLinesAPageClampedAtBothEnds) {
    struct Case {
        int lines, page;
        int first, last;  // 0, 0: an empty page
    };
    // Page 0 is the newest ten lines, and each higher page goes ten older. Negative pages count
    // from the oldest, with -1 the first ten. Past an end the expected page shrinks: with 25
    // lines, page 1000 gives L1 only and -1000 gives L25 only, while with 20 lines page 2 is
    // empty. The int extremes expect the same as ±1000.
    const Case cases[] = {
        {25, 0, 16, 25}, {25, 1, 6, 15},  {25, 2, 1, 5},   {25, 3, 1, 1},  {25, 1000, 1, 1},
        {25, -1, 1, 10}, {25, -2, 11, 20}, {25, -3, 21, 25}, {25, -4, 25, 25}, {25, -1000, 25, 25},
        {20, 2, 0, 0},   {20, -3, 0, 0},  {20, 1, 1, 10},  {0, 0, 0, 0},   {0, 5, 0, 0},
        {0, -7, 0, 0},   {3, 0, 1, 3},    {3, -1, 1, 3},   {25, 2147483647, 1, 1}, {25, -2147483647 - 1, 25, 25},
    };
    for (const Case& c : cases) {
        Array1<std::string> log;
        for (int i = 1; i <= c.lines; ++i) log.Append("L" + std::to_string(i));
        std::string expected;
        // A first of 0 leaves expected empty; every line ends with CRLF.
        for (int i = c.first; c.first > 0 && i <= c.last; ++i) expected += "L" + std::to_string(i) + "\r\n";
        EXPECT_EQ(LogPageText(log, c.page), expected) << c.lines << " lines, page " << c.page;
    }
}

TEST_F(WorldQuery, NewsPagesZeroAndMinusOneEndWithTheFreeGenerals) {
    SetNewsLog(25);
    {
        std::lock_guard lock(game().world.worldMutex);
        WorldState& world = game().world;
        world.profile.SetFirstGeneralId(1);
        world.profile.SetGeneralPoolSize(443);
        world.roster[5].SetOwner(1);
        world.roster[6].SetHp(0);
        world.roster[7].SetOwner(-1);  // a negative owner counts as none
    }
    // All 443 start free and able; one is taken and one has no stamina left.
    const std::string tail = "目前战场上还有441名将士未遇明主。";
    const std::string asker = server.Connect();
    Request("ffbb0", asker);
    Request("ffbb-1", asker);
    Request("ffbb1", asker);
    Request("ffbb-2", asker);
    const Messages pages = server.Received(asker);
    ASSERT_EQ(pages.size(), 4u);
    // Only pages 0 and -1 end with the free-general sentence. Pages 1 and -2 end after their last
    // line.
    EXPECT_EQ(pages[0], "ccL16\r\nL17\r\nL18\r\nL19\r\nL20\r\nL21\r\nL22\r\nL23\r\nL24\r\nL25\r\n" + tail);
    EXPECT_EQ(pages[1], "ccL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\nL10\r\n" + tail);
    EXPECT_EQ(pages[2], "ccL6\r\nL7\r\nL8\r\nL9\r\nL10\r\nL11\r\nL12\r\nL13\r\nL14\r\nL15\r\n");
    EXPECT_EQ(pages[3], "ccL11\r\nL12\r\nL13\r\nL14\r\nL15\r\nL16\r\nL17\r\nL18\r\nL19\r\nL20\r\n");

    {
        std::lock_guard lock(game().world.worldMutex);
        game().world.serverState.finalStage = 1;
    }
    Request("ffbb-1", asker);
    // In the final stage its announcement comes between the page and the free-general sentence.
    EXPECT_EQ(server.Received(asker),
              Messages{"ccL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\nL10\r\n现在已经进入了最后的决战阶段！" + tail});
}

TEST_F(WorldQuery, EmptyChatLogAnswersEmptyPages) {
    {
        std::lock_guard lock(game().world.worldMutex);
        game().world.serverState.chatLog.Clear();
    }
    const std::string asker = server.Connect();
    for (const char* page : {"0", "5", "-7"}) Request(std::string("ffll") + page, asker);
    // An empty log answers each page, in range or not, with the bare "cc" prefix.
    EXPECT_EQ(server.Received(asker), (Messages{"cc", "cc", "cc"}));
}

TEST_F(WorldQuery, ChallengeRefusalFreesTheRefuserAndTellsTheFirstNamesake) {
    const int refuser = server.AddPlayer("甲", 100);
    const int first = server.AddPlayer("乙", 100);
    const int second = server.AddPlayer("乙", 100);
    const int bystander = server.AddPlayer("丙", 100);
    {
        std::lock_guard lock(game().world.worldMutex);
        Player(refuser).state = 1;
        // The challenger's index is stored negated.
        Player(refuser).opponentId = -first;  // the challenge that is pending
    }
    // A refusal naming someone who did not challenge reaches nobody.
    Request(WriteMessage(ChallengeRefusal{refuser, "丙"}), server.AddressOf(refuser));
    // Of the two players named 乙, only the first added hears the refusal, and the refuser gets no
    // answer.
    Request(WriteMessage(ChallengeRefusal{refuser, "乙"}), server.AddressOf(refuser));
    EXPECT_EQ(server.ReceivedBy(first), Messages{"cc对方拒绝了你的挑战。"});
    EXPECT_EQ(server.ReceivedBy(second), Messages{});
    EXPECT_EQ(server.ReceivedBy(bystander), Messages{});
    EXPECT_EQ(server.ReceivedBy(refuser), Messages{});
    std::lock_guard lock(game().world.worldMutex);
    // The refusal returns the refuser to state 0 with no opponent.
    EXPECT_EQ(Player(refuser).state, 0);
    EXPECT_EQ(Player(refuser).opponentId, 0);
}

TEST_F(WorldQuery, WatchRequestIsPassedToTheWatchedPlayer) {
    const int watcher = server.AddPlayer("甲", 100);
    const int fighter = server.AddPlayer("乙", 100);
    const std::string from = server.AddressOf(watcher);
    // Fields are six characters wide, watcher then watched. The literal 1 and 2 rely on AddPlayer
    // giving those indexes to the first two players.
    Request("ffmm     1     2", from);
    Request("ffmm     1     0", from);
    Request("ffmm     1     9", from);
    // Only the first request reaches the watched player, carrying the watcher's index; watched
    // indexes 0 and 9 get nothing.
    EXPECT_EQ(server.ReceivedBy(fighter), Messages{"dddd     1"});
    EXPECT_EQ(server.ReceivedBy(watcher), Messages{});
}

// A request that names an index is acted on only when that index is the sending connection's
// own; every other request is dropped without an answer, and nothing changes.
TEST_F(WorldQuery, RequestsNotFromTheIndexOwnerAreDropped) {
    const int mover = server.AddPlayer("甲", 500);
    const int other = server.AddPlayer("乙", 500);
    const int absent = server.AddPlayer("丙", 500, false);
    // A connection with no player, so each case is also shown to be dropped when it comes from
    // outside.
    const std::string stranger = server.Connect();
    const std::string from = server.AddressOf(mover);
    {
        std::lock_guard lock(game().world.worldMutex);
        Player(other).state = 1;
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"MoveWithAnotherPlayersIndex", WriteMessage(MoveRequest{other, 1, 3, 0, 300})},
        {"MoveWithAnOfflinePlayersIndex", WriteMessage(MoveRequest{absent, 1, 3, 0, 300})},
        {"MoveBeyondTheTable", WriteMessage(MoveRequest{9, 1, 3, 0, 300})},
        {"MoveWithIndexZero", "ffdd     0130     300"},
        {"LookWithAnotherPlayersIndex", WriteMessage(CellLookQuery{other, 1, 3})},
        {"RefusalWithAnotherPlayersIndex", WriteMessage(ChallengeRefusal{other, "甲"})},
        {"WatchWithAnotherPlayersIndex", "ffmm     2     1"},
        {"ShortMove", "ffdd     113"},
        {"MoveWithLettersForCoordinates", "ffdd     1ab0     300"},
        {"MoveWithTrailingBytes", WriteMessage(MoveRequest{mover, 1, 3, 0, 300}) + "x"},
        {"CheapTollFlagTwo", "ffdd     1132     300"},
        {"PageThatIsNoNumber", "ffbbabc"},
        {"UnknownSubCode", "ffzz     1"},
        {"SubCodeCut", "ff"},
        {"SubCodeHalf", "ffd"},
        {"TournamentNotHandledHere", "ffnn     1  1     300 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is sent from the mover's own connection and from the stranger, and neither
        // sending may get an answer.
        Request(c.text, from);
        Request(c.text, stranger);
        EXPECT_EQ(server.ReceivedBy(mover), Messages{});
        EXPECT_EQ(server.ReceivedBy(other), Messages{});
        EXPECT_EQ(server.Received(stranger), Messages{});
        std::lock_guard lock(game().world.worldMutex);
        for (int index : {mover, other, absent}) {
            // Column times ten plus row: every player stays on its starting cell (1, 2), and
            // single-digit coordinates keep this unambiguous.
            EXPECT_EQ(Player(index).mapX * 10 + Player(index).mapY, 12);
            EXPECT_EQ(Player(index).gold, 500);
        }
        EXPECT_EQ(Player(other).state, 1);
    }
}

TEST_F(WorldQuery, OwnIndexMovesAndLooks) {
    const int mover = server.AddPlayer("甲", 500);
    const std::string from = server.AddressOf(mover);
    Request(WriteMessage(MoveRequest{mover, 1, 3, 0, 300}), from);
    Request(WriteMessage(CellLookQuery{mover, 2, 3}), from);
    // Each answer starts with its code, "ss" for the move and "tt" for the look, followed by the
    // cell's column and row.
    EXPECT_EQ(server.Received(from), (Messages{"ss13     0    80    90 40", "tt23     0    60    80 35"}));
    std::lock_guard lock(game().world.worldMutex);
    // Only the move changes the position; the look at (2, 3) leaves the player on (1, 3).
    EXPECT_EQ(Player(mover).mapX * 10 + Player(mover).mapY, 13);
}

}  // namespace
}  // namespace lc

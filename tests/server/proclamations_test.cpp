/*
 * Checks SendProclamation against a server fixture with players. Each case adds some online
 * players, one offline player and a set number of unowned generals, then sends one proclamation.
 * It then checks one of two results. Either the proclamation goes out: "rr" plus its number
 * reaches every online player, a news entry is added, the console's busy count becomes 5, and no
 * sound plays. Or it is refused: nothing is sent, no news is added, the refusal text gets focus in
 * the display box, and the "ban" sound plays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "platform/text.h"
#include "server/proclamations.h"
#include "server/server_with_players.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

class Proclamations : public ::testing::Test {
protected:
    void SetUp() override { FillVocabulary(world()); }
    World& world() { return server.game.world; }
    Game& game() { return server.game; }
    // The first `free` roster entries get owner 0 and the rest owner 1, because the post-decrement
    // test stays true exactly `free` times. For example, free = 2 leaves entries 0 and 1 unowned.
    void LeaveFreeGenerals(int free) {
        for (GameEntity& general : world().roster) general.SetOwner(free-- > 0 ? 0 : 1);
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& file : server.host.audio.effects) names.push_back(file.stem().string());
        return names;
    }
    // Reads the entry at index Count(), so the log is indexed from 1 and this is its newest entry.
    std::string LastNews() { return world().serverState.newsLog[world().serverState.newsLog.Count()]; }

    testing::ServerWithPlayers server;
};

struct Case {
    const char* name;
    int number, online, freeGenerals;
    const char* refusal;  // "" when it goes out
};

// The paired cases mark the limits. Number 1 goes out with 14 online but not with 15. Number 4
// goes out with 10 free generals but not with 11. Number 5 goes out with 20 but not with 21.
// Numbers 2 and 3 go out even with 15 online and 400 free.
const Case kCases[] = {
    {"RallyWithFourteenOnline", 1, 14, 100, ""},
    {"RallyWithFifteenOnline", 1, 15, 100, "现在玩家已经不少了，不用再号召了。"},
    {"RestartWarningAlwaysGoesOut", 2, 15, 400, ""},
    {"EndOfDayAlwaysGoesOut", 3, 15, 400, ""},
    {"FinalBattleWithTenFree", 4, 1, 10, ""},
    {"FinalBattleWithElevenFree", 4, 1, 11, "现在还有不少将士未被招收，现在决战为时尚早。"},
    {"EndWithTwentyFree", 5, 1, 20, ""},
    {"EndWithTwentyOneFree", 5, 1, 21, "尚有不少将士未遇明主，现在结束列城烽烟为时尚早。"},
};

class ProclamationCases : public Proclamations, public ::testing::WithParamInterface<Case> {};

TEST_P(ProclamationCases, GoesToEveryOnlinePlayerUnlessTheGameDoesNotFitIt) {
    const Case& c = GetParam();
    std::vector<int> online;
    for (int i = 0; i < c.online; ++i) online.push_back(server.AddPlayer("在线" + Dec(i), 0));
    // The offline player is added in every case. RallyWithFourteenOnline must still go out, so
    // offline players do not count toward the fifteen.
    server.AddPlayer("离线", 0, false);
    LeaveFreeGenerals(c.freeGenerals);
    const int newsBefore = world().serverState.newsLog.Count();
    SendProclamation(game(), c.number);
    const std::string refusal = c.refusal;
    if (refusal.empty()) {
        for (int index : online) EXPECT_EQ(server.ReceivedBy(index), Messages{"rr" + Dec(c.number)});
        EXPECT_EQ(LastNews(), "烽烟昭告：" + world().proclamations[c.number]);
        EXPECT_EQ(world().localPlayer.busy, 5);
        EXPECT_EQ(Sounds(), std::vector<std::string>{});
    } else {
        for (int index : online) EXPECT_EQ(server.ReceivedBy(index), Messages{});
        EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
        EXPECT_EQ(world().localPlayer.busy, 0);
        EXPECT_EQ(server.host.window.Text(Control::DisplayBox), refusal);
        EXPECT_EQ(server.host.window.Focus(), Control::DisplayBox);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    }
}

// Each case's name becomes its test name, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Numbers, ProclamationCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first proclamation sets busy to 5, so the second is dropped with the "busy" sound, and the
// news still shows number 2. Once busy is cleared, number 3 goes through.
TEST_F(Proclamations, TheConsoleTakesNoSecondProclamationWhileBusy) {
    const int player = server.AddPlayer("甲", 0);
    SendProclamation(game(), 2);
    SendProclamation(game(), 3);
    EXPECT_EQ(server.ReceivedBy(player), Messages{"rr2"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"busy"});
    EXPECT_EQ(LastNews(), "烽烟昭告：" + world().proclamations[2]);
    world().localPlayer.busy = 0;  // five ticks later
    SendProclamation(game(), 3);
    EXPECT_EQ(server.ReceivedBy(player), Messages{"rr3"});
}

TEST_F(Proclamations, ANumberOutsideTheListDoesNothing) {
    const int player = server.AddPlayer("甲", 0);
    const int newsBefore = world().serverState.newsLog.Count();
    // All four numbers lie outside 1 to 5, the range the case table uses.
    for (int number : {0, -1, 6, 1000}) SendProclamation(game(), number);
    EXPECT_EQ(server.ReceivedBy(player), Messages{});
    EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
    EXPECT_EQ(world().localPlayer.busy, 0);
}

}  // namespace
}  // namespace lc

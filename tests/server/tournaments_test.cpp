/*
 * Tests tournament entry and arena-champion challenges against a ServerWithPlayers, whose real
 * loopback connections let each test read exactly what the server sent to each player. SetUp adds
 * 甲 and 乙, hands out their generals and records the news log size, so LastNews sees only entries
 * added by the test. Requests are built with WriteMessage and passed to EnterTournament or
 * ChallengeArenaChampion together with the sender's connection address. The clock is set per case
 * to drive the time rules. Checks cover replies, news, seats in arenaChampions, player states, and
 * two simultaneous takers of one empty seat.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "server/server_with_players.h"
#include "server/tournaments.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

// 甲 (p) owns generals 12 and 13; 乙 (o) owns general 30.
class Tournaments : public ::testing::Test {
protected:
    Game& game() { return server.game; }
    template <class F>
    auto With(F&& f) {
        // Holds worldMutex, the same lock ServerWithPlayers takes, while the test reads or writes
        // the world; this matters when server handlers run on other threads.
        std::lock_guard lock(game().world.worldMutex);
        return f(game().world);
    }
    void SetUp() override {
        p = server.AddPlayer("甲", 1000);
        o = server.AddPlayer("乙", 1000);
        With([&](World& w) {
            w.roster[12].SetOwner(p);
            w.roster[13].SetOwner(p);
            w.roster[30].SetOwner(o);
            newsBefore = w.serverState.newsLog.Count();
            return 0;
        });
    }
    // The date is fixed; only the hour and minute change between cases.
    void At(int hour, int minute) { server.host.clock.Set(WallTime{2026, 12, 14, hour, minute, 0}); }
    void Enter(int player, int general, int power, int x, int y) {
        // Sends from the player's own connection address. A request sent from another player's
        // address is built by hand where a test needs one.
        EnterTournament(game(), WriteMessage(TournamentEntryRequest{player, general, power, x, y}), server.AddressOf(player));
    }
    void Challenge(int player, int general, int x, int y, int kind) {
        ChallengeArenaChampion(game(), WriteMessage(ArenaChallengeRequest{player, general, x, y, kind}), server.AddressOf(player));
    }
    std::string Name(int id) { return With([&](World& w) { return w.roster[id].GetName(); }); }
    std::string LastNews() {
        return With([&](World& w) {
            const auto& news = w.serverState.newsLog;
            // The news log is read at index Count() for its newest entry. The result is empty when
            // nothing has been added since SetUp.
            return news.Count() > newsBefore ? news[news.Count()] : std::string();
        });
    }
    // arenaChampions[level][kind] holds the roster id of the seat's champion; 0 means the seat is
    // empty.
    int Seat(int level, int kind) { return With([&](World& w) { return w.arenaChampions[level][kind]; }); }

    testing::ServerWithPlayers server;
    int p = 0, o = 0, newsBefore = 0;
};

std::string List(const std::string& level, const std::vector<std::string>& suffixes) {
    const char* kinds[] = {"普通", "文官", "武将", "无差别"};
    std::string text = "yy";
    // The list reply is "yy" followed, for each of the four kinds in order, by level, kind, "擂台",
    // the suffix and a tab. An empty suffix marks a vacant seat.
    for (int k = 0; k < 4; ++k) text += level + kinds[k] + "擂台" + suffixes[k] + "\t";
    return text;
}

struct EntryCase {
    const char* name;
    int x, y, hour, minute, power;
    std::string answer;
};

TEST_F(Tournaments, EntryChecksPlaceTimeAndArmyPower) {
    const std::vector<std::string> none(4);
    // As the answers show, (8,6) is the lowest site, (8,1) is level two, (1,6) is the highest and
    // (3,4) is a city with no arena. Power 50 passes at the lowest site and 51 does not. Minutes
    // 50 and 45 both fall in the refused end of the hour. At (3,4) the no-arena answer comes even
    // at 2:00, so place is checked before time.
    const EntryCase cases[] = {
        {"Night", 8, 6, 8, 30, 50, "cc深更半夜，擂台早已空无一人！"},
        {"RewardQuarter", 8, 6, 10, 50, 50, "cc现在还不是比武打擂的时候，请于11点的前45分钟再来打擂吧！"},
        {"LastHourOfTheDay", 8, 6, 23, 45, 50, "cc现在还不是比武打擂的时候，请于24点的前45分钟再来打擂吧！"},
        {"NewPlayerAtTheLowestSite", 8, 6, 10, 20, 50, List("初级", none)},
        {"TooStrongForTheLowestSite", 8, 6, 10, 20, 51, "cc你的实力太强，不适合这个擂台，请去海岛或更高级别的比武场打擂吧！"},
        {"ClassThreeAtTheHighestSite", 1, 6, 10, 20, 300, List("特级", none)},
        {"ClassFourSentToTheDesert", 1, 1, 9, 0, 1001, "cc你的实力太强，不适合这个擂台，请去沙漠或更高级别的比武场打擂吧！"},
        {"ClassTwoAtLevelTwo", 8, 1, 9, 0, 200, List("中级", none)},
        {"NoArenaInACity", 3, 4, 10, 20, 50, "cc这里没有擂台，请到边疆寻找适合你的比武擂台吧！"},
        {"NoArenaIsToldBeforeTheNight", 3, 4, 2, 0, 50, "cc这里没有擂台，请到边疆寻找适合你的比武擂台吧！"},
    };
    // All cases share one fixture, so ReceivedBy drains each reply before the next case runs.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.hour, c.minute);
        Enter(p, 12, c.power, c.x, c.y);
        EXPECT_EQ(server.ReceivedBy(p), Messages{c.answer});
    }
}

TEST_F(Tournaments, ListNamesTheChampionsAndTheirMatches) {
    // At level 4, kind 1 is held by 乙's general 30, and kind 3 by 甲's own general 13, which is
    // engaged and so gets "_比武中". Kinds 0 and 2 are vacant.
    With([&](World& w) {
        w.arenaChampions[4][1] = 30;
        w.arenaChampions[4][3] = 13;
        w.roster[13].SetEngagement(1);
        return 0;
    });
    At(10, 20);
    Enter(p, 12, 300, 1, 6);
    EXPECT_EQ(server.ReceivedBy(p), Messages{List("特级", {"_擂主@" + Name(30), "", "_擂主@" + Name(13) + "_比武中", ""})});
}

struct RewardCase {
    int score, reward;
};

TEST_F(Tournaments, FoughtGeneralCollectsHisRewardInTheLastQuarter) {
    for (const RewardCase& c : {RewardCase{7, 5700}, RewardCase{3, 300}, RewardCase{25, 22500}, RewardCase{5, 5500}}) {
        SCOPED_TRACE(c.score);
        // Gold and score are reset on each pass, so the expected sums hold per case. The reward is
        // added to both, and the general's score goes back to 0 after payment.
        With([&](World& w) {
            w.roster[12].SetScore(c.score);
            w.playerTable[p].gold = 1000;
            w.playerTable[p].score = 40;
            return 0;
        });
        // At 10:20 a general who already fought is refused and told to come back in the last 15
        // minutes of that hour.
        At(10, 20);
        Enter(p, 12, 60, 8, 6);
        EXPECT_EQ(server.ReceivedBy(p), Messages{"cc抱歉，" + Name(12) +
                                                 "已经挑战过本次擂台赛，现在不能再挑战了，请于10点的最后15分钟领取奖励！"});
        // Paid wherever he stands, at any hour.
        At(3, 50);
        Enter(p, 12, 60, 3, 4);
        EXPECT_EQ(server.ReceivedBy(p), Messages{"iimm" + Fixed(c.score, 6) + Fixed(c.reward, 8) + Fixed(c.reward, 8)});
        With([&](World& w) {
            EXPECT_EQ(w.playerTable[p].gold, 1000 + c.reward);
            EXPECT_EQ(w.playerTable[p].score, 40 + c.reward);
            EXPECT_EQ(w.roster[12].GetScore(), 0);
            return 0;
        });
    }
}

TEST_F(Tournaments, RequestsForAnotherPlayersGeneralOrFromAnotherConnectionAreDropped) {
    With([&](World& w) { w.roster[30].SetScore(9); return 0; });
    At(10, 50);
    // All four requests get no reply. So at 10:50, general 30's score of 9 is not collected, and
    // seat (1,1) stays empty.
    Enter(p, 30, 60, 8, 6);  // 乙's general: his reward is not 甲's to collect
    EnterTournament(game(), WriteMessage(TournamentEntryRequest{o, 30, 60, 8, 6}), server.AddressOf(p));
    Challenge(p, 30, 8, 6, 1);
    Challenge(p, 12, 3, 4, 1);  // no arena in a city
    EXPECT_EQ(server.ReceivedBy(p), Messages{});
    EXPECT_EQ(server.ReceivedBy(o), Messages{});
    EXPECT_EQ(With([&](World& w) { return w.roster[30].GetScore(); }), 9);
    EXPECT_EQ(Seat(1, 1), 0);
}

TEST_F(Tournaments, EmptySeatIsTakenAndOwnChampionIsNotChallenged) {
    // Kind 3 at (8,1) maps to seat (2,3). An empty seat is taken at once and a news entry is
    // written. Challenging with 13, which belongs to the same player, is then refused.
    Challenge(p, 12, 8, 1, 3);
    EXPECT_EQ(Seat(2, 3), 12);
    EXPECT_EQ(LastNews(), "甲派" + Name(12) + "登上了" + With([](World& w) { return w.mapGrid[8][1].GetName(); }) +
                              "的擂台，等待别人的挑战！");
    EXPECT_EQ(server.ReceivedBy(p),
              Messages{"cc现在这是一座空擂，" + Name(12) + "先下手为强，夺得了擂主之位，开始等待别人来挑战了！！"});
    Challenge(p, 13, 8, 1, 3);
    EXPECT_EQ(server.ReceivedBy(p), Messages{"cc很抱歉，不能挑战自己人！"});
    EXPECT_EQ(Seat(2, 3), 12);
}

struct SeatCase {
    const char* name;
    bool ownerOnline;
    int ownerState;
    std::string answerTail;  // after the general's name
};

TEST_F(Tournaments, AbsentOrBusyChampionLosesHisSeatWithoutAMatch) {
    // An online owner in states 1, 2 or 5 counts as busy, and an offline owner gets the "不知去向"
    // wording. In both cases the challenger takes the seat without a match.
    const SeatCase cases[] = {
        {"OwnerOffline", false, 0, "坐享其成，夺得了擂主之位，开始等待别人来挑战了！！"},
        {"OwnerInADuel", true, 1, "乘虚而入，夺得了擂主之位，开始等待别人来挑战了！！"},
        {"OwnerShowsTruce", true, 2, "乘虚而入，夺得了擂主之位，开始等待别人来挑战了！！"},
        {"OwnerOnTask", true, 5, "乘虚而入，夺得了擂主之位，开始等待别人来挑战了！！"},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass adds a new owner for general 30 and seats 30 again, so every case starts from
        // an occupied seat.
        const int owner = server.AddPlayer("丙", 0, c.ownerOnline);
        With([&](World& w) {
            w.roster[30].SetOwner(owner);
            w.playerTable[owner].state = c.ownerState;
            w.arenaChampions[1][2] = 30;
            return 0;
        });
        Challenge(p, 12, 8, 6, 2);
        const std::string prefix = c.ownerOnline ? "cc这里的擂主三心二意，并未守擂，" : "cc这里的擂主不知去向，";
        EXPECT_EQ(server.ReceivedBy(p), Messages{prefix + Name(12) + c.answerTail});
        if (c.ownerOnline) { EXPECT_EQ(server.ReceivedBy(owner), Messages{}); }
        EXPECT_EQ(Seat(1, 2), 12);
        EXPECT_EQ(LastNews(), "甲乘虚而入，派" + Name(12) + "登上了" + With([](World& w) { return w.mapGrid[8][6].GetName(); }) +
                                  "的擂台，等待别人的挑战！");
        With([&](World& w) {
            // Taking a seat without a match leaves the challenger's state at 0 and the owner's
            // state unchanged.
            EXPECT_EQ(w.playerTable[p].state, 0);
            EXPECT_EQ(w.playerTable[owner].state, c.ownerState);
            return 0;
        });
    }
}

TEST_F(Tournaments, IdleChampionFightsAMatch) {
    With([&](World& w) { w.arenaChampions[3][4] = 30; return 0; });
    // Kind 4 at (1,1) maps to seat (3,4). An idle champion whose owner is online starts a match.
    // Each side's message names its own general first, then the opponent's, and ends with the
    // opponent's nickname.
    Challenge(p, 12, 1, 1, 4);
    EXPECT_EQ(server.ReceivedBy(p), Messages{"iinn 0     2 12 30乙"});
    EXPECT_EQ(server.ReceivedBy(o), Messages{"iinn 0     1 30 12甲"});
    EXPECT_EQ(LastNews(), "甲派" + Name(12) + "上" + With([](World& w) { return w.mapGrid[1][1].GetName(); }) + "的擂台,与乙的" +
                              Name(30) + "比武过招！");
    With([&](World& w) {
        const PlayerRecord &a = w.playerTable[p], &b = w.playerTable[o];
        EXPECT_EQ(a.state, 1);
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(a.opponentId, o);
        EXPECT_EQ(b.opponentId, p);
        EXPECT_EQ(a.opponentGeneral, 30);
        EXPECT_EQ(b.opponentGeneral, 12);
        // Both players are placed on the arena's cell (1,1).
        EXPECT_EQ(a.cellX * 10 + a.cellY, 11);
        EXPECT_EQ(b.cellX * 10 + b.cellY, 11);
        EXPECT_EQ(w.roster[12].GetEngagement(), 1);
        EXPECT_EQ(w.roster[30].GetEngagement(), 1);
        EXPECT_EQ(w.arenaChampions[3][4], 30);  // the seat changes hands only when the match is won
        return 0;
    });
    // A third player finds the champion in his match.
    const int c = server.AddPlayer("丙", 0);
    With([&](World& w) { w.roster[40].SetOwner(c); return 0; });
    // Champion 30 is now engaged, so a third player's challenge is refused.
    Challenge(c, 40, 1, 1, 4);
    EXPECT_EQ(server.ReceivedBy(c), Messages{"cc对方已经进入比武状态，无法向他发起挑战！"});
}

TEST_F(Tournaments, ChampionWithoutOwnerIsLeftAlone) {
    With([&](World& w) {
        // A champion whose owner is 0 draws no reply and keeps the seat.
        w.arenaChampions[1][1] = 50;
        w.roster[50].SetOwner(0);
        return 0;
    });
    Challenge(p, 12, 8, 6, 1);
    EXPECT_EQ(server.ReceivedBy(p), Messages{});
    EXPECT_EQ(Seat(1, 1), 50);
}

TEST_F(Tournaments, TwoTakersOfOneEmptySeatAtOnceSeatOnlyOne) {
    // Twenty rounds give the two threads repeated chances to interleave. Each round first resets
    // the seat, the engagements and the player states.
    for (int round = 0; round < 20; ++round) {
        With([&](World& w) {
            w.arenaChampions[1][1] = 0;
            for (int id : {12, 30}) w.roster[id].SetEngagement(0);
            w.playerTable[p].state = w.playerTable[o].state = 0;
            return 0;
        });
        std::thread first([&] { Challenge(p, 12, 8, 6, 1); });
        std::thread second([&] { Challenge(o, 30, 8, 6, 1); });
        first.join();
        second.join();
        const Messages toP = server.ReceivedBy(p), toO = server.ReceivedBy(o);
        // One takes the empty seat; the other then meets him in a match, which both are told.
        const bool pSeated = toP.size() == 2;
        const Messages& seated = pSeated ? toP : toO;
        const Messages& challenger = pSeated ? toO : toP;
        ASSERT_EQ(seated.size(), 2u);
        ASSERT_EQ(challenger.size(), 1u);
        EXPECT_TRUE(seated[0].starts_with("cc现在这是一座空擂"));
        EXPECT_TRUE(seated[1].starts_with("iinn"));
        EXPECT_TRUE(challenger[0].starts_with("iinn"));
        EXPECT_EQ(Seat(1, 1), pSeated ? 12 : 30);
    }
}

}  // namespace
}  // namespace lc

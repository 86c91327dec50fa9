#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/text.h"
#include "roster/general_table.h"
#include "server/battle_results.h"
#include "server/server_with_players.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

// 甲 (a) and 乙 (b) fight a duel; 甲 owns general 12, garrisoned at (3, 4), and 乙 general 30.
class BattleResults : public ::testing::Test {
protected:
    void SetUp() override {
        a = server.AddPlayer("甲", 100);
        b = server.AddPlayer("乙", 200);
        StartDuel();
    }
    // The duel as it stands when a test begins.
    void StartDuel() {
        World& w = game().world;
        std::lock_guard lock(w.worldMutex);
        w.playerTable[a].state = w.playerTable[b].state = 1;
        w.playerTable[a].opponentId = b;
        w.playerTable[b].opponentId = a;
        w.playerTable[a].opponentGeneral = 30;
        w.playerTable[b].opponentGeneral = 12;
        Set(w.roster[12], a, 3, 4, 80, 900);
        Set(w.roster[30], b, 0, 0, 70, 500);
        newsBefore = w.serverState.newsLog.Count();
    }
    static void Set(GameEntity& g, int owner, int x, int y, int hp, int troops) {
        g.SetOwner(owner);
        g.SetMapX(x);
        g.SetMapY(y);
        g.SetHp(hp);
        g.SetTroops(troops);
    }
    Game& game() { return server.game; }
    template <class F>
    auto With(F&& f) {
        std::lock_guard lock(game().world.worldMutex);
        return f(game().world);
    }
    void Round(const std::string& body, int sender, int peer) {
        With([&](World&) { RecordBattleRound(game(), body, sender, peer); return 0; });
    }
    void Defeat(const std::string& body, int sender, int peer) {
        With([&](World&) { RecordBattleDefeat(game(), body, sender, peer); return 0; });
    }
    std::vector<std::string> NewNews() {
        return With([&](World& w) {
            std::vector<std::string> lines;
            for (int i = newsBefore + 1; i <= w.serverState.newsLog.Count(); ++i) lines.push_back(w.serverState.newsLog[i]);
            return lines;
        });
    }
    std::string Name(int id) { return With([&](World& w) { return w.roster[id].GetName(); }); }

    testing::ServerWithPlayers server;
    int a = 0, b = 0, newsBefore = 0;
};

struct DuelCase {
    const char* name;
    int outcome;
    int rank, deathsBefore;            // of general 12
    int owner, x, hp, troops, deaths;  // general 12 afterwards; owner -1 = 乙, hp and troops -1 = his full
    const char* ending;                // of the news line, after the general's name ("" for a retreat)
    bool survives;                     // the news of his escape follows
    int category = kCategoryOther;     // of general 12
};

const DuelCase kDuelCases[] = {
    {"Retreat", 0, 5, 0, 1, 3, 80, 900, 0, "", false},
    {"KilledForGood", -12, 4, 2, 0, 0, 0, 900, 3, "阵亡。", false},
    {"KilledAndEscapes", -12, 5, 0, 0, 0, -1, -1, 1, "阵亡。", true},
    {"Surrendered", 12, 5, 0, -1, 0, 1, 0, 0, "归降了乙。", false},
    // A lord whom no player leads is an ordinary general once recruited: he dies and surrenders.
    {"RecruitedLordKilled", -12, 4, 2, 0, 0, 0, 900, 3, "阵亡。", false, kCategoryLordOutOfPlay},
    {"RecruitedLordSurrendered", 12, 5, 0, -1, 0, 1, 0, 0, "归降了乙。", false, kCategoryLordOutOfPlay},
};

TEST_F(BattleResults, FallenGeneralInAPlayerDuel) {
    for (const DuelCase& c : kDuelCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        With([&](World& w) {
            w.roster[12].SetCategory(c.category);
            w.roster[12].SetLevel(c.rank);
            w.roster[12].SetDeathCount(c.deathsBefore);
            return 0;
        });
        Round("hh" + Dec(c.outcome), a, b);
        EXPECT_EQ(server.ReceivedBy(a), Messages{"ddbb" + Dec(c.outcome)});
        EXPECT_EQ(server.ReceivedBy(b), Messages{});
        const std::string tail = c.outcome == 0 ? "甲鸣金收兵。" : Name(12) + c.ending;
        std::vector<std::string> news{"乙胜了甲一阵。" + tail};
        if (c.survives) news.push_back(Name(12) + "浑身血污地从死尸堆中爬了出来，他死里逃生，隐遁回乡去了。");
        EXPECT_EQ(NewNews(), news);
        With([&](World& w) {
            const GameEntity& g = w.roster[12];
            EXPECT_EQ(g.GetOwner(), c.owner < 0 ? b : c.owner == 1 ? a : 0);
            EXPECT_EQ(g.GetMapX(), c.x);
            EXPECT_EQ(g.GetHp(), c.hp < 0 ? g.GetMaxHp() : c.hp);
            EXPECT_EQ(g.GetTroops(), c.troops < 0 ? g.GetCommand() * 100 : c.troops);
            EXPECT_EQ(g.GetDeathCount(), c.deaths);
            // Each side fields a new general; the duel itself goes on.
            EXPECT_EQ(w.playerTable[a].opponentGeneral, 0);
            EXPECT_EQ(w.playerTable[b].opponentGeneral, 0);
            EXPECT_EQ(w.playerTable[a].state, 1);
            EXPECT_EQ(w.playerTable[b].state, 1);
            return 0;
        });
    }
}

TEST_F(BattleResults, TournamentLoserIsKnockedOffAndTheWinnerTakesTheSeat) {
    With([&](World& w) {
        w.roster[12].SetCategory(kCategoryLordInPlay);  // a lord too may lose on an arena
        w.roster[12].SetEngagement(1);
        w.roster[12].SetScore(0);
        w.roster[30].SetEngagement(1);
        w.roster[30].SetScore(2);
        w.arenaChampions[3][2] = 12;
        w.arenaChampions[1][4] = 30;  // the winner's own seat stays his
        w.arenaChampions[1][1] = 7;
        return 0;
    });
    Round("hh-12", a, b);
    EXPECT_EQ(server.ReceivedBy(a), Messages{"ddbb-12"});
    EXPECT_EQ(NewNews(), std::vector<std::string>{"乙胜了甲一阵。" + Name(12) + "被打下擂台。"});
    With([&](World& w) {
        EXPECT_EQ(w.roster[12].GetHp(), 1);
        EXPECT_EQ(w.roster[12].GetScore(), 1);
        EXPECT_EQ(w.roster[12].GetOwner(), a);  // knocked off, not killed
        EXPECT_EQ(w.roster[30].GetScore(), 3);
        EXPECT_EQ(w.roster[12].GetEngagement(), 0);
        EXPECT_EQ(w.roster[30].GetEngagement(), 0);
        EXPECT_EQ(w.playerTable[a].state, 0);
        EXPECT_EQ(w.playerTable[b].state, 0);
        EXPECT_EQ(w.arenaChampions[3][2], 30);
        EXPECT_EQ(w.arenaChampions[1][4], 30);
        EXPECT_EQ(w.arenaChampions[1][1], 7);
        return 0;
    });
}

TEST_F(BattleResults, KnockOffWithoutAKnownWinnerEndsTheMatchOnly) {
    With([&](World& w) {
        w.roster[12].SetEngagement(1);
        w.roster[12].SetScore(4);
        w.playerTable[a].opponentGeneral = 0;
        w.arenaChampions[2][1] = 12;
        return 0;
    });
    Round("hh-12", a, b);
    EXPECT_EQ(server.ReceivedBy(a), Messages{"ddbb-12"});
    With([&](World& w) {
        EXPECT_EQ(w.roster[12].GetScore(), 4);
        EXPECT_EQ(w.roster[12].GetEngagement(), 0);
        EXPECT_EQ(w.playerTable[a].state, 0);
        EXPECT_EQ(w.playerTable[b].state, 0);
        EXPECT_EQ(w.arenaChampions[2][1], 12);
        return 0;
    });
}

struct IgnoredCase {
    const char* name;
    std::string body;
    int sender, peer;  // 0 and 1 stand for 甲 and 乙, 9 for an index outside the table
};

TEST_F(BattleResults, RoundsThatNameNothingValidChangeNothing) {
    const IgnoredCase cases[] = {
        {"OutcomeBeyondTheRoster", "hh500", 0, 1},
        {"OutcomeNotANumber", "hhx", 0, 1},
        {"AnotherPlayersGeneral", "hh-30", 0, 1},
        {"FreeGeneral", "hh5", 0, 1},
        {"PeerOutsideTheTable", "hh-12", 0, 9},
        {"PeerIsNotTheOpponent", "hh-12", 0, 2},
        {"WrongSubCode", "ii-12", 0, 1},
        {"LordKilled", "hh-12", 0, 1},
        {"LordCaptured", "hh12", 0, 1},
    };
    const int c = server.AddPlayer("丙", 0);
    for (const IgnoredCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A lord leads his side: his troops carry him off before he falls or is taken.
        const bool lord = std::string_view(k.name).starts_with("Lord");
        With([&](World& w) {
            w.roster[12].SetCategory(lord ? kCategoryLordInPlay : kCategoryOther);
            return 0;
        });
        const int ids[] = {a, b, c};
        Round(k.body, a, k.peer == 9 ? 99 : ids[k.peer]);
        EXPECT_EQ(server.ReceivedBy(a), Messages{});
        EXPECT_EQ(NewNews(), std::vector<std::string>{});
        With([&](World& w) {
            EXPECT_EQ(w.roster[12].GetOwner(), a);
            EXPECT_EQ(w.roster[12].GetHp(), 80);
            EXPECT_EQ(w.roster[30].GetOwner(), b);
            EXPECT_EQ(w.playerTable[a].opponentGeneral, 30);
            return 0;
        });
    }
}

TEST_F(BattleResults, WithdrawalEndsTheDuelOfBoth) {
    Defeat("ii340", a, b);
    EXPECT_EQ(NewNews(), std::vector<std::string>{"乙打败了甲！"});
    EXPECT_EQ(server.ReceivedBy(a), Messages{});
    EXPECT_EQ(server.ReceivedBy(b), Messages{});
    With([&](World& w) {
        EXPECT_EQ(w.playerTable[a].gold, 340);
        EXPECT_EQ(w.playerTable[b].gold, 200);
        for (int i : {a, b}) {
            EXPECT_EQ(w.playerTable[i].battles, 1);
            EXPECT_EQ(w.playerTable[i].state, 0);
            EXPECT_EQ(w.playerTable[i].opponentId, 0);
            EXPECT_EQ(w.playerTable[i].opponentGeneral, 0);
        }
        return 0;
    });
    // The duel is over: a second withdrawal names no opponent any more.
    Defeat("ii100", a, b);
    EXPECT_EQ(NewNews().size(), 1u);
    EXPECT_EQ(With([&](World& w) { return w.playerTable[a].gold; }), 340);
}

// 乙 gives the battle up while 甲's general, struck down in the last turn, is falling: 甲's report
// of it, on its way, still counts, once; a report from the one who gave up, or one after 甲 has
// begun another duel, does not.
TEST_F(BattleResults, AFallOnItsWayAsTheOpponentGivesUpCountsOnce) {
    struct Case {
        const char* name;
        int sender, peer;
        bool newDuel;  // 甲 has begun a duel with 丙 since
        bool counts;
    };
    const int c = server.AddPlayer("丙", 0);
    const Case cases[] = {
        {"TheWinnersFall", a, b, false, true},
        {"AfterAnotherDuelBegan", a, b, true, false},
        {"FromTheOneWhoGaveUp", b, a, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StartDuel();
        With([&](World& w) {
            for (int i : {a, b}) w.playerTable[i].duelEndedBy = 0;
            return 0;
        });
        Defeat("ii340", b, a);
        if (k.newDuel) With([&](World& w) { return w.playerTable[a].opponentId = c, 0; });
        const int general = k.sender == a ? 12 : 30;
        newsBefore = With([](World& w) { return w.serverState.newsLog.Count(); });
        server.ReceivedBy(k.sender);
        Round("hh-" + Dec(general), k.sender, k.peer);
        EXPECT_EQ(server.ReceivedBy(k.sender),
                  k.counts ? Messages{"ddbb-" + Dec(general)} : Messages{});
        EXPECT_EQ(With([&](World& w) { return w.roster[general].GetOwner(); }), k.counts ? 0 : k.sender);
        if (!k.counts) continue;
        EXPECT_EQ(NewNews().front(), "乙胜了甲一阵。" + Name(12) + "阵亡。");
        // Once only.
        Round("hh0", a, b);
        EXPECT_EQ(server.ReceivedBy(a), Messages{});
    }
}

}  // namespace
}  // namespace lc

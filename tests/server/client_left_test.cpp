#include <gtest/gtest.h>

#include "server/client_left.h"
#include "server/player_reports.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;

constexpr const char* kAddress = "10.0.0.5:4000";
constexpr int kOpponentGeneral = 200;  // given the strength of (100+60+20+90+50+80) div 2 = 200
constexpr int kOwnGeneral = 201;

class ClientLeft : public ::testing::Test {
protected:
    void SetUp() override {
        GameEntity& h = world().roster[kOpponentGeneral];
        h.SetMaxHp(100);
        h.SetLearning(60);
        h.SetCommand(20);
        h.SetForce(90);
        h.SetStrategy(50);
        h.SetMoveCount(8);
        h.SetOwner(2);
        PlayerRecord leaver = world().playerTemplate;
        leaver.nickname = "离者";
        leaver.clientAddress = kAddress;
        leaver.acceptsChat = 0;
        PlayerRecord opponent = world().playerTemplate;
        opponent.nickname = "对手";
        opponent.clientAddress = "10.0.0.6:4000";
        opponent.opponentGeneral = kOwnGeneral;
        world().playerTable.Append(leaver);
        world().playerTable.Append(opponent);
        world().gameClock = 4321;
    }
    World& world() { return server.game.world; }
    PlayerRecord& leaver() { return world().playerTable[1]; }
    LoginServer server;
};

struct PenaltyCase {
    const char* name;
    int state;
    int opponentGeneral;
    int gold;
    int goldAfter;
};

const PenaltyCase kPenaltyCases[] = {
    {"DuelPaysHalfTheOpponentsStrength", 1, kOpponentGeneral, 1000, 800},
    {"DuelTakesAtMostAllGold", 1, kOpponentGeneral, 150, 0},
    {"TaskBattleWithoutOpponentPays300", 5, 0, 1000, 700},
    {"TaskBattleTakesAtMostAllGold", 5, 0, 250, 0},
    {"GeneralThatIsNoneCountsAsNone", 1, 9999, 1000, 700},
    {"IdleLeavesFree", 0, kOpponentGeneral, 1000, 1000},
    {"TruceSignLeavesFree", 2, kOpponentGeneral, 1000, 1000},
    {"HiddenLeavesFree", 3, 0, 1000, 1000},
};

TEST_F(ClientLeft, PenaltyByBattleState) {
    for (const PenaltyCase& c : kPenaltyCases) {
        SCOPED_TRACE(c.name);
        leaver().clientAddress = kAddress;
        leaver().state = c.state;
        leaver().opponentGeneral = c.opponentGeneral;
        leaver().gold = c.gold;
        const int newsBefore = world().serverState.newsLog.Count();
        OnServerClientLeft(server.game, kAddress);
        EXPECT_EQ(leaver().gold, c.goldAfter);
        EXPECT_EQ(leaver().state, 0);
        EXPECT_EQ(leaver().clientAddress, "");
        EXPECT_EQ(leaver().lastSeenTime, 4321);
        EXPECT_EQ(leaver().acceptsChat, 1);
        ASSERT_EQ(world().serverState.newsLog.Count(), newsBefore + 1);
        EXPECT_EQ(world().serverState.newsLog[newsBefore + 1], "离者离开了战场。");
    }
}

TEST_F(ClientLeft, LeavingATournamentMatchScoresIt) {
    world().roster[kOpponentGeneral].SetScore(4);
    for (const auto& [ownScoreBefore, ownScoreAfter] : {std::pair{0, 1}, std::pair{3, 3}}) {
        world().roster[kOpponentGeneral].SetEngagement(1);
        world().roster[kOwnGeneral].SetEngagement(1);
        world().roster[kOwnGeneral].SetScore(ownScoreBefore);
        leaver().clientAddress = kAddress;
        leaver().state = 1;
        leaver().opponentGeneral = kOpponentGeneral;
        leaver().gold = 1000;
        OnServerClientLeft(server.game, kAddress);
        EXPECT_EQ(world().roster[kOwnGeneral].GetScore(), ownScoreAfter);
        EXPECT_EQ(leaver().gold, 800);
        // The match is over for both generals.
        EXPECT_EQ(world().roster[kOpponentGeneral].GetEngagement(), 0);
        EXPECT_EQ(world().roster[kOwnGeneral].GetEngagement(), 0);
    }
    EXPECT_EQ(world().roster[kOpponentGeneral].GetScore(), 6);
}

// The opponent he leaves in a duel is out of it as he is, and a fall of the opponent's general in
// its last turn that comes after still counts; whoever is in another battle keeps it.
TEST_F(ClientLeft, TheOpponentLeftInTheDuelIsOutOfItAndNobodyElse) {
    struct Case {
        const char* name;
        int state;       // the other player's
        int opponentId;  // the other player's
        bool out;
    };
    const Case cases[] = {
        {"InTheDuelWithHim", 1, 1, true},
        {"InADuelWithAnother", 1, 3, false},
        {"AnsweringAnothersChallenge", 1, -3, false},
        {"OnATask", 5, -1, false},
        {"Idle", 0, 1, false},
    };
    world().playerTable.Append(world().playerTemplate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaver().clientAddress = kAddress;
        leaver().state = 1;
        leaver().opponentId = 2;
        PlayerRecord& other = world().playerTable[2];
        other.state = c.state;
        other.opponentId = c.opponentId;
        other.opponentGeneral = kOwnGeneral;
        other.duelEndedBy = 0;
        OnServerClientLeft(server.game, kAddress);
        EXPECT_EQ(other.state, c.out ? 0 : c.state);
        EXPECT_EQ(other.opponentId, c.out ? 0 : c.opponentId);
        EXPECT_EQ(other.opponentGeneral, c.out ? 0 : kOwnGeneral);
        EXPECT_EQ(other.duelEndedBy, c.out ? 1 : 0);
    }
}

// His officer lost heart in the turn his client was telling, and he leaves before it told the
// end: the officer goes over to the opponent as at that end, with the city at stake he alone
// guarded. Only a report the server would record as a fall is held so: an officer of his, no
// lord, in his duel; and only a city of his is lost.
TEST_F(ClientLeft, AnOfficerWhoLostHeartGoesOverWhenHisPlayerLeaves) {
    constexpr int kCity = 34;
    struct Case {
        const char* name;
        int state;     // the leaver's
        int owner;     // of the officer
        int category;  // of the officer
        int cityOwner;
        bool goesOver;
        bool cityLost;
    };
    const Case cases[] = {
        {"InHisDuel", 1, 1, 0, 1, true, true},
        {"AnotherPlayersCity", 1, 1, 0, 2, true, false},
        {"HisLord", 1, 1, 1, 1, false, false},
        {"AnotherPlayersGeneral", 1, 2, 0, 1, false, false},
        {"OnATask", 5, 1, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaver().clientAddress = kAddress;
        leaver().state = c.state;
        leaver().opponentId = c.state == 1 ? 2 : -1;
        PlayerRecord& other = world().playerTable[2];
        other.state = c.state == 1 ? 1 : 0;
        other.opponentId = c.state == 1 ? 1 : 0;
        GameEntity& officer = world().roster[kOwnGeneral];
        officer.SetOwner(c.owner);
        officer.SetCategory(c.category);
        officer.SetHp(50);
        world().mapGrid[3][4].SetOwner(c.cityOwner);
        ApplyPlayerReport(server.game, 1, WriteMessage(LostHeartReport{1, kOwnGeneral, kCity}).substr(8));
        OnServerClientLeft(server.game, kAddress);
        EXPECT_EQ(officer.GetOwner(), c.goesOver ? 2 : c.owner);
        EXPECT_EQ(world().mapGrid[3][4].GetOwner(), c.cityLost ? 0 : c.cityOwner);
    }
}

TEST_F(ClientLeft, FreesTheFirstBeastHeHunted) {
    for (int hunter : {2, 1, 1}) {
        GameEntity beast;
        beast.SetEngagement(hunter);
        world().beasts.Append(beast);
    }
    OnServerClientLeft(server.game, kAddress);
    EXPECT_EQ(world().beasts[1].GetEngagement(), 2);
    EXPECT_EQ(world().beasts[2].GetEngagement(), 0);
    EXPECT_EQ(world().beasts[3].GetEngagement(), 1);
}

TEST_F(ClientLeft, UnnamedRecordAddsNoNewsAndUnknownConnectionChangesNothing) {
    leaver().nickname.clear();
    const int newsBefore = world().serverState.newsLog.Count();
    OnServerClientLeft(server.game, kAddress);
    EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
    EXPECT_EQ(leaver().clientAddress, "");

    const Array1<PlayerRecord> before = world().playerTable;
    OnServerClientLeft(server.game, "10.9.9.9:1");
    OnServerClientLeft(server.game, "");  // offline records must not match an empty address
    EXPECT_EQ(world().playerTable, before);
    EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
}

}  // namespace
}  // namespace lc

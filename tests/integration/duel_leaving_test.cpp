// A player whose general falls in a duel turn leaves the game while the turn is told: his line
// is cut at the first, the middle or the last step of the turn's staging. The fall counts all the
// same: the server holds what the end of the telling would have reported, and the opponent's
// screen tells the duel won as the server has it.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;

constexpr int kGold = 5000;
constexpr int kTroops = 9500;
constexpr int kOfficer = 6;  // 蔡瑁, no lord

enum class Fallen { Lord, Officer };

struct Leaving {
    const char* name;
    Fallen fallen;
    int step;  // of his staging of the turn, when his line is cut
};

std::ostream& operator<<(std::ostream& out, const Leaving& c) { return out << c.name; }

class LeavingWhileTheTurnIsTold : public testing::PlayerDuel, public ::testing::WithParamInterface<Leaving> {
protected:
    // 张三's lord, or a loyal officer of his, goes out with 1 HP left against 李四's lord; 张三's
    // gold is the same on his screen and on the server. 李四 chooses first, then 张三: the turn
    // strikes 张三's general down, and both tell it.
    void StrikeDown() {
        const Leaving& c = GetParam();
        if (c.fallen == Fallen::Officer) {
            ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kOfficer));
        }
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, c.fallen == Fallen::Officer ? 2 : 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        fallen = a->Locked([](World& w) { return w.ownFighter.GetId(); });
        host.Locked([&](World& w) { return w.playerTable[ia].gold = kGold; });
        a->Locked([](World& w) {
            w.profile.SetGold(kGold);
            w.ownFighter.SetHp(1);
            w.ownFighter.SetTroops(kTroops);
            return w.ownFighter.SetLoyalty(1000), 0;  // never taken alive
        });
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        hpBefore = ServerGeneral(fallen).GetHp();
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        ASSERT_EQ(HpOf(*a), 0);
    }

    int fallen = 0;
    int hpBefore = 0;
};

TEST_P(LeavingWhileTheTurnIsTold, TheFallCountsOnTheServerAndTheOpponentWinsTheDuel) {
    ASSERT_NO_FATAL_FAILURE(StrikeDown());
    const Leaving& c = GetParam();
    StageTo(*a, c.step);
    ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
    ASSERT_EQ(StagingStep(*a), c.step);
    a->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).clientAddress.empty(); }));

    // 李四 tells the turn to its end: he has won the duel, as the server has it.
    Stage(*b);
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; })) << DisplayOf(*b);
    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.wins; }), 1);
    const GameEntity general = ServerGeneral(fallen);
    if (c.fallen == Fallen::Lord) {
        // Carried off by his troops: 1 HP, no troops, and all the gold is gone.
        EXPECT_NE(DisplayOf(*b).find("落荒而逃"), std::string::npos) << DisplayOf(*b);
        EXPECT_NE(hpBefore, 1);
        EXPECT_EQ(general.GetOwner(), ia);
        EXPECT_EQ(general.GetHp(), 1);
        EXPECT_EQ(general.GetTroops(), 0);
        EXPECT_EQ(ServerPlayer(ia).gold, 0);
    } else {
        // Killed: he is no longer 张三's, and his death is counted.
        EXPECT_NE(DisplayOf(*b).find("敌军大败"), std::string::npos) << DisplayOf(*b);
        EXPECT_EQ(general.GetOwner(), 0);
        EXPECT_EQ(general.GetDeathCount(), 1);
    }
    EXPECT_EQ(ServerPlayer(ib).opponentGeneral, 0);
}

const Leaving kLeavings[] = {
    {"LordAtTheFirstStep", Fallen::Lord, 0},
    {"LordInTheMiddle", Fallen::Lord, 40},
    {"LordAtTheLastStepBeforeTheEnd", Fallen::Lord, 79},
    {"OfficerAtTheFirstStep", Fallen::Officer, 0},
    {"OfficerInTheMiddle", Fallen::Officer, 40},
    {"OfficerAtTheLastStepBeforeTheEnd", Fallen::Officer, 79},
};

INSTANTIATE_TEST_SUITE_P(Steps, LeavingWhileTheTurnIsTold, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc

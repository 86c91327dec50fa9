// A player whose general leaves the field in a duel turn leaves the game while the turn is told:
// he closes the program, or his line is cut, at the first, the middle or the last step of the
// turn's staging. His general was struck down, lost heart after a light hit and went over, or got
// away when he fled. The duel's end counts all the same: the server holds what the end of the
// telling would have reported, the opponent's screen tells the duel won as the server has it, and
// then the opponent is told that he has gone and is out of the battle, on his screen and on the
// server.
#include "actions/chosen_general.h"
#include "battle/use_battle_move.h"
#include "data/table_lookup.h"
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;
using testing::Way;

constexpr int kGold = 5000;
constexpr int kTroops = 9500;
constexpr int kOfficer = 6;  // 蔡瑁, no lord

enum class Fallen {
    Lord,            // struck down and carried off by his troops
    Officer,         // a loyal officer struck down and killed
    OfficerGoesOver, // an officer without loyalty, lightly hit, loses heart
    LordGetsAway,    // unhurt, he flees at the first step and gets away
};

struct Leaving {
    const char* name;
    Fallen fallen;
    int step;  // of his staging of the turn, when he leaves
    Way way;
};

std::ostream& operator<<(std::ostream& out, const Leaving& c) { return out << c.name; }

class LeavingWhileTheTurnIsTold : public testing::PlayerDuel, public ::testing::WithParamInterface<Leaving> {
protected:
    // 张三's lord, or an officer of his, goes out against 李四's lord; 张三's gold is the same on
    // his screen and on the server. 李四 chooses first, then 张三: the turn takes 张三's general
    // off the field (or he flees, and gets away), and both tell it.
    void TakeOffTheField() {
        const Leaving& c = GetParam();
        const bool officer = c.fallen == Fallen::Officer || c.fallen == Fallen::OfficerGoesOver;
        if (officer) {
            ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kOfficer));
        }
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, officer ? 2 : 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        fallen = a->Locked([](World& w) { return w.ownFighter.GetId(); });
        host.Locked([&](World& w) { return w.playerTable[ia].gold = kGold; });
        a->Locked([](World& w) { return w.profile.SetGold(kGold), w.ownFighter.SetTroops(kTroops), 0; });
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        switch (c.fallen) {
            case Fallen::Lord:
            case Fallen::Officer:
                a->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });  // never taken alive
                break;
            case Fallen::OfficerGoesOver: BreakTheOfficersHeart(); break;
            case Fallen::LordGetsAway:
                a->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
                break;
        }
        hpBefore = ServerGeneral(fallen).GetHp();
        scoreBefore = a->Locked([](World& w) { return w.profile.GetScore(); });
        enemyLevel = b->Locked([](World& w) { return w.ownFighter.GetLevel(); });
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        switch (c.fallen) {
            case Fallen::Lord:
            case Fallen::Officer: ASSERT_EQ(HpOf(*a), 0); break;
            case Fallen::OfficerGoesOver:
                ASSERT_LT(HpOf(*a), 900);
                ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetStatus(); }), 0) << "lightly hit";
                ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), fallen) << "he goes over";
                break;
            case Fallen::LordGetsAway:
                ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetStatus(); }), 0);
                ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
                ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
                ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), 0) << "he gets away";
                break;
        }
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
    }

    int fallen = 0;
    int hpBefore = 0;
    int scoreBefore = 0;
    int enemyLevel = 0;
};

TEST_P(LeavingWhileTheTurnIsTold, TheFallCountsOnTheServerAndTheOpponentWinsTheDuel) {
    ASSERT_NO_FATAL_FAILURE(TakeOffTheField());
    const Leaving& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(a, host, ia, c.step, c.way));

    // 李四 tells the turn to its end: he has won the duel, as the server has it.
    Stage(*b);
    ASSERT_TRUE(RunUntil([&] { return b->Locked([](World& w) { return w.localPlayer.wins; }) == 1; })) << DisplayOf(*b);
    const GameEntity general = ServerGeneral(fallen);
    switch (c.fallen) {
        case Fallen::Lord:
            // Carried off by his troops: 1 HP, no troops, and all the gold is gone.
            EXPECT_NE(DisplayOf(*b).find("落荒而逃"), std::string::npos) << DisplayOf(*b);
            EXPECT_NE(hpBefore, 1);
            EXPECT_EQ(general.GetOwner(), ia);
            EXPECT_EQ(general.GetHp(), 1);
            EXPECT_EQ(general.GetTroops(), 0);
            EXPECT_EQ(ServerPlayer(ia).gold, 0);
            break;
        case Fallen::Officer:
            // Killed: he is no longer 张三's, his death is counted, and so is its score.
            EXPECT_NE(DisplayOf(*b).find("敌军大败"), std::string::npos) << DisplayOf(*b);
            EXPECT_EQ(general.GetOwner(), 0);
            EXPECT_EQ(general.GetDeathCount(), 1);
            EXPECT_EQ(ServerPlayer(ia).score, scoreBefore + enemyLevel + 10);
            break;
        case Fallen::OfficerGoesOver:
            // He is 李四's now, on 李四's list and on the server.
            EXPECT_EQ(general.GetOwner(), ib);
            EXPECT_TRUE(b->Locked([&](World& w) { return OwnGeneralPosition(w, fallen) != 0; }));
            break;
        case Fallen::LordGetsAway:
            EXPECT_NE(DisplayOf(*b).find("落荒而逃"), std::string::npos) << DisplayOf(*b);
            EXPECT_EQ(general.GetOwner(), ia);
            EXPECT_EQ(general.GetHp(), hpBefore);
            break;
    }
    EXPECT_EQ(ServerPlayer(ib).opponentGeneral, 0);

    // 张三 has gone: 李四 is told so and is out of the battle, as the server has him.
    ASSERT_TRUE(RunUntil([&] { return StateOf(*b) == 0; })) << DisplayOf(*b);
    EXPECT_NE(DisplayOf(*b).find("很抱歉，对方断线了！"), std::string::npos) << DisplayOf(*b);
    EXPECT_EQ(ServerPlayer(ib).state, 0);
    EXPECT_EQ(ServerPlayer(ib).opponentId, 0);
}

const Leaving kLeavings[] = {
    {"LordAtTheFirstStep", Fallen::Lord, 0, Way::CutsTheLine},
    {"LordInTheMiddle", Fallen::Lord, 40, Way::CutsTheLine},
    {"LordAtTheLastStepBeforeTheEnd", Fallen::Lord, 79, Way::CutsTheLine},
    {"OfficerAtTheFirstStep", Fallen::Officer, 0, Way::CutsTheLine},
    {"OfficerInTheMiddle", Fallen::Officer, 40, Way::CutsTheLine},
    {"OfficerAtTheLastStepBeforeTheEnd", Fallen::Officer, 79, Way::CutsTheLine},
    {"LordClosesTheProgramAtTheFirstStep", Fallen::Lord, 0, Way::ClosesTheProgram},
    {"LordClosesTheProgramInTheMiddle", Fallen::Lord, 40, Way::ClosesTheProgram},
    {"LordClosesTheProgramAtTheLastStepBeforeTheEnd", Fallen::Lord, 79, Way::ClosesTheProgram},
    {"OfficerClosesTheProgramAtTheFirstStep", Fallen::Officer, 0, Way::ClosesTheProgram},
    {"OfficerClosesTheProgramInTheMiddle", Fallen::Officer, 40, Way::ClosesTheProgram},
    {"OfficerClosesTheProgramAtTheLastStepBeforeTheEnd", Fallen::Officer, 79, Way::ClosesTheProgram},
    {"OfficerGoesOverAtTheFirstStep", Fallen::OfficerGoesOver, 0, Way::CutsTheLine},
    {"OfficerGoesOverInTheMiddle", Fallen::OfficerGoesOver, 40, Way::ClosesTheProgram},
    {"OfficerGoesOverAtTheLastStepBeforeTheEnd", Fallen::OfficerGoesOver, 79, Way::CutsTheLine},
    {"LordGotAwayAtTheFirstStep", Fallen::LordGetsAway, 0, Way::ClosesTheProgram},
    {"LordGotAwayInTheMiddle", Fallen::LordGetsAway, 40, Way::CutsTheLine},
    {"LordGotAwayAtTheLastStepBeforeTheEnd", Fallen::LordGetsAway, 79, Way::ClosesTheProgram},
};

INSTANTIATE_TEST_SUITE_P(Steps, LeavingWhileTheTurnIsTold, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc

// A player fights the computer: a beast he hunts, the bandits or the wanted man of his task, or
// the robbers who fall on his escort. His general is struck down in a turn, and he leaves the game
// while the turn is told: he closes the program or his line is cut at the first, the middle or the
// last step of the turn's staging. The fall counts all the same: the server holds what it holds
// when he stays to the end of the telling (a lord carried off: all the gold, 1 HP, no troops; an
// officer killed: no longer his, his death counted, and its score).
#include <memory>
#include <string>
#include <vector>

#include "computer_battle.h"

namespace lc {
namespace {

using testing::HpOf;
using testing::Instance;
using testing::Kind;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::Way;

constexpr int kGold = 5000;
constexpr int kTroops = 9500;
constexpr int kLeavePenalty = 300;  // leaving a battle against the computer
constexpr int kLastStep = 80;

enum class Fallen { Lord, Officer };

struct Leaving {
    std::string name;
    Kind kind;
    Fallen fallen;
    int step;  // of his staging of the turn, when he leaves
    Way way;
};

std::ostream& operator<<(std::ostream& out, const Leaving& c) { return out << c.name; }

std::vector<Leaving> AllLeavings() {
    const std::pair<Fallen, const char*> fallens[] = {{Fallen::Lord, "Lord"}, {Fallen::Officer, "Officer"}};
    const std::pair<Way, const char*> ways[] = {{Way::ClosesTheProgram, "ClosesTheProgram"}, {Way::CutsTheLine, "LineCut"}};
    std::vector<Leaving> cases;
    for (const auto& [kind, kindName] : testing::kComputerBattleKinds)
        for (const auto& [fallen, fallenName] : fallens) {
            const std::string head = std::string(kindName) + "_" + fallenName + "_";
            cases.push_back({head + "Stays", kind, fallen, kLastStep, Way::Stays});
            for (const int step : {0, 40, 79})
                for (const auto& [way, wayName] : ways)
                    cases.push_back({head + wayName + "AtStep" + std::to_string(step), kind, fallen, step, way});
        }
    return cases;
}

class ComputerFallWhileTheTurnIsTold : public testing::ComputerBattle, public ::testing::WithParamInterface<Leaving> {
protected:
    // He sends out his lord or his officer, with 1 HP left, against an enemy far stronger; they
    // fight until a turn strikes his general down, and that turn is being told.
    void StrikeDown() {
        ASSERT_NO_FATAL_FAILURE(BeginTheBattle(GetParam().kind));
        PressEnterOnRow(*player, GetParam().fallen == Fallen::Lord ? 1 : 2);
        ASSERT_EQ(ListModeOf(*player), ListMode::BattleActions);
        fallen = player->Locked([](World& w) { return w.ownFighter.GetId(); });
        ASSERT_EQ(fallen == kOfficer, GetParam().fallen == Fallen::Officer);
        host.Locked([&](World& w) { return w.playerTable[index].gold = kGold; });
        player->Locked([](World& w) {
            w.profile.SetGold(kGold);
            w.ownFighter.SetHp(1);
            w.ownFighter.SetTroops(kTroops);
            w.enemyFighter.SetHp(9999);
            w.enemyFighter.SetForce(500);
            w.enemyFighter.SetStrategy(500);
            w.enemyFighter.SetTroops(99999);
            return w.enemyFighter.SetSpeed(0), 0;  // the wanted man stays to fight
        });
        scoreBefore = player->Locked([](World& w) { return w.profile.GetScore(); });
        enemyLevel = player->Locked([](World& w) { return w.enemyFighter.GetLevel(); });
        hpBefore = ServerGeneral(fallen).GetHp();
        for (int turn = 0; turn < 30 && HpOf(*player) > 0; ++turn) {
            ASSERT_TRUE(RunUntil([&] { return ListModeOf(*player) == ListMode::BattleActions; }));
            PressEnterOnRow(*player, 1);  // the ordinary attack
            ASSERT_EQ(ListModeOf(*player), ListMode::TurnRunning);
            if (HpOf(*player) > 0) testing::Stage(*player);
        }
        ASSERT_EQ(HpOf(*player), 0) << "his general lasted thirty turns";
        ASSERT_EQ(ListModeOf(*player), ListMode::TurnRunning);
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*player, host, index));
    }

    int fallen = 0;
    int scoreBefore = 0;
    int enemyLevel = 0;
    int hpBefore = 0;
};

TEST_P(ComputerFallWhileTheTurnIsTold, TheFallCountsOnTheServerAsWhenHeStays) {
    ASSERT_NO_FATAL_FAILURE(StrikeDown());
    const Leaving& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(player, host, index, c.step, c.way));
    const bool left = c.way != Way::Stays;
    if (!left) {
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*player) == ListMode::Generals; }));
    }
    if (c.fallen == Fallen::Lord) {
        // Carried off by his troops: 1 HP, no troops, and all the gold is gone.
        EXPECT_TRUE(RunUntil([&] { return ServerPlayer().gold == 0; })) << ServerPlayer().gold;
        const GameEntity general = ServerGeneral(fallen);
        EXPECT_NE(hpBefore, 1);
        EXPECT_EQ(general.GetOwner(), index);
        EXPECT_EQ(general.GetHp(), 1);
        EXPECT_EQ(general.GetTroops(), 0);
    } else {
        // Killed: no longer his, his death counted and scored; leaving the battle costs its penalty.
        EXPECT_TRUE(RunUntil([&] { return ServerGeneral(fallen).GetOwner() == 0; }));
        EXPECT_EQ(ServerGeneral(fallen).GetDeathCount(), 1);
        EXPECT_EQ(ServerPlayer().score, scoreBefore + enemyLevel + 10);
        EXPECT_EQ(ServerPlayer().gold, kGold - (left ? kLeavePenalty : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Leavings, ComputerFallWhileTheTurnIsTold, ::testing::ValuesIn(AllLeavings()),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

}  // namespace
}  // namespace lc

// 李四 attacks a city of 张三's that one officer of 张三's guards; 张三 defends it in a duel and his
// officer, the city's last guard, is killed, or loses heart at a light blow (and goes over unless
// a flight that 张三 asks while the turn is told gets him away first). 张三 leaves while the turn is
// told: he closes the program or his line is cut at the first, the middle or the last step of the
// staging. The city is lost with a guard killed or gone over, and kept with one who got away; the
// server holds that, and the death scored, as when he stays to the end of the telling.
#include <string>
#include <utility>
#include <vector>

#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::Way;

constexpr int kOfficer = 6;  // 蔡瑁, no lord
constexpr int kCityX = 4;
constexpr int kCityY = 3;
constexpr int kLastStep = 80;

// How the city's guard leaves the field.
enum class Guard {
    Killed,
    GoesOver,        // he loses heart, and nobody asks him to flee
    GetsAway,        // he loses heart, but 张三 asks a flight at the step he leaves, and he is quick
    FailsToGetAway,  // as GetsAway, but he is slow: his loss of heart stands
};

struct Leaving {
    std::string name;
    Guard guard;
    int step;
    Way way;
};

std::ostream& operator<<(std::ostream& out, const Leaving& c) { return out << c.name; }

class CityLostWhileTheTurnIsTold : public testing::PlayerDuel, public ::testing::WithParamInterface<Leaving> {
protected:
    // The city is 张三's, and his officer guards it, on his screen and on the server. 李四 stands
    // there and storms it with his lord: 张三 is at home, and defends it in a duel.
    void StormTheCity() {
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kOfficer));
        host.Locked([&](World& w) {
            w.mapGrid[kCityX][kCityY].SetOwner(ia);
            w.roster[kOfficer].SetMapX(kCityX);
            w.roster[kOfficer].SetMapY(kCityY);
            w.playerTable[ib].mapX = kCityX;
            return w.playerTable[ib].mapY = kCityY;
        });
        a->Locked([&](World& w) {
            w.mapGrid[kCityX][kCityY].SetOwner(ia);
            w.ownGenerals[2].SetMapX(kCityX);
            return w.ownGenerals[2].SetMapY(kCityY), 0;
        });
        lordB = OwnGeneral(*b).GetId();
        ASSERT_TRUE(b->headless.client->Send(WriteMessage(CityAttackRequest{ib, kCityX, kCityY, lordB})));
        ASSERT_TRUE(RunUntil([&] { return testing::StateOf(*a) == 1 && testing::StateOf(*b) == 1; }));
        ASSERT_TRUE(BothIn(ListMode::Generals));
        ASSERT_EQ(a->Locked([](World& w) { return w.localPlayer.battleCityX * 10 + w.localPlayer.battleCityY; }),
                  kCityX * 10 + kCityY);
    }

    // The officer, his city's one guard, goes out against 李四's lord, and the first turn kills him
    // (he goes out with 1 HP left) or breaks his heart.
    void StrikeTheGuard(Guard guard) {
        ASSERT_NO_FATAL_FAILURE(StormTheCity());
        PressEnterOnRow(*a, 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetId(); }), kOfficer);
        if (guard == Guard::Killed) {
            a->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });  // never taken alive
            b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        } else {
            BreakTheOfficersHeart();
            a->Locked([&](World& w) { return w.ownFighter.SetSpeed(guard == Guard::GetsAway ? 250 : 1), 0; });
        }
        scoreBefore = a->Locked([](World& w) { return w.profile.GetScore(); });
        enemyLevel = b->Locked([](World& w) { return w.ownFighter.GetLevel(); });
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        if (guard == Guard::Killed) {
            ASSERT_EQ(HpOf(*a), 0);
        } else {
            ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), kOfficer) << "he has lost heart";
        }
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
    }

    // 张三 asks his officer to flee at the step of his staging.
    void Flee(int step) {
        testing::StageTo(*a, step);
        ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
        ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
    }

    int lordB = 0;
    int scoreBefore = 0;
    int enemyLevel = 0;
};

TEST_P(CityLostWhileTheTurnIsTold, TheCityAndTheDeathCountOnTheServerAsWhenHeStays) {
    const Leaving& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StrikeTheGuard(c.guard));
    if (c.guard == Guard::GetsAway || c.guard == Guard::FailsToGetAway) {
        ASSERT_NO_FATAL_FAILURE(Flee(c.step));
    }
    ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(a, host, ia, c.step, c.way));
    const bool lost = c.guard != Guard::GetsAway;
    const int cityOwner = lost ? 0 : ia;
    if (c.way == Way::Stays) {
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; })) << DisplayOf(*a);
        EXPECT_EQ(a->Locked([](World& w) { return w.mapGrid[kCityX][kCityY].GetOwner(); }), cityOwner);
    }
    EXPECT_TRUE(RunUntil([&] {
        return host.Locked([](World& w) { return w.mapGrid[kCityX][kCityY].GetOwner(); }) == cityOwner;
    })) << host.Locked([](World& w) { return w.mapGrid[kCityX][kCityY].GetOwner(); }) << " holds the city";
    const GameEntity guard = ServerGeneral(kOfficer);
    switch (c.guard) {
        case Guard::Killed:
            EXPECT_EQ(guard.GetOwner(), 0);
            EXPECT_EQ(guard.GetDeathCount(), 1);
            EXPECT_EQ(ServerPlayer(ia).score, scoreBefore + enemyLevel + 10);
            break;
        case Guard::GoesOver:
        case Guard::FailsToGetAway:
            EXPECT_EQ(guard.GetOwner(), ib);
            EXPECT_EQ(guard.GetDeathCount(), 0);
            break;
        case Guard::GetsAway:
            EXPECT_EQ(guard.GetOwner(), ia);
            EXPECT_EQ(guard.GetMapX() * 10 + guard.GetMapY(), kCityX * 10 + kCityY) << "he still guards it";
            break;
    }
}

std::vector<Leaving> AllLeavings() {
    const std::pair<Guard, const char*> guards[] = {{Guard::Killed, "GuardKilled"},
                                                    {Guard::GoesOver, "GuardGoesOver"},
                                                    {Guard::GetsAway, "GuardGetsAway"},
                                                    {Guard::FailsToGetAway, "GuardFailsToGetAway"}};
    const std::pair<Way, const char*> ways[] = {{Way::ClosesTheProgram, "ClosesTheProgram"}, {Way::CutsTheLine, "LineCut"}};
    const std::pair<int, const char*> steps[] = {
        {0, "AtTheFirstStep"}, {40, "InTheMiddle"}, {kLastStep - 1, "AtTheLastStepBeforeTheEnd"}};
    std::vector<Leaving> cases;
    for (const auto& [guard, guardName] : guards) {
        // Staying, he asks the flight in the middle of the telling.
        cases.push_back({std::string(guardName) + "_Stays", guard, guard == Guard::Killed || guard == Guard::GoesOver ? kLastStep : 40,
                         Way::Stays});
        for (const auto& [way, wayName] : ways)
            for (const auto& [step, stepName] : steps)
                cases.push_back({std::string(guardName) + "_" + wayName + stepName, guard, step, way});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, CityLostWhileTheTurnIsTold, ::testing::ValuesIn(AllLeavings()),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

}  // namespace
}  // namespace lc

// 李四 attacks a city of 张三's that one officer of 张三's guards; 张三 defends it in a duel and his
// officer, the city's last guard, is killed. 张三 leaves while the turn is told: he closes the
// program or his line is cut at the first, the middle or the last step of the staging. The city
// is lost, and the death scored, on the server as when he stays to the end of the telling.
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

struct Leaving {
    const char* name;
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

    // The officer, his city's one guard, goes out with 1 HP left against 李四's lord, and the first
    // turn kills him.
    void KillTheGuard() {
        ASSERT_NO_FATAL_FAILURE(StormTheCity());
        PressEnterOnRow(*a, 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetId(); }), kOfficer);
        a->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });  // never taken alive
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        scoreBefore = a->Locked([](World& w) { return w.profile.GetScore(); });
        enemyLevel = b->Locked([](World& w) { return w.ownFighter.GetLevel(); });
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        ASSERT_EQ(HpOf(*a), 0);
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
    }

    int lordB = 0;
    int scoreBefore = 0;
    int enemyLevel = 0;
};

TEST_P(CityLostWhileTheTurnIsTold, TheCityAndTheDeathCountOnTheServerAsWhenHeStays) {
    ASSERT_NO_FATAL_FAILURE(KillTheGuard());
    const Leaving& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(a, host, ia, c.step, c.way));
    if (c.way == Way::Stays) {
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; })) << DisplayOf(*a);
        EXPECT_EQ(a->Locked([](World& w) { return w.mapGrid[kCityX][kCityY].GetOwner(); }), 0);
    }
    EXPECT_TRUE(RunUntil([&] {
        return host.Locked([](World& w) { return w.mapGrid[kCityX][kCityY].GetOwner(); }) == 0;
    })) << "the city stays 张三's";
    EXPECT_EQ(ServerGeneral(kOfficer).GetOwner(), 0);
    EXPECT_EQ(ServerGeneral(kOfficer).GetDeathCount(), 1);
    EXPECT_EQ(ServerPlayer(ia).score, scoreBefore + enemyLevel + 10);
}

const Leaving kLeavings[] = {
    {"Stays", kLastStep, Way::Stays},
    {"ClosesTheProgramAtTheFirstStep", 0, Way::ClosesTheProgram},
    {"ClosesTheProgramInTheMiddle", 40, Way::ClosesTheProgram},
    {"ClosesTheProgramAtTheLastStepBeforeTheEnd", 79, Way::ClosesTheProgram},
    {"LineCutAtTheFirstStep", 0, Way::CutsTheLine},
    {"LineCutInTheMiddle", 40, Way::CutsTheLine},
    {"LineCutAtTheLastStepBeforeTheEnd", 79, Way::CutsTheLine},
};

INSTANTIATE_TEST_SUITE_P(Steps, CityLostWhileTheTurnIsTold, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc

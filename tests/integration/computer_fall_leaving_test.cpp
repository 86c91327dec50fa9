// A player fights the computer: a beast he hunts, the bandits or the wanted man of his task, or
// the robbers who fall on his escort. His general is struck down in a turn, and he leaves the game
// while the turn is told: he closes the program or his line is cut at the first, the middle or the
// last step of the turn's staging. The fall counts all the same: the server holds what it holds
// when he stays to the end of the telling (a lord carried off: all the gold, 1 HP, no troops; an
// officer killed: no longer his, his death counted, and its score).
#include <memory>
#include <string>
#include <vector>

#include "core/list_mode.h"
#include "game_roads.h"

namespace lc {
namespace {

using testing::Instance;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::Way;

constexpr int kGold = 5000;
constexpr int kTroops = 9500;
constexpr int kOfficer = 6;      // 蔡瑁, no lord
constexpr int kBeastKind = 20;
constexpr int kBanditKind = 1;
constexpr int kBanditLevel = 3;
constexpr int kTaskSearch = 8;   // row of the city-action menu
constexpr int kLeavePenalty = 300;  // leaving a battle against the computer
constexpr int kLastStep = 80;

enum class Kind { Hunt, Bandits, WantedMan, Escort };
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
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Hunt, "Hunt"}, {Kind::Bandits, "Bandits"}, {Kind::WantedMan, "WantedMan"}, {Kind::Escort, "Escort"}};
    const std::pair<Fallen, const char*> fallens[] = {{Fallen::Lord, "Lord"}, {Fallen::Officer, "Officer"}};
    const std::pair<Way, const char*> ways[] = {{Way::ClosesTheProgram, "ClosesTheProgram"}, {Way::CutsTheLine, "LineCut"}};
    std::vector<Leaving> cases;
    for (const auto& [kind, kindName] : kinds)
        for (const auto& [fallen, fallenName] : fallens) {
            const std::string head = std::string(kindName) + "_" + fallenName + "_";
            cases.push_back({head + "Stays", kind, fallen, kLastStep, Way::Stays});
            for (const int step : {0, 40, 79})
                for (const auto& [way, wayName] : ways)
                    cases.push_back({head + wayName + "AtStep" + std::to_string(step), kind, fallen, step, way});
        }
    return cases;
}

int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }
int HpOf(Instance& i) { return i.Locked([](World& w) { return w.ownFighter.GetHp(); }); }

class ComputerFallWhileTheTurnIsTold : public ::testing::TestWithParam<Leaving> {
protected:
    void SetUp() override {
        const int port = testing::BuildServer(host);
        ASSERT_NE(port, 0);
        player = std::make_unique<Instance>(testing::OnPort(port));
        ASSERT_TRUE(testing::JoinWithNewGame(*player, "张三"));
        index = player->Locked([](World& w) { return w.localPlayer.playerId; });
        // A loyal officer serves him beside his lord, on his list and on the server.
        ASSERT_EQ(ServerGeneral(kOfficer).GetOwner(), 0);
        host.Locked([&](World& w) { return w.roster[kOfficer].SetOwner(index), w.roster[kOfficer].SetDeathCount(0), 0; });
        player->Locked([&](World& w) { return w.ownGenerals.Append(w.roster[kOfficer].Clone()), 0; });
    }

    PlayerRecord ServerPlayer() {
        return host.Locked([&](World& w) { return w.playerTable[index]; });
    }
    GameEntity ServerGeneral(int id) {
        return host.Locked([&](World& w) { return w.roster[id].Clone(); });
    }

    // The task as the tasks office gives it, to be done on his own cell.
    void TakeTask(int kindCode, const std::string& name) {
        player->Locked([&](World& w) {
            GameEntity task = w.blankEntity.Clone();
            task.SetName(name);
            task.SetKindCode(kindCode);
            task.SetMapX(w.profile.GetMapX());
            task.SetMapY(w.profile.GetMapY());
            task.InsertSkill(kBanditKind);
            task.SetWeaponAt(kBanditLevel, 1);
            return w.currentTask = task, 0;
        });
    }

    // The battle of the case begins the way a player begins it; the server has him in battle.
    void BeginTheBattle() {
        switch (GetParam().kind) {
            case Kind::Hunt: {
                const auto [x, y] =
                    player->Locked([](World& w) { return std::pair{w.profile.GetMapX(), w.profile.GetMapY()}; });
                host.Locked([&](World& w) {
                    GameEntity beast = w.banditKindTable[kBeastKind].Clone();
                    beast.SetMapX(x);
                    beast.SetMapY(y);
                    return w.beasts.Append(beast), 0;
                });
                TakeTask(7, "狩猎");
                ASSERT_NO_FATAL_FAILURE(testing::ChooseCityAction(*player, kTaskSearch));
                break;
            }
            case Kind::Bandits:
                TakeTask(4, "剿匪");
                ASSERT_NO_FATAL_FAILURE(testing::ChooseCityAction(*player, kTaskSearch));
                break;
            case Kind::WantedMan:
                TakeTask(6, "通缉");
                ASSERT_NO_FATAL_FAILURE(testing::ChooseCityAction(*player, kTaskSearch));
                break;
            case Kind::Escort: {
                TakeTask(5, "押镖");
                // He sets off with the goods, one cell further on the board; robbers fall on him.
                const int x = player->Locked([](World& w) { return w.profile.GetMapX(); });
                testing::WaitOutBusy(*player);
                ASSERT_TRUE(player->headless.window.ChooseMenu("查看/移动位置(&M)"));
                WindowModel& window = player->headless.window;
                ASSERT_TRUE(RunUntil([&] { return window.Enabled(Control::MoveList) && window.ItemCount(Control::MoveList) > 0; }));
                testing::WaitOutBusy(*player);
                ASSERT_TRUE(window.PressKey(Control::MoveList, x < 8 ? vk::kRight : vk::kLeft, kModCtrl));
                break;
            }
        }
        ASSERT_TRUE(RunUntil([&] { return ServerPlayer().state == 5; }));
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*player) == ListMode::Generals; }));
    }

    // He sends out his lord or his officer, with 1 HP left, against an enemy far stronger; they
    // fight until a turn strikes his general down, and that turn is being told.
    void StrikeDown() {
        ASSERT_NO_FATAL_FAILURE(BeginTheBattle());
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

    Instance host;
    std::unique_ptr<Instance> player;
    int index = 0;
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

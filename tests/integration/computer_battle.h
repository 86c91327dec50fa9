#pragma once
// A player on a server fights the computer: a beast he hunts, the bandits or the wanted man of
// his task, or the robbers who fall on his escort. A loyal officer serves him beside his lord.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/list_mode.h"
#include "game_roads.h"

namespace lc::testing {

enum class Kind { Hunt, Bandits, WantedMan, Escort };

inline const std::pair<Kind, const char*> kComputerBattleKinds[] = {
    {Kind::Hunt, "Hunt"}, {Kind::Bandits, "Bandits"}, {Kind::WantedMan, "WantedMan"}, {Kind::Escort, "Escort"}};

class ComputerBattle : public ::testing::Test {
protected:
    static constexpr int kOfficer = 6;  // 蔡瑁, no lord
    static constexpr int kBeastKind = 20;
    static constexpr int kBanditKind = 1;
    static constexpr int kBanditLevel = 3;
    static constexpr int kTaskSearch = 8;  // row of the city-action menu

    void SetUp() override {
        const int port = BuildServer(host);
        ASSERT_NE(port, 0);
        player = std::make_unique<Instance>(OnPort(port));
        ASSERT_TRUE(JoinWithNewGame(*player, "张三"));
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

    // The battle of the kind begins the way a player begins it; the server has him in battle,
    // and his list waits for him to send out a general.
    void BeginTheBattle(Kind kind) {
        switch (kind) {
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
                ASSERT_NO_FATAL_FAILURE(ChooseCityAction(*player, kTaskSearch));
                break;
            }
            case Kind::Bandits:
                TakeTask(4, "剿匪");
                ASSERT_NO_FATAL_FAILURE(ChooseCityAction(*player, kTaskSearch));
                break;
            case Kind::WantedMan:
                TakeTask(6, "通缉");
                ASSERT_NO_FATAL_FAILURE(ChooseCityAction(*player, kTaskSearch));
                break;
            case Kind::Escort: {
                TakeTask(5, "押镖");
                // He sets off with the goods, one cell further on the board; robbers fall on him.
                const int x = player->Locked([](World& w) { return w.profile.GetMapX(); });
                WaitOutBusy(*player);
                ASSERT_TRUE(player->headless.window.ChooseMenu("查看/移动位置(&M)"));
                WindowModel& window = player->headless.window;
                ASSERT_TRUE(RunUntil([&] { return window.Enabled(Control::MoveList) && window.ItemCount(Control::MoveList) > 0; }));
                WaitOutBusy(*player);
                ASSERT_TRUE(window.PressKey(Control::MoveList, x < 8 ? vk::kRight : vk::kLeft, kModCtrl));
                break;
            }
        }
        ASSERT_TRUE(RunUntil([&] { return ServerPlayer().state == 5; }));
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*player) == ListMode::Generals; }));
    }

    Instance host;
    std::unique_ptr<Instance> player;
    int index = 0;
};

}  // namespace lc::testing

#pragma once
// A connected client in a city, driven through the window model: Enter in the selection list
// box reaches the world actions through the client shell's keys, and a scripted server records
// what the client sends.
#include <string>
#include <vector>

#include "actions/city_action_menu.h"
#include "actions/coin_shop_purchase.h"
#include "actions/courting.h"
#include "actions/crafting.h"
#include "actions/equipment_shop.h"
#include "actions/task_office.h"
#include "audio/sound_effects.h"
#include "client/client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {

using Texts = std::vector<std::string>;

class WorldActions : public ClientFixture {
protected:
    static constexpr int kPlayer = 7;

    // Player 7, 张三, at 成都 (1, 3) with 500 gold, nothing else.
    void SetUp() override {
        StartClient(server.Port());
        game->loginStep = LoginStep::Greeting;  // as a connect command leaves it
        headless->client->Connect("127.0.0.1", server.Port());
        ASSERT_FALSE(server.WaitForMessage(1).empty());  // the answer to the greeting
        server.received.clear();
        W().localPlayer.playerId = kPlayer;
        W().localPlayer.nickname = "张三";
        game->loginStep = LoginStep::Playing;
        W().profile.SetGold(500);
        StandAt(1, 3);
    }

    // Enter reaches the world actions through the client shell's own selection-list keys,
    // which StartClient connected.
    void Choose(int row) {
        Window().SetCurrent(Control::SelectionList, row);
        Window().PressKey(Control::SelectionList, vk::kReturn);
    }

    void StandAt(int x, int y) {
        W().profile.SetMapX(x);
        W().profile.SetMapY(y);
    }
    // A fresh copy of roster general id at full strength, appended; returns his position.
    int AddGeneral(int id) {
        GameEntity g = W().roster[id].Clone();
        g.SetHp(g.GetMaxHp());
        g.SetTroops(g.GetCommand() * 100);
        g.SetCategory(0);
        W().ownGenerals.Append(std::move(g));
        return W().ownGenerals.Count();
    }
    GameEntity& General(int p) { return W().ownGenerals[p]; }
    std::string Voice(int p, const std::string& mood) { return "p" + std::to_string(General(p).GetKindCode()) + "_" + mood; }

    // Everything the client has sent since the last call (a marker sent last arrives last).
    Texts Sent() { return server.TakeSentBy(*headless->client); }
    Texts TakeSounds() {
        Texts names = Sounds();
        headless->audio.effects.clear();
        return names;
    }
    Texts Lines() {
        Texts lines;
        for (int row = 0; row < Window().ItemCount(Control::SelectionList); ++row)
            lines.push_back(Window().ItemText(Control::SelectionList, row));
        return lines;
    }
    int Gold() { return W().profile.GetGold(); }
    // The first weapon of the class at the level, 0 when none.
    int WeaponOf(int weaponClass, int level) {
        for (const GameEntity& w : W().weaponTable)
            if (w.GetCategory() == weaponClass && w.GetLevel() == level) return w.GetId();
        return 0;
    }

    ScriptedServer server;
};

}  // namespace lc::testing

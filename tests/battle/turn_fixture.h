#pragma once
// A world with small hand-made tables for the turn rules: one weapon, one armour per side, two
// generals in the field.
#include <gtest/gtest.h>

#include "core/vocabulary.h"
#include "core/world.h"
#include "platform/random.h"

namespace lc::testing {

inline GameEntity Action(int category, int series, int nemesis = 0, int companion = 0) {
    GameEntity a;
    a.SetName("招" + std::to_string(series));
    a.SetKindCode(1);
    a.SetId(2);
    a.SetCategory(category);
    a.SetSeries(series);
    a.SetNemesis(nemesis);
    a.SetCompanion(companion);
    return a;
}

class TurnFixture : public ::testing::Test {
protected:
    // Also called again inside a test to start the next case afresh.
    void SetUp() override {
        FillVocabulary(world);
        world.weaponTable.Clear();
        world.armourTable.Clear();
        world.ownGenerals.Clear();
        world.enemyList.Clear();
        world.localPlayer = PlayerRecord{};
        world.profile.SetGold(0);
        GameEntity weapon;
        weapon.SetName("青釭剑");
        weapon.SetId(1);
        world.weaponTable.Append(weapon);
        GameEntity armour;
        armour.SetName("布衣");
        armour.SetId(1);
        world.armourTable.Append(armour);
        world.ownFighter = General("赵云", 11, 300, 2000);
        world.enemyFighter = General("张飞", 22, 300, 2000);
        world.enemyArmour = armour;
        world.localPlayer.state = 1;
        world.localPlayer.fighterIndex = 1;
        world.ownGenerals.Append(world.ownFighter);
    }
    static GameEntity General(const std::string& name, int id, int hp, int troops) {
        GameEntity g;
        g.SetName(name);
        g.SetId(id);
        g.SetHp(hp);
        g.SetMaxHp(hp);
        g.SetTroops(troops);
        g.SetCommand(troops / 100);
        g.SetWeaponAt(1);
        g.SetArmourAt(1);
        return g;
    }
    void Turn(const GameEntity& own, const GameEntity& enemy, int ownPower, int enemyPower) {
        world.ownAction = own;
        world.enemyAction = enemy;
        world.localPlayer.ownPower = ownPower;
        world.localPlayer.opponentPower = enemyPower;
    }

    World world;
    Random15 random{7};
};

}  // namespace lc::testing

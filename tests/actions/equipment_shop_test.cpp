// The equipment shop: what a city's stock codes put on sale, and buying for a general.
#include <cstdio>

#include "data/weapon_table.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// One general, id 100, at position p. Open shows the shop for him and drops the sounds it plays.
class EquipmentShop : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        p = AddGeneral(100);
    }
    void Open() {
        ShowEquipmentShop(*game, p);
        TakeSounds();
    }
    int p = 0;
};

TEST_F(EquipmentShop, StockCodesOfTheCityDecideTheList) {
    // 成都 sells weapons 4443334 and armour 544.
    Open();
    const int lines = Window().ItemCount(Control::SelectionList);
    ASSERT_GT(lines, 1);
    // Index 0 is unused. top[c] is the highest weapon level that class c sells, read from the
    // digits 4443334.
    const int top[] = {0, 4, 4, 4, 3, 3, 3, 4};
    int weapons = 0, armour = 0;
    bool armourBegun = false;
    for (int row = 1; row < lines; ++row) {
        const int code = Window().ItemData(Control::SelectionList, row);
        // Codes 1xxx are weapons and 2xxx are armour; the id is the last three digits.
        const GameEntity& item = code / 1000 == 1 ? W().weaponTable[code % 1000] : W().armourTable[code % 1000];
        EXPECT_EQ(Window().ItemText(Control::SelectionList, row),
                  std::to_string(row) + ". " + item.GetName() + "：" + std::to_string(item.GetPrice()) + "两黄金");
        EXPECT_GE(item.GetLevel(), 1);
        if (code / 1000 == 1) {
            // Once an armour row has been seen, any later weapon row fails this.
            EXPECT_FALSE(armourBegun) << "weapons come first";
            EXPECT_LE(item.GetLevel(), top[item.GetCategory()]);
            ++weapons;
        } else {
            armourBegun = true;
            // Series 11 may reach level 5; other armour may reach level 4.
            EXPECT_LE(item.GetLevel(), item.GetSeries() == 11 ? 5 : 4);
            ++armour;
        }
    }
    // Counted from the tables on their own, so every qualifying item must be listed and no other.
    int expectedWeapons = 0, expectedArmour = 0;
    for (const GameEntity& w : W().weaponTable)
        if (w.GetCategory() >= 1 && w.GetCategory() <= 7 && w.GetLevel() >= 1 && w.GetLevel() <= top[w.GetCategory()])
            ++expectedWeapons;
    for (const GameEntity& a : W().armourTable)
        if (a.GetLevel() >= 1 && a.GetLevel() <= (a.GetSeries() == 11 ? 5 : 4)) ++expectedArmour;
    EXPECT_EQ(weapons, expectedWeapons);
    EXPECT_EQ(armour, expectedArmour);
    // The rows after the header count the items, so the number is lines - 1.
    EXPECT_EQ(Lines()[0], "成都有以下" + std::to_string(lines - 1) + "种装备出售，按光标键选择一种，按空格查看，按回车键为" +
                              General(p).GetName() + "购买并装备。");
    // Row 0's data names the buyer.
    EXPECT_EQ(Window().ItemData(Control::SelectionList, 0), General(p).GetId());
    EXPECT_EQ(W().listMode, ListMode::EquipmentShop);
    EXPECT_EQ(Window().Focus(), Control::SelectionList);

    // The wilderness sells nothing.
    StandAt(1, 1);
    // Cell (1, 1) has no stock codes, so the list has one line and plays the list sound.
    ShowEquipmentShop(*game, p);
    EXPECT_EQ(Lines(), Texts{"高原没有任何装备出售。"});
    EXPECT_EQ(TakeSounds(), Texts{"list"});
}

TEST_F(EquipmentShop, BuyingChecksClassAndGoldAndEquipsAtOnce) {
    const int sword = WeaponOf(1, 2);
    const int sabre = WeaponOf(2, 3);
    const int otherSword = WeaponOf(1, 4);
    ASSERT_NE(sword * sabre * otherSword, 0);
    GameEntity& g = General(p);
    // The general holds the class 2 weapon, so class 1 weapons are refused until he holds one of
    // class 1.
    g.SetWeaponAt(sabre, 1);
    const int weaponCount = g.GetWeaponCount();
    const int armourCount = g.GetArmourCount();
    const int oldArmour = g.GetArmourAt(1);
    // Armour 3 is in 成都's stock; its price sets the gold cases.
    const int armourId = 3;
    const int armourPrice = W().armourTable[armourId].GetPrice();
    const int swordPrice = W().weaponTable[otherSword].GetPrice();
    Open();

    // A sabre holder cannot buy a sword.
    BuyEquipment(*game, 1000 + otherSword);
    // A class mismatch is refused before the gold check, so gold stays at 500.
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), g.GetName() + "使用的是刀类，不能购买" + W().weaponTable[otherSword].GetName() + "!");
    EXPECT_EQ(Gold(), 500);

    // Gold one short of the armour: "broken" and his surprise.
    W().profile.SetGold(armourPrice - 1);
    BuyEquipment(*game, 2000 + armourId);
    // One gold short plays broken and then the general's surprise voice.
    EXPECT_EQ(TakeSounds(), (Texts{"broken", Voice(p, "surprise")}));
    EXPECT_EQ(g.GetArmourAt(1), oldArmour);
    EXPECT_EQ(Gold(), armourPrice - 1);

    // Exactly the price: bought and worn, the list unchanged.
    W().profile.SetGold(armourPrice);
    BuyEquipment(*game, 2000 + armourId);
    // pull0_1 follows an armour purchase and pull1_1 a weapon purchase.
    EXPECT_EQ(TakeSounds(), (Texts{"buy", "pull0_1"}));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(g.GetArmourAt(1), armourId);
    // The bought piece replaces slot 1, so the counts stay the same.
    EXPECT_EQ(g.GetArmourCount(), armourCount);
    EXPECT_EQ(Display(), g.GetName() + "花" + std::to_string(armourPrice) + "两黄金买下一件" +
                             W().armourTable[armourId].GetName() + "并装备上了。");
    EXPECT_EQ(W().listMode, ListMode::EquipmentShop);

    // A sword holder buys a sword in place of the one in hand.
    g.SetWeaponAt(sword, 1);
    // Five over the price leaves 5, as the sword report shows.
    W().profile.SetGold(swordPrice + 5);
    BuyEquipment(*game, 1000 + otherSword);
    EXPECT_EQ(TakeSounds(), (Texts{"buy", "pull1_1"}));
    EXPECT_EQ(g.GetWeaponAt(1), otherSword);
    EXPECT_EQ(g.GetWeaponCount(), weaponCount);

    char armourReport[64], swordReport[64];
    // Kind 2 armour for general 100 with 0 gold left; kind 1 weapon with 5 left.
    std::snprintf(armourReport, sizeof armourReport, "mm%6dll%1d%3d%3d%8d", kPlayer, 2, 100, armourId, 0);
    std::snprintf(swordReport, sizeof swordReport, "mm%6dll%1d%3d%3d%8d", kPlayer, 1, 100, otherSword, 5);
    EXPECT_EQ(Sent(), (Texts{armourReport, swordReport}));

    // A code that names nothing is ignored.
    BuyEquipment(*game, 3005);
    // 3005 is neither 1xxx nor 2xxx, and 1999 names no weapon; neither plays a sound.
    BuyEquipment(*game, 1000 + 999);
    EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace
}  // namespace lc::testing

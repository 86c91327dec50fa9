#include <gtest/gtest.h>

#include <functional>

#include "world_action_fixture.h"

namespace lc::testing {
namespace {

// The player stands at 洛阳 (4, 4), toll 90, land price 900, with 1000 gold, generals 11 to 14
// fit to garrison it (general 11 the one choosing) and lord 1.
class CityAttack : public WorldActionTest {
protected:
    void SetUp() override {
        WorldActionTest::SetUp();
        Reset();
    }
    // A fresh player and generals, for each case of a table.
    void Reset() {
        WorldState& world = game.world;
        world.ownGenerals.Resize(0);
        AddGeneral(1, 1);
        for (int id = 11; id <= 14; ++id) AddGeneral(id);
        world.listMode = ListMode::GeneralActions;
        world.profile.SetGold(1000);
        world.profile.SetMapX(4);
        world.profile.SetMapY(4);
        world.localPlayer.state = 0;
        world.currentTask = world.blankEntity.Clone();
        Here().SetOwner(0);
        host.window.SetText(Control::DisplayBox, "");
        TakeSounds();
    }
    static constexpr int kChooser = 2;  // position of general 11
    MapCell& Here() { return Cell(4, 4); }
    void Attack(int position = kChooser) { AttackOrOccupyCity(game, position); }
    // The picker's line values in order.
    std::vector<int> Values() {
        std::vector<int> values;
        for (int row = 0; row < host.window.ItemCount(Control::SelectionList); ++row)
            values.push_back(host.window.ItemData(Control::SelectionList, row));
        return values;
    }
};

// Refusals in the order they are tried; none changes the gold or sends anything.
TEST_F(CityAttack, RefusalsInOrder) {
    struct Case {
        const char* name;
        std::function<void(WorldState&)> set;
        Sounds sounds;  // with "VOICE_" standing for the chooser's voice
        std::string text;
    };
    const std::string chooser = game.world.ownGenerals[kChooser].GetName();
    const Case cases[] = {
        {"Hidden", [](WorldState& w) { w.localPlayer.state = 3; }, {"ban"}, "你这样躲躲藏藏的，怎么攻城掠地呢！？"},
        {"TaskDone", [](WorldState& w) { w.currentTask.SetName("剿匪"); w.currentTask.SetStatus(1); },
         {"ban"}, "你有重任在身，请不要三心二意！先执行任务，以后再攻城吧。"},
        {"Hp29", [](WorldState& w) { w.ownGenerals[kChooser].SetHp(29); }, {"VOICE_hurt", "ban"},
         chooser + "体力不够充沛，无法攻城！"},
        {"OnDuty", [](WorldState& w) { w.ownGenerals[kChooser].SetMapX(8); w.ownGenerals[kChooser].SetMapY(2); },
         {"ban"}, chooser + "正在镇守建业，无法攻打其它城池。"},
        {"Gold9", [](WorldState& w) { w.profile.SetGold(9); }, {"broken", "VOICE_surprise"}, ""},
        {"Wilderness", [](WorldState& w) { w.profile.SetMapX(1); w.profile.SetMapY(1); }, {"ban"},
         "高原是不毛之地，没法占领！"},
        {"Gold899", [](WorldState& w) { w.profile.SetGold(899); }, {"broken"}, "占领洛阳需要黄金900两，你没有足够的钱！"},
        {"TwoFreeHands", [](WorldState& w) { w.ownGenerals.Resize(3); }, {"ban"},
         "占领洛阳至少需要3名非主公类的将士，你的人手不够！"},
    };
    const std::string voice = "p" + std::to_string(game.world.ownGenerals[kChooser].GetKindCode()) + "_";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.set(game.world);
        const int gold = Gold();
        Attack();
        Sounds expected;
        for (const std::string& sound : c.sounds)
            expected.push_back(sound.rfind("VOICE_", 0) == 0 ? voice + sound.substr(6) : sound);
        EXPECT_EQ(TakeSounds(), expected);
        EXPECT_EQ(Display(), c.text);
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(game.world.listMode, ListMode::GeneralActions);
        EXPECT_EQ(Sent(), Messages{});
    }
}

TEST_F(CityAttack, LordCannotLeadAnOccupation) {
    Attack(1);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(Display(), Name(1) + "是主公，还有更重要的事需要做，不能让他占领城池。");
}

TEST_F(CityAttack, OccupiedCityIsAttackedForTenGold) {
    const struct {
        int gold, hp;
    } cases[] = {{10, 30}, {500, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        Here().SetOwner(3);
        game.world.profile.SetGold(c.gold);
        game.world.ownGenerals[kChooser].SetHp(c.hp);
        Attack();
        EXPECT_EQ(Gold(), c.gold - 10);
        EXPECT_EQ(Sent(), Messages{"ffee     744 11"});
        EXPECT_EQ(TakeSounds(), Sounds{});
    }
}

// Three generals fit to garrison (the chooser among them) open the picker; lords do not count.
TEST_F(CityAttack, PickerListsTheFreeNonLordsWithTheChooserSelected) {
    game.world.ownGenerals[5].SetMapX(8);  // general 14 holds 建业
    game.world.ownGenerals[5].SetMapY(2);
    Attack();
    EXPECT_EQ(game.world.listMode, ListMode::GarrisonPicker);
    EXPECT_EQ(Lines(Control::SelectionList),
              (std::vector<std::string>{"占领洛阳需要黄金900两，请按下光标选择要驻守洛阳的将士，按空格键选中或取消选中，按回车键确定，至少选 中三名将士！",
                                        "1. " + Name(2) + "，已选", "2. " + Name(3), "3. " + Name(4)}));
    EXPECT_EQ(Values(), (std::vector<int>{0, 1011, 12, 13}));  // roster ids, the chooser selected
    EXPECT_EQ(host.window.Current(Control::SelectionList), 0);
    EXPECT_EQ(host.window.Focus(), Control::SelectionList);
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(CityAttack, PickerSpaceTogglesAndEnterSendsTheSelected) {
    Attack();
    TakeSounds();
    // Deselect the chooser, select the other three.
    const int rows[] = {1, 2, 3, 4};
    for (int row : rows) {
        Select(row);
        Press(Control::SelectionList, vk::kSpace);
    }
    EXPECT_EQ(TakeSounds(), (Sounds{"cancel", "choose", "choose", "choose"}));
    EXPECT_EQ(Lines(Control::SelectionList)[1], "1. " + Name(2));
    EXPECT_EQ(Lines(Control::SelectionList)[4], "4. " + Name(5) + "，已选");
    EXPECT_EQ(Values(), (std::vector<int>{0, 11, 1012, 1013, 1014}));
    Press(Control::SelectionList, vk::kReturn);
    EXPECT_EQ(Sent(), Messages{"mm     7ff44 12 13 14"});
    EXPECT_EQ(host.window.ItemCount(Control::SelectionList), 0);
    // Nothing is paid and nobody moves before the server confirms.
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(game.world.ownGenerals[3].GetMapX(), 0);
}

// Gold spent while the picker was open no longer pays the land price: the occupation is refused
// before it is asked for; a confirmation that still comes never takes the gold below zero.
TEST_F(CityAttack, TheLandPriceIsAskedAgainOnConfirming) {
    Attack();
    for (int row : {2, 3}) {
        Select(row);
        Press(Control::SelectionList, vk::kSpace);
    }
    TakeSounds();
    game.world.profile.SetGold(899);
    Press(Control::SelectionList, vk::kReturn);
    EXPECT_EQ(TakeSounds(), Sounds{"broken"});
    EXPECT_EQ(Display(), "占领洛阳需要黄金900两，你没有足够的钱！");
    EXPECT_EQ(Sent(), Messages{});
    EXPECT_EQ(Gold(), 899);
    EXPECT_EQ(host.window.ItemCount(Control::SelectionList), 5);

    game.world.profile.SetGold(500);
    ApplyOccupation(game, "iihh44 12 13 14");
    EXPECT_EQ(Gold(), 0);
}

TEST_F(CityAttack, PickerRefusesTwoOrElevenGenerals) {
    for (int id = 15; id <= 21; ++id) AddGeneral(id);  // eleven free non-lords
    Attack();
    TakeSounds();
    Select(2);
    Press(Control::SelectionList, vk::kSpace);  // two selected
    TakeSounds();
    Press(Control::SelectionList, vk::kReturn);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(Sent(), Messages{});
    for (int row = 3; row <= 11; ++row) {
        Select(row);
        Press(Control::SelectionList, vk::kSpace);
    }
    TakeSounds();
    Press(Control::SelectionList, vk::kReturn);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(Display(), "人数太多，一座城池最多只能派10名将士守卫。");
    EXPECT_EQ(Sent(), Messages{});
    EXPECT_EQ(host.window.ItemCount(Control::SelectionList), 12);
}

TEST_F(CityAttack, OccupationConfirmedPaysAndStationsTheOwnedGenerals) {
    ApplyOccupation(game, "iihh44 12 99 13");
    EXPECT_EQ(Gold(), 1000 - 900);
    EXPECT_EQ(Here().GetOwner(), kPlayer);
    EXPECT_EQ(TakeSounds(), Sounds{"occupy"});
    EXPECT_EQ(Display(), "你花900两黄金，占领了洛阳！\r\n守城将士为" + Name(3) + "，" + Name(4) + "，");
    EXPECT_EQ(game.world.ownGenerals[3].GetMapX() * 10 + game.world.ownGenerals[3].GetMapY(), 44);
    EXPECT_EQ(game.world.ownGenerals[4].GetMapX() * 10 + game.world.ownGenerals[4].GetMapY(), 44);
    EXPECT_EQ(game.world.ownGenerals[2].GetMapX(), 0);
}

TEST_F(CityAttack, BrokenOccupationConfirmedChangesNothing) {
    const char* messages[] = {"iihh94 12 13 14", "iihh44 12 13", "iihh44 12 13 1x", "iihh4"};
    for (const char* message : messages) {
        ApplyOccupation(game, message);
        EXPECT_EQ(Gold(), 1000) << message;
        EXPECT_EQ(Here().GetOwner(), 0) << message;
    }
    EXPECT_EQ(TakeSounds(), Sounds{});
}

// The attacker's copy: his general's state, his score, the city's defence; a defender who
// surrendered joins him exhausted.
TEST_F(CityAttack, AttackersSiegeReportWithASurrender) {
    Here().SetOwner(3);
    host.window.SetText(Control::DisplayBox, "旧");
    ApplySiegeReport(game, "iijj 11 55 1200    234544 30 201攻下了");
    const GameEntity& attacker = game.world.ownGenerals[2];
    EXPECT_EQ(attacker.GetHp(), 55);
    EXPECT_EQ(attacker.GetTroops(), 1200);
    EXPECT_EQ(game.world.profile.GetScore(), 2345);
    EXPECT_EQ(Here().GetDefence(), 30);
    ASSERT_EQ(game.world.ownGenerals.Count(), 6);
    const GameEntity& joined = game.world.ownGenerals[6];
    EXPECT_EQ(joined.GetId(), 20);
    EXPECT_EQ(joined.GetHp(), 1);
    EXPECT_EQ(joined.GetTroops(), 0);
    EXPECT_EQ(Here().GetOwner(), 3);
    const Sounds sounds = TakeSounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], "win2");
    EXPECT_EQ(sounds.back(), "invade");
    EXPECT_EQ(Display(), "攻下了");
    EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
}

// The owner's copy: his defender surrendered and leaves; with the flag 0 the city is lost.
TEST_F(CityAttack, OwnersSiegeReportLosesTheDefender) {
    struct Case {
        const char* name;
        const char* message;
        int owner;
    };
    const Case cases[] = {
        {"CityKept", "iijj 12  1    0       044 25 121守城失利", kPlayer},
        {"CityEmptied", "iijj 12  1    0       044 25 120守城失利", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        game.world.ownGenerals.Resize(0);
        for (int id = 11; id <= 14; ++id) AddGeneral(id, 0, 4, 4);
        Here().SetOwner(kPlayer);
        game.world.listMode = ListMode::Generals;
        host.window.SetText(Control::DisplayBox, "旧");
        ApplySiegeReport(game, c.message);
        ASSERT_EQ(game.world.ownGenerals.Count(), 3);
        for (int k = 1; k <= 3; ++k) EXPECT_NE(game.world.ownGenerals[k].GetId(), 12);
        EXPECT_EQ(Here().GetOwner(), c.owner);
        EXPECT_EQ(Here().GetDefence(), 25);
        EXPECT_EQ(game.world.profile.GetScore(), 0);
        EXPECT_EQ(TakeSounds(), (Sounds{"surrender", "oppose"}));
        EXPECT_EQ(Display(), "旧\r\n守城失利");
        // The generals list shows the three who are left.
        EXPECT_EQ(host.window.ItemCount(Control::SelectionList), 4);
    }
}

// A defender who left before the owner's report arrives is not read; nobody joins the owner.
TEST_F(CityAttack, OwnersReportForAGeneralNoLongerOwned) {
    Here().SetOwner(kPlayer);
    ApplySiegeReport(game, "iijj 99  1    0       044 25 990守城失利");
    EXPECT_EQ(game.world.ownGenerals.Count(), 5);
    EXPECT_EQ(Here().GetOwner(), 0);
    EXPECT_EQ(TakeSounds(), (Sounds{"surrender", "oppose"}));
}

}  // namespace
}  // namespace lc::testing

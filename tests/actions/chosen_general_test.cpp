// Every view opened for one general acts on that general, even when another leaves the own
// generals meanwhile (a defender who surrenders in a siege), and refuses when he himself left.
#include <functional>

#include "actions/chosen_general.h"
#include "actions/garrisons.h"
#include "platform/text.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

class ChosenGeneral : public WorldActions {
protected:
    // Generals 100 to 103 at positions 1 to 4, all a little hurt, 5000 gold, a free city; the
    // views are opened for 101.
    void Reset() {
        W().ownGenerals.Clear();
        for (int id = 100; id <= 103; ++id) {
            const int p = AddGeneral(id);
            General(p).SetHp(General(p).GetMaxHp() - 1);
        }
        W().profile.SetGold(5000);
        W().localPlayer.busy = 0;
        W().chosenGeneral = 0;
        W().arenaGeneral = 0;
        W().mapGrid[1][3].SetOwner(0);
        W().listMode = ListMode::Generals;
    }
    static constexpr int kChosen = 101;
    static constexpr int kFirst = 100;   // before him in the list
    static constexpr int kNext = 102;    // after him: the one a stale place would name

    GameEntity* Find(int id) {
        const int p = OwnGeneralPosition(W(), id);
        return p > 0 ? &General(p) : nullptr;
    }
    void OpenMenu() {
        ShowCityActionMenu(*game, OwnGeneralPosition(W(), kChosen));
        TakeSounds();
    }
    // The owner's copy of a siege report in which his defender `id` surrendered.
    void Surrenders(int id) {
        server.Send(SiegeReport{id, 10, 100, 0, 1, 3, 30, id, 1, "守将投降了"});
        ASSERT_TRUE(RunUntil([&] { return Find(id) == nullptr; }));
    }
};

TEST_F(ChosenGeneral, ViewsActOnTheirGeneralWhileTheListShiftsAndRefuseWhenHeLeft) {
    struct Case {
        const char* name;
        std::function<void()> open;       // opens the view for general kChosen
        std::function<void()> act;        // the player's choice in the view
        std::function<Texts()> expected;  // what goes out when the chosen general acts
        std::function<bool()> done;       // the change made to the chosen general
    };
    int shopArmour = 0, talent = 0, special = 0;
    const Case cases[] = {
        {"CityActionMenuCure",
         [&] { OpenMenu(); },
         [&] { Choose(2); },
         [&] {
             return Texts{WriteMessage(GeneralCareReport{kPlayer, kChosen, Find(kChosen)->GetMaxHp(),
                                                         Find(kChosen)->GetTroops(), 5000 - 20})};
         },
         [&] { return Find(kChosen)->GetHp() == Find(kChosen)->GetMaxHp(); }},
        {"EquipmentShop",
         [&] {
             OpenMenu();
             Choose(4);
         },
         [&] {
             for (int row = 1; row < Window().ItemCount(Control::SelectionList); ++row)
                 if (Window().ItemData(Control::SelectionList, row) > 2000) {
                     shopArmour = Window().ItemData(Control::SelectionList, row) - 2000;
                     Choose(row);
                     return;
                 }
         },
         [&] {
             return Texts{WriteMessage(
                 EquipmentReport{kPlayer, 2, kChosen, shopArmour, 5000 - W().armourTable[shopArmour].GetPrice()})};
         },
         [&] { return Find(kChosen)->GetArmourAt(1) == shopArmour; }},
        {"GarrisonPicker",
         [&] {
             OpenMenu();
             Choose(5);  // a free city: the picker, with him picked
         },
         [&] {
             for (int row : {3, 4}) {  // the lines of 102 and 103, as shown when it opened
                 Window().SetCurrent(Control::SelectionList, row);
                 Window().PressKey(Control::SelectionList, vk::kSpace);
             }
             Choose(4);
         },
         [&] {
             return Texts{WriteMessage(CityOwnershipReport{kPlayer, 1, 3, Fixed(101, 3) + Fixed(102, 3) + Fixed(103, 3)})};
         },
         [&] { return true; }},
        {"GarrisonTarget",
         [&] {
             W().mapGrid[1][3].SetOwner(kPlayer);
             OpenMenu();
             Choose(6);
             // The answer to the look fills the move list with the looked-at city.
             Window().SetItems(Control::MoveList, {{"成都", 0}});
             Window().SetEnabled(Control::MoveList, true);
         },
         [&] { Window().PressKey(Control::MoveList, vk::kReturn); },
         [&] { return Texts{WriteMessage(GarrisonReport{kPlayer, kChosen, 1, 3, 5000 - 5})}; },
         [&] { return Find(kChosen)->GetMapX() == 1 && Find(kNext)->GetMapX() == 0; }},
        {"Talents",
         [&] {
             OpenMenu();
             Choose(7);
             talent = 300;
             Window().SetItems(Control::SelectionList, {{"header", 0}, {W().roster[talent].GetName(), talent}}, 0);
             W().listMode = ListMode::Talents;
         },
         [&] { Choose(1); },
         [&] { return Texts{WriteMessage(CourtingRequest{kPlayer, kChosen, talent})}; },
         [&] { return true; }},
        {"Arenas",
         [&] {
             OpenMenu();
             Choose(10);
             Window().SetItems(Control::SelectionList,
                               {{"擂台", 0}, {"普通", 0}, {"文官", 0}, {"武将", 0}, {"无差别", 0}}, 0);
             W().listMode = ListMode::Arenas;
         },
         [&] { Choose(4); },
         [&] { return Texts{WriteMessage(ArenaChallengeRequest{kPlayer, kChosen, 1, 3, 4})}; },
         [&] { return true; }},
        {"Crafting",
         [&] {
             for (const GameEntity& w : W().weaponTable)
                 if (special == 0 && w.GetSkillCount() == 2) special = w.GetId();
             for (int id = kFirst; id <= 103; ++id)
                 Find(id)->SetWeaponAt(WeaponOf(W().weaponTable[special].GetCategory(), 5), 1);
             ShowCraftingList(*game, special, 1);
         },
         [&] { Choose(2); },  // his row, as shown when it opened
         [&] { return Texts{WriteMessage(EquipmentReport{kPlayer, 1, kChosen, special, 5000})}; },
         [&] { return Find(kChosen)->GetWeaponAt(1) == special && Find(kNext)->GetWeaponAt(1) != special; }},
    };
    for (const Case& c : cases) {
        for (const bool himself : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (himself ? ": he left" : ": another left"));
            Reset();
            c.open();
            Sent();
            TakeSounds();
            Surrenders(himself ? kChosen : kFirst);
            TakeSounds();
            c.act();
            if (himself) {
                const Texts sounds = TakeSounds();
                EXPECT_EQ(sounds.empty() ? "" : sounds.back(), "ban");
                EXPECT_EQ(Display(), kGeneralGoneText);
                EXPECT_EQ(W().listMode, ListMode::Generals);
                EXPECT_EQ(Window().ItemCount(Control::SelectionList), 1 + W().ownGenerals.Count());
                EXPECT_EQ(Gold(), 5000);
                EXPECT_EQ(Sent(), Texts{});
            } else {
                EXPECT_EQ(Sent(), c.expected());
                EXPECT_TRUE(c.done());
                EXPECT_EQ(Find(kNext)->GetHp(), Find(kNext)->GetMaxHp() - 1);
                EXPECT_EQ(Find(kNext)->GetArmourAt(1), W().roster[kNext].GetArmourAt(1));
            }
        }
    }
}

}  // namespace
}  // namespace lc::testing

/*
 * Checks the garrison actions on the player's generals: recalling one already on duty, sending one
 * to a city chosen in the map view, and giving up a whole city with Delete. TransferGeneral either
 * recalls at once or switches the list mode to GarrisonTarget and asks the server to look at the
 * player's cell; Enter in the move list then confirms the looked-at cell. Each path checks its
 * refusals before any gold moves, and an accepted action sends an mm report. Duty reads as x*10+y,
 * where 0 means none.
 */
#include <gtest/gtest.h>

#include "actions/garrisons.h"
#include "world_action_fixture.h"

namespace lc::testing {
namespace {

// The player owns 建业 (8, 2) and stands at 洛阳 (4, 4) with 500 gold; lord 1 is at position 1.
class Garrisons : public WorldActionTest {
protected:
    void SetUp() override {
        WorldActionTest::SetUp();
        AddGeneral(1, 1);
        Cell(8, 2).SetOwner(kPlayer);
        // TransferGeneral is called from the general actions list, and a refusal leaves this mode
        // in place.
        game.world.listMode = ListMode::GeneralActions;
    }
    // Adds n generals garrisoning (x, y), ids from first.
    void Station(int n, int x, int y, int first = 20) {
        // Generals first, first+1 and on, each on duty at (x, y).
        for (int k = 0; k < n; ++k) AddGeneral(first + k, 0, x, y);
    }
    // For example, (8, 2) reads 82; 0 means no duty.
    int Duty(int position) { return game.world.ownGenerals[position].GetMapX() * 10 + game.world.ownGenerals[position].GetMapY(); }
};

// A recall needs four on duty so that three stay. With four held, position 2 leaves; with three,
// the recall is refused.
TEST_F(Garrisons, RecallLeavesAtLeastThreeBehind) {
    struct Case {
        int held;
        int dutyAfter;
        Messages sent;
    };
    // The report pads player 7 to 6 wide, then gives id 20 in 3 digits, duty 00, and gold 500 in
    // 8.
    const Case cases[] = {{4, 0, {"mm     7ii 2000     500"}}, {3, 82, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Keeps only the lord, so each case starts from its own count.
        game.world.ownGenerals.Resize(1);
        Station(c.held, 8, 2);
        TakeSounds();
        TransferGeneral(game, 2);
        EXPECT_EQ(Duty(2), c.dutyAfter);
        EXPECT_EQ(Sent(), c.sent);
        // Recalls cost nothing.
        EXPECT_EQ(Gold(), 500);
        if (c.dutyAfter == 0) {
            EXPECT_EQ(Display(), Name(2) + "撤离了建业！");
            EXPECT_EQ(TakeSounds(), Sounds{Voice(2, "hey")});
            EXPECT_EQ(game.world.listMode, ListMode::Generals);
            EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
        } else {
            EXPECT_EQ(Display(), "建业人手不够，不能将" + Name(2) + "调走！");
            EXPECT_EQ(TakeSounds(), Sounds{"ban"});
        }
    }
}

TEST_F(Garrisons, LordOrPoorGeneralIsNotSent) {
    // Position 1 is the lord.
    TransferGeneral(game, 1);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(Display(), Name(1) + "是主公，不能被派去守城！");
    AddGeneral(20);
    // Four is one short of the 5-gold fee.
    game.world.profile.SetGold(4);
    TransferGeneral(game, 2);
    EXPECT_EQ(TakeSounds(), (Sounds{"broken", Voice(2, "surprise")}));
    EXPECT_EQ(game.world.listMode, ListMode::GeneralActions);
    EXPECT_EQ(Sent(), Messages{});
}

// A transfer opens the map view at the player's position; arrows look around and Enter on one
// of the player's cities with fewer than ten stationed there sends the general for 5 gold.
TEST_F(Garrisons, TransferChoosesTheCityWithTheMoveList) {
    struct Case {
        int held;
        bool accepted;
    };
    // Nine already there leaves room for a tenth; ten is full.
    const Case cases[] = {{9, true}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        game.world.ownGenerals.Resize(1);
        game.world.profile.SetGold(500);
        Station(c.held, 8, 2);
        AddGeneral(40);
        // The mover is the last general added, id 40, on no duty.
        const int mover = game.world.ownGenerals.Count();
        game.world.listMode = ListMode::GeneralActions;
        TransferGeneral(game, mover);
        EXPECT_EQ(game.world.listMode, ListMode::GarrisonTarget);
        EXPECT_EQ(game.world.chosenGeneral, game.world.ownGenerals[mover].GetId());
        // The first look asks about the player's own cell (4, 4).
        EXPECT_EQ(Sent(), Messages{"ffcc     744"});
        // The looks' answers make 建业 the looked-at cell.
        Me().cellX = 8;
        Me().cellY = 2;
        host.window.SetItems(Control::MoveList, {{"建业", 0}});
        host.window.SetEnabled(Control::MoveList, true);
        TakeSounds();
        Press(Control::MoveList, vk::kReturn);
        if (c.accepted) {
            EXPECT_EQ(Duty(mover), 82);
            // 500 less the 5-gold fee.
            EXPECT_EQ(Gold(), 495);
            EXPECT_EQ(TakeSounds(), (Sounds{Voice(mover, "hey"), "recruit"}));
            EXPECT_EQ(Display(), "甲派" + Name(mover) + "到建业驻守。");
            EXPECT_EQ(game.world.listMode, ListMode::Generals);
            EXPECT_EQ(game.world.chosenGeneral, 0);
            // General 40, duty 82, with 495 gold left.
            EXPECT_EQ(Sent(), Messages{"mm     7ii 4082     495"});
        } else {
            EXPECT_EQ(Duty(mover), 0);
            EXPECT_EQ(Gold(), 500);
            EXPECT_EQ(TakeSounds(), Sounds{"ban"});
            EXPECT_EQ(Display(), "建业的守城将士已满10人，不能再派人过去了！");
            // A full city keeps the target mode for another choice.
            EXPECT_EQ(game.world.listMode, ListMode::GarrisonTarget);
            EXPECT_EQ(Sent(), Messages{});
        }
    }
}

// Gold spent while the destination was chosen cannot pay the fee: refused before it is taken.
TEST_F(Garrisons, TheFeeIsAskedAgainWhenTheDestinationIsChosen) {
    Station(3, 8, 2);
    AddGeneral(40);
    const int mover = game.world.ownGenerals.Count();
    TransferGeneral(game, mover);
    Forget();
    // Gold drops below the fee after the transfer has started, and Enter checks it again.
    game.world.profile.SetGold(4);
    Me().cellX = 8;
    Me().cellY = 2;
    Press(Control::MoveList, vk::kReturn);
    EXPECT_EQ(TakeSounds(), (Sounds{"broken", Voice(mover, "surprise")}));
    EXPECT_EQ(Gold(), 4);
    EXPECT_EQ(Duty(mover), 0);
    EXPECT_EQ(game.world.listMode, ListMode::GarrisonTarget);
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(Garrisons, EnterOnACityNotThePlayersOnlyPlaysBan) {
    AddGeneral(40);
    TransferGeneral(game, 2);
    Forget();
    // Owner 0 is nobody and owner 3 another player; the cell set is 洛阳 (4, 4), where the player
    // stands.
    const int owners[] = {0, 3};
    for (int owner : owners) {
        Cell(4, 4).SetOwner(owner);
        Press(Control::MoveList, vk::kReturn);
        EXPECT_EQ(TakeSounds(), Sounds{"ban"});
        EXPECT_EQ(game.world.listMode, ListMode::GarrisonTarget);
        EXPECT_EQ(Gold(), 500);
    }
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(Garrisons, DeleteGivesUpTheLookedAtCity) {
    struct Case {
        int held;
    };
    const Case cases[] = {{3}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        game.world.ownGenerals.Resize(1);
        Station(c.held, 8, 2);
        AddGeneral(40, 0, 2, 2);  // holds another city
        // Set again because the previous case gave the city up.
        Cell(8, 2).SetOwner(kPlayer);
        game.world.listMode = ListMode::MapView;
        // Not busy, so Delete is not refused as busy.
        Me().busy = 0;
        Me().cellX = 8;
        Me().cellY = 2;
        Press(Control::MoveList, vk::kDelete);
        const std::string news = "甲撤回了驻守建业的" + std::to_string(c.held) + "名将官，建业又成了一座空城。";
        EXPECT_EQ(Cell(8, 2).GetOwner(), 0);
        // Every general stationed at (8, 2) loses his duty; with none held, the loop is empty.
        for (int k = 2; k <= c.held + 1; ++k) EXPECT_EQ(Duty(k), 0);
        // The general holding (2, 2) keeps his duty.
        EXPECT_EQ(Duty(game.world.ownGenerals.Count()), 22);
        EXPECT_EQ(Display(), news);
        EXPECT_EQ(TakeSounds(), Sounds{"esccity"});
        // Giving the city up sets busy to 2.
        EXPECT_EQ(Me().busy, 2);
        // The report is ff, then the city as 82, then the news text.
        EXPECT_EQ(Sent(), Messages{"mm     7ff82" + news});
    }
}

TEST_F(Garrisons, DeleteRefusals) {
    game.world.listMode = ListMode::MapView;
    Me().cellX = 4;  // 洛阳 is nobody's
    Me().cellY = 4;
    Press(Control::MoveList, vk::kDelete);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    // A refused Delete leaves busy at 0.
    EXPECT_EQ(Me().busy, 0);
    Me().cellX = 8;
    Me().cellY = 2;
    Me().busy = 1;
    Press(Control::MoveList, vk::kDelete);
    // Busy is checked once the city is the player's, and the city is kept.
    EXPECT_EQ(TakeSounds(), Sounds{"busy"});
    EXPECT_EQ(Cell(8, 2).GetOwner(), kPlayer);
    // Delete acts only in the map view.
    Me().busy = 0;
    game.world.listMode = ListMode::GarrisonTarget;
    Press(Control::MoveList, vk::kDelete);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Sent(), Messages{});
}

}  // namespace
}  // namespace lc::testing

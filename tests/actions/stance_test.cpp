/*
 * Tests the Escape key, which moves the local player through a cycle of stances: normal (0), truce
 * (2), hidden (3) and back to normal. Each change sets the busy count to 2, plays a sound, shows a
 * text, moves focus to the display box and reports "mm     7dd" plus the new state. A press while
 * busy only plays a busy sound. Escape does nothing without a general or in a duel (1) or task
 * battle (5). CycleStance called directly on state 4 keeps the state but still sets busy and
 * reports it.
 */
#include <gtest/gtest.h>

#include "world_action_fixture.h"

namespace lc::testing {
namespace {

class Stance : public WorldActionTest {
protected:
    void SetUp() override {
        WorldActionTest::SetUp();
        // Owning a general is needed for Escape to act at all.
        AddGeneral(5);
    }
};

// Each press, once the throttle has run down, moves to the next stance, tells it and reports it.
TEST_F(Stance, EscCyclesNormalTruceHiddenAndReportsEach) {
    struct Step {
        // Escape works from either the move list or the display box, so the steps alternate
        // between them.
        Control control;
        int state;
        const char* sound;
        const char* text;
        const char* report;
    };
    const Step steps[] = {
        {Control::MoveList, 2, "inbusy", "你高挂免战牌，现在可以安心专注于内政了。", "mm     7dd2"},
        {Control::DisplayBox, 3, "hidden", "你的军队退到了深山密林之中，现在别人找不到你了。", "mm     7dd3"},
        {Control::MoveList, 0, "norm", "你的军队恢复了常态，现在可以正常进行战斗和执行任务了。", "mm     7dd0"},
    };
    game.world.listMode = ListMode::MapView;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.report);
        // Clears the throttle the previous step set, so each press is taken.
        Me().busy = 0;
        Press(step.control, vk::kEscape);
        EXPECT_EQ(Me().state, step.state);
        EXPECT_EQ(Me().busy, 2);
        EXPECT_EQ(TakeSounds(), Sounds{step.sound});
        EXPECT_EQ(Display(), step.text);
        EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
        EXPECT_EQ(Sent(), Messages{step.report});
    }
}

TEST_F(Stance, SecondPressWhileBusyOnlyPlaysBusy) {
    // Moves to truce (2) and sets the busy count.
    Press(Control::DisplayBox, vk::kEscape);
    Forget();
    // Busy is still 2, so this press changes nothing and sends nothing.
    Press(Control::DisplayBox, vk::kEscape);
    EXPECT_EQ(Me().state, 2);
    EXPECT_EQ(TakeSounds(), Sounds{"busy"});
    EXPECT_EQ(Sent(), Messages{});
}

// Esc does nothing without a general or in a fight; a state outside the cycle is reported as
// it stands, with the throttle set all the same.
TEST_F(Stance, EscOutsideTheCycle) {
    struct Case {
        const char* name;
        int state;
        bool noGenerals;
        Messages sent;
    };
    const Case cases[] = {
        {"PlayerDuel", 1, false, {}},
        {"TaskBattle", 5, false, {}},
        {"NoGeneral", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Me().busy = 0;
        Me().state = c.state;
        // An empty list of owned generals is what the no-general case needs.
        if (c.noGenerals) game.world.ownGenerals.Resize(0);
        Press(Control::MoveList, vk::kEscape);
        Press(Control::DisplayBox, vk::kEscape);
        EXPECT_EQ(Me().state, c.state);
        // Busy stays 0, since neither press got as far as the stance change.
        EXPECT_EQ(Me().busy, 0);
        EXPECT_EQ(TakeSounds(), Sounds{});
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(Stance, CycleFromAStateOutsideTheCycleReportsItUnchanged) {
    Me().state = 4;
    // Calls the cycle directly, as Escape would not reach it in this state.
    CycleStance(game);
    EXPECT_EQ(Me().state, 4);
    EXPECT_EQ(Me().busy, 2);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Sent(), Messages{"mm     7dd4"});
}

}  // namespace
}  // namespace lc::testing

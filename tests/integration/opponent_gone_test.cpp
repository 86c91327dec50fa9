// 张三's officer falls in a duel against 李四's lord; his report of it has gone out, and he has
// told the turn to its end and waits to send out his next general. Then 李四, the winner, leaves:
// while he still tells the turn (at its first, middle or last step) or after, by closing the
// program, by his line being cut, or by giving up the battle. 张三 is told and is out of the
// battle on his screen and on the server alike; what the win brought 李四 counts on the server
// as soon as the fall reached him. Giving up as the opponent goes costs on the server what it
// cost on the screen.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;

constexpr int kGold = 5000;
constexpr int kOfficer = 6;  // 蔡瑁, no lord
constexpr int kAfterTheStaging = 80;
constexpr int kWithdrawalAfterOneDuel = 200;

// Giving the battle up is a way of leaving it too.
enum class Way { ClosesTheProgram, CutsTheLine, GivesUp };

struct Going {
    const char* name;
    int step;  // of the winner's staging when he goes; 80: after it, waiting for the next general
    Way way;
};

std::ostream& operator<<(std::ostream& out, const Going& c) { return out << c.name; }

bool Shows(testing::Instance& i, const std::string& text) { return DisplayOf(i).find(text) != std::string::npos; }
int Gold(testing::Instance& i) { return i.Locked([](World& w) { return w.profile.GetGold(); }); }

class OfficerFalls : public testing::PlayerDuel {
protected:
    // 张三 sends out his loyal officer with 1 HP left, 李四 his lord; the first turn kills the
    // officer. Both have the same gold on screen and on the server. 张三 tells the turn to its end:
    // his defeat is confirmed and he waits with his lord to send out. 李四 has 张三's report of it.
    void KillTheOfficer() {
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kOfficer));
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, 2);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        host.Locked([&](World& w) { return w.playerTable[ia].gold = w.playerTable[ib].gold = kGold; });
        for (testing::Instance* i : {a.get(), b.get()}) i->Locked([](World& w) { return w.profile.SetGold(kGold), 0; });
        a->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });  // never taken alive
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        officerLevel = a->Locked([](World& w) { return w.ownFighter.GetLevel(); });
        scoreB = b->Locked([](World& w) { return w.profile.GetScore(); });
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        ASSERT_EQ(HpOf(*a), 0);
        Stage(*a);
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; })) << DisplayOf(*a);
        ASSERT_EQ(a->Locked([](World& w) { return w.localPlayer.losses; }), 1);
        ASSERT_TRUE(RunUntil([&] { return b->Locked([](World& w) { return w.turnOutcome.peerFall.has_value(); }); }));
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*b, host, ib));
    }

    int officerLevel = 0;
    int scoreB = 0;
};

class WinnerGoes : public OfficerFalls, public ::testing::WithParamInterface<Going> {};

TEST_P(WinnerGoes, TheLoserIsToldAndIsOutOfTheBattleOnHisScreenAndOnTheServer) {
    ASSERT_NO_FATAL_FAILURE(KillTheOfficer());
    const Going& c = GetParam();
    StageTo(*b, c.step);
    if (c.step < kAfterTheStaging) {
        ASSERT_EQ(ListModeOf(*b), ListMode::TurnRunning);
        ASSERT_EQ(StagingStep(*b), c.step);
    } else {
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; }));
    }
    switch (c.way) {
        case Way::ClosesTheProgram: b.reset(); break;
        case Way::CutsTheLine: b->headless.client->Close(); break;
        case Way::GivesUp:
            b->headless.dialogs.QueueButton(DialogButton::Ok);  // the early withdrawal's cost
            ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
            ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
            ASSERT_EQ(StateOf(*b), 0);
            break;
    }

    // 张三 is told, and is out of the battle: on his screen as on the server.
    ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; })) << DisplayOf(*a);
    EXPECT_TRUE(Shows(*a, c.way == Way::GivesUp ? "对方大败而归" : "很抱歉，对方断线了！")) << DisplayOf(*a);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0; })) << ServerPlayer(ia).state;
    EXPECT_EQ(ServerPlayer(ia).opponentId, 0);
    EXPECT_EQ(ServerPlayer(ia).gold, Gold(*a));
    EXPECT_EQ(Gold(*a), kGold);

    // What the officer's death brought 李四 counts, whenever he went.
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ib).score == scoreB + 60 + 10 * officerLevel; }))
        << ServerPlayer(ib).score << " against " << scoreB << " before";
    if (c.way == Way::GivesUp) {
        EXPECT_EQ(ServerPlayer(ib).gold, Gold(*b));
        EXPECT_EQ(Gold(*b), kGold + 80 + 8 * officerLevel - kWithdrawalAfterOneDuel);
    }
}

const Going kGoings[] = {
    {"ClosesTheProgramAtTheFirstStep", 0, Way::ClosesTheProgram},
    {"ClosesTheProgramInTheMiddle", 40, Way::ClosesTheProgram},
    {"ClosesTheProgramAtTheLastStepBeforeTheEnd", 79, Way::ClosesTheProgram},
    {"ClosesTheProgramAfterTheStaging", kAfterTheStaging, Way::ClosesTheProgram},
    {"LineCutAtTheFirstStep", 0, Way::CutsTheLine},
    {"LineCutInTheMiddle", 40, Way::CutsTheLine},
    {"LineCutAtTheLastStepBeforeTheEnd", 79, Way::CutsTheLine},
    {"LineCutAfterTheStaging", kAfterTheStaging, Way::CutsTheLine},
    {"GivesUpAfterTheStaging", kAfterTheStaging, Way::GivesUp},
};

INSTANTIATE_TEST_SUITE_P(Ways, WinnerGoes, ::testing::ValuesIn(kGoings),
                         [](const ::testing::TestParamInfo<Going>& info) { return std::string(info.param.name); });

// 张三 gives the battle up just as 李四 leaves: the word that 李四 has gone is still on its way to
// 张三 when his withdrawal reaches the server. The battle is over for both, and the server holds
// the gold that 张三's screen shows after the cost of giving up.
TEST_F(OfficerFalls, GivingUpAsTheOpponentGoesCostsOnTheServerWhatItCostOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(KillTheOfficer());
    Stage(*b);
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; }));
    toA->Hold(std::string(OpponentGone::kKey));
    b->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));

    a->headless.dialogs.QueueButton(DialogButton::Ok);  // the early withdrawal's cost
    ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
    ASSERT_EQ(StateOf(*a), 0);
    ASSERT_EQ(Gold(*a), kGold - kWithdrawalAfterOneDuel);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == Gold(*a); })) << ServerPlayer(ia).gold;
    toA->Release();
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0; }));
    EXPECT_EQ(StateOf(*a), 0);
    EXPECT_EQ(ServerPlayer(ia).gold, Gold(*a));
}

}  // namespace
}  // namespace lc

// 张三's lord takes 李四's officer alive in the very turn in which he himself gets away from the
// field. Neither wins that duel, but the officer is 张三's: the server has him so, and 张三's list
// shows him as soon as 李四's report of him arrives, with the words of his capture, whichever of
// the reports and of 张三's giving up the battle comes first.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::Instance;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;

constexpr int kOfficer = 6;  // 蔡瑁, no lord
constexpr int kMidStaging = 40;

enum class Order {
    RetreatConfirmedFirst,          // 张三 has lost the duel on his screen when the report comes
    WithdrawalBetween,              // 张三 gives the battle up before 李四's report reaches the server
    CaptureBeforeRetreatConfirmed,  // it comes as 张三 waits for the server's answer to his flight
    CaptureWhileStaging,            // it comes as 张三 still tells the turn
};

struct Arrival {
    const char* name;
    Order order;
};

std::ostream& operator<<(std::ostream& out, const Arrival& c) { return out << c.name; }

bool ListShows(Instance& i, const std::string& name) {
    WindowModel& window = i.headless.window;
    for (int row = 1; row < window.ItemCount(Control::SelectionList); ++row)
        if (window.ItemText(Control::SelectionList, row).find(name) != std::string::npos) return true;
    return false;
}

class TakenAliveAsTheTakerGetsAway : public testing::PlayerDuel, public ::testing::WithParamInterface<Arrival> {
protected:
    // 张三's lord, strong and quick, against 李四's officer with 1 HP left and no loyalty: the turn
    // strikes the officer down and he is taken; 张三 flees while the turn is told, and gets away.
    void FightTheTurn() {
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*b, ib, kOfficer));
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, 1);
        PressEnterOnRow(*b, 2);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        a->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
        b->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(-100), 0; });
        lord = a->Locked([](World& w) { return w.ownFighter.GetName(); });
        officer = b->Locked([](World& w) { return w.ownFighter.GetName(); });
        switch (GetParam().order) {
            case Order::RetreatConfirmedFirst:
                // 李四's report waits on his line until 张三 has lost the duel: the server may handle
                // the two players' reports in either order.
                toB->HoldSent(std::string(GeneralFallen::kKey));
                toA->Hold(std::string(GeneralFallen::kKey));
                break;
            case Order::WithdrawalBetween: toB->HoldSent(std::string(GeneralFallen::kKey)); break;
            case Order::CaptureBeforeRetreatConfirmed: toA->Hold(std::string(FallenConfirmation::kKey)); [[fallthrough]];
            default: toA->Hold(std::string(GeneralFallen::kKey)); break;
        }
        ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1));
        ASSERT_EQ(HpOf(*b), 0);
        ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), 0) << "张三's lord gets away";
        Stage(*b);
    }

    void Arrive() {
        switch (GetParam().order) {
            case Order::RetreatConfirmedFirst:
                Stage(*a);
                ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));
                ASSERT_GE(toB->HeldSentCount(), 1);
                toB->ReleaseSent();
                ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 1; }));
                toA->Release();
                break;
            case Order::WithdrawalBetween:
                Stage(*a);
                ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));
                a->headless.dialogs.QueueButton(DialogButton::Ok);  // the early withdrawal's cost
                ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
                ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
                ASSERT_EQ(StateOf(*a), 0);
                // 李四 has lost his officer and won the battle, his report still on his line.
                ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).state == 0 && StateOf(*b) == 0; }));
                ASSERT_GE(toB->HeldSentCount(), 1);
                toB->ReleaseSent();
                break;
            case Order::CaptureBeforeRetreatConfirmed:
                Stage(*a);
                ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 2; }));  // his report, then the answer
                toA->Release();
                break;
            case Order::CaptureWhileStaging:
                ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 1; }));
                StageTo(*a, kMidStaging);
                ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
                toA->Release();
                Stage(*a);
                break;
        }
    }

    std::string lord, officer;
};

TEST_P(TakenAliveAsTheTakerGetsAway, TheCaptiveIsOnTheTakersListAtOnceWithHisCapture) {
    ASSERT_NO_FATAL_FAILURE(FightTheTurn());
    ASSERT_NO_FATAL_FAILURE(Arrive());
    // 张三's screen has told the end of the duel, and the captive is his.
    ASSERT_TRUE(RunUntil([&] {
        return ListModeOf(*a) != ListMode::TurnRunning && a->Locked([](World& w) { return w.ownGenerals.Count(); }) == 2;
    })) << DisplayOf(*a);

    const GameEntity joined = OwnGeneral(*a, 2);
    EXPECT_EQ(joined.GetId(), kOfficer);
    EXPECT_EQ(joined.GetHp(), 1);
    EXPECT_EQ(joined.GetTroops(), 0);
    const std::string display = DisplayOf(*a);
    EXPECT_NE(display.find(officer), std::string::npos) << display;
    EXPECT_TRUE(display.find(officer + "不敌" + lord + "，落马被擒") != std::string::npos ||
                display.find(officer + "对" + lord + "本就顾念旧情") != std::string::npos)
        << display;
    if (GetParam().order == Order::WithdrawalBetween) {
        testing::WaitOutBusy(*a);
        ASSERT_TRUE(a->headless.window.ChooseMenu("查看将士列表(&J)"));
    }
    EXPECT_EQ(ListModeOf(*a), ListMode::Generals);
    EXPECT_TRUE(ListShows(*a, officer));
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 0);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
    EXPECT_EQ(ServerGeneral(kOfficer).GetOwner(), ia);
    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.surrenders; }), 1);
}

const Arrival kArrivals[] = {
    {"RetreatConfirmedFirst", Order::RetreatConfirmedFirst},
    {"WithdrawalBetweenTheTwoReports", Order::WithdrawalBetween},
    {"CaptureBeforeTheRetreatIsConfirmed", Order::CaptureBeforeRetreatConfirmed},
    {"CaptureWhileTheTakerStillTellsTheTurn", Order::CaptureWhileStaging},
};

INSTANTIATE_TEST_SUITE_P(Orders, TakenAliveAsTheTakerGetsAway, ::testing::ValuesIn(kArrivals),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc

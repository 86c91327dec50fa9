// A fall of a general whose report crosses another message on its way: the opponent's report of
// his own general's flight or fall in the same turn, the opponent leaving the game, or the
// opponent giving up the battle. Whichever comes first, and at whichever step of the other's
// staging, one outcome stands, both screens tell it, and the server holds what the screens show.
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

constexpr int kGold = 5000;
constexpr int kTroops = 9500;
constexpr int kOfficerA = 6;  // 蔡瑁, no lord
constexpr int kOfficerB = 7;
// A step in the middle of a turn's staging: its blows have sounded, its end has not.
constexpr int kMidStaging = 40;

bool Shows(Instance& i, const std::string& text) { return DisplayOf(i).find(text) != std::string::npos; }
int Count(Instance& i, int PlayerRecord::*counter) {
    return i.Locked([&](World& w) { return w.localPlayer.*counter; });
}

// 张三's general in the field: his lord, or a loyal officer; either has 1 HP left and is struck
// down in the first turn by 李四's lord.
enum class Struck { Lord, Officer };
// What 李四's side does in that same turn.
enum class Other {
    Flees,              // his lord gets away
    Falls,              // his officer has no strength left and is killed
    Leaves,             // he leaves the game
    FleesAndWithdraws,  // his lord gets away, and he gives up the battle at once
};
// Where 李四's word (his report, his leaving, his giving up) finds 张三.
enum class Arrival {
    WhileStaging,    // 张三 is telling the turn: held until the middle of his staging
    AfterOwnReport,  // 张三 has told the turn, his own report is out (slow on his line) and its
                     // answer awaited: held until then
    OwnReportFirst,  // 张三's report, out as the turn struck, finds 李四 in the middle of his staging
};

struct Crossing {
    const char* name;
    Struck struck;
    Other other;
    Arrival arrival;
};

std::ostream& operator<<(std::ostream& out, const Crossing& c) { return out << c.name; }

class FallCrossing : public testing::PlayerDuel, public ::testing::WithParamInterface<Crossing> {
protected:
    // Both send out their generals and play the first turn, in which 张三's general is struck
    // down (and, when 李四's falls, his too); then 李四's general flees or 李四 leaves.
    void PlayTheTurn() {
        const Crossing& c = GetParam();
        if (c.struck == Struck::Officer) GiveOfficer(*a, ia, kOfficerA);
        if (c.other == Other::Falls) GiveOfficer(*b, ib, kOfficerB);
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, c.struck == Struck::Officer ? 2 : 1);
        PressEnterOnRow(*b, c.other == Other::Falls ? 2 : 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        fallenA = a->Locked([](World& w) { return w.ownFighter.GetId(); });
        fighterB = b->Locked([](World& w) { return w.ownFighter.GetId(); });
        a->Locked([](World& w) {
            w.profile.SetGold(kGold);
            w.ownFighter.SetHp(1);
            w.ownFighter.SetLoyalty(1000);  // never taken alive
            return w.ownFighter.SetTroops(kTroops), 0;
        });
        b->Locked([](World& w) {
            w.ownFighter.SetLoyalty(1000);
            return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0;
        });
        // 李四 chooses first; his officer's strength is gone when the turn is told (his move,
        // made with it, is out already).
        PressEnterOnRow(*b, 1);
        if (c.other == Other::Falls) b->Locked([](World& w) { return w.ownFighter.SetHp(0), 0; });
        HoldTheWords();
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        ASSERT_EQ(HpOf(*a), 0);
        if (c.other == Other::Flees || c.other == Other::FleesAndWithdraws) {
            ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
            ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        }
        if (c.other == Other::Leaves) {
            b->headless.client->Close();
            ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));
        }
        if (c.arrival != Arrival::OwnReportFirst) toB->Release();
    }

    // Where the words of this crossing wait, from before the turn is told: 张三's own report goes
    // out as soon as the turn has struck his general down. It reaches 李四 once his lord has fled
    // (or, when it goes first, in the middle of his staging).
    void HoldTheWords() {
        toB->Hold(std::string(GeneralFallen::kKey));
        switch (GetParam().arrival) {
            case Arrival::AfterOwnReport:
                toA->HoldSent(std::string(GeneralFallen::kKey));
                [[fallthrough]];
            case Arrival::WhileStaging:
                for (std::string_view key : {GeneralFallen::kKey, BattleWithdrawal::kKey}) toA->Hold(std::string(key));
                break;
            case Arrival::OwnReportFirst:
                break;
        }
    }

    // 李四 tells the turn to its end; his word goes out (and, when he gives up, he does so as soon
    // as his general's duel is lost: he presses Esc and pays the early withdrawal).
    void OtherTellsTheTurn() {
        Stage(*b);
        if (GetParam().other != Other::FleesAndWithdraws) return;
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; }));
        b->headless.dialogs.QueueButton(DialogButton::Ok);
        ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_EQ(StateOf(*b), 0);
    }

    // What 李四's side sends that reaches 张三 in this crossing.
    int Words() const {
        switch (GetParam().other) {
            case Other::Flees:
            case Other::Falls: return 1;
            case Other::FleesAndWithdraws: return 2;
            case Other::Leaves: return 0;
        }
        return 0;
    }

    void Cross() {
        ASSERT_NO_FATAL_FAILURE(PlayTheTurn());
        const Crossing& c = GetParam();
        if (c.other == Other::Leaves) {
            if (c.arrival == Arrival::WhileStaging) {
                // He taunts in the middle of his staging, and the server answers that the
                // opponent is gone.
                StageTo(*a, kMidStaging);
                ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, '1', kModCtrl));
                ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; }));
            }
            Stage(*a);
            // His report reaches the server after the other has left.
            if (c.arrival == Arrival::AfterOwnReport) toA->ReleaseSent();
            ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; }));
            return;
        }
        switch (c.arrival) {
            case Arrival::WhileStaging:
                ASSERT_NO_FATAL_FAILURE(OtherTellsTheTurn());
                ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == Words(); }));
                StageTo(*a, kMidStaging);
                ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
                toA->Release();
                Stage(*a);
                break;
            case Arrival::AfterOwnReport:
                ASSERT_NO_FATAL_FAILURE(OtherTellsTheTurn());
                ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == Words(); }));
                Stage(*a);
                ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
                toA->Release();
                toA->ReleaseSent();  // his answer comes after
                break;
            case Arrival::OwnReportFirst:
                Stage(*a);
                ASSERT_TRUE(RunUntil([&] { return toB->HeldCount() == 1; }));
                StageTo(*b, kMidStaging);
                ASSERT_EQ(ListModeOf(*b), ListMode::TurnRunning);
                toB->Release();
                ASSERT_NO_FATAL_FAILURE(OtherTellsTheTurn());
                break;
        }
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals || StateOf(*a) == 0; }));
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals || StateOf(*b) == 0; }));
    }

    int fallenA = 0, fighterB = 0;
};

// 张三 lost the duel as his general fell, whenever the opponent's word came: a lord is carried
// off (all the gold, 1 HP, no troops), an officer is killed; and the server holds the same.
TEST_P(FallCrossing, TheStruckGeneralFallsOnBothScreensAndOnTheServer) {
    ASSERT_NO_FATAL_FAILURE(Cross());
    const Crossing& c = GetParam();
    EXPECT_EQ(Count(*a, &PlayerRecord::wins), 0);
    EXPECT_FALSE(Shows(*a, "战斗胜利")) << DisplayOf(*a);
    EXPECT_TRUE(a->Locked([](World& w) { return w.ownFighter.GetName().empty(); }));
    if (c.struck == Struck::Lord) {
        EXPECT_EQ(Count(*a, &PlayerRecord::escapes), 1);
        EXPECT_EQ(a->Locked([](World& w) { return w.profile.GetGold(); }), 0);
        const GameEntity lord = OwnGeneral(*a);
        EXPECT_EQ(lord.GetId(), fallenA);
        EXPECT_EQ(lord.GetHp(), 1);
        EXPECT_EQ(lord.GetTroops(), 0);
        EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == 0; }));
        EXPECT_EQ(ServerGeneral(fallenA).GetHp(), 1);
        EXPECT_EQ(ServerGeneral(fallenA).GetTroops(), 0);
        EXPECT_EQ(ServerGeneral(fallenA).GetOwner(), ia);
    } else {
        EXPECT_EQ(Count(*a, &PlayerRecord::losses), 1);
        ASSERT_EQ(a->Locked([](World& w) { return w.ownGenerals.Count(); }), 1);
        EXPECT_NE(OwnGeneral(*a).GetId(), fallenA);
        EXPECT_TRUE(RunUntil([&] { return ServerGeneral(fallenA).GetOwner() == 0; }));
        EXPECT_EQ(ServerGeneral(fallenA).GetDeathCount(), 1);
        EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == a->Locked([](World& w) { return w.profile.GetGold(); }); }));
    }
}

// 李四's side ends as his own word says, and the campaign goes on or ends alike for both.
TEST_P(FallCrossing, TheOtherSideEndsAsItsOwnWordSays) {
    ASSERT_NO_FATAL_FAILURE(Cross());
    const Crossing& c = GetParam();
    switch (c.other) {
        case Other::Flees:
        case Other::FleesAndWithdraws:
            EXPECT_EQ(Count(*b, &PlayerRecord::escapes), 1);
            EXPECT_EQ(Count(*b, &PlayerRecord::wins), 0);
            EXPECT_EQ(OwnGeneral(*b).GetId(), fighterB);
            break;
        case Other::Falls:
            EXPECT_EQ(Count(*b, &PlayerRecord::losses), 1);
            EXPECT_EQ(Count(*b, &PlayerRecord::wins), 0);
            EXPECT_EQ(b->Locked([](World& w) { return w.ownGenerals.Count(); }), 1);
            EXPECT_TRUE(RunUntil([&] { return ServerGeneral(fighterB).GetOwner() == 0; }));
            EXPECT_EQ(ServerGeneral(fighterB).GetDeathCount(), 1);
            break;
        case Other::Leaves: break;
    }
    if (c.other == Other::Flees || c.other == Other::Falls) {
        // Nobody won the duel: both send out their next general.
        EXPECT_TRUE(Shows(*a, "战斗失败")) << DisplayOf(*a);
        EXPECT_TRUE(Shows(*b, "战斗失败")) << DisplayOf(*b);
        EXPECT_EQ(StateOf(*a), 1);
        EXPECT_EQ(StateOf(*b), 1);
        for (int index : {ia, ib}) {
            EXPECT_EQ(ServerPlayer(index).state, 1);
            EXPECT_EQ(ServerPlayer(index).opponentGeneral, 0);
        }
        return;
    }
    // The battle is over: 张三 wins it, by the other's leaving or giving up.
    EXPECT_TRUE(Shows(*a, c.other == Other::Leaves ? "很抱歉，对方断线了！" : "对方大败而归")) << DisplayOf(*a);
    EXPECT_EQ(StateOf(*a), 0);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0; }));
    if (c.other == Other::FleesAndWithdraws) {
        EXPECT_EQ(StateOf(*b), 0);
        EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ib).state == 0; }));
    }
}

const Crossing kCrossings[] = {
    {"LordStruckAsTheOtherFlees_WordWhileStaging", Struck::Lord, Other::Flees, Arrival::WhileStaging},
    {"LordStruckAsTheOtherFlees_WordAfterOwnReport", Struck::Lord, Other::Flees, Arrival::AfterOwnReport},
    {"LordStruckAsTheOtherFlees_OwnReportFirst", Struck::Lord, Other::Flees, Arrival::OwnReportFirst},
    {"OfficerStruckAsTheOtherFlees_WordWhileStaging", Struck::Officer, Other::Flees, Arrival::WhileStaging},
    {"OfficerStruckAsTheOtherFlees_WordAfterOwnReport", Struck::Officer, Other::Flees, Arrival::AfterOwnReport},
    {"LordStruckAsTheOtherFalls_WordWhileStaging", Struck::Lord, Other::Falls, Arrival::WhileStaging},
    {"LordStruckAsTheOtherFalls_WordAfterOwnReport", Struck::Lord, Other::Falls, Arrival::AfterOwnReport},
    {"LordStruckAsTheOtherFalls_OwnReportFirst", Struck::Lord, Other::Falls, Arrival::OwnReportFirst},
    {"LordStruckAsTheOtherLeaves_WordWhileStaging", Struck::Lord, Other::Leaves, Arrival::WhileStaging},
    {"LordStruckAsTheOtherLeaves_WordAfterOwnReport", Struck::Lord, Other::Leaves, Arrival::AfterOwnReport},
    {"OfficerStruckAsTheOtherLeaves_WordWhileStaging", Struck::Officer, Other::Leaves, Arrival::WhileStaging},
    {"OfficerStruckAsTheOtherLeaves_WordAfterOwnReport", Struck::Officer, Other::Leaves, Arrival::AfterOwnReport},
    {"LordStruckAsTheOtherGivesUp_WordWhileStaging", Struck::Lord, Other::FleesAndWithdraws, Arrival::WhileStaging},
    {"LordStruckAsTheOtherGivesUp_WordAfterOwnReport", Struck::Lord, Other::FleesAndWithdraws, Arrival::AfterOwnReport},
    {"OfficerStruckAsTheOtherGivesUp_WordWhileStaging", Struck::Officer, Other::FleesAndWithdraws, Arrival::WhileStaging},
    {"OfficerStruckAsTheOtherGivesUp_WordAfterOwnReport", Struck::Officer, Other::FleesAndWithdraws,
     Arrival::AfterOwnReport},
};

INSTANTIATE_TEST_SUITE_P(Crossings, FallCrossing, ::testing::ValuesIn(kCrossings),
                         [](const ::testing::TestParamInfo<Crossing>& info) { return std::string(info.param.name); });

// 李四's officer, without loyalty and with 1 HP left, is struck down by 张三's lord and taken alive,
// while 张三's lord flees in the same turn: 张三 wins no duel, but the officer joins him as the
// server has him join.
class BothLeave : public testing::PlayerDuel {};

TEST_F(BothLeave, AGeneralTakenAliveJoinsAllTheSame) {
    constexpr int kOfficer = kOfficerA;
    ASSERT_EQ(ServerGeneral(kOfficer).GetOwner(), 0);
    host.Locked([&](World& w) { return w.roster[kOfficer].SetOwner(ib), 0; });
    b->Locked([&](World& w) { return w.ownGenerals.Append(w.roster[kOfficer].Clone()), 0; });
    ASSERT_NO_FATAL_FAILURE(Challenge());
    PressEnterOnRow(*a, 1);
    PressEnterOnRow(*b, 2);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    ASSERT_EQ(b->Locked([](World& w) { return w.ownFighter.GetId(); }), kOfficer);
    a->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
    b->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(-100), 0; });
    // 李四's report, out as the turn strikes, reaches 张三 after 张三 reported his own, before the
    // server's answer to it.
    toA->Hold(std::string(GeneralFallen::kKey));
    toA->Hold(std::string(FallenConfirmation::kKey));
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1));
    ASSERT_EQ(HpOf(*b), 0);
    ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));  // 张三's lord flees
    Stage(*b);
    // 张三's own retreat went out as his lord got away: the server's answer may be held already.
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals && toA->HeldCount() >= 1; }));
    Stage(*a);
    ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 2; }));
    toA->Release();
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));

    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.surrenders; }), 1);
    EXPECT_EQ(b->Locked([](World& w) { return w.ownGenerals.Count(); }), 1);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 0);
    ASSERT_EQ(a->Locked([](World& w) { return w.ownGenerals.Count(); }), 2);
    const GameEntity joined = OwnGeneral(*a, 2);
    EXPECT_EQ(joined.GetId(), kOfficer);
    EXPECT_EQ(joined.GetHp(), 1);
    EXPECT_EQ(joined.GetTroops(), 0);
    const GameEntity onServer = ServerGeneral(kOfficer);
    EXPECT_EQ(onServer.GetOwner(), ia);
    EXPECT_EQ(onServer.GetHp(), joined.GetHp());
    EXPECT_EQ(onServer.GetTroops(), joined.GetTroops());
}

// 张三's lord kills 李四's officer with an attack. 李四's report of it reaches 张三 while he still
// tells the turn, or only once he has told it and the next turn is open: either way his screen
// says who struck the officer down.
class KillTold : public testing::PlayerDuel, public ::testing::WithParamInterface<bool> {};

TEST_P(KillTold, AKillIsToldByTheBlowThatDealtItWhenTheReportComes) {
    const bool whileStaging = GetParam();
    host.Locked([&](World& w) { return w.roster[kOfficerB].SetOwner(ib), 0; });
    b->Locked([&](World& w) { return w.ownGenerals.Append(w.roster[kOfficerB].Clone()), 0; });
    ASSERT_NO_FATAL_FAILURE(Challenge());
    PressEnterOnRow(*a, 1);
    PressEnterOnRow(*b, 2);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    a->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
    b->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });
    toA->Hold(std::string(GeneralFallen::kKey));  // 李四's report goes out as the turn strikes
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*b, *a, 1));  // the ordinary attack on both sides
    ASSERT_EQ(HpOf(*b), 0);
    const std::string lordA = a->Locked([](World& w) { return w.ownFighter.GetName(); });
    const std::string officer = b->Locked([](World& w) { return w.ownFighter.GetName(); });
    Stage(*b);
    ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 1; }));
    if (whileStaging) {
        StageTo(*a, kMidStaging);
        ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
    } else {
        Stage(*a);
        ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
    }
    toA->Release();
    Stage(*a);  // a report that comes while the turn is told is told at its end
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));
    EXPECT_TRUE(Shows(*a, "敌军大败！\r\n" + officer + "被" + lordA + "斩于马下。")) << DisplayOf(*a);
    EXPECT_EQ(Count(*a, &PlayerRecord::wins), 1);
}

INSTANTIATE_TEST_SUITE_P(ReportArrives, KillTold, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WhileTheWinnerStages" : "AfterTheNextTurnOpened");
                         });

}  // namespace
}  // namespace lc

// 张三 challenges 李四's lord for the open arena of the desert corner, and pays the arena's fee of
// 20 gold as the match begins. The first turn knocks one of the two lords off the ring. 张三, the
// loser or the winner, leaves while he tells that turn: he closes the program or his line is cut
// at the first, the middle or the last step. The fee is paid on the server all the same, as when
// he stays to the end of the telling.
#include "player_duel.h"

namespace lc {
namespace {

using testing::ChooseTheOpenArena;
using testing::DisplayOf;
using testing::HpOf;
using testing::Instance;
using testing::LeavingCost;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::Way;

constexpr int kGold = 500;
constexpr int kArenaFee = 20;
constexpr int kLastStep = 80;

enum class Side { Loser, Winner };

struct Leaving {
    std::string name;
    Side side;
    int step;
    Way way;
};

std::ostream& operator<<(std::ostream& out, const Leaving& c) { return out << c.name; }

std::vector<Leaving> AllLeavings() {
    std::vector<Leaving> cases;
    for (const auto& [side, sideName] : {std::pair{Side::Loser, "Loser"}, std::pair{Side::Winner, "Winner"}}) {
        cases.push_back({std::string(sideName) + "Stays", side, kLastStep, Way::Stays});
        for (const int step : {0, 40, 79}) {
            const std::string at = "AtStep" + std::to_string(step);
            cases.push_back({std::string(sideName) + "ClosesTheProgram" + at, side, step, Way::ClosesTheProgram});
            cases.push_back({std::string(sideName) + "LineCut" + at, side, step, Way::CutsTheLine});
        }
    }
    return cases;
}

// At 10:20 李四's lord takes the empty seat and 张三's challenges him; 张三 pays the fee.
class ArenaMatch : public testing::PlayerDuel {
protected:
    void BeginTheMatch() {
        host.headless.clock.Set({.hour = 10, .minute = 20});
        host.Locked([&](World& w) { return w.playerTable[ia].gold = w.playerTable[ib].gold = kGold; });
        for (Instance* i : {a.get(), b.get()}) i->Locked([](World& w) { return w.profile.SetGold(kGold), 0; });
        ASSERT_NO_FATAL_FAILURE(ChooseTheOpenArena(*b));
        ASSERT_TRUE(RunUntil([&] { return DisplayOf(*b).starts_with("现在这是一座空擂"); })) << DisplayOf(*b);
        ASSERT_NO_FATAL_FAILURE(ChooseTheOpenArena(*a));
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        ASSERT_EQ(a->Locked([](World& w) { return w.profile.GetGold(); }), kGold - kArenaFee);
    }
};

class ArenaFeeWhileTheTurnIsTold : public ArenaMatch, public ::testing::WithParamInterface<Leaving> {
protected:
    // The lord who is to lose goes into the first turn with 1 HP left, and is knocked off the ring.
    void KnockOne() {
        ASSERT_NO_FATAL_FAILURE(BeginTheMatch());
        Instance& loser = GetParam().side == Side::Loser ? *a : *b;
        Instance& winner = GetParam().side == Side::Loser ? *b : *a;
        loser.Locked([](World& w) { return w.ownFighter.SetHp(1), 0; });
        winner.Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        PressEnterOnRow(*b, 1);
        PressEnterOnRow(*a, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        ASSERT_EQ(HpOf(loser), 0);
        if (&winner == a.get()) {
            // The loser's report of his lord has reached 张三.
            ASSERT_TRUE(RunUntil([&] { return a->Locked([](World& w) { return w.turnOutcome.peerFall.has_value(); }); }));
        }
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
    }
};

TEST_P(ArenaFeeWhileTheTurnIsTold, TheFeeIsPaidOnTheServerAsWhenHeStays) {
    ASSERT_NO_FATAL_FAILURE(KnockOne());
    const Leaving& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(a, host, ia, c.step, c.way));
    if (c.way == Way::Stays) {
        ASSERT_TRUE(RunUntil([&] { return testing::StateOf(*a) == 0; })) << DisplayOf(*a);
        EXPECT_EQ(a->Locked([](World& w) { return w.profile.GetGold(); }), kGold - kArenaFee);
    }
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == kGold - kArenaFee; })) << ServerPlayer(ia).gold;
}

INSTANTIATE_TEST_SUITE_P(Steps, ArenaFeeWhileTheTurnIsTold, ::testing::ValuesIn(AllLeavings()),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

// The match ends before its first turn is told: one of the two leaves as soon as it begins. The
// fee 张三 paid on his screen is paid on the server too, whoever leaves.
enum class Leaver { Challenger, Champion };

struct EarlyEnd {
    const char* name;
    Leaver leaver;
    Way way;
};

std::ostream& operator<<(std::ostream& out, const EarlyEnd& c) { return out << c.name; }

class ArenaFeeBeforeTheFirstTurn : public ArenaMatch, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(ArenaFeeBeforeTheFirstTurn, TheFeeIsPaidOnTheServerAsOnTheScreen) {
    const EarlyEnd& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BeginTheMatch());
    const int penalty = LeavingCost(ServerGeneral(b->Locked([](World& w) { return w.ownFighter.GetId(); })));
    std::unique_ptr<Instance>& leaver = c.leaver == Leaver::Challenger ? a : b;
    const int leaverIndex = c.leaver == Leaver::Challenger ? ia : ib;
    if (c.way == Way::ClosesTheProgram)
        leaver.reset();
    else
        leaver->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(leaverIndex).clientAddress.empty(); }));
    if (c.leaver == Leaver::Champion) {
        // 张三 is told, and wins the seat.
        ASSERT_TRUE(RunUntil([&] { return testing::StateOf(*a) == 0; })) << DisplayOf(*a);
        EXPECT_EQ(a->Locked([](World& w) { return w.profile.GetGold(); }), kGold - kArenaFee);
    }
    const int expected = kGold - kArenaFee - (c.leaver == Leaver::Challenger ? penalty : 0);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == expected; })) << ServerPlayer(ia).gold << " for " << expected;
}

const EarlyEnd kEarlyEnds[] = {
    {"ChallengerClosesTheProgram", Leaver::Challenger, Way::ClosesTheProgram},
    {"ChallengersLineCut", Leaver::Challenger, Way::CutsTheLine},
    {"ChampionClosesTheProgram", Leaver::Champion, Way::ClosesTheProgram},
    {"ChampionsLineCut", Leaver::Champion, Way::CutsTheLine},
};

INSTANTIATE_TEST_SUITE_P(Leavings, ArenaFeeBeforeTheFirstTurn, ::testing::ValuesIn(kEarlyEnds),
                         [](const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc

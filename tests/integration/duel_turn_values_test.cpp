// A turn of a duel in which nobody falls changes values on both screens: 张三's officer 郭嘉
// takes gold from 李四 (趁火打劫), or his ambush (十面埋伏) cuts the troops of the generals beside
// 李四's officer as well as his own, or his blow costs 李四's officer HP. Then the duel ends: one
// side leaves at the first, the middle or the last step of his staging of that turn (his program
// closes, or his line is cut), both leave, the opponent's silence times the duel out, a general
// falls in the next turn and his side gives the battle up, or nobody leaves and the duel goes
// on. Whichever way, the server holds what both screens show (less what leaving costs the one who
// leaves): no gold, HP or troops are made or lost on the way.
#include <map>

#include "battle/turn_upkeep.h"
#include "data/action_rules.h"
#include "data/map_grid.h"
#include "player_duel.h"
#include "server/opponent_timeout.h"
#include "server/periodic_jobs.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::Holdings;
using testing::Instance;
using testing::LeavingCost;
using testing::OnScreen;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;
using testing::Way;

constexpr int kGold = 5000;
constexpr int kThief = 104;      // 郭嘉: learned and quick enough for both stratagems
constexpr int kVictim = 6;       // 蔡瑁, in the field between 李四's lord and 蔡文姬
constexpr int kBeside = 7;       // 蔡文姬
constexpr int kTakeGold = 34;    // 趁火打劫
constexpr int kAmbush = 36;      // 十面埋伏, reaches one general on each side
constexpr int kCavalry = 42;     // 轻骑兵, a troop attack anyone may lead
constexpr int kSilence = 45;     // seconds of the opponent's silence that end a duel
constexpr int kEarlyWithdrawal = 200;  // giving up after one duel

// What the turn changes.
enum class Value { Gold, TroopsBeside, Hp };
// How the duel ends.
enum class Ending {
    ThiefLeaves,        // 张三 leaves while he tells the turn
    VictimLeaves,       // 李四 leaves while he tells the turn
    BothLeave,          // 张三, then 李四, at the same step
    TimedOutHeSpoke,    // 李四 does not answer the next turn; the server heard him lately
    TimedOutSilent,     // and the server heard nothing of him for as long: he is cut off
    FallThenGivesUp,    // the next turn strikes 李四's officer down, and 李四 gives up the battle
    GoesOn,             // nobody leaves: the next turn is open on both sides
};

struct Case {
    std::string name;
    Value value;
    Ending ending;
    int step = 80;  // of the leaver's staging
    Way way = Way::Stays;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

std::vector<Case> AllCases() {
    const std::pair<Value, const char*> values[] = {
        {Value::Gold, "Gold"}, {Value::TroopsBeside, "TroopsBeside"}, {Value::Hp, "Hp"}};
    std::vector<Case> cases;
    for (const auto& [value, valueName] : values) {
        const std::string head = std::string(valueName) + "_";
        for (const auto& [ending, endingName] : {std::pair{Ending::ThiefLeaves, "ThiefLeaves"},
                                                 std::pair{Ending::VictimLeaves, "VictimLeaves"},
                                                 std::pair{Ending::BothLeave, "BothLeave"}})
            for (const int step : {0, 40, 79})
                for (const auto& [way, wayName] :
                     {std::pair{Way::CutsTheLine, "LineCut"}, std::pair{Way::ClosesTheProgram, "Closes"}})
                    cases.push_back({head + endingName + wayName + "AtStep" + std::to_string(step), value, ending, step, way});
        cases.push_back({head + "TimedOutWhileTheServerHeardHim", value, Ending::TimedOutHeSpoke});
        cases.push_back({head + "TimedOutSilent", value, Ending::TimedOutSilent});
        cases.push_back({head + "NextTurnFellAndHeGaveUp", value, Ending::FallThenGivesUp});
        cases.push_back({head + "TheDuelGoesOn", value, Ending::GoesOn});
    }
    return cases;
}

// Two players in a duel whose server holds what their screens show.
class DuelValues : public testing::PlayerDuel {
protected:
    // The server holds the gold, HP and troops that both screens show now.
    void Align() {
        for (auto [i, index] : {std::pair{a.get(), ia}, std::pair{b.get(), ib}}) {
            const Holdings screen = OnScreen(*i);
            host.Locked([&](World& w) { return w.playerTable[index].gold = screen.gold; });
            for (const auto& [id, values] : screen.generals)
                host.Locked([&](World& w) { return w.roster[id].SetHp(values.first), w.roster[id].SetTroops(values.second), 0; });
        }
    }

    // The server holds what the screen shows, less what leaving cost.
    void ExpectTheServerHolds(const Holdings& screen, int index, int leavingCost) {
        SCOPED_TRACE(index == ia ? "张三" : "李四");
        // Each value comes in a report of its own: what one shows already, another may yet carry.
        const auto holds = [&] {
            if (ServerPlayer(index).gold != screen.gold - leavingCost) return false;
            for (const auto& [id, values] : screen.generals) {
                const GameEntity general = ServerGeneral(id);
                if (general.GetOwner() != index || general.GetHp() != values.first || general.GetTroops() != values.second)
                    return false;
            }
            return true;
        };
        RunUntil(holds);
        EXPECT_EQ(ServerPlayer(index).gold, screen.gold - leavingCost)
            << ServerPlayer(index).gold << " on the server, " << screen.gold << " on the screen, leaving cost " << leavingCost;
        for (const auto& [id, values] : screen.generals) {
            const GameEntity general = ServerGeneral(id);
            EXPECT_EQ(general.GetOwner(), index) << id;
            EXPECT_EQ(general.GetHp(), values.first) << id;
            EXPECT_EQ(general.GetTroops(), values.second) << id;
        }
    }
};

class TurnValues : public DuelValues, public ::testing::WithParamInterface<Case> {
protected:
    // 张三 sends 郭嘉 out against 李四's 蔡瑁, who stands between his lord and 蔡文姬. The server
    // holds what the screens show. The turn is played and both tell it.
    void PlayTheTurn() {
        const Case& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kThief));
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*b, ib, kVictim));
        ASSERT_NO_FATAL_FAILURE(GiveOfficer(*b, ib, kBeside));
        ASSERT_NO_FATAL_FAILURE(Challenge());
        PressEnterOnRow(*a, 2);
        PressEnterOnRow(*b, 2);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetId(); }), kThief);
        ASSERT_EQ(b->Locked([](World& w) { return w.ownFighter.GetId(); }), kVictim);
        for (Instance* i : {a.get(), b.get()})
            i->Locked([](World& w) {
                w.profile.SetGold(kGold);
                for (GameEntity& g : w.ownGenerals) g.SetTroops(g.GetCommand() * 100);
                w.ownFighter.SetTroops(w.ownFighter.GetCommand() * 100);
                return w.ownFighter.SetLoyalty(1000), 0;  // nobody loses heart
            });
        const int aRow = c.value == Value::Hp ? 1 : 2;
        const int bRow = c.value == Value::Hp ? 1 : 2;
        if (c.value == Value::Hp) {
            // 郭嘉, healed far above his strength, strikes harder than 蔡瑁, who is worn.
            a->Locked([](World& w) { return w.ownFighter.SetHp(300), 0; });
            b->Locked([](World& w) { return w.ownFighter.SetHp(60), 0; });
        } else {
            a->Locked([&](World& w) {
                return w.ownActionMenu.InsertAt(2, w.moveTable[c.value == Value::Gold ? kTakeGold : kAmbush].Clone()), 0;
            });
            b->Locked([](World& w) { return w.ownActionMenu.InsertAt(2, w.moveTable[kCavalry].Clone()), 0; });
            ShowSkillMenu(a->game);
            ShowSkillMenu(b->game);
        }
        Align();
        before[0] = OnScreen(*a);
        before[1] = OnScreen(*b);
        costA = LeavingCost(ServerGeneral(kVictim));
        costB = LeavingCost(ServerGeneral(kThief));
        ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1, aRow, bRow));
        after[0] = OnScreen(*a);
        after[1] = OnScreen(*b);
        // The turn changed what it is meant to change, and nobody fell.
        switch (c.value) {
            case Value::Gold:
                ASSERT_GT(after[0].gold, kGold) << DisplayOf(*a);
                ASSERT_EQ(after[0].gold - kGold, kGold - after[1].gold) << "what one takes the other loses";
                break;
            case Value::TroopsBeside:
                for (const int id : {kBeside, OwnGeneral(*b, 1).GetId()})
                    ASSERT_LT(after[1].generals[id].second, before[1].generals[id].second) << id;
                break;
            case Value::Hp: ASSERT_LT(after[1].generals[kVictim].first, before[1].generals[kVictim].first); break;
        }
        ASSERT_GT(after[1].generals[kVictim].first, 0);
        ASSERT_FALSE(a->Locked([](World& w) { return w.turnOutcome.ownFall.has_value(); }));
        ASSERT_FALSE(b->Locked([](World& w) { return w.turnOutcome.ownFall.has_value(); }));
    }

    // The player leaves at the step of his staging, as the case says.
    void Leave(std::unique_ptr<Instance>& player, int index) {
        const Case& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*player, host, index));
        ASSERT_NO_FATAL_FAILURE(testing::LeaveWhileTheTurnIsTold(player, host, index, c.step, c.way));
    }

    // 张三's silence clock runs out while he waits for 李四's move of the next turn.
    void TimeOut(bool silent) {
        StageBoth();
        ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
        PressEnterOnRow(*a, 1);
        if (silent) host.headless.clock.AdvanceMs(kDuelSilenceMs);
        for (int tick = 0; tick < kSilence && StateOf(*a) == 1; ++tick) a->headless.timer.Tick();
        ASSERT_EQ(StateOf(*a), 0);
        if (silent) {
            ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));
        } else {
            ASSERT_TRUE(RunUntil([&] { return StateOf(*b) == 0; })) << DisplayOf(*b);
        }
    }

    // The next turn strikes 蔡瑁 down; 李四 gives the battle up as he has to send out another.
    void FallAndGiveUp() {
        StageBoth();
        b->Locked([](World& w) { return w.ownFighter.SetHp(1), 0; });
        a->Locked([](World& w) { return w.ownFighter.SetHp(kRaisedHpCeiling), 0; });
        ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 2));
        ASSERT_EQ(testing::HpOf(*b), 0);
        StageBoth();
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; }));
        b->headless.dialogs.QueueButton(DialogButton::Ok);  // the early withdrawal's cost
        ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_EQ(StateOf(*b), 0);
        ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; })) << DisplayOf(*a);
    }

    Holdings before[2], after[2];
    int costA = 0, costB = 0;  // what leaving costs 张三 and 李四
};

TEST_P(TurnValues, TheServerHoldsWhatBothScreensShowHoweverTheDuelEnds) {
    ASSERT_NO_FATAL_FAILURE(PlayTheTurn());
    const Case& c = GetParam();
    Holdings seenA = after[0], seenB = after[1];
    int leftA = 0, leftB = 0;
    switch (c.ending) {
        case Ending::ThiefLeaves:
            ASSERT_NO_FATAL_FAILURE(Leave(a, ia));
            Stage(*b);
            ASSERT_TRUE(RunUntil([&] { return StateOf(*b) == 0; })) << DisplayOf(*b);
            leftA = costA;
            seenB = OnScreen(*b);
            break;
        case Ending::VictimLeaves:
            ASSERT_NO_FATAL_FAILURE(Leave(b, ib));
            Stage(*a);
            ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; })) << DisplayOf(*a);
            leftB = costB;
            seenA = OnScreen(*a);
            break;
        case Ending::BothLeave:
            // 李四's duel ended when 张三 left: his own leaving costs him nothing more.
            testing::StageTo(*b, c.step);
            ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*b, host, ib));
            ASSERT_NO_FATAL_FAILURE(Leave(a, ia));
            if (c.way == Way::ClosesTheProgram)
                b.reset();
            else
                b->headless.client->Close();
            ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));
            leftA = costA;
            break;
        case Ending::TimedOutHeSpoke:
        case Ending::TimedOutSilent:
            ASSERT_NO_FATAL_FAILURE(TimeOut(c.ending == Ending::TimedOutSilent));
            seenA = OnScreen(*a);
            if (c.ending == Ending::TimedOutSilent)
                leftB = costB;
            else
                seenB = OnScreen(*b);
            break;
        case Ending::FallThenGivesUp:
            ASSERT_NO_FATAL_FAILURE(FallAndGiveUp());
            seenA = OnScreen(*a);
            seenB = OnScreen(*b);
            EXPECT_EQ(seenB.gold, after[1].gold - kEarlyWithdrawal);
            break;
        case Ending::GoesOn:
            StageBoth();
            ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
            seenA = OnScreen(*a);
            seenB = OnScreen(*b);
            break;
    }
    ExpectTheServerHolds(seenA, ia, leftA);
    ExpectTheServerHolds(seenB, ib, leftB);
}

INSTANTIATE_TEST_SUITE_P(Endings, TurnValues, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// 张三's city pays its tax as his report of a turn is on its way to the server: the server credits
// the tax before that report, which sets his gold without it, and his screen hears of the tax only
// afterwards. His report of the next turn carries the tax with what that turn did, and the server
// takes it whole, as it takes every report of his gold.
TEST_F(DuelValues, ATaxThatCrossesATurnsReportCountsWithTheNextTurn) {
    constexpr int kCityX = 4, kCityY = 3;
    ASSERT_NO_FATAL_FAILURE(Challenge());
    ASSERT_NO_FATAL_FAILURE(SendOutBoth());
    const int tax = host.Locked([&](World& w) {
        MapCell& city = w.mapGrid[kCityX][kCityY];
        city.SetOwner(ia);
        city.SetDefence(500);
        return CityTax(city);
    });
    ASSERT_GT(tax, 0);
    // 李四's lord strikes twice as hard: every turn costs 张三's lord HP.
    b->Locked([](World& w) { return w.ownFighter.SetForceChange(w.ownActionMenu[1].GetForce()), 0; });
    Align();
    toA->Hold(std::string(TaxIncome::kKey));
    CollectTaxes(host.game);
    ASSERT_EQ(ServerPlayer(ia).gold, OnScreen(*a).gold + tax);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1));
    ASSERT_NO_FATAL_FAILURE(StageBoth());
    ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == OnScreen(*a).gold; })) << "the report crossed the tax";
    const int gold = OnScreen(*a).gold;
    toA->Release();
    ASSERT_TRUE(RunUntil([&] { return OnScreen(*a).gold == gold + tax; }));
    const Holdings before = OnScreen(*a);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*b, *a, 2));
    ASSERT_NO_FATAL_FAILURE(StageBoth());
    ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
    const Holdings after = OnScreen(*a);
    ASSERT_NE(after.generals, before.generals) << "the turn changed nothing of his";
    ExpectTheServerHolds(after, ia, 0);
    ExpectTheServerHolds(OnScreen(*b), ib, 0);
}

}  // namespace
}  // namespace lc

#pragma once
// Two players on one server, each in his own instance of the program, as people play a duel: one
// challenges the other from the player list, both send out generals and fight turn by turn.
// Every turn both screens must tell one fight.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "battle/use_battle_move.h"
#include "core/list_mode.h"
#include "data/table_lookup.h"
#include "data/move_table.h"
#include "game_roads.h"
#include "holding_client.h"
#include "protocol/wire_messages.h"

namespace lc::testing {

inline std::string DisplayOf(Instance& i) { return i.headless.window.Text(Control::DisplayBox); }
inline std::string LastHistoryOf(Instance& i) {
    return i.Locked([](World& w) {
        return w.localPlayer.history.Empty() ? std::string() : w.localPlayer.history[w.localPlayer.history.Count()];
    });
}

// The two powers at the end of the last exchange line of the battle log ("...！\r\n火系57:步兵-3。"):
// the own first. Digits, the sign and the colon are never the second byte of a GBK character.
inline std::pair<int, int> LastPowers(Instance& i) {
    const std::string line = i.Locked([](World& w) {
        return w.localPlayer.battleLog.Empty() ? std::string() : w.localPlayer.battleLog[w.localPlayer.battleLog.Count()];
    });
    const auto isNumber = [](char c) { return (c >= '0' && c <= '9') || c == '-'; };
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) return {0, 0};
    size_t ownFrom = colon;
    while (ownFrom > 0 && isNumber(line[ownFrom - 1])) --ownFrom;
    size_t enemyFrom = colon + 1;
    while (enemyFrom < line.size() && !isNumber(line[enemyFrom])) ++enemyFrom;
    return {std::stoi(line.substr(ownFrom, colon - ownFrom)), std::stoi(line.substr(enemyFrom))};
}

// The power of the ordinary attack of the general in the field.
inline int OrdinaryAttackPower(const World& w) {
    const GameEntity& own = w.ownFighter;
    return ComputeActionPower(own, FindById(w.weaponTable, own.GetWeaponAt(1)), w.ownActionMenu[1], {});
}

// What leaving a duel costs on the server: half the strength of the opponent's general in the
// field.
inline int LeavingCost(const GameEntity& h) {
    return (h.GetMaxHp() + h.GetLearning() + h.GetCommand() + h.GetForce() + h.GetStrategy() + 10 * h.GetMoveCount()) / 2;
}

// An action as a screen knows it: its kind (move, skill, item) and id.
inline std::pair<int, int> ActionOf(const GameEntity& action) { return {action.GetKindCode(), action.GetId()}; }

// The player stands at the desert corner and sends his lord to its open arena (无差别: no entry
// rule).
inline void ChooseTheOpenArena(Instance& i) {
    constexpr int kTournament = 10;  // row of the city-action menu
    constexpr int kOpenArena = 4;
    i.Locked([](World& w) { return w.profile.SetMapX(1), w.profile.SetMapY(6), 0; });
    ASSERT_NO_FATAL_FAILURE(ChooseCityAction(i, kTournament));
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(i) == ListMode::Arenas; })) << DisplayOf(i);
    PressEnterOnRow(i, kOpenArena);
}

// 张三 (a) and 李四 (b) on one server; each one's client control lets the test hold back what
// reaches him.
class PlayerDuel : public ::testing::Test {
protected:
    void SetUp() override {
        const int port = BuildServer(host);
        ASSERT_NE(port, 0);
        auto holdingA = std::make_unique<HoldingClient>();
        auto holdingB = std::make_unique<HoldingClient>();
        toA = holdingA.get();
        toB = holdingB.get();
        a = std::make_unique<Instance>(SettingsOfA(port), 0, std::move(holdingA));
        b = std::make_unique<Instance>(OnPort(port), 0, std::move(holdingB));
        BeforeJoining();
        ASSERT_TRUE(JoinWithNewGame(*a, "张三"));
        ASSERT_TRUE(JoinWithNewGame(*b, "李四"));
        ia = a->Locked([](World& w) { return w.localPlayer.playerId; });
        ib = b->Locked([](World& w) { return w.localPlayer.playerId; });
    }

    // 张三's settings: the server's port, and what a test adds.
    virtual Settings SettingsOfA(int port) { return OnPort(port); }
    // What a test does on the server before the players join.
    virtual void BeforeJoining() {}

    // 张三 challenges 李四 from the player list (or the other way round); the challenged player
    // accepts in the box that asks him.
    void Challenge() { Challenge(*a, *b); }
    void Challenge(Instance& challenger, Instance& target) {
        const std::string row = &target == a.get() ? "张三@" : "李四@";
        WindowModel& window = challenger.headless.window;
        WaitOutBusy(challenger);
        ASSERT_TRUE(window.ChooseMenu("查看玩家列表(&P)"));
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(challenger) == ListMode::Players && RowStartingWith(window, row) > 0; }));
        WaitOutBusy(challenger);
        target.headless.dialogs.QueueButton(DialogButton::Ok);
        PressEnterOnRow(challenger, RowStartingWith(window, row));
        ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 1 && StateOf(*b) == 1; })) << DisplayOf(target);
        ASSERT_TRUE(BothIn(ListMode::Generals));
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.opponentId; }), ib);
        EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.opponentId; }), ia);
    }

    // Both send out their first general; the move menus open on both sides.
    void SendOutBoth() {
        PressEnterOnRow(*a, 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
    }

    bool BothIn(int mode) {
        return RunUntil([&] { return ListModeOf(*a) == mode && ListModeOf(*b) == mode; });
    }

    // One turn: first chooses the action on row firstRow of his menu, then second on secondRow.
    // The first waits with nothing told until the other's move comes; then both screens must tell
    // one fight as turn `turn`: the same two actions, one winner, the same two powers, and what
    // each says the other lost is what the other lost.
    void PlayTurn(Instance& first, Instance& second, int turn, int firstRow = 1, int secondRow = 1) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const int hpA = HpOf(*a), hpB = HpOf(*b);
        PressEnterOnRow(first, firstRow);
        EXPECT_EQ(ListModeOf(first), ListMode::BattleActions) << DisplayOf(first);
        PressEnterOnRow(second, secondRow);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        EXPECT_EQ(a->Locked([](World& w) { return ActionOf(w.ownAction); }),
                  b->Locked([](World& w) { return ActionOf(w.enemyAction); }));
        EXPECT_EQ(b->Locked([](World& w) { return ActionOf(w.ownAction); }),
                  a->Locked([](World& w) { return ActionOf(w.enemyAction); }));
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.matchup; }),
                  -b->Locked([](World& w) { return w.localPlayer.matchup; }));
        const std::pair<int, int> powersA = LastPowers(*a), powersB = LastPowers(*b);
        EXPECT_EQ(powersA.first, powersB.second);
        EXPECT_EQ(powersA.second, powersB.first);
        const int da = a->Locked([](World& w) { return w.localPlayer.lastDamage; });
        const int db = b->Locked([](World& w) { return w.localPlayer.lastDamage; });
        // What each says the other lost is what the other says he lost. (A client does not know
        // how much HP the peer's general has left: a general loses at most what he has.)
        EXPECT_EQ(std::min(std::max(0, da), hpB), -std::min(0, db));
        EXPECT_EQ(std::min(std::max(0, db), hpA), -std::min(0, da));
        // The ordinary attack does nothing to its user: his HP changed by what his screen told.
        for (auto [i, hpBefore, told] : {std::tuple{a.get(), hpA, da}, std::tuple{b.get(), hpB, db}})
            if (i->Locked([](World& w) { return ActionOf(w.ownAction); }) == std::pair{kMoveKindCode, 1}) {
                EXPECT_EQ(hpBefore + std::min(0, told), HpOf(*i));
            }
        const std::string narrationA = DisplayOf(*a), narrationB = DisplayOf(*b);
        EXPECT_FALSE(narrationA.find("损兵折将") != std::string::npos && narrationB.find("损兵折将") != std::string::npos);
        EXPECT_NE(narrationA.find("第" + std::to_string(turn) + "回合结束"), std::string::npos) << narrationA;
        EXPECT_NE(narrationB.find("第" + std::to_string(turn) + "回合结束"), std::string::npos) << narrationB;
    }

    // Both stage the turn side by side; then the next turn opens, or the fallen general's side
    // reports him fallen and the duel ends on both sides.
    void StageBoth() {
        for (int tick = 0; tick < 200; ++tick) {
            bool staging = false;
            for (Instance* i : {a.get(), b.get()}) {
                if (ListModeOf(*i) != ListMode::TurnRunning) continue;
                staging = true;
                i->headless.timer.Tick();
            }
            if (!staging) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(RunUntil([&] {
            const int ma = ListModeOf(*a), mb = ListModeOf(*b);
            return (ma == ListMode::BattleActions && mb == ListMode::BattleActions) ||
                   (ma == ListMode::Generals && mb == ListMode::Generals);
        }));
    }

    // Turns one after the other, the first player choosing first in odd turns, until the duel
    // ends on both sides or `turns` turns are played. True when it ended.
    bool FightUntilOneFalls(int turns = 30) {
        for (int turn = 1; turn <= turns; ++turn) {
            PlayTurn(turn % 2 == 1 ? *a : *b, turn % 2 == 1 ? *b : *a, turn);
            StageBoth();
            if (::testing::Test::HasFatalFailure()) return false;
            if (ListModeOf(*a) == ListMode::Generals) return true;
        }
        return false;
    }

    // The officer of 张三's in the field strikes a little short of 李四's general (900 HP): the
    // turn's blow will hit him, lightly, and his heart is gone (no loyalty left).
    void BreakTheOfficersHeart() {
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        const int lordPower = b->Locked([](World& w) { return OrdinaryAttackPower(w); });
        a->Locked([&](World& w) {
            GameEntity& own = w.ownFighter;
            own.SetHp(900);
            own.SetTroops(0);
            own.SetLoyalty(-1000);
            const GameEntity* weapon = FindById(w.weaponTable, own.GetWeaponAt(1));
            const int strength = own.GetHp() + own.GetForce() + 2 * (weapon ? weapon->GetForce() : 0);
            own.SetForceChange((lordPower - 1000) * 20 / strength - w.ownActionMenu[1].GetForce());
            return 0;
        });
    }

    // A free officer joins the player: the server has him as his, never fallen, and so has his
    // list.
    void GiveOfficer(Instance& i, int index, int officer) {
        ASSERT_EQ(ServerGeneral(officer).GetOwner(), 0);
        host.Locked([&](World& w) { return w.roster[officer].SetOwner(index), w.roster[officer].SetDeathCount(0), 0; });
        i.Locked([&](World& w) { return w.ownGenerals.Append(w.roster[officer].Clone()), 0; });
    }

    // The server's record of a player, and of a general.
    PlayerRecord ServerPlayer(int index) {
        return host.Locked([&](World& w) { return w.playerTable[index]; });
    }
    GameEntity ServerGeneral(int id) {
        return host.Locked([&](World& w) { return w.roster[id].Clone(); });
    }
    // The own general at position p of a player's list.
    GameEntity OwnGeneral(Instance& i, int p = 1) {
        return i.Locked([&](World& w) { return w.ownGenerals[p].Clone(); });
    }

    Instance host;
    HoldingClient* toA = nullptr;
    HoldingClient* toB = nullptr;
    std::unique_ptr<Instance> a, b;
    int ia = 0, ib = 0;
};

}  // namespace lc::testing

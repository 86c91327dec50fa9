// A player fights the computer (a beast, bandits, a wanted man, an escort's robbers) and the
// battle ends on his screen: he gives it up at once (300 gold) or after his lord got away from a
// hard duel (which paid him, and made the giving up cost 200), his lord gets away and he goes on,
// or he lets the time for his move run out and the battle chooses it for him, or the wanted man
// he hunts slips away after a long duel (which paid him) and the battle is over. Then he stays, or
// his line is cut. The server holds what his screen shows, gold, HP and troops, less only what
// leaving a battle against the computer costs when he leaves it in the middle.
#include <string>
#include <vector>

#include "computer_battle.h"

namespace lc {
namespace {

using testing::Holdings;
using testing::Instance;
using testing::Kind;
using testing::ListModeOf;
using testing::OnScreen;
using testing::PressEnterOnRow;
using testing::RunUntil;

constexpr int kGold = 5000;
constexpr int kLeavingCost = 300;  // leaving a battle against the computer
constexpr int kAutoChoice = 30;    // seconds until the battle chooses the move
constexpr int kHardLoss = 25;      // HP his lord has lost in the duel before its last turn

enum class End {
    GivesUpAtOnce,          // Esc in the list of his generals, before any duel
    GivesUpAfterAFlight,    // his lord gets away from a hard duel, then he gives up
    Flight,                 // his lord gets away, and the battle goes on
    TimeOut,                // the battle chooses his move, and the next turn is open
    WantedManFlees,         // the wanted man gets away, and the battle is over
};

struct Case {
    std::string name;
    Kind kind;
    End end;
    bool lineCut;  // afterwards
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

std::vector<Case> AllCases() {
    const std::pair<End, const char*> ends[] = {{End::GivesUpAtOnce, "GivesUpAtOnce"},
                                                {End::GivesUpAfterAFlight, "GivesUpAfterAFlight"},
                                                {End::Flight, "LordGetsAway"},
                                                {End::TimeOut, "TimeRunsOut"}};
    std::vector<Case> cases;
    for (const auto& [kind, kindName] : testing::kComputerBattleKinds)
        for (const auto& [end, endName] : ends)
            for (const bool cut : {false, true})
                cases.push_back({std::string(kindName) + "_" + endName + (cut ? "_ThenLineCut" : "_ThenStays"), kind, end, cut});
    for (const bool cut : {false, true})
        cases.push_back({std::string("WantedMan_HeGetsAway") + (cut ? "_ThenLineCut" : "_ThenStays"), Kind::WantedMan,
                         End::WantedManFlees, cut});
    return cases;
}

class ComputerBattleEnds : public testing::ComputerBattle, public ::testing::WithParamInterface<Case> {
protected:
    // The server holds what his screen shows before the battle.
    void Align() {
        host.Locked([&](World& w) { return w.playerTable[index].gold = kGold; });
        player->Locked([](World& w) { return w.profile.SetGold(kGold), 0; });
        for (const auto& [id, values] : OnScreen(*player).generals)
            host.Locked([&](World& w) { return w.roster[id].SetHp(values.first), w.roster[id].SetTroops(values.second), 0; });
    }

    // His strong lord goes out against an enemy who cannot fall in one turn nor slip away, nor
    // hurt him badly: one turn is fought. fleeing: he presses Esc while it is told, and his quick
    // lord gets away from a duel long and hard enough to pay him.
    void FightATurn(bool fleeing) {
        // A clock that has not run yet times nothing.
        while (player->Locked([](World& w) { return w.gameClock; }) < 2) player->headless.timer.Tick();
        PressEnterOnRow(*player, 1);
        ASSERT_EQ(ListModeOf(*player), ListMode::BattleActions);
        player->Locked([&](World& w) {
            w.enemyFighter.SetHp(fleeing ? 400 : 100);
            w.enemyFighter.SetSpeed(0);
            GameEntity& lord = w.ownFighter;
            lord.SetSpeed(250);
            if (fleeing) {
                lord.SetHp(500);
                w.ownGenerals[w.localPlayer.fighterIndex].SetHp(lord.GetHp() + kHardLoss);
                w.profile.SetBattleRound(4);
            }
            return 0;
        });
        const Holdings before = OnScreen(*player);
        if (fleeing) {
            PressEnterOnRow(*player, 1);
        } else {
            for (int tick = 0; tick <= kAutoChoice && ListModeOf(*player) == ListMode::BattleActions; ++tick)
                player->headless.timer.Tick();
        }
        ASSERT_EQ(ListModeOf(*player), ListMode::TurnRunning);
        if (fleeing) {
            ASSERT_TRUE(player->headless.window.SetFocus(Control::DisplayBox));
            ASSERT_TRUE(player->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
            ASSERT_EQ(player->Locked([](World& w) { return w.turnOutcome.ownFall; }), 0) << "his lord gets away";
        }
        testing::Stage(*player);
        ASSERT_TRUE(RunUntil([&] {
            const int mode = ListModeOf(*player);
            return mode == (fleeing ? ListMode::Generals : ListMode::BattleActions);
        }));
        const Holdings after = OnScreen(*player);
        ASSERT_TRUE(after.gold != before.gold || after.generals != before.generals) << "the turn changed nothing";
    }

    // His lord goes out against the wanted man, who is quick as nobody is: from the fourth turn of
    // the duel on, he slips away at nearly every turn. The turns go on until he does.
    void LetTheWantedManGo() {
        while (player->Locked([](World& w) { return w.gameClock; }) < 2) player->headless.timer.Tick();
        PressEnterOnRow(*player, 1);
        ASSERT_EQ(ListModeOf(*player), ListMode::BattleActions);
        player->Locked([](World& w) {
            w.enemyFighter.SetHp(400);
            w.enemyFighter.SetSpeed(32000);
            w.ownFighter.SetHp(500);
            w.profile.SetBattleRound(4);  // a duel long enough to pay
            return 0;
        });
        for (int turn = 0; turn < 5 && testing::StateOf(*player) == 5; ++turn) {
            ASSERT_EQ(ListModeOf(*player), ListMode::BattleActions);
            PressEnterOnRow(*player, 1);
            ASSERT_EQ(ListModeOf(*player), ListMode::TurnRunning);
            testing::Stage(*player);
        }
        ASSERT_EQ(testing::StateOf(*player), 0) << player->headless.window.Text(Control::DisplayBox);
    }

    void GiveUp() {
        const bool costs = player->Locked([](World& w) { return w.profile.GetCampaignBattles(); }) < 3;
        if (costs) player->headless.dialogs.QueueButton(DialogButton::Ok);  // the gold it costs
        player->headless.dialogs.QueueButton(DialogButton::Ok);            // the task fails
        ASSERT_TRUE(player->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(player->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_EQ(testing::StateOf(*player), 0);
    }
};

TEST_P(ComputerBattleEnds, TheServerHoldsWhatTheScreenShows) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BeginTheBattle(c.kind));
    Align();
    switch (c.end) {
        case End::GivesUpAtOnce: ASSERT_NO_FATAL_FAILURE(GiveUp()); break;
        case End::GivesUpAfterAFlight:
            ASSERT_NO_FATAL_FAILURE(FightATurn(true));
            ASSERT_NO_FATAL_FAILURE(GiveUp());
            break;
        case End::Flight: ASSERT_NO_FATAL_FAILURE(FightATurn(true)); break;
        case End::TimeOut: ASSERT_NO_FATAL_FAILURE(FightATurn(false)); break;
        case End::WantedManFlees: ASSERT_NO_FATAL_FAILURE(LetTheWantedManGo()); break;
    }
    const Holdings screen = OnScreen(*player);
    switch (c.end) {
        case End::GivesUpAtOnce: EXPECT_EQ(screen.gold, kGold - 300); break;
        case End::GivesUpAfterAFlight: EXPECT_GT(screen.gold, kGold - 200) << "the hard duel paid him"; break;
        case End::Flight: EXPECT_GT(screen.gold, kGold) << "the hard duel paid him"; break;
        case End::TimeOut: break;
        case End::WantedManFlees: EXPECT_GT(screen.gold, kGold) << "the long duel paid him"; break;
    }
    const bool inBattle = testing::StateOf(*player) == 5;
    ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*player, host, index));
    if (c.lineCut) {
        player->headless.client->Close();
        ASSERT_TRUE(RunUntil([&] { return ServerPlayer().clientAddress.empty(); }));
    }
    const int cost = c.lineCut && inBattle ? kLeavingCost : 0;
    EXPECT_EQ(ServerPlayer().gold, screen.gold - cost) << screen.gold << " on the screen";
    EXPECT_EQ(ServerPlayer().state, c.lineCut || !inBattle ? 0 : 5);
    for (const auto& [id, values] : screen.generals) {
        const GameEntity general = ServerGeneral(id);
        EXPECT_EQ(general.GetOwner(), index) << id;
        EXPECT_EQ(general.GetHp(), values.first) << id;
        EXPECT_EQ(general.GetTroops(), values.second) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ComputerBattleEnds, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace lc

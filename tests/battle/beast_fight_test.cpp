/*
 * Tests hunts. A beast-encounter message is "iioo" followed by a two-digit bandit kind and a
 * wound. It starts a fight against that kind's table entry and makes the beast the current task
 * with kind code 7. It sets state 5 and reports "mm     7dd5" to the server. A wound from
 * elsewhere cuts the beast's HP. Set-up gives the player roster general 10 and a hunting task.
 */
#include "battle/beast_fight.h"
#include "battle_client_fixture.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class BeastFight : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        W().ownGenerals.Append(RosterGeneral(10));
        W().currentTask.SetName("狩猎");
        W().currentTask.SetKindCode(7);
    }
    const GameEntity& Kind(int kind) { return W().banditKindTable[kind]; }
};

TEST_F(BeastFight, NewHuntMakesTheBeastsTaskAndPutsItForward) {
    struct Case {
        int kind;
        int reward;
    };
    // The reward goes to both price and score: 1080 for kinds 16 and 22, 3000 for 23 and 9000 for
    // 25.
    for (const Case& c : {Case{16, 1080}, Case{22, 1080}, Case{23, 3000}, Case{25, 9000}}) {
        SCOPED_TRACE(c.kind);
        Me().state = 0;
        W().enemyList.Clear();
        TakeSounds();
        HandleBeastEncounter(game, "iioo" + std::to_string(c.kind) + "0");
        ASSERT_EQ(W().enemyList.Count(), 1);
        EXPECT_EQ(W().enemyList[1], Kind(c.kind)) << "the table's beast, unscaled";
        const GameEntity& task = W().currentTask;
        EXPECT_EQ(task.GetName(), Kind(c.kind).GetName());
        EXPECT_EQ(task.GetKindCode(), 7);
        EXPECT_EQ(task.GetId(), c.kind);
        EXPECT_EQ(task.GetPrice(), c.reward);
        EXPECT_EQ(task.GetScore(), c.reward);
        EXPECT_EQ(task.GetStatus(), 0);
        EXPECT_EQ(Display(), Kind(c.kind).GetName() + "出现了，开始战斗！\r\n");
        EXPECT_EQ(Music(), "hunting");
        EXPECT_EQ(Me().state, 5);
        EXPECT_EQ(Me().opponentName, Kind(c.kind).GetName());
        EXPECT_EQ(Me().opponentGeneral, 1);
        EXPECT_EQ(W().enemyFighter, Kind(c.kind));
        EXPECT_EQ(TakeSounds(), Sounds({"challenge", "p" + std::to_string(Kind(c.kind).GetKindCode()) + "_shout"}));
        EXPECT_EQ(Sent(), Messages({"mm     7dd5"}));
    }
}

TEST_F(BeastFight, HuntStartedWhileOtherHeadsAreHuntedStartsWounded) {
    // A wound of 90 starts the beast at its table HP minus 90. It adds a second display line and
    // plays the yell and attackmonster sounds.
    StartBeastFight(game, 24, 90);
    const GameEntity& beast = W().enemyList[1];
    EXPECT_EQ(beast.GetHp(), Kind(24).GetHp() - 90);
    EXPECT_EQ(W().enemyFighter.GetHp(), Kind(24).GetHp() - 90);
    EXPECT_EQ(Display(), beast.GetName() + "出现了，开始战斗！\r\n" + beast.GetName() +
                             "的另一个头在别处受到了攻击，因此它的体力被削弱了！");
    const Sounds sounds = TakeSounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "p" + std::to_string(Kind(24).GetKindCode()) + "_yell");
    EXPECT_EQ(sounds[1], "attackmonster");
}

TEST_F(BeastFight, WoundFromElsewhereNeverKills) {
    StartBeastFight(game, 23, 0);
    Sent();
    W().enemyFighter.SetHp(50);
    W().enemyFighter.SetStatus(1);
    W().listMode = ListMode::BattleActions;
    Window().SetFocus(Control::SelectionList);
    TakeSounds();
    // The beast has 50 HP, so a wound of 90 leaves 1 rather than 0. Status and list mode stay,
    // focus moves to the display box, and nothing is sent.
    HandleBeastEncounter(game, "iioo2390");
    EXPECT_EQ(W().enemyFighter.GetHp(), 1);
    EXPECT_EQ(W().enemyFighter.GetStatus(), 1);
    EXPECT_EQ(W().listMode, ListMode::BattleActions);
    EXPECT_EQ(Display(), W().enemyFighter.GetName() + "的另一个头在别处受到了攻击，因此它的体力被削弱了！");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(TakeSounds(), Sounds({"p" + std::to_string(Kind(23).GetKindCode()) + "_yell", "attackmonster"}));
    EXPECT_TRUE(Sent().empty()) << "the fight goes on";
}

TEST_F(BeastFight, WoundReachesTheListWhenNoBeastIsInPlay) {
    StartBeastFight(game, 25, 0);
    W().enemyFighter = GameEntity();
    W().enemyList[1].SetHp(500);
    // With no beast in the field the wound lands on the list entry: 500 - 90 = 410.
    StartBeastFight(game, 25, 90);
    EXPECT_EQ(W().enemyList[1].GetHp(), 410);
}

TEST_F(BeastFight, NoBeastKindOrADuelBringsNoHunt) {
    // Kind 15 is not a beast kind here. A blank kind, a blank in the wound and a non-digit wound
    // each start no hunt.
    for (const char* text : {"iioo150", "iioo 00", "iioo26 0", "iioo16x"}) {
        HandleBeastEncounter(game, text);
        EXPECT_TRUE(W().enemyList.Empty()) << text;
    }
    // During a player duel (state 1) StartBeastFight does nothing and sends nothing.
    Me().state = 1;
    StartBeastFight(game, 18, 0);
    EXPECT_TRUE(W().enemyList.Empty());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace lc

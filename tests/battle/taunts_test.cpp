#include "battle/taunts.h"
#include "battle_client_fixture.h"
#include "platform/text.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class Taunts : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        FieldDuel(10, RosterGeneral(20), 1);
        W().listMode = ListMode::BattleActions;
        W().ownFighter.SetExtraActions(3);
        Window().SetText(Control::DisplayBox, "赵云使出了一招！");
    }
    std::string OwnVoice() { return "p" + Dec(W().ownFighter.GetKindCode()) + "_"; }
};

TEST_F(Taunts, DigitKeysPickThePhrase) {
    struct Case {
        int type;
        char key;
        int phrase;
    };
    for (const Case& c : {Case{1, '1', 1}, Case{1, '0', 10}, Case{2, '5', 15}, Case{2, '0', 20}}) {
        SCOPED_TRACE(c.phrase);
        Me().busy = 0;
        W().ownFighter.SetExtraActions(3);
        const std::string before = Display();
        SendBattleTaunt(game, c.type, c.key);
        const std::string words = W().emoteTexts[c.phrase];
        if (c.type == 1) {
            EXPECT_EQ(Display(), before + "\r\n你对着" + W().enemyFighter.GetName() + words);
            EXPECT_EQ(TakeSounds(), Sounds({OwnVoice() + W().emoteSounds[c.phrase]}));
        } else {
            EXPECT_EQ(Display(), before + "\r\n你向对方说道：" + words);
            EXPECT_EQ(TakeSounds(), Sounds({"bq_" + Dec(c.phrase - 10)}));
        }
        EXPECT_EQ(Window().Caret(Control::DisplayBox), static_cast<int>(Display().size()));
        EXPECT_EQ(Me().busy, 2);
        EXPECT_EQ(W().ownFighter.GetExtraActions(), 2);
        EXPECT_EQ(Sent(), Messages({"kk     7     9bb 10" + Dec(c.phrase)}));
    }
}

TEST_F(Taunts, RefusedWhenBusyOutOfActionsOrOutsideTheTurn) {
    SendBattleTaunt(game, 1, '2');
    EXPECT_EQ(TakeSounds().size(), 1u);
    SendBattleTaunt(game, 1, '2');
    EXPECT_EQ(TakeSounds(), Sounds({"busy"})) << "before the busy counter ran down";
    for (int i = 0; i < 2; ++i) {
        Me().busy = 0;
        SendBattleTaunt(game, 2, '3');
    }
    TakeSounds();
    Me().busy = 0;
    SendBattleTaunt(game, 2, '3');
    EXPECT_EQ(TakeSounds(), Sounds({"ban"})) << "the fourth phrase of a turn";
    EXPECT_EQ(Sent().size(), 3u);

    W().ownFighter.SetExtraActions(3);
    W().listMode = ListMode::Generals;
    SendBattleTaunt(game, 1, '4');
    EXPECT_EQ(TakeSounds(), Sounds({"ban"})) << "a taunt needs a turn";
    SendBattleTaunt(game, 2, '4');
    EXPECT_EQ(TakeSounds(), Sounds({"bq_4"})) << "an emoticon does not";
    Sent();
}

TEST_F(Taunts, OpponentsPhrasesAreShownAndHeard) {
    const GameEntity& taunter = W().roster[20];
    HandlePeerTaunt(game, "kk     9bb 203");
    EXPECT_TRUE(Display().ends_with("\r\n" + taunter.GetName() + "对着你" + W().emoteTexts[3]));
    EXPECT_EQ(TakeSounds(), Sounds({"p" + Dec(taunter.GetKindCode()) + "_" + W().emoteSounds[3]}));
    HandlePeerTaunt(game, "kk     9bb 2017");
    EXPECT_TRUE(Display().ends_with("\r\n对方向你一拱手，说道：" + W().emoteTexts[17]));
    EXPECT_EQ(TakeSounds(), Sounds({"bq_7"}));
    const std::string shown = Display();
    for (const char* text : {"kk     8bb 203", "kk     9bb 2021", "kk     9bb  03"}) HandlePeerTaunt(game, text);
    EXPECT_EQ(Display(), shown) << "another player's, or a bad phrase, is dropped";
}

}  // namespace
}  // namespace lc

// The challenged player's side of a duel and the peer messages a client answers itself.
#include "client/challenges.h"
#include "client/peer_relay_client.h"
#include "client_fixture.h"
#include "platform/text.h"

namespace lc::testing {
namespace {

class PeerClient : public ClientFixture {
protected:
    void SetUp() override {
        StartClient(server.Port());
        game->loginStep = LoginStep::Greeting;  // as a connect command leaves it
        headless->client->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(RunUntil([&] { return headless->client->IsConnected(); }));
        server.WaitForMessage(1);  // the answer to IdentityRequest
        W().localPlayer.playerId = 7;
        W().localPlayer.nickname = "张三";
        game->loginStep = LoginStep::Playing;
        W().profile.SetMapX(4);
        W().profile.SetMapY(5);
    }
    // The next message the client sent; a marker sent after a handler shows that it sent nothing.
    std::string NextSent() { return server.WaitForMessage(++sent); }
    std::string SentAfterMarker() {
        headless->client->Send("zzmark");
        std::string next = NextSent();
        if (next != "zzmark") NextSent();
        return next == "zzmark" ? "" : next;
    }

    ScriptedServer server;
    size_t sent = 1;
};

struct NoticeCase {
    const char* name;
    int challengerPower;
    int ownScore;  // no generals: the own army power is the score div 30
    int x, y;      // the challenger's cell; the player stands at (4, 5)
    int question;  // 0 none, 1 answered OK, 2 answered Cancel
    bool accepted;
};

const NoticeCase kNotices[] = {
    {"StrongChallengerLeavesANewPlayer", 51, 50 * 30, 3, 3, 0, false},
    {"StrongChallengerLeavesANewPlayerOnHisCell", 51, 50 * 30, 4, 5, 0, false},
    {"EqualsAreAsked", 51, 51 * 30, 3, 3, 1, true},
    {"RefusedByCancel", 51, 51 * 30, 3, 3, 2, false},
    {"NewPlayersAmongThemselvesAreAsked", 50, 0, 8, 6, 1, true},
    {"SameCellAcceptsAtOnce", 51, 51 * 30, 4, 5, 0, true},
};

TEST_F(PeerClient, ChallengeIsRefusedAcceptedOrPutToThePlayer) {
    for (const NoticeCase& c : kNotices) {
        SCOPED_TRACE(c.name);
        W().profile.SetScore(c.ownScore);
        if (c.question) Dialogs().QueueButton(c.question == 1 ? DialogButton::Ok : DialogButton::Cancel);
        const size_t boxes = Dialogs().History().size();
        const int beginFights = CountSound("beginfight");
        const int horns = CountSound("fangmaguolai");
        Window().SetText(Control::DisplayBox, "");
        HandleChallengeNotice(*game, WriteMessage(ChallengeNotice{c.x, c.y, c.challengerPower, "李四"}));
        EXPECT_EQ(CountSound("fangmaguolai"), horns + 1);
        EXPECT_EQ(NextSent(), c.accepted ? "jj李四" : "ffaa     7李四");
        ASSERT_EQ(Dialogs().History().size(), boxes + (c.question ? 1 : 0));
        if (c.question) {
            EXPECT_EQ(Dialogs().History().back().caption, "挑战");
            EXPECT_EQ(Dialogs().History().back().text, "有一位名叫李四的玩家向你发起挑战，是否接受？");
        }
        const bool newPlayerLeft = c.challengerPower > 50 && c.ownScore / 30 <= 50;
        EXPECT_EQ(Display(), newPlayerLeft ? "有一位叫李四的高手向你挑战，但是他看到你这个新人弱不经风的样子，便一拱手，转身离去了。" : "");
        EXPECT_EQ(CountSound("beginfight"), beginFights + (c.accepted && !c.question ? 1 : 0));
        // Answering changes no state: the duel starts with the server's BattleStart.
        EXPECT_EQ(W().localPlayer.state, 0);
    }
}

TEST_F(PeerClient, UnreadableChallengeIsDropped) {
    HandleChallengeNotice(*game, "hh45   abc李四");
    HandleChallengeNotice(*game, "hh");
    EXPECT_EQ(SentAfterMarker(), "");
    EXPECT_EQ(CountSound("fangmaguolai"), 0);
}

TEST_F(PeerClient, RecordQueryIsAnsweredWithTheOwnRecord) {
    W().profile.SetScore(90);
    W().profile.SetGold(340);
    PlayerRecord& self = W().localPlayer;
    self.battles = 5;
    self.wins = 3;
    self.losses = 1;
    self.escapes = 1;
    self.surrenders = 0;
    self.state = 1;
    self.battleCityX = 3;
    self.battleCityY = 4;
    GameEntity guard = W().roster[12], rider = W().roster[30];
    guard.SetMapX(3);
    guard.SetMapY(4);
    guard.SetHp(55);
    guard.SetTroops(1200);
    rider.SetHp(80);
    rider.SetTroops(0);
    W().ownGenerals.Append(guard);
    W().ownGenerals.Append(rider);
    HandlePeerRelay(*game, "kk     3aa");
    EXPECT_EQ(NextSent(), "kk     7     3dd张三总共得分90，黄金340两。\r\n一共经历了5场战役，胜仗3次，败仗1次，逃跑1次，投降0次。\r\n帐下共有2名将士：\r\n" +
                              guard.GetName() + "，临战中，体力55，带兵1200，\r\n" + rider.GetName() + "，体力80，带兵0，");

    // Out of battle nobody is in the field.
    self.state = 0;
    W().ownGenerals.Clear();
    HandlePeerRecordQuery(*game, "kk    12aa");
    EXPECT_EQ(NextSent(), "kk     7    12dd张三总共得分90，黄金340两。\r\n一共经历了5场战役，胜仗3次，败仗1次，逃跑1次，投降0次。\r\n帐下共有0名将士：");
}

TEST_F(PeerClient, PeerTextReplacesTheDisplay) {
    Window().SetText(Control::DisplayBox, "旧话");
    HandlePeerRelay(*game, "kk     3dd对方的话\r\n第二行");
    EXPECT_EQ(Display(), "对方的话\r\n第二行");
    EXPECT_EQ(Sounds().back(), "message");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

TEST_F(PeerClient, MalformedOrUnknownPeerMessagesAreDropped) {
    Window().SetText(Control::DisplayBox, "旧话");
    for (const char* text : {"kk     3aa多余", "kk     3zz", "kk   abcaa", "kk     3", "kk"}) HandlePeerRelay(*game, text);
    EXPECT_EQ(SentAfterMarker(), "");
    EXPECT_EQ(Display(), "旧话");
}

}  // namespace
}  // namespace lc::testing

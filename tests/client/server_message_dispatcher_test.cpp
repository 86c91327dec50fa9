// The client's handling of the server's messages, dispatched directly.
#include "client/server_message_dispatcher.h"
#include "client/machine_secret_store.h"
#include "platform/ini_file.h"
#include "client_fixture.h"
#include "core/list_mode.h"
#include "platform/text.h"

namespace lc::testing {
namespace {

// Starts with 100 gold and a nickname that the tax text quotes. AddOwnGeneral copies a roster
// entry and sets its tournament score, which the arena reward reads and then clears.
class Dispatch : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        W().localPlayer.nickname = "张三";
        W().profile.SetGold(100);
    }
    void Receive(const std::string& text) { DispatchServerMessage(*game, text); }
    void AddOwnGeneral(int id, int tournamentScore) {
        GameEntity general = W().roster[id];
        general.SetScore(tournamentScore);
        W().ownGenerals.Append(general);
    }
};

// In the second case, "rr3" shows the proclamation at index 2, so the number in the message counts
// from 1.
TEST_F(Dispatch, SmallMessagesShowTheirTextWithTheirSound) {
    struct Case {
        std::string message, display, sound;
    } cases[] = {
        {"cc服务器的话\r\n第二行", "服务器的话\r\n第二行", "message"},
        {"rr3", std::string("烽烟昭告：") + kProclamations[2], "notice"},
        {"ddcc1", "对方已在战斗中，不能再挑战他了！", "no"},
        {"ddcc2", "对方已挂起免战牌，无法挑战他了。", "no"},
        {"ddcc-1", "对方不见了……", "no"},
    };
    for (const Case& c : cases) {
        // The state is set to 1 before each message. A blocked-challenge answer returns it to 0.
        W().localPlayer.state = 1;
        Receive(c.message);
        EXPECT_EQ(Display(), c.display) << c.message;
        EXPECT_EQ(Sounds().back(), c.sound) << c.message;
        EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    }
    EXPECT_EQ(W().localPlayer.state, 0);  // a blocked challenge ends the wait

    // "uu" plays the sound named by the rest of the message. Chat after it is appended to the
    // display's old text with CRLF and rings.
    Receive("uudrop_w3_1");
    EXPECT_EQ(Sounds().back(), "drop_w3_1");
    Window().SetText(Control::DisplayBox, "旧话");
    Receive("xx李四说：你好");
    EXPECT_EQ(Display(), "旧话\r\n李四说：你好");
    EXPECT_EQ(Sounds().back(), "ring");
}

// In the first toll, the digits 3 and 4 pick mapGrid[3][4]. The three-character amount "  5"
// raises the gold from 100 to 105 and is quoted with its padding; the rest is the payer's name. A
// zero toll still plays its sound. Tax: " 3" cities and "  120" raise the gold from 105 to 225.
TEST_F(Dispatch, TollsAndTaxesQuoteTheAmountsAsSent) {
    Window().SetText(Control::DisplayBox, "旧话");
    Receive("iiii34  5执行任务的新人李四");
    EXPECT_EQ(W().profile.GetGold(), 105);
    EXPECT_EQ(Display(), "旧话\r\n执行任务的新人李四来到" + W().mapGrid[3][4].GetName() + "，付给你  5两黄金的过路费。");
    EXPECT_EQ(Sounds().back(), "passmoney");
    Receive("iiii34  0李四");  // no toll taken: still told
    EXPECT_EQ(W().profile.GetGold(), 105);
    EXPECT_EQ(CountSound("passmoney"), 2);
    Window().SetText(Control::DisplayBox, "");
    Receive("iill 3  120");
    EXPECT_EQ(W().profile.GetGold(), 225);
    EXPECT_EQ(Display(), "\r\n张三的 3座城市共收到  120两黄金的税款。");
}

// 12 wins give book 52, 15 give 53, 5 give 51, and 4 give none. Already owning book 52 at 12 wins
// adds nothing new and plays "reward".
TEST_F(Dispatch, ArenaRewardPaysAndGivesTheBookOfTheWinningRun) {
    struct Case {
        int wins;
        int ownedBook;  // already among the own items, 0 none
        int book;       // expected new book, 0 none
    } cases[] = {{12, 0, 52}, {4, 0, 0}, {15, 0, 53}, {5, 0, 51}, {12, 52, 0}};
    for (const Case& c : cases) {
        W().ownGenerals.Clear();
        W().ownItems.Clear();
        if (c.ownedBook) W().ownItems.Append(W().itemTable[c.ownedBook]);
        AddOwnGeneral(30, c.wins);
        W().arenaGeneral = 30;  // his roster id
        const int score = W().profile.GetScore();
        // The message holds the wins in 6 characters, then the score and coins in 8 each. The text
        // quotes these fields padded as sent, and the profile score rises by the 40 sent.
        Receive("iimm" + Fixed(c.wins, 6) + Fixed(40, 8) + Fixed(40, 8));
        EXPECT_EQ(W().profile.GetScore(), score + 40);
        const std::string name = W().ownGenerals[1].GetName();
        std::string expected = name + "本次打擂共胜出了" + Fixed(c.wins, 6) + "场，换取了      40点得分和      40枚金币的奖励！";
        if (c.book) {
            expected += "\r\n由于" + name + "打擂连续获胜" + Dec(c.wins) + "次，因而获得一本" + W().itemTable[c.book].GetName() + "！";
            ASSERT_EQ(W().ownItems.Count(), 1) << c.wins;
            EXPECT_EQ(W().ownItems[1].GetId(), c.book);
            EXPECT_EQ(W().ownItems[1].GetTroops(), 2);
            EXPECT_EQ(Sounds().back(), "prize");
        } else {
            EXPECT_EQ(W().ownItems.Count(), c.ownedBook ? 1 : 0);
            EXPECT_EQ(Sounds().back(), "reward");
        }
        EXPECT_EQ(Display(), expected) << c.wins;
        EXPECT_EQ(W().ownGenerals[1].GetScore(), 0);
    }
}

// The gold falls from 100 to 40, and the task becomes kind 7 with status 0. Everything after
// "iipp" is shown as sent.
TEST_F(Dispatch, HuntingTaskCostsTheFeeAndGivesTwentyCheapMoves) {
    W().currentTask.SetStatus(1);  // the last task was done
    Receive("iipp巨猿在许昌");
    EXPECT_EQ(W().profile.GetGold(), 40);
    EXPECT_EQ(W().lowTollSteps, "21");
    EXPECT_EQ(W().currentTask.GetName(), "狩猎");
    EXPECT_EQ(W().currentTask.GetKindCode(), 7);
    EXPECT_EQ(W().currentTask.GetStatus(), 0);
    EXPECT_EQ(Display(), "巨猿在许昌");
    EXPECT_EQ(Sounds().back(), "taketask");
}

TEST_F(Dispatch, GeneralsJoinFoundWhereTheyWereFoundOrLuredAndExhausted) {
    AddOwnGeneral(kLordIds[0], 0);
    W().profile.SetMapX(1);
    W().profile.SetMapY(1);
    // The display names mapGrid[3][5], taken from the message's last two digits, even though the
    // player stands at (1, 1). The found general arrives at full HP and the general count becomes
    // 1.
    Receive("iicc 2035");
    ASSERT_EQ(W().ownGenerals.Count(), 2);
    const GameEntity& found = W().ownGenerals[2];
    EXPECT_EQ(found.GetHp(), found.GetMaxHp());
    EXPECT_EQ(W().profile.GetGeneralCount(), 1);
    EXPECT_EQ(Display(), "你在" + W().mapGrid[3][5].GetName() + "找到了" + found.GetName() + "，从此" + found.GetName() +
                             "归入你的帐下听令！");
    EXPECT_EQ(CountSound("findok"), 1);

    // A lured general with id 21 arrives with HP 1, no troops and map x 0. The general count stays
    // at 1, and the message text is shown as sent.
    Receive("ww 21李四的武将投奔了你！");
    ASSERT_EQ(W().ownGenerals.Count(), 3);
    const GameEntity& lured = W().ownGenerals[3];
    EXPECT_EQ(lured.GetId(), 21);
    EXPECT_EQ(lured.GetHp(), 1);
    EXPECT_EQ(lured.GetTroops(), 0);
    EXPECT_EQ(lured.GetMapX(), 0);
    EXPECT_EQ(W().profile.GetGeneralCount(), 1);
    EXPECT_EQ(Display(), "李四的武将投奔了你！");
    EXPECT_EQ(CountSound("luresuccess"), 1);
}

// Whatever the server sends, a message that does not read changes nothing and never crashes.
TEST_F(Dispatch, MalformedMessagesAreDropped) {
    // The score of 7 with arenaGeneral 0 is checked at the end, so no malformed arena reward may
    // clear it.
    AddOwnGeneral(30, 7);
    W().arenaGeneral = 0;
    Window().SetText(Control::DisplayBox, "原样");
    // The inputs include an embedded NUL, given an explicit length of 10, and sound names that
    // look like paths or contain spaces or raw bytes. They also include numbers out of range and
    // fields that are cut short or followed by stray characters.
    const std::string cases[] = {
        "", "i", "ii", "iigg", "iigg999 86", "iigg  10 6", "iigg  19 9", "iigg  186x", "iicc  035", "iicc 2095",
        "iiff", "iidd", "iidd0", "iidd-3", "iiddabc", "iidd 5x",
        "rr0", "rr6", "rr", "rr3 ", "uu", "uu../../etc/passwd", "uusound name", "uu\xc9\xf9", "ww", "ww999话",
        "ww  0话", "iimm     3       5       5", "iiii94  5李四", "iiii34abc李四", "iill 3", "iill 3  12x",
        "ddcc", "ddccx", "dddd", "dddd     0", "ddnamex", "ddname ", "zz", "test", "iizz",
        std::string("iigg\0  186", 10), "kk", "ss", "tt12",
    };
    // A resume that reads, spoilt one field at a time.
    ResumeState resume{777, 0, 3, 4, 1, {{12, 80, 300, 5, 2, 0, 0, 7}}, {{2, 5, 30, 40, 120}}};
    const std::string good = WriteMessage(resume);
    // The unspoilt resume must read, so each spoilt copy fails only because of its one change.
    ASSERT_TRUE(ReadMessage<ResumeState>(good));
    const std::string spoilt[] = {
        good.substr(0, good.size() - 1),                       // the last record without its TAB
        good + "x",                                            // bytes after the last record
        std::string(good).replace(good.find(" 12"), 3, "999"),  // a roster id outside the roster
        std::string(good).replace(good.find("@") + 1, 1, "9"),  // a city off the board
        std::string(good).replace(good.find("!"), 1, "?"),     // no generals part
    };
    // In every step of the login, so that its words reach their readers too.
    constexpr LoginStep kSteps[] = {LoginStep::None,        LoginStep::Greeting,  LoginStep::Identification,
                                    LoginStep::Registration, LoginStep::Boxes,     LoginStep::ResumeLogin,
                                    LoginStep::SecretDue,    LoginStep::Playing};
    // Every spoilt resume is received at every login step.
    for (const LoginStep step : kSteps) {
        game->loginStep = step;
        for (const std::string& text : spoilt) Receive(text);
    }
    EXPECT_EQ(W().ownGenerals.Count(), 1);
    EXPECT_EQ(W().profile.GetGold(), 100);

    // These snapshots are taken after the spoilt resumes, and every malformed message below is
    // compared against them.
    const int gold = W().profile.GetGold();
    const size_t sounds = headless->audio.effects.size();
    const PlayerRecord self = W().localPlayer;
    for (const LoginStep step : kSteps) {
        game->loginStep = step;
        for (const std::string& text : cases) {
            Receive(text);
            EXPECT_EQ(W().ownGenerals.Count(), 1) << text;
            EXPECT_EQ(W().profile.GetGold(), gold) << text;
            EXPECT_EQ(W().profile.GetGeneralCount(), 0) << text;
            EXPECT_EQ(Display(), "原样") << text;
            EXPECT_EQ(headless->audio.effects.size(), sounds) << text;
            EXPECT_TRUE(W().localPlayer == self) << text;
            EXPECT_TRUE(W().currentTask.GetName().empty()) << text;
            // The timer period must also stay at 0.
            EXPECT_EQ(headless->timer.Period(), 0) << text;
        }
    }
    // No dialog may open, the arena score must stay at 7, and no cell from (1, 1) to (8, 6) may
    // gain an owner.
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(W().ownGenerals[1].GetScore(), 7);
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 6; ++y) EXPECT_EQ(W().mapGrid[x][y].GetOwner(), 0);
}

TEST_F(Dispatch, CellAnswersReachTheMoveList) {
    W().profile.SetMapX(3);
    W().profile.SetMapY(3);
    CellView look;
    // With the player at (3, 3), cell id 34 puts one item in the move list and sets cellY to 4,
    // the last digit of the id.
    look.cellId = 34;
    look.defence = 20;
    Receive(WriteMessage(look));
    EXPECT_EQ(Window().ItemCount(Control::MoveList), 1);
    EXPECT_EQ(W().localPlayer.cellY, 4);
}

// The secret a server gives is kept for that server and nickname; anything but a run of hex
// digits is not kept, so that no server can write other settings into the file.
TEST_F(Dispatch, OnlyASecretOfHexDigitsIsKept) {
    // Secrets are stored under the server address and nickname, and are taken only while the login
    // step is SecretDue.
    W().localPlayer.serverAddress = "127.0.0.1";
    game->loginStep = LoginStep::SecretDue;
    // A secret carrying CRLF and a section header is not kept, and the settings file gains no such
    // key.
    Receive("iiss\r\n[settings]\r\ncommunitySiteAddress=http://elsewhere");
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), "");
    EXPECT_EQ(IniRead(game->RunFile("settings.ini"), "settings", "communitySiteAddress"), "");
    // A run of 200 hex digits is refused as well, so length is bounded. The 32 digits below are
    // kept exactly as given.
    Receive("iiss" + std::string(200, 'a'));
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), "");
    Receive("iiss0123456789abcdef0123456789abcdef");
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), "0123456789abcdef0123456789abcdef");
}

}  // namespace
}  // namespace lc::testing

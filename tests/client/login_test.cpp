// The login exchange of a client against a server control played by the test over loopback.
#include "client/connect_commands.h"
#include "client_fixture.h"
#include "core/list_mode.h"
#include "platform/ini_file.h"

namespace lc::testing {
namespace {

// Runs the loop until done, the server sending the strays in turn meanwhile, one every 30 ms.
bool SendStraysUntil(ScriptedServer& server, const std::vector<std::string>& strays, const std::function<bool()>& done) {
    size_t sent = 0;
    QElapsedTimer since;
    since.start();
    return RunUntil([&] {
        if (since.elapsed() >= 30) {
            since.restart();
            server.SendText(strays[sent++ % strays.size()]);
        }
        return done();
    });
}

class Login : public ClientFixture {
protected:
    void SetUp() override { StartClient(server.Port()); }

    // A new game as the player starts it: the nickname, then the address.
    void ConnectNewGame(const std::string& nickname) {
        Dialogs().QueueText(nickname);
        Dialogs().QueueText(" 127.0.0.1 ");
        ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    }
    bool Connected() { return headless->client->IsConnected(); }
    // Starts a login with the player's answers in the boxes, the server answering each step with
    // what serverSays holds in turn; returns once the last has gone, the client's answer to each
    // before it come.
    struct LoginSteps {
        const char* name;
        bool returning;
        std::vector<std::string> dialogAnswers;
        std::vector<std::string> serverSays;
    };
    void StartLogin(const LoginSteps& c) {
        server.received.clear();
        headless->audio.effects.clear();
        for (const std::string& answer : c.dialogAnswers) Dialogs().QueueText(answer);
        ASSERT_TRUE(Window().ChooseMenu(c.returning ? kMenuReconnect : kMenuFirstConnect));
        ASSERT_FALSE(server.WaitForMessage(1).empty());
        for (size_t i = 0; i < c.serverSays.size(); ++i) {
            if (i > 0) {
                ASSERT_FALSE(server.WaitForMessage(i + 1).empty());
            }
            server.SendText(c.serverSays[i]);
        }
    }
    int OwnGeneralCount() {
        std::lock_guard lock(W().worldMutex);
        return W().ownGenerals.Count();
    }

    ScriptedServer server;
};

TEST_F(Login, NewGameIdentifiesRegistersAndStartsWithTheLord) {
    W().gameClock = 5;
    ConnectNewGame("张三");
    EXPECT_FALSE(Window().MenuEnabled(kMenuFirstConnect));
    EXPECT_FALSE(Window().MenuEnabled(kMenuReconnect));
    // The machine's identity leaves it only as a keyed hash.
    EXPECT_EQ(server.WaitForMessage(1), "bb01  列城烽烟    (V1.82" + IdentityHash("DISK123"));
    EXPECT_EQ(W().localPlayer.serverAddress, "127.0.0.1");

    server.Send(IndexAssigned{7});
    EXPECT_EQ(server.WaitForMessage(2), "gg张三");
    EXPECT_EQ(W().localPlayer.playerId, 7);
    EXPECT_EQ(W().profile.GetGold(), 500);
    EXPECT_EQ(W().localPlayer.identity, IdentityHash("DISK123"));
    game->iniWriter.Flush();  // written off the window thread
    EXPECT_EQ(IniRead(folder / "config.ini", "huaxia", "server"), "127.0.0.1");
    EXPECT_EQ(CountSound("linkok"), 1);

    const int lord = kLordIds[0];
    server.Send(LordAssigned{lord, 8, 6});
    ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
    const GameEntity& general = W().ownGenerals[1];
    EXPECT_EQ(general.GetId(), lord);
    EXPECT_EQ(general.GetHp(), general.GetMaxHp());
    EXPECT_EQ(general.GetTroops(), general.GetCommand() * 100);
    EXPECT_EQ(W().profile.GetGeneralCount(), 1);
    EXPECT_EQ(W().profile.GetMapX(), 8);
    EXPECT_EQ(W().localPlayer.cellY, 6);
    EXPECT_EQ(W().localPlayer.lastActionTime, 5);
    EXPECT_EQ(headless->timer.Period(), 1000);
    EXPECT_EQ(OpenMusic(), "huaxia");
    EXPECT_EQ(CountSound("findok"), 0);
    EXPECT_EQ(CountSound("p" + std::to_string(general.GetKindCode()) + "_hey"), 1);
    for (const char* item : {kMenuReconnect, kMenuFirstConnect, "建立服务器(&S)", "从推荐服务器IP进入新游戏或继续游戏(&I)"})
        EXPECT_FALSE(Window().MenuEnabled(item)) << item;
    for (const char* menu : {"查看(&V)", "互动(&D)", "设置(&S)"}) EXPECT_TRUE(Window().MenuEnabled(menu)) << menu;
    const std::string corner = W().mapGrid[8][6].GetName();
    EXPECT_EQ(Display(), "连接服务器成功！\r\n现在开始招揽你的列城烽烟人物吧！\r\n你在" + corner + "找到了" +
                             general.GetName() + "，从此" + general.GetName() + "归入你的帐下听令！\r\n按TAB键可回到武将列表。\r\n张三出现在" +
                             corner + "！");
    EXPECT_EQ(W().localPlayer.history[W().localPlayer.history.Count()].rfind("本次连线时间：", 0), 0u);
    // The generals' list is ready behind the text, and the text that names it keeps the focus.
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 2);
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    // The server learns at once that the player takes public chat, as the ticked mark says.
    EXPECT_EQ(server.WaitForMessage(3), WriteMessage(ChatAcceptReport{7, 1}));

    // A watcher asks for the battle log: an empty log goes as an empty text.
    server.SendText("dddd    12");
    EXPECT_EQ(server.WaitForMessage(4), "kk     7    12dd");
}

// A recommended server may name its port after the address; that port is the one connected to.
TEST_F(Login, AnAddressMayNameItsOwnPort) {
    headless->platform.settings.port = 1;  // nobody listens there
    Dialogs().QueueText("张三");
    Dialogs().QueueText("127.0.0.1:" + std::to_string(server.Port()));
    ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    EXPECT_EQ(server.WaitForMessage(1).substr(0, 4), "bb01");
    EXPECT_TRUE(Connected());
}

TEST_F(Login, TakenNicknameIsAskedAgainUntilItHasTwoToTenBytes) {
    ConnectNewGame("王五");
    server.WaitForMessage(1);
    server.Send(IndexAssigned{3});
    EXPECT_EQ(server.WaitForMessage(2), "gg王五");
    Dialogs().QueueText("x");
    Dialogs().QueueText("a_b");  // the separators are allowed here
    server.SendText("ddnamex");  // not the notice
    server.Send(NicknameTaken{});
    EXPECT_EQ(server.WaitForMessage(3), "gga_b");
    EXPECT_EQ(server.received.size(), 3u);
    EXPECT_EQ(W().localPlayer.nickname, "a_b");
    int asked = 0;
    for (const auto& shown : Dialogs().History()) asked += shown.text == "此昵称已被其他玩家使用，请重新取名（2-10字节）";
    EXPECT_EQ(asked, 2);
}

TEST_F(Login, ReturningPlayerLogsInWithPasswordAndGetsGeneralsAndCitiesBack) {
    W().savedNickname = "赵六";
    W().localPlayer.nickname = "旧名";
    Dialogs().QueueText("127.0.0.1");
    ASSERT_TRUE(Window().ChooseMenu(kMenuReconnect));
    EXPECT_EQ(server.WaitForMessage(1).substr(0, 4), "bb02");

    Dialogs().QueueButton(DialogButton::Cancel);  // keeps the saved nickname
    Dialogs().QueueText("12345678901");           // too long: asked again
    Dialogs().QueueText("secret");
    server.Send(IndexAssigned{5});
    EXPECT_EQ(server.WaitForMessage(2), "nn      赵六    secret     5");
    EXPECT_EQ(W().localPlayer.nickname, "赵六");
    ASSERT_GE(Dialogs().History().size(), 3u);
    EXPECT_TRUE(Dialogs().History().back().password);

    ResumeState state;
    state.gold = 1234;
    state.score = 56;
    state.x = 3;
    state.y = 4;
    state.generalCount = 4;  // found over the game; two are left
    state.generals = {{12, 80, 300, 5, 2, 0, 0, 7}, {40, 1, 0, 0, 0, 2, 5, 0}};
    state.cities = {{2, 5, 30, 40, 120}};
    Window().SetMenuChecked("自动接受公聊(&M)", false);
    server.Send(state);
    EXPECT_EQ(server.WaitForMessage(3), "ffii5");
    // The record on the server may still take chat from before: the mark is told again.
    EXPECT_EQ(server.WaitForMessage(4), WriteMessage(ChatAcceptReport{5, 0}));
    ASSERT_EQ(OwnGeneralCount(), 2);
    const GameEntity& first = W().ownGenerals[1];
    EXPECT_EQ(first.GetId(), 12);
    EXPECT_EQ(first.GetHp(), 80);
    EXPECT_EQ(first.GetTroops(), 300);
    EXPECT_EQ(first.GetWeaponAt(), 5);
    EXPECT_EQ(first.GetArmourAt(), 2);
    EXPECT_EQ(first.GetScore(), 7);
    EXPECT_EQ(W().ownGenerals[2].GetMapY(), 5);
    const MapCell& city = W().mapGrid[2][5];
    EXPECT_EQ(city.GetOwner(), 5);
    EXPECT_EQ(city.GetToll(), 30);
    EXPECT_EQ(city.GetCellValue(), 40);
    EXPECT_EQ(city.GetDefence(), 120);
    EXPECT_EQ(W().profile.GetGold(), 1234);
    EXPECT_EQ(W().profile.GetScore(), 56);
    EXPECT_EQ(W().profile.GetGeneralCount(), 4);
    EXPECT_EQ(W().localPlayer.cellX, 3);
    EXPECT_EQ(W().localPlayer.lastActionTime, 1);
    EXPECT_EQ(headless->timer.Period(), 1000);
    EXPECT_EQ(CountSound("continue"), 1);
    EXPECT_EQ(OpenMusic(), "huaxia");
    // The own generals' list is ready, and the display box tells of the return.
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_EQ(Display(), "重新连接服务器成功！\r\n欢迎回到列城烽烟，继续你的征战吧！\r\n按TAB键可回到武将列表。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 1 + W().ownGenerals.Count());
    EXPECT_FALSE(Window().Enabled(Control::MoveList));
    EXPECT_TRUE(Window().MenuEnabled("查看(&V)"));
    EXPECT_FALSE(Window().MenuEnabled("建立服务器(&S)"));
}

TEST_F(Login, RefusedIdentificationShowsTheBoxAndTheLostConnection) {
    Window().AddItem(Control::SelectionList, "旧的一行");
    W().listMode = ListMode::Players;
    Window().SetText(Control::DisplayBox, "连接服务器10.9.8.7（端口19820）失败：连接超时，对方没有回应。");
    ConnectNewGame("张三");
    server.WaitForMessage(1);
    server.Send(ErrorNotice{"版本不对，请更新游戏。"});
    server.CloseConnection();
    ASSERT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
    ASSERT_EQ(Dialogs().History().back().text, "版本不对，请更新游戏。");
    EXPECT_EQ(Dialogs().History().back().caption, "信息：");
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 0);
    EXPECT_EQ(W().listMode, ListMode::Idle);
    // Refused before the game started: the player may connect again at once, and is told so.
    EXPECT_TRUE(Window().MenuEnabled(kMenuFirstConnect));
    EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
    // The reason and the line stand under this attempt's own, not under an earlier attempt's failure.
    EXPECT_EQ(Display(), "正在连接服务器127.0.0.1（端口" + std::to_string(server.Port()) +
                             "）……\r\n版本不对，请更新游戏。\r\n与服务器的连接已经断开。您可以从文件菜单重新连接服务器。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

TEST_F(Login, RefusedResumeShowsTheServersText) {
    Dialogs().QueueText("127.0.0.1");
    ASSERT_TRUE(Window().ChooseMenu(kMenuReconnect));
    server.WaitForMessage(1);
    Dialogs().QueueText("赵六");
    Dialogs().QueueText("");
    server.Send(IndexAssigned{2});
    EXPECT_EQ(server.WaitForMessage(2), "nn      赵六          " + std::string("     2"));
    server.Send(DisplayText{"密码错误，请重新尝试连接！"});
    server.CloseConnection();
    ASSERT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
    EXPECT_EQ(Display(), "密码错误，请重新尝试连接！\r\n与服务器的连接已经断开。您可以从文件菜单重新连接服务器。");
    EXPECT_EQ(CountSound("message"), 1);
    EXPECT_EQ(OwnGeneralCount(), 0);
    // The text says to try again, and both connect commands are there to do it.
    EXPECT_TRUE(Window().MenuEnabled(kMenuFirstConnect));
    EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
    Dialogs().QueueText("127.0.0.1");
    ASSERT_TRUE(Window().ChooseMenu(kMenuReconnect));
    EXPECT_EQ(server.WaitForMessage(3).substr(0, 4), "bb02");
}

// A connection lost in the middle of a game: the line says how to go on, and the connect commands
// stay off (this run's game state belongs to that game).
TEST_F(Login, ConnectionLostDuringTheGameSaysHowToContinue) {
    ConnectNewGame("张三");
    server.WaitForMessage(1);
    server.Send(IndexAssigned{7});
    server.WaitForMessage(2);
    server.Send(LordAssigned{kLordIds[0], 8, 6});
    ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
    const std::string before = Display();
    server.CloseConnection();
    ASSERT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
    EXPECT_EQ(Display(), before + "\r\n与服务器的连接已经断开！如需继续游戏，请重启游戏后点击‘继续游戏_重连服务器’。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_FALSE(Window().MenuEnabled(kMenuFirstConnect));
    EXPECT_FALSE(Window().MenuEnabled(kMenuReconnect));
}

// A game the server ends with words of its own and a close (given to a newcomer) is not to be
// continued: the client tells only the loss, there and when a command asks the server later. A
// text the server sent earlier in the game, or an ordinary reply a while before the line goes,
// leaves a lost line's advice as it is.
TEST_F(Login, AGameTheServerEndsWithItsWordsIsNotSentBackToContinue) {
    const std::string givenAway = "你所在的网络新开的游戏太多，你这局尚未玩起来的新游戏已让给了别处新来的玩家。"
                                  "如要再玩，请重启游戏后点击‘新游戏_首次连接服务器’重新开始！";
    const char* closed = "与服务器的连接已经断开！请重启游戏后再连接服务器。";
    const char* lost = "与服务器的连接已经断开！如需继续游戏，请重启游戏后点击‘继续游戏_重连服务器’。";
    struct Case {
        const char* name;
        std::vector<std::string> lastWords;  // what the server sends before it closes
        int64_t quietMs;                     // how long after them the line goes
        const char* told;
    };
    const Case cases[] = {
        {"GivenAway", {WriteMessage(DisplayText{givenAway})}, 0, closed},
        {"GivenAwayOnASlowLine", {WriteMessage(DisplayText{givenAway})}, 500, closed},
        {"ABoxThenClosed", {WriteMessage(ErrorNotice{"出错！"})}, 0, closed},
        {"ATextEarlier", {WriteMessage(DisplayText{"密码设置成功！"}), WriteMessage(PlaySound{"message"})}, 0, lost},
        // An ordinary reply, and the line lost a while later: nothing to do with the reply.
        {"AReplyThenQuiet", {WriteMessage(DisplayText{"密码设置成功！"})}, 1500, lost},
        {"ABoxThenQuiet", {WriteMessage(ErrorNotice{"没有找到对方！"})}, 1500, lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer own;
        game.reset();
        headless.reset();
        StartClient(own.Port());
        Dialogs().QueueText("张三");
        Dialogs().QueueText("127.0.0.1");
        ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
        own.WaitForMessage(1);
        own.Send(IndexAssigned{7});
        own.WaitForMessage(2);
        own.Send(LordAssigned{kLordIds[0], 8, 6});
        ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
        const std::string shown = Display();
        const size_t boxes = Dialogs().History().size();
        for (const std::string& words : c.lastWords) own.SendText(words);
        RunUntil([] { return false; }, 100);
        if (c.quietMs > 0) {
            // The words have come; the line goes that long after them.
            ASSERT_TRUE(RunUntil([&] { return Display() != shown || Dialogs().History().size() > boxes; }));
            headless->clock.AdvanceMs(c.quietMs);
        }
        own.CloseConnection();
        ASSERT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
        const std::string display = Display();
        EXPECT_EQ(display.substr(display.rfind("\r\n") + 2), c.told);
        Window().SetMenuEnabled("查看(&V)", true);
        ASSERT_TRUE(Window().ChooseMenu("查看玩家列表(&P)"));
        EXPECT_EQ(Display(), c.told);
    }
}

TEST_F(Login, EmptyNicknameOpensTheManualAndDoesNotConnect) {
    Dialogs().QueueButton(DialogButton::Cancel);
    ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    ASSERT_EQ(headless->links.Opened().size(), 1u);
    EXPECT_EQ(headless->links.Opened()[0], "游戏操作说明.html");
    EXPECT_TRUE(Window().MenuEnabled(kMenuFirstConnect));
    EXPECT_EQ(Dialogs().Pending(), 0u);
}

// The nickname box names only what the player can do: Esc opens the manual, and the help menu's
// item asks the administrators for an invitation.
TEST_F(Login, TheNicknamePromptNamesOnlyWhatExists) {
    ConnectNewGame("张三");
    const std::string prompt = Dialogs().History().front().text;
    EXPECT_EQ(prompt.find("TAB"), std::string::npos);
    const std::string item = "向声弈管理员索取邀请码(&M)";
    EXPECT_NE(prompt.find("帮助菜单中选择‘" + item.substr(0, item.size() - 4) + "’"), std::string::npos) << prompt;
    EXPECT_GE(Window().MenuIndex(item), 0);
    EXPECT_GE(Window().MenuIndex("帮助(&H)"), 0);
}

// A server picked in the list serves the command it started; afterwards the address is asked
// again, so that another one can be typed.
TEST_F(Login, AServerPickedInTheListIsUsedOnce) {
    W().listMode = ListMode::ServerList;
    Window().SetItems(Control::SelectionList, {{"以下是……", 0}, {"列城烽烟01区：127.0.0.1", 1}}, 1);
    Dialogs().QueueText("张三");
    ASSERT_TRUE(Window().PressKey(Control::SelectionList, vk::kReturn));
    EXPECT_EQ(server.WaitForMessage(1).substr(0, 4), "bb01");
    EXPECT_EQ(Dialogs().Pending(), 0u);
    server.Send(ErrorNotice{"满了。"});
    server.CloseConnection();
    ASSERT_TRUE(RunUntil([&] { return Window().MenuEnabled(kMenuFirstConnect); }));

    const size_t asked = Dialogs().History().size();
    Dialogs().QueueText("李四");
    Dialogs().QueueText("localhost");
    ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    ASSERT_EQ(Dialogs().History().size(), asked + 2);
    EXPECT_EQ(Dialogs().History().back().text, "请输入服务器IP地址");
    EXPECT_EQ(W().localPlayer.serverAddress, "localhost");
}

TEST_F(Login, BadNicknameAtANewGameIsAskedAgain) {
    for (const char* bad : {"a", "六个汉字太长了", "a@b", "a_b"}) Dialogs().QueueText(bad);
    Dialogs().QueueButton(DialogButton::Cancel);  // Cancel keeps the bad one: asked again
    ConnectNewGame("五个汉字长");                // ten bytes: good
    EXPECT_EQ(server.WaitForMessage(1).substr(0, 4), "bb01");
    EXPECT_EQ(W().localPlayer.nickname, "五个汉字长");
}

// A server that greets and then stops answering, at each step of the login that waits for its
// answer: once the answer is due the attempt fails with a text and "ban", and both connect
// commands come back.
TEST_F(Login, AServerThatStopsAnsweringInTheMiddleOfTheLoginFailsTheAttempt) {
    headless->client->SetReplyTimeout(kStepTimeOutMs);  // the game's own limit is some seconds
    struct Step {
        std::string serverSays;  // empty: only the greeting
        std::string clientAnswers;  // the start of the client's answer
    };
    struct Case {
        const char* name;
        bool returning;
        std::vector<std::string> dialogAnswers;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"Identification", false, {"张三", "127.0.0.1"}, {{"", "bb01"}}},
        {"NicknameRegistration", false, {"张三", "127.0.0.1"}, {{"", "bb01"}, {WriteMessage(IndexAssigned{7}), "gg张三"}}},
        {"AnotherNickname", false, {"张三", "127.0.0.1", "李四"},
         {{"", "bb01"}, {WriteMessage(IndexAssigned{7}), "gg张三"}, {WriteMessage(NicknameTaken{}), "gg李四"}}},
        {"ResumeLogin", true, {"127.0.0.1", "赵六", "secret"}, {{"", "bb02"}, {WriteMessage(IndexAssigned{5}), "nn"}}},
    };
    const std::string failed = "连接服务器127.0.0.1（端口" + std::to_string(server.Port()) +
                               "）失败：服务器没有回答登录请求，它可能已经停止响应。\r\n请检查服务器地址和网络后，从文件菜单重新连接。";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.received.clear();
        headless->audio.effects.clear();
        for (const std::string& answer : c.dialogAnswers) Dialogs().QueueText(answer);
        const int leftBefore = server.left;
        ASSERT_TRUE(Window().ChooseMenu(c.returning ? kMenuReconnect : kMenuFirstConnect));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (!c.steps[i].serverSays.empty()) server.SendText(c.steps[i].serverSays);
            EXPECT_EQ(server.WaitForMessage(i + 1).rfind(c.steps[i].clientAnswers, 0), 0u) << i;
        }
        ASSERT_TRUE(RunUntil([&] { return Window().MenuEnabled(kMenuFirstConnect); }));
        EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
        EXPECT_FALSE(Connected());
        ASSERT_FALSE(Sounds().empty());
        EXPECT_EQ(Sounds().back(), "ban");
        EXPECT_EQ(Display(), failed);
        EXPECT_EQ(Window().Focus(), Control::DisplayBox);
        EXPECT_TRUE(RunUntil([&] { return server.left > leftBefore; }));
        EXPECT_EQ(server.received.size(), c.steps.size());
    }
}

// A server that sends anything but the answer a step waits for (a sound, a message the client
// does not know, an answer that does not read, its greeting again), again and again: none of it
// ends the step's wait or puts off its end, and the attempt fails once the answer is due, as with
// a silent server.
TEST_F(Login, OnlyAStepsOwnAnswerEndsItsWait) {
    headless->client->SetReplyTimeout(kStepTimeOutMs);  // the game's own limit is some seconds
    const std::vector<std::string> strays = {WriteMessage(PlaySound{"message"}), "zzzz", "iidd", "iigg", "iiff", "ddnam",
                                             WriteMessage(IdentityRequest{})};
    // Each step's answer, until the one that does not come.
    const LoginSteps cases[] = {
        {"Identification", false, {"张三", "127.0.0.1"}, {}},
        {"NicknameRegistration", false, {"张三", "127.0.0.1"}, {WriteMessage(IndexAssigned{7})}},
        {"AnotherNickname", false, {"张三", "127.0.0.1", "李四"}, {WriteMessage(IndexAssigned{7}), WriteMessage(NicknameTaken{})}},
        {"ResumeLogin", true, {"127.0.0.1", "赵六", "secret"}, {WriteMessage(IndexAssigned{5})}},
    };
    for (const LoginSteps& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartLogin(c));
        ASSERT_FALSE(server.WaitForMessage(c.serverSays.size() + 1).empty());
        ASSERT_TRUE(SendStraysUntil(server, strays, [&] { return Window().MenuEnabled(kMenuFirstConnect); }));
        EXPECT_FALSE(Connected());
        EXPECT_EQ(Sounds().back(), "ban");
        EXPECT_NE(Display().find("失败：服务器没有回答登录请求"), std::string::npos) << Display();
        EXPECT_EQ(server.received.size(), c.serverSays.size() + 1);
    }
}

// A refusal is the answer a step waits for, whether the server then closes or, as when no lord is
// left, keeps the connection: the attempt ends there, both connect commands come back at once, and
// no "no answer" failure follows the server's own words.
TEST_F(Login, ARefusalEndsTheStepItAnswers) {
    const int replyMs = kStepTimeOutMs;
    headless->client->SetReplyTimeout(replyMs);  // the game's own limit is some seconds
    // The last of what the server says is the refusal.
    const LoginSteps cases[] = {
        {"NoLordLeft", false, {"张三", "127.0.0.1"},
         {WriteMessage(IndexAssigned{7}), WriteMessage(ErrorNotice{"很遗憾，现在战场上已经没有任何战士了，请投奔别处吧！"})}},
        {"WrongPassword", true, {"127.0.0.1", "赵六", "secret"},
         {WriteMessage(IndexAssigned{5}), WriteMessage(DisplayText{"密码错误，请重新尝试连接！"})}},
    };
    for (const LoginSteps& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartLogin(c));
        ASSERT_TRUE(RunUntil([&] { return Window().MenuEnabled(kMenuFirstConnect); }));
        EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
        RunUntil([] { return false; }, 2 * replyMs);  // twice the step's limit
        EXPECT_EQ(Display().find("失败"), std::string::npos) << Display();
        EXPECT_EQ(CountSound("ban"), 0);
    }
}

// A refusal of the login, in a box or as a text, whether the server then closes the connection
// or keeps it (no lord left): once it is answered the display box holds its words and, under
// them, where the player stands: no longer connected, with both connect commands to try again.
// Nothing of the attempt ("正在连接……") is the last word.
TEST_F(Login, ARefusalsWordsStayInTheDisplayBoxWithWhereThePlayerStands) {
    const std::string lost = "与服务器的连接已经断开。您可以从文件菜单重新连接服务器。";
    const std::string noLord = "很遗憾，现在战场上已经没有任何战士了，请投奔别处吧！";
    const std::string known = "您已连线此服务器，不能再连了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
    const std::string wrong = "密码错误，请重新尝试连接！";
    struct Case {
        const char* name;
        bool greets;
        bool returning;
        std::vector<std::string> dialogAnswers;
        std::vector<std::string> serverSays;  // each after the client's answer to the one before
        bool serverCloses;
        std::string display;  // after the line of the attempt, when the refusal is a box
    };
    const Case cases[] = {
        {"NoLordLeftKeepsTheConnection", true, false, {"张三", "127.0.0.1"},
         {WriteMessage(IndexAssigned{7}), WriteMessage(ErrorNotice{noLord})}, false, noLord + "\r\n" + lost},
        {"NoLordLeftAndClosed", true, false, {"张三", "127.0.0.1"},
         {WriteMessage(IndexAssigned{7}), WriteMessage(ErrorNotice{noLord})}, true, noLord + "\r\n" + lost},
        {"NicknameRefusedKeepsTheConnection", true, false, {"张三", "127.0.0.1"},
         {WriteMessage(IndexAssigned{7}), WriteMessage(ErrorNotice{"出错！"})}, false, "出错！\r\n" + lost},
        {"IdentificationRefused", true, false, {"张三", "127.0.0.1"}, {WriteMessage(ErrorNotice{known})}, true,
         known + "\r\n" + lost},
        {"ServerFullAtTheDoor", false, false, {"张三", "127.0.0.1"}, {WriteMessage(ErrorNotice{"服务器的连线已满，请稍后再试！"})},
         true, "服务器的连线已满，请稍后再试！\r\n" + lost},
        {"ResumeRefused", true, true, {"127.0.0.1", "赵六", "secret"},
         {WriteMessage(IndexAssigned{5}), WriteMessage(DisplayText{wrong})}, true, ""},
        {"ResumeRefusedKeepsTheConnection", true, true, {"127.0.0.1", "赵六", "secret"},
         {WriteMessage(IndexAssigned{5}), WriteMessage(DisplayText{wrong})}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer own(c.greets);
        game.reset();
        headless.reset();
        StartClient(own.Port());
        for (const std::string& answer : c.dialogAnswers) Dialogs().QueueText(answer);
        ASSERT_TRUE(Window().ChooseMenu(c.returning ? kMenuReconnect : kMenuFirstConnect));
        const std::string attempt = Display();
        size_t answered = 0;
        if (c.greets) {
            ASSERT_FALSE(own.WaitForMessage(++answered).empty());
        } else {
            ASSERT_TRUE(RunUntil([&] { return own.entered > 0; }));
        }
        for (size_t i = 0; i < c.serverSays.size(); ++i) {
            own.SendText(c.serverSays[i]);
            if (i + 1 < c.serverSays.size()) {
                ASSERT_FALSE(own.WaitForMessage(++answered).empty());
            }
        }
        if (c.serverCloses) own.CloseConnection();
        EXPECT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
        RunUntil([] { return false; }, 200);  // whatever else would come
        EXPECT_EQ(Display(), c.display.empty() ? wrong + "\r\n" + lost : attempt + "\r\n" + c.display);
        EXPECT_EQ(Window().Focus(), Control::DisplayBox);
        EXPECT_FALSE(Connected());
        EXPECT_TRUE(Window().MenuEnabled(kMenuFirstConnect));
        EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
        EXPECT_EQ(CountSound("offline"), 1);
        EXPECT_EQ(CountSound("ban"), 0);
    }
}

// The server's first word is its greeting: a server that connects and sends anything else never
// gets the client's identification, and the attempt fails once the greeting is due.
TEST(LoginFailure, OnlyTheGreetingEndsTheWaitForIt) {
    ScriptedServer server(false);
    BareClient client(server.Port());
    HeadlessPlatform& headless = client.headless;
    headless.client->SetAnswerTimeout(300);  // the game's own limit is a few seconds
    headless.dialogs.QueueText("赵六");
    headless.dialogs.QueueText("127.0.0.1");
    ASSERT_TRUE(headless.window.ChooseMenu(kMenuFirstConnect));
    ASSERT_TRUE(RunUntil([&] { return headless.client->IsConnected(); }));
    ASSERT_TRUE(SendStraysUntil(server, {WriteMessage(PlaySound{"message"}), "zzzz"},
                                [&] { return headless.window.MenuEnabled(kMenuFirstConnect); }));
    EXPECT_TRUE(server.received.empty());
    EXPECT_NE(headless.window.Text(Control::DisplayBox).find("失败：对方接受了连接，却一直没有回应"), std::string::npos);
}

// A server that answers every step: the login ends in the game and the connection stays, however
// long the player then takes.
TEST_F(Login, AServerThatAnswersEveryStepKeepsTheConnection) {
    const int replyMs = kStepTimeOutMs;
    headless->client->SetReplyTimeout(replyMs);
    ConnectNewGame("王五");
    server.WaitForMessage(1);
    server.Send(IndexAssigned{3});
    EXPECT_EQ(server.WaitForMessage(2), "gg王五");
    Dialogs().QueueText("李四");
    server.Send(NicknameTaken{});
    EXPECT_EQ(server.WaitForMessage(3), "gg李四");
    server.Send(LordAssigned{kLordIds[0], 8, 6});
    ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
    RunUntil([] { return false; }, 2 * replyMs);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(CountSound("ban"), 0);
    EXPECT_FALSE(Window().MenuEnabled(kMenuFirstConnect));
}

}  // namespace

// Connecting where nobody listens offers both connect commands again.
TEST(LoginFailure, FailedConnectionAttemptEnablesTheConnectCommandsAgain) {
    uint16_t deadPort;
    {
        ScriptedServer gone;
        deadPort = gone.Port();
    }
    BareClient client(deadPort);
    HeadlessPlatform& headless = client.headless;
    headless.dialogs.QueueText("赵六");
    headless.dialogs.QueueText("127.0.0.1");
    ASSERT_TRUE(headless.window.ChooseMenu(kMenuFirstConnect));
    EXPECT_FALSE(headless.window.MenuEnabled(kMenuReconnect));
    EXPECT_TRUE(RunUntil([&] { return headless.window.MenuEnabled(kMenuReconnect); }));
    EXPECT_TRUE(headless.window.MenuEnabled(kMenuFirstConnect));
    // The player is told which address failed, and why.
    ASSERT_EQ(headless.audio.effects.size(), 1u);
    EXPECT_EQ(headless.audio.effects[0].stem(), "ban");
    EXPECT_EQ(headless.window.Text(Control::DisplayBox),
              "连接服务器127.0.0.1（端口" + std::to_string(deadPort) +
                  "）失败：对方拒绝了连接，这个地址上没有正在运行的服务器，或者端口被防火墙挡住了。\r\n"
                  "请检查服务器地址和网络后，从文件菜单重新连接。");
    EXPECT_EQ(headless.window.Focus(), Control::DisplayBox);
}

// A server that takes the connection and never says a word: the attempt says at once where it
// goes (what an earlier attempt said is gone), and once the server's answer is due it fails with
// a text and "ban", both connect commands back.
TEST(LoginFailure, AServerThatNeverAnswersFailsWithATextOnceItsAnswerIsDue) {
    std::unique_ptr<TcpServerControl> silent = MakeQtTcpServer();
    silent->SetAddress("127.0.0.1");
    silent->SetPort(0);
    silent->SetEvents({});
    ASSERT_TRUE(silent->Listen());
    BareClient client(silent->Port());
    HeadlessPlatform& headless = client.headless;
    headless.client->SetAnswerTimeout(300);  // the game's own limit is a few seconds

    WindowModel& window = headless.window;
    window.SetText(Control::DisplayBox, "连接服务器10.9.8.7（端口19820）失败：连接超时，对方没有回应。");
    headless.dialogs.QueueText("赵六");
    headless.dialogs.QueueText("127.0.0.1");
    ASSERT_TRUE(window.ChooseMenu(kMenuFirstConnect));
    const std::string where = "服务器127.0.0.1（端口" + std::to_string(silent->Port()) + "）";
    EXPECT_EQ(window.Text(Control::DisplayBox), "正在连接" + where + "……");
    EXPECT_EQ(window.Focus(), Control::DisplayBox);
    EXPECT_FALSE(window.MenuEnabled(kMenuFirstConnect));
    EXPECT_TRUE(headless.audio.effects.empty());

    ASSERT_TRUE(RunUntil([&] { return window.MenuEnabled(kMenuFirstConnect); }));
    EXPECT_TRUE(window.MenuEnabled(kMenuReconnect));
    ASSERT_EQ(headless.audio.effects.size(), 1u);
    EXPECT_EQ(headless.audio.effects[0].stem(), "ban");
    EXPECT_EQ(window.Text(Control::DisplayBox),
              "连接" + where + "失败：对方接受了连接，却一直没有回应，那里可能不是本游戏的服务器，或者服务器已经停止响应。\r\n"
                               "请检查服务器地址和网络后，从文件菜单重新连接。");
    EXPECT_FALSE(headless.client->IsConnected());
}

}  // namespace lc::testing

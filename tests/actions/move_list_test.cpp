/*
 * Drives OnMoveListKeyPressed through a headless window and a real loopback TCP connection,
 * reading what the client sends off a listening server. Ctrl with an arrow asks the server to move
 * the player (ffdd), a plain arrow asks it to look one cell on from the looked-at cell (ffcc), and
 * Space asks for the looked-at cell's description (ffff). Each request sets busy, and the position
 * or the looked-at cell changes only when an answer comes. Move requests pass the stay, gold, task
 * and busy checks in that order. The last test adds a second game as server, through
 * DispatchWorldQuery and HandleCellInformation, to follow one step from the key to the answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/move_list.h"
#include "client/cell_information.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "server/world_query.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;
using Sounds = std::vector<std::string>;
using testing::RunUntil;

// Sent() sends this last; because one TCP connection keeps order, seeing it means every earlier
// message has arrived.
constexpr const char* kMarker = "zzmarker";

// A client instance in the map view, player 7 at 洛阳 (4, 4) with 500 gold and army power 300,
// connected to a server control of the test that records what the client sends. Keys reach the
// move list box's handler as the person presses them.
class MoveListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        server->SetAddress("127.0.0.1");
        // Port 0 lets the system pick a free port, which is read back with Port() when the client
        // connects.
        server->SetPort(0);
        // Every message the client sends is recorded in order.
        server->SetEvents({.dataArrived = [this](const std::string&, const std::string& m) { received.push_back(m); }});
        ASSERT_TRUE(server->Listen());
        SetUpGameData(game.world);
        WorldState& world = game.world;
        world.listMode = ListMode::MapView;
        world.localPlayer.playerId = 7;
        world.profile.SetMapX(4);
        world.profile.SetMapY(4);
        world.localPlayer.cellX = 4;
        world.localPlayer.cellY = 4;
        world.profile.SetGold(500);
        // 300 * 30 = 9000, which makes the power 300 that ends each move request.
        world.profile.SetScore(300 * 30);  // no generals: the army power is the score div 30
        // A nonzero clock lets lastActionTime sit at the clock minus the seconds since the last
        // move.
        world.gameClock = 100;
        // Only keys on the move list reach the handler.
        host.window.events.keyPressed = [this](Control control, int keyCode, int modifiers) {
            if (control == Control::MoveList) OnMoveListKeyPressed(game, keyCode, modifiers);
        };
        host.window.AddItem(Control::MoveList, "洛阳：城防45，过路费90两黄金，");
        bool connected = false;
        host.client->SetEvents({.connected = [&] { connected = true; }});
        host.client->Connect("127.0.0.1", server->Port());
        // Waits so that no test sends before the connection is up.
        ASSERT_TRUE(RunUntil([&] { return connected; }));
    }

    void Press(int keyCode, int modifiers = 0) { host.window.PressKey(Control::MoveList, keyCode, modifiers); }
    // Everything the client has sent so far (a marker sent last arrives last).
    Messages Sent() {
        // The marker travels on the same connection, after the client's own sends.
        host.client->Send(kMarker);
        EXPECT_TRUE(RunUntil([&] { return !received.empty() && received.back() == kMarker; }));
        // Drops the marker, leaving only the client's messages.
        received.pop_back();
        Messages messages = std::move(received);
        // Cleared after the move so that the next call starts from nothing.
        received.clear();
        return messages;
    }
    Sounds TakeSounds() {
        Sounds names;
        // Stems drop the folder and extension, so sounds compare by name.
        for (const auto& path : host.audio.effects) names.push_back(path.stem().string());
        host.audio.effects.clear();
        return names;
    }
    // The game timer has run down the throttle and the stay.
    void TimePasses(int seconds = 30) {
        // Thirty seconds pass the stay when there is no bonus, and clearing busy lets the next key
        // act.
        game.world.gameClock += seconds;
        game.world.localPlayer.busy = 0;
    }
    PlayerRecord& Me() { return game.world.localPlayer; }
    std::string Display() { return host.window.Text(Control::DisplayBox); }

    // Declaration order matters: folder exists before host uses its path, and host exists before
    // game uses its platform. They are destroyed in reverse.
    std::unique_ptr<TcpServerControl> server = MakeQtTcpServer();
    Messages received;
    testing::TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
};

// Each request pads player 7 to 6 wide, gives the target x and y one digit each, then the
// cheap-toll flag and the army power 8 wide. From (4, 4), up reads 45 and left reads 34.
TEST_F(MoveListKeys, CtrlArrowsAskToMoveFromThePlayersPosition) {
    Me().cellX = 1;  // the looked-at cell plays no part in a move
    Me().cellY = 1;
    const struct {
        int key;
        const char* message;
    } cases[] = {
        {vk::kUp, "ffdd     7450     300"},
        {vk::kDown, "ffdd     7430     300"},
        {vk::kLeft, "ffdd     7340     300"},
        {vk::kRight, "ffdd     7540     300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the busy flag the previous move set.
        TimePasses();
        Press(c.key, kModCtrl);
        EXPECT_EQ(Sent(), Messages{c.message});
        EXPECT_EQ(TakeSounds(), Sounds{});
        EXPECT_EQ(Me().busy, 1);
        // The move stamps its time, which the stay check reads on the next move.
        EXPECT_EQ(Me().lastActionTime, game.world.gameClock);
        // The position changes only with the server's answer.
        EXPECT_EQ(game.world.profile.GetMapX() * 10 + game.world.profile.GetMapY(), 44);
    }
}

// Refusals in the order they are checked; a refusal with a text plays "ban" and puts the text
// into the display box, which takes the focus. Nothing is sent.
TEST_F(MoveListKeys, MoveChecksStayGoldTaskAndBusyInOrder) {
    // The stay needed is 30 seconds less the stay bonus. With a bonus of 25 it is 5, so 5 seconds
    // since the last move pass and 4 are refused, with the text naming 5.
    const std::string stay30 = "你在洛阳停留时间不足30秒，现在还不能离开这里！";
    const std::string stay5 = "你在洛阳停留时间不足5秒，现在还不能离开这里！";
    // Fewer than 10 gold refuses a move.
    const std::string noGold = "你身边连10两黄金都没带，何以游历祖国大好河山？！";
    // States 2 and 3 with a named task of status 0 are refused; state 0 or status 1 passes.
    const std::string onTask = "你肩负重任，怎么还这样缩头藏脑的？还不快快现身，光明正大地去执行任务！？";
    struct Case {
        const char* name;
        int sinceLastMove;  // 0: no move yet
        int stayBonus, gold, state;
        const char* task;
        int taskStatus, busy;
        std::string refusal;  // empty: no text
        Sounds sounds;
        bool sends;
    };
    // Each later check is paired with an earlier one that also fails, to show which refusal wins:
    // stay before gold, gold before task, task before busy.
    const Case cases[] = {
        {"FirstMoveIsNotHeld", 0, 0, 500, 0, "", 0, 0, "", {}, true},
        {"TwentyNineSecondsAreTooFew", 29, 0, 500, 0, "", 0, 0, stay30, {"ban"}, false},
        {"ThirtySecondsAreEnough", 30, 0, 500, 0, "", 0, 0, "", {}, true},
        {"StayBonusFiveSecondsPass", 5, 25, 500, 0, "", 0, 0, "", {}, true},
        {"StayBonusFourSecondsShowTheWholeStay", 4, 25, 500, 0, "", 0, 0, stay5, {"ban"}, false},
        {"TenGoldPass", 0, 0, 10, 0, "", 0, 0, "", {}, true},
        {"NineGoldAreRefused", 0, 0, 9, 0, "", 0, 0, noGold, {"ban"}, false},
        {"StayIsCheckedBeforeGold", 1, 0, 9, 0, "", 0, 0, stay30, {"ban"}, false},
        {"OpenTaskUnderTruceSign", 0, 0, 500, 2, "剿匪", 0, 0, onTask, {"ban"}, false},
        {"OpenTaskHidden", 0, 0, 500, 3, "剿匪", 0, 0, onTask, {"ban"}, false},
        {"OpenTaskInNormalStance", 0, 0, 500, 0, "剿匪", 0, 0, "", {}, true},
        {"DoneTaskUnderTruceSign", 0, 0, 500, 2, "剿匪", 1, 0, "", {}, true},
        {"GoldIsCheckedBeforeTask", 0, 0, 9, 2, "剿匪", 0, 0, noGold, {"ban"}, false},
        {"BusyAlone", 0, 0, 500, 0, "", 0, 1, "", {"busy"}, false},
        {"TaskIsCheckedBeforeBusy", 0, 0, 500, 3, "剿匪", 0, 2, onTask, {"ban"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldState& world = game.world;
        // Time 0 means no earlier move, so no stay applies.
        Me().lastActionTime = c.sinceLastMove == 0 ? 0 : world.gameClock - c.sinceLastMove;
        const int lastBefore = Me().lastActionTime;
        world.profile.SetStayBonus(c.stayBonus);
        world.profile.SetGold(c.gold);
        Me().state = c.state;
        // A fresh entity, so the previous case's task does not carry over.
        world.currentTask = GameEntity();
        world.currentTask.SetName(c.task);
        world.currentTask.SetStatus(c.taskStatus);
        Me().busy = c.busy;
        // If this text survives, no refusal wrote to the box.
        host.window.SetText(Control::DisplayBox, "之前");
        host.window.SetFocus(Control::MoveList);

        Press(vk::kUp, kModCtrl);
        const Messages sent = Sent();
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Display(), c.refusal.empty() ? "之前" : c.refusal);
        EXPECT_EQ(host.window.Focus(), c.refusal.empty() ? Control::MoveList : Control::DisplayBox);
        // A sent move sets busy to 1; a refusal leaves the case's own value.
        EXPECT_EQ(Me().busy, c.sends ? 1 : c.busy);
        EXPECT_EQ(Me().lastActionTime, c.sends ? world.gameClock : lastBefore);
        world.gameClock += 100;
    }
}

// The board runs x 1 to 8 and y 1 to 6, as these edge cells show. A step off it plays barrier at
// once, sends nothing and still sets busy.
TEST_F(MoveListKeys, EdgeOfTheBoardPlaysBarrierAndStaysBusy) {
    const struct {
        int x, y, key;
    } edges[] = {{3, 6, vk::kUp}, {3, 1, vk::kDown}, {1, 3, vk::kLeft}, {8, 3, vk::kRight}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.key);
        TimePasses();
        game.world.profile.SetMapX(e.x);
        game.world.profile.SetMapY(e.y);
        // Set to show that a refused step does not count down the cheap-toll steps.
        game.world.lowTollSteps = "5";
        Me().lastActionTime = 3;
        game.world.gameClock = 100;
        Press(e.key, kModCtrl);
        EXPECT_EQ(TakeSounds(), Sounds{"barrier"});
        EXPECT_EQ(Me().busy, 1);
        // A refused step does not stamp the last-move time.
        EXPECT_EQ(Me().lastActionTime, 3);
        EXPECT_EQ(game.world.lowTollSteps, "5");
        // Until the game timer runs the throttle down, the next step is "busy".
        Press(e.key, kModCtrl);
        EXPECT_EQ(TakeSounds(), Sounds{"busy"});
        EXPECT_EQ(Sent(), Messages{});
    }
}

TEST_F(MoveListKeys, CheapTollStepsRunDownWithTheMoves) {
    // The count is a decimal string. Each move takes one off, down to 0, and stops there. The flag
    // after the target cell is 1 while the count before the step is above 1, so the thirteenth
    // move meets 1, sends 0 and leaves 0.
    game.world.lowTollSteps = "13";
    std::string flags, counts;
    for (int move = 1; move <= 15; ++move) {
        TimePasses();
        Press(move % 2 == 0 ? vk::kUp : vk::kDown, kModCtrl);
        counts += game.world.lowTollSteps + " ";
    }
    // Index 12 comes after ffdd, the six id digits, x and y.
    for (const std::string& message : Sent()) flags += message.substr(12, 1);
    EXPECT_EQ(flags, "111111111111000");
    EXPECT_EQ(counts, "12 11 10 9 8 7 6 5 4 3 2 1 0 0 0 ");
}

// An empty count sends flag 0 and stays empty.
TEST_F(MoveListKeys, EmptyCheapTollStepsSendFlagZero) {
    game.world.lowTollSteps = "";
    Press(vk::kUp, kModCtrl);
    EXPECT_EQ(Sent(), Messages{"ffdd     7450     300"});
    EXPECT_EQ(game.world.lowTollSteps, "");
}

// Looks step from the looked-at cell (1, 3), not from the player's (4, 4). The message is ffcc,
// the player id 6 wide, and the target x and y.
TEST_F(MoveListKeys, PlainArrowsLookFromTheLookedAtCell) {
    Me().cellX = 1;
    Me().cellY = 3;
    const struct {
        int key;
        const char* message;
    } cases[] = {
        {vk::kUp, "ffcc     714"},
        {vk::kDown, "ffcc     712"},
        {vk::kLeft, "ffcc     703"},  // off the board: the server answers "barrier"
        {vk::kRight, "ffcc     723"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TimePasses();
        Press(c.key);
        EXPECT_EQ(Sent(), Messages{c.message});
        EXPECT_EQ(Me().busy, 1);
        EXPECT_EQ(Me().cellX * 10 + Me().cellY, 13);  // changes with the server's answer
    }
    // No time has passed, so the busy flag from the last look refuses this one.
    Press(vk::kUp);
    EXPECT_EQ(TakeSounds(), Sounds{"busy"});
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(MoveListKeys, SpaceAsksForTheLookedAtCitysDescription) {
    Me().cellX = 2;
    Me().cellY = 3;
    Press(vk::kSpace);
    // The description request holds only ffff and the looked-at cell, 23, and it sets busy to 2.
    EXPECT_EQ(Sent(), Messages{"ffff23"});
    EXPECT_EQ(Me().busy, 2);
    Press(vk::kSpace);
    EXPECT_EQ(TakeSounds(), Sounds{"busy"});
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(MoveListKeys, GarrisonTargetLooksButDoesNotMove) {
    // While a garrison target is being chosen, looks and descriptions work but moves do not.
    game.world.listMode = ListMode::GarrisonTarget;
    Press(vk::kUp, kModCtrl);
    // A refused move leaves busy at 0.
    EXPECT_EQ(Me().busy, 0);
    Press(vk::kRight);
    // Clears the busy flag the look set, so Space may act.
    TimePasses();
    Press(vk::kSpace);
    // The look goes from (4, 4) to (5, 4). The description still names (4, 4), because the
    // looked-at cell changes only on the answer.
    EXPECT_EQ(Sent(), (Messages{"ffcc     754", "ffff44"}));
    EXPECT_EQ(TakeSounds(), Sounds{});
}

// Shift, Alt or extra modifiers, other keys, and modes other than the map view and the garrison
// target all do nothing.
TEST_F(MoveListKeys, OtherKeysAndModesDoNothing) {
    const struct {
        int mode, key, modifiers;
    } cases[] = {
        {ListMode::MapView, vk::kUp, kModShift},     {ListMode::MapView, vk::kUp, kModCtrl + kModShift},
        {ListMode::MapView, vk::kSpace, kModCtrl},  {ListMode::MapView, vk::kHome, 0},
        {ListMode::MapView, vk::kA, kModCtrl},      {ListMode::Generals, vk::kUp, 0},
        {ListMode::Generals, vk::kUp, kModCtrl},    {ListMode::Idle, vk::kSpace, 0},
        {ListMode::GarrisonTarget, vk::kDown, kModAlt},
    };
    for (const auto& c : cases) {
        game.world.listMode = c.mode;
        Press(c.key, c.modifiers);
    }
    EXPECT_EQ(Sent(), Messages{});
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Me().busy, 0);
}

TEST_F(MoveListKeys, FailedSendOfAMoveOrLookShowsTheConnectionFailure) {
    // Closing the client makes every later send fail.
    host.client->Close();
    for (int modifiers : {kModCtrl, 0}) {
        SCOPED_TRACE(modifiers);
        game.world.listMode = ListMode::MapView;
        TimePasses();
        Press(vk::kUp, modifiers);
        EXPECT_EQ(TakeSounds(), Sounds{"offline"});
        EXPECT_EQ(Display(), "非常抱歉，连接服务器失败，请检查网络，如需重新游戏，请重启游戏后点击继续游戏。");
        // A failed move or look plays offline, shows the failure text and sets the list to Idle.
        EXPECT_EQ(game.world.listMode, ListMode::Idle);
    }
    // A description that does not go out is not reported.
    game.world.listMode = ListMode::MapView;
    TimePasses();
    Press(vk::kSpace);
    // A failed description plays nothing and keeps the map view.
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(game.world.listMode, ListMode::MapView);
}

// The whole road of one step north: the key in the client, the request on the wire, the server
// moving the player and taking the toll, the answer in the client's move list box.
TEST(MoveOneCellNorth, FromKeyToMoveListLine) {
    // Two platforms, each with its own folder: one runs the server game and one the client.
    testing::TempFolder serverFolder, clientFolder;
    HeadlessPlatform serverHost{serverFolder.Path()};
    Game serverGame{serverHost.platform};
    SetUpGameData(serverGame.world);
    std::string clientAddress;
    serverHost.server->SetEvents({
        .clientEntered = [&](const std::string& client) { clientAddress = client; },
        .dataArrived =
            [&](const std::string& client, const std::string& message) {
                // Only ff queries are dispatched, with the prefix removed.
                if (message.substr(0, 2) == "ff") DispatchWorldQuery(serverGame, std::string_view(message).substr(2), client);
            },
    });
    ASSERT_TRUE(serverHost.server->Listen());

    HeadlessPlatform clientHost{clientFolder.Path()};
    Game clientGame{clientHost.platform};
    SetUpGameData(clientGame.world);
    bool connected = false;
    // The client hands each answer to HandleCellInformation, which fills the move list.
    clientHost.client->SetEvents({.connected = [&] { connected = true; },
                                  .dataArrived = [&](const std::string& m) { HandleCellInformation(clientGame, m); }});
    clientHost.window.events.keyPressed = [&](Control control, int keyCode, int modifiers) {
        if (control == Control::MoveList) OnMoveListKeyPressed(clientGame, keyCode, modifiers);
    };
    clientHost.client->Connect("127.0.0.1", serverHost.server->Port());
    // The server must have seen the client, so that the mover's record can carry its address.
    ASSERT_TRUE(RunUntil([&] { return connected && !clientAddress.empty(); }));

    // Player 1 at 建宁 (1, 2) walks north into 成都, held by player 2 (offline) at defence 50.
    PlayerRecord mover, holder;
    mover.nickname = "甲";
    // The address ties the server's player record to this connection.
    mover.clientAddress = clientAddress;
    mover.gold = 500;
    mover.mapX = 1;
    mover.mapY = 2;
    holder.nickname = "乙";
    holder.gold = 100;
    // Appended in this order, the mover is player 1 and the holder is player 2.
    serverGame.world.playerTable.Append(mover);
    serverGame.world.playerTable.Append(holder);
    serverGame.world.mapGrid[1][3].SetOwner(2);
    serverGame.world.mapGrid[1][3].SetDefence(50);

    WorldState& client = clientGame.world;
    client.listMode = ListMode::MapView;
    client.localPlayer.playerId = 1;
    client.profile.SetMapX(1);
    client.profile.SetMapY(2);
    client.profile.SetGold(500);
    client.profile.SetScore(60 * 30);  // army power 60: pays the toll

    clientHost.window.PressKey(Control::MoveList, vk::kUp, kModCtrl);
    // One line in the move list marks that the answer has arrived.
    ASSERT_TRUE(RunUntil([&] { return clientHost.window.ItemCount(Control::MoveList) == 1; }));
    // Defence 50 and a toll of 80 for an army power of 60.
    EXPECT_EQ(clientHost.window.ItemText(Control::MoveList, 0), "成都：城防50，过路费80两黄金，乙_占领");
    EXPECT_EQ(clientHost.window.Focus(), Control::MoveList);
    EXPECT_EQ(client.profile.GetMapX() * 10 + client.profile.GetMapY(), 13);
    // 500 less the 80 toll.
    EXPECT_EQ(client.profile.GetGold(), 420);
    EXPECT_EQ(client.localPlayer.busy, 1);  // left to the game timer
    // Server state is read under its world mutex.
    std::lock_guard lock(serverGame.world.worldMutex);
    EXPECT_EQ(serverGame.world.playerTable[1].mapX * 10 + serverGame.world.playerTable[1].mapY, 13);
    EXPECT_EQ(serverGame.world.playerTable[1].gold, 420);
    // The holder receives the toll: 100 + 80.
    EXPECT_EQ(serverGame.world.playerTable[2].gold, 180);
    const auto& news = serverGame.world.serverState.newsLog;
    // The news log is read at index Count(), its last entry.
    EXPECT_EQ(news[news.Count()], "甲来到了乙的成都。");
}

}  // namespace
}  // namespace lc

// "查看游戏公告(&M)" on a server instance and on a client.
#include "client/announcements.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class Announcements : public ConnectedClient {};

TEST_F(Announcements, TheServerShowsItsWholeNewsAndCountsPlayersAndFreeGenerals) {
    W().serverState.hostName = "主机";
    W().serverState.newsLog = {"旧闻", "新闻"};
    W().gameClock = 86400 + 3600 + 60 + 1;
    PlayerRecord online;
    online.nickname = "甲";
    online.identity = "disk";
    online.clientAddress = "1.2.3.4:5";
    online.mapX = 1;
    PlayerRecord offline = online;
    offline.clientAddress.clear();
    PlayerRecord notPlaced = online;  // online but not yet on the map
    notPlaced.mapX = 0;
    PlayerRecord retired = online;    // out of the game: no identity
    retired.identity.clear();
    retired.clientAddress.clear();
    PlayerRecord unnamed;
    unnamed.identity = "disk";
    unnamed.clientAddress = "1.2.3.4:6";
    unnamed.mapX = 2;
    W().playerTable = {online, offline, notPlaced, retired, unnamed};
    W().profile.SetFirstGeneralId(10);
    W().profile.SetGeneralPoolSize(3);
    for (int id = 9; id <= 13; ++id) {
        W().roster[id].SetHp(50);
        W().roster[id].SetOwner(0);
    }
    W().roster[11].SetOwner(4);
    W().logPage = 5;
    OnMenuAnnouncements(*game);
    const std::string text =
        "旧闻\r\n新闻\r\n总共运行1天1小时1分，共有1名玩家在线，总共3名玩家注册，还有2名将士未被招收。";
    EXPECT_EQ(Display(), text);
    EXPECT_EQ(Window().Caret(Control::DisplayBox), static_cast<int>(text.size()));
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
    EXPECT_TRUE(NothingSent());
}

TEST_F(Announcements, AServerWithoutRecordsCountsNobody) {
    W().serverState.hostName = "主机";
    W().playerTable.Clear();
    W().profile.SetGeneralPoolSize(0);
    OnMenuAnnouncements(*game);
    EXPECT_NE(Display().find("共有0名玩家在线，总共0名玩家注册，还有0名将士未被招收。"), std::string::npos);
}

TEST_F(Announcements, AClientAsksForTheNewestPageAndEntersTheNewsPages) {
    W().logPage = 4;
    OnMenuAnnouncements(*game);
    EXPECT_EQ(Sent(), "ffbb0");
    EXPECT_EQ(W().listMode, ListMode::NewsPages);
    EXPECT_EQ(W().localPlayer.busy, 2);
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    EXPECT_FALSE(Window().Enabled(Control::MoveList));
}

TEST_F(Announcements, AClientIsRefusedInAFightAndWhileBusy) {
    struct Case {
        int state, busy;
        const char* sound;
    } cases[] = {{1, 0, "ban"}, {5, 2, "ban"}, {0, 1, "busy"}};
    for (const Case& c : cases) {
        W().localPlayer.state = c.state;
        W().localPlayer.busy = c.busy;
        OnMenuAnnouncements(*game);
        EXPECT_EQ(Sounds().back(), c.sound);
        EXPECT_EQ(W().listMode, ListMode::Idle);
    }
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing

// The help menu's own items, the hidden test command and the tray icon.
#include "client/help_menus.h"
#include "client/window_tray.h"
#include "connected_client.h"

namespace lc::testing {
namespace {

class HelpMenus : public ConnectedClient {
protected:
    Settings& PlatformSettings() { return headless->platform.settings; }
};

TEST_F(HelpMenus, InvitationCodeOpensOneOfTheContactLinks) {
    OnMenuAskInvitationCode(*game);  // no links: nothing to open
    EXPECT_TRUE(headless->links.Opened().empty());
    const std::vector<std::string> links = {"http://a/1", "http://a/2", "http://a/3", "http://a/4"};
    W().profile.ResizeContactLinks(4);
    for (int i = 1; i <= 4; ++i) W().profile.SetContactLinkAt(links[i - 1], i);
    for (int i = 0; i < 20; ++i) OnMenuAskInvitationCode(*game);
    ASSERT_EQ(headless->links.Opened().size(), 20u);
    for (const std::string& opened : headless->links.Opened())
        EXPECT_NE(std::find(links.begin(), links.end(), opened), links.end()) << opened;
}

TEST_F(HelpMenus, AboutShowsTheProfilesAboutText) {
    OnMenuAbout(*game);
    ASSERT_EQ(Dialogs().History().size(), 1u);
    EXPECT_EQ(Dialogs().History()[0].text, W().profile.AboutText(PlatformSettings().communitySiteBaseAddress));
}

TEST_F(HelpMenus, TestCodeOnAClient) {
    PlatformSettings().testAccessCode = "a1b2c3d4e5";
    W().ownGenerals.Append(General("甲"));
    W().ownGenerals[1].SetPrestige(40);
    Dialogs().QueueText("a1b2c3d4e");  // wrong: nothing
    OnMenuTestGame(*game);
    EXPECT_EQ(W().profile.GetGold(), 0);
    EXPECT_TRUE(Sounds().empty());
    Dialogs().QueueText("a1b2c3d4e5");
    OnMenuTestGame(*game);
    EXPECT_EQ(Dialogs().History().back().text, "输入测试密码");
    EXPECT_EQ(Dialogs().History().back().caption, "测试");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"test"});
    const GameProfile& profile = W().profile;
    EXPECT_EQ(profile.GetCommunityPrestige(), 250);
    EXPECT_EQ(profile.GetGold(), 100000);
    EXPECT_EQ(profile.GetCommunityCoins(), 10000);
    EXPECT_EQ(profile.GetScore(), 100000);
    EXPECT_EQ(profile.GetStayBonus(), 25);
    EXPECT_EQ(W().ownGenerals[1].GetPrestige(), 55);
    EXPECT_TRUE(NothingSent());
}

TEST_F(HelpMenus, TestCodeWithoutGeneralsOrWithoutASetting) {
    OnMenuTestGame(*game);  // no code in the settings: refused without a box
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    PlatformSettings().testAccessCode = "a1b2c3d4e5";
    Dialogs().QueueText("a1b2c3d4e5");
    OnMenuTestGame(*game);
    EXPECT_EQ(W().profile.GetGold(), 100000);
    EXPECT_TRUE(W().ownGenerals.Empty());
}

TEST_F(HelpMenus, TestCommandOnAServerDeclaresTheFinalStageAndReplacesTheBeasts) {
    W().serverState.hostName = "主机";
    GameEntity beast = W().banditKindTable[16];
    beast.SetName("旧兽");
    W().beasts.Append(beast);
    OnMenuTestGame(*game);
    EXPECT_EQ(W().serverState.finalStage, 1);
    for (const GameEntity& b : W().beasts) EXPECT_NE(b.GetName(), "旧兽");
    EXPECT_TRUE(Dialogs().History().empty());
}

TEST_F(HelpMenus, TrayClicksBringTheWindowBack) {
    W().serverState.hostName = "主机";
    HideWindowInTray(*game);
    OnWindowTrayEvent(*game, 3);
    EXPECT_FALSE(Window().WindowVisible());
    EXPECT_TRUE(Window().TrayIconShown());
    for (int kind : {1, 2}) {
        HideWindowInTray(*game);
        OnWindowTrayEvent(*game, kind);
        EXPECT_TRUE(Window().WindowVisible());
        EXPECT_FALSE(Window().TrayIconShown());
    }
}

}  // namespace
}  // namespace lc::testing

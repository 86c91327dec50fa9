// The help menu's own items, the hidden test command and the tray icon.
#include <filesystem>
#include <fstream>

#include "app/fill_game_info.h"
#include "client/help_menus.h"
#include "client/on_menu_manual.h"
#include "client/window_tray.h"
#include "platform/qt/qt_link_launcher.h"
#include "platform/text.h"
#include "connected_client.h"

namespace lc::testing {
namespace {

class HelpMenus : public ConnectedClient {
protected:
    // Gives the tests a handle on the settings the headless platform hands to the game.
    Settings& PlatformSettings() { return headless->platform.settings; }
};

TEST_F(HelpMenus, InvitationCodeOpensOneOfTheContactLinks) {
    // No links: the player is told which settings are empty.
    W().profile.ResizeContactLinks(4);
    OnMenuAskInvitationCode(*game);
    EXPECT_TRUE(headless->links.Opened().empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    EXPECT_EQ(Display(), "本游戏没有设置声弈管理员的联系方式（程序目录下settings.ini中的contactLink1至contactLink4为空），"
                         "无法索取邀请码。");
    // Some set: only those are drawn.
    W().profile.SetContactLinkAt("http://b/3", 3);
    // With only slot 3 set, each of five draws opens it; the slots are numbered from 1.
    for (int i = 0; i < 5; ++i) OnMenuAskInvitationCode(*game);
    EXPECT_EQ(headless->links.Opened(), std::vector<std::string>(5, "http://b/3"));
    // Resets the link recorder so the next checks see only the following twenty opens.
    headless->links = {};
    const std::vector<std::string> links = {"http://a/1", "http://a/2", "http://a/3", "http://a/4"};
    W().profile.ResizeContactLinks(4);
    for (int i = 1; i <= 4; ++i) W().profile.SetContactLinkAt(links[i - 1], i);
    for (int i = 0; i < 20; ++i) OnMenuAskInvitationCode(*game);
    ASSERT_EQ(headless->links.Opened().size(), 20u);
    // Each draw must be one of the four links; which one is not fixed.
    for (const std::string& opened : headless->links.Opened())
        EXPECT_NE(std::find(links.begin(), links.end(), opened), links.end()) << opened;

    // No browser: the player is told why, and where the link leads.
    headless->links.SetOpens(false);
    headless->audio.effects.clear();
    OnMenuAskInvitationCode(*game);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    // A link that fails to open is still recorded, so the last entry is the one the text must
    // name.
    const std::string tried = headless->links.Opened().back();
    EXPECT_EQ(Display(), "无法打开声弈管理员的联系方式：这台电脑上没有能打开网页的浏览器。\r\n网址是：" + tried +
                             "\r\n可以用任何浏览器打开它。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

TEST_F(HelpMenus, AboutShowsTheProfilesAboutText) {
    OnMenuAbout(*game);
    ASSERT_EQ(Dialogs().History().size(), 1u);
    // The dialog shows exactly the profile's about text for the configured community site address.
    EXPECT_EQ(Dialogs().History()[0].text, W().profile.AboutText(PlatformSettings().communitySiteBaseAddress));
}

// With the settings as shipped (no settings.ini) the about box shows no placeholder: the lines
// whose settings are empty are left out.
TEST_F(HelpMenus, AboutWithTheDefaultSettingsShowsNoPlaceholder) {
    // Settings are loaded from a settings.ini that is not there, then FillGameInfo runs before the
    // about box is built.
    headless->platform.settings = LoadSettings(folder / "settings.ini");
    FillGameInfo(*game);
    OnMenuAbout(*game);
    ASSERT_EQ(Dialogs().History().size(), 1u);
    const std::string& about = Dialogs().History()[0].text;
    // No "：0" value, no contact line and no community-site line appear, while the text still
    // begins with the title lines.
    EXPECT_EQ(about.find("：0"), std::string::npos) << about;
    EXPECT_EQ(about.find("联系方式"), std::string::npos) << about;
    EXPECT_EQ(about.find("声弈网："), std::string::npos) << about;
    EXPECT_EQ(about.rfind("列城烽烟\r\n版本：(V1.82\r\n作者：", 0), 0u) << about;
}

// The manual says why it does not open, and where it lies.
TEST_F(HelpMenus, AManualThatCannotBeOpenedSaysWhereItIs) {
    // The expected path is the absolute manual path in GBK, as the message shows it.
    const std::string path = Utf8ToGbk(std::filesystem::absolute(ManualPath(*game)).string());
    headless->links.SetOpens(false);
    OnMenuManual(*game);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    EXPECT_EQ(Display(), "无法打开游戏操作说明：这台电脑上没有能打开网页的浏览器。\r\n说明文件在：" + path +
                             "\r\n可以用任何浏览器打开它。");
    // With the manual gone, OnMenuManual reports the missing file without calling the opener
    // again: Opened stays at the one earlier attempt.
    std::filesystem::remove(ManualPath(*game));
    headless->links.SetOpens(true);
    OnMenuManual(*game);
    EXPECT_EQ(Display(), "找不到游戏操作说明文件：" + path + "\r\n请把它放回游戏程序所在的文件夹。");
    EXPECT_EQ(headless->links.Opened().size(), 1u);  // only the first time was anything tried
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

// With the desktop's real opener at work: one that gives up on the manual (no browser) is told
// once it has given up, with "ban" and where the manual lies; one that opens it tells nothing.
TEST(ManualOpener, AnOpenerThatGivesUpIsToldAndOneThatOpensIsNot) {
    // Runs the real QtLinkLauncher with a shell script as the desktop's opener, once failing and
    // once succeeding.
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "opens" : "gives up");
        TempFolder folder;
        const std::filesystem::path opener = folder / "opener";
        // The script writes its argument to given.part and renames it to given, so the test never
        // reads a half-written file; it then exits 0, or prints a no-method message and exits 3.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder / "given.part").string() << "' && mv '"
                              << (folder / "given.part").string() << "' '" << (folder / "given").string() << "'\n"
                              << (opens ? "exit 0" : "echo 'xdg-open: no method available' >&2; exit 3") << "\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        HeadlessPlatform headless(folder.Path());
        QtLinkLauncher links(folder.Path(), QString::fromStdString(opener.string()));
        // The platform uses the headless window, dialogs, audio and the rest, but the real
        // launcher for links and empty settings.
        Platform platform{headless.window,  headless.dialogs, headless.timer,  headless.clipboard,
                          links,            headless.audio,   headless.clock,  *headless.server,
                          *headless.client, folder.Path(),    Settings{},      {}};
        Game game(platform);
        // The manual must exist, or OnMenuManual would report a missing file instead of calling
        // the opener.
        std::ofstream(ManualPath(game), std::ios::binary) << "<!DOCTYPE html>";
        const std::string path = Utf8ToGbk(std::filesystem::absolute(ManualPath(game)).string());
        headless.window.SetText(Control::DisplayBox, "欢迎");
        OnMenuManual(game);
        // given appears once the opener has run and received the manual's path.
        ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(folder / "given"); }));
        if (opens) {
            // Waits 300 ms so the opener's exit has been seen before checking that nothing was
            // said.
            RunUntil([] { return false; }, 300);  // its end is seen
            EXPECT_TRUE(headless.audio.effects.empty());
            EXPECT_EQ(headless.window.Text(Control::DisplayBox), "欢迎");
        } else {
            // The failure shows only after the opener exits, so the test waits for the sound.
            ASSERT_TRUE(RunUntil([&] { return !headless.audio.effects.empty(); }));
            EXPECT_EQ(headless.audio.effects.back().stem(), "ban");
            EXPECT_EQ(headless.window.Text(Control::DisplayBox),
                      "无法打开游戏操作说明：这台电脑上没有能打开网页的浏览器。\r\n说明文件在：" + path +
                          "\r\n可以用任何浏览器打开它。");
            EXPECT_EQ(headless.window.Focus(), Control::DisplayBox);
        }
    }
}

TEST_F(HelpMenus, TestCodeOnAClient) {
    PlatformSettings().testAccessCode = "a1b2c3d4e5";
    W().ownGenerals.Append(General("甲"));
    W().ownGenerals[1].SetPrestige(40);
    // One character short of the configured code: no change and no sound.
    Dialogs().QueueText("a1b2c3d4e");  // wrong: nothing
    OnMenuTestGame(*game);
    EXPECT_EQ(W().profile.GetGold(), 0);
    EXPECT_TRUE(Sounds().empty());
    Dialogs().QueueText("a1b2c3d4e5");
    OnMenuTestGame(*game);
    // The right code was typed into a box with this prompt and caption.
    EXPECT_EQ(Dialogs().History().back().text, "输入测试密码");
    EXPECT_EQ(Dialogs().History().back().caption, "测试");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"test"});
    const GameProfile& profile = W().profile;
    EXPECT_EQ(profile.GetCommunityPrestige(), 250);
    EXPECT_EQ(profile.GetGold(), 100000);
    EXPECT_EQ(profile.GetCommunityCoins(), 10000);
    EXPECT_EQ(profile.GetScore(), 100000);
    EXPECT_EQ(profile.GetStayBonus(), 25);
    // The test bonus raises the first general's prestige from 40 to 55, and none of it is sent to
    // the server.
    EXPECT_EQ(W().ownGenerals[1].GetPrestige(), 55);
    EXPECT_TRUE(NothingSent());
}

TEST_F(HelpMenus, TestCodeWithoutGeneralsOrWithoutASetting) {
    OnMenuTestGame(*game);  // no code in the settings: refused without a box
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    PlatformSettings().testAccessCode = "a1b2c3d4e5";
    Dialogs().QueueText("a1b2c3d4e5");
    // With a code set and no generals, the profile still gets its gold and the general list stays
    // empty.
    OnMenuTestGame(*game);
    EXPECT_EQ(W().profile.GetGold(), 100000);
    EXPECT_TRUE(W().ownGenerals.Empty());
}

TEST_F(HelpMenus, TestCommandOnAServerDeclaresTheFinalStageAndReplacesTheBeasts) {
    // A host name makes this a server: the command asks for no code, sets the final stage and
    // replaces the beasts, none keeping the old name.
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
    // Tray event 3 leaves the window hidden with the icon shown; events 1 and 2 each bring it back
    // and remove the icon.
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

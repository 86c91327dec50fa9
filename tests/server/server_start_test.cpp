/*
 * Tests the build-server menu command and two helpers it relies on: one pulls the external address
 * out of a fetched page, the other takes the host from the lookup site address. The BuildServer
 * fixture serves an address page from a local HTTP test server and points the platform settings at
 * it. Scripted dialogs then answer the player-limit prompt and the address box, in queued order.
 * Tests check the resulting server state, roster categories, clipboard, window, menus and news,
 * and that a second command on a built server only asks for the limit again and shows the address
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/list_mode.h"
#include "roster/general_table.h"
#include "server/address_page.h"
#include "server/login_server.h"
#include "server/server_start.h"
#include "support/http_test_server.h"

namespace lc {
namespace {

using testing::HttpTestServer;
using testing::LoginServer;
using Kind = ScriptedDialogs::Kind;

// Each case expects the text strictly between the first and the last apostrophe, so inner
// apostrophes survive: "a'1'2'3" yields "1'2". With fewer than two apostrophes, or with two
// adjacent ones, the result is empty.
TEST(ExternalAddressFromPage, TextBetweenTheFirstAndLastApostrophe) {
    const struct {
        const char* body;
        const char* address;
    } cases[] = {
        {"<html>您的IP是：'203.0.113.9' 来自某地</html>", "203.0.113.9"},
        {"a'1'2'3", "1'2"},
        {"only ' one", ""},
        {"none at all", ""},
        {"''", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExternalAddressFromPage(c.body), c.address) << c.body;
}

// A bare host with no scheme or path comes back unchanged, and an empty address gives an empty
// name.
TEST(SiteName, HostOfTheAddress) {
    EXPECT_EQ(SiteName("http://ip.example.com/lookup?x=1"), "ip.example.com");
    EXPECT_EQ(SiteName("ip.example.com"), "ip.example.com");
    EXPECT_EQ(SiteName(""), "");
}

// The build command, and the address page that it loads meanwhile.
void BuildAndSettle(LoginServer& server) {
    OnMenuBuildServer(server.game);
    // Waiting until the pages are idle lets the address page fetched during the build be applied
    // before the test asserts; without the wait, externalAddress could still be empty.
    EXPECT_TRUE(testing::RunUntil([&] { return server.game.pages.Idle(); }));
}

class BuildServer : public ::testing::Test {
protected:
    BuildServer() {
        web.SetPage("/ip", "<p>你的地址 '198.51.100.7' </p>");
        server.host.platform.settings.addressPage = web.BaseAddress() + "/ip";
        server.host.platform.settings.ipLookupSite = "http://lookup.example.org/ip";
        server.WithWorld([](World& w) {
            w.serverState = ServerState{};
            w.proclamations = {"一", "二", "三", "四", "五"};
        });
    }
    ScriptedDialogs& dialogs() { return server.host.dialogs; }
    // Collects the default text of each Text dialog in the order shown, which is the value each
    // limit prompt offered.
    std::vector<std::string> Prompts() {
        std::vector<std::string> prompts;
        for (const auto& shown : dialogs().History())
            if (shown.kind == Kind::Text) prompts.push_back(shown.defaultText);
        return prompts;
    }
    int Category(int slot) {
        return server.WithWorld([&](World& w) { return w.roster[w.lordIds[slot]].GetCategory(); });
    }

    HttpTestServer web;
    LoginServer server;
};

TEST_F(BuildServer, LimitAskedUntilValidThenTheServerStands) {
    // "14" and "45" fall outside 15–44 and "abc" is not a number, so each one is asked again, and
    // so is the Cancel. "15" is the fifth answer and is accepted. The trailing Ok answers the
    // address box.
    for (const char* answer : {"14", "45", "abc"}) dialogs().QueueText(answer);
    dialogs().QueueButton(DialogButton::Cancel);
    dialogs().QueueText("15");
    dialogs().QueueButton(DialogButton::Ok);
    BuildAndSettle(server);
    EXPECT_EQ(dialogs().Pending(), 0u);
    // All five prompts offer 44, not the rejected answer before them.
    EXPECT_EQ(Prompts(), (std::vector<std::string>(5, "44")));
    EXPECT_EQ(dialogs().History()[0].text, "请输入最多允许的玩家连线数（15-44）：");
    EXPECT_EQ(dialogs().History()[0].caption, "设置玩家上限");
    // With a limit of 15, slots 1–15 are in play and 16–44 are out of play; checking both ends of
    // each range catches an off-by-one at the boundary.
    for (int slot : {1, 15}) EXPECT_EQ(Category(slot), kCategoryLordInPlay) << slot;
    for (int slot : {16, 44}) EXPECT_EQ(Category(slot), kCategoryLordOutOfPlay) << slot;

    const ServerState state = server.WithWorld([](World& w) { return w.serverState; });
    EXPECT_EQ(state.maxPlayers, 15);
    EXPECT_FALSE(state.hostName.empty());
    EXPECT_EQ(state.port, 19820);
    EXPECT_EQ(state.externalAddress, "198.51.100.7");
    // rfind with position 0 only tests that the entry starts with this text, so what follows the
    // local-network heading is left unchecked.
    EXPECT_EQ(state.newsLog[1].rfind("列城烽烟战场建立成功！\r\n服务器地址：\r\n198.51.100.7\r\n内网地址（局域网内部连机使用）：\r\n", 0), 0u);

    const WindowModel& window = server.host.window;
    EXPECT_EQ(server.host.clipboard.Text(), "198.51.100.7");
    EXPECT_EQ(window.Caption(), "服务器--列城烽烟(V1.82");
    EXPECT_EQ(window.MenuIndex("建立服务器(&S)"), -1);
    EXPECT_TRUE(window.MenuEnabled("查看/修改服务器参数(&S)"));
    EXPECT_FALSE(window.MenuEnabled("新游戏_首次连接服务器(&N)"));
    EXPECT_FALSE(window.MenuEnabled("查看玩家列表(&P)"));
    EXPECT_TRUE(window.MenuEnabled("查看(&V)"));
    EXPECT_EQ(window.Text(Control::DisplayBox).rfind("服务器建立成功，您的服务器外网地址已经复制到剪贴板，具体是：\r\n198.51.100.7\r\n", 0), 0u);
    EXPECT_EQ(window.Focus(), Control::DisplayBox);
    // Six items: the header line plus the five proclamations set in the fixture.
    ASSERT_EQ(window.ItemCount(Control::SelectionList), 6);
    EXPECT_EQ(window.ItemText(Control::SelectionList, 0), "如须发送公告给所有在线玩家，请选择以下内容，按回车发送。");
    EXPECT_EQ(window.ItemText(Control::SelectionList, 5), "五");
    EXPECT_EQ(server.WithWorld([](World& w) { return w.listMode; }), ListMode::Proclamations);
    EXPECT_EQ(server.host.timer.Period(), 1000);

    // The last dialog is the address box, answered Ok by the queue. Its text names the lookup site
    // by host only, as SiteName gives it. Ok opens no link.
    const auto& box = dialogs().History().back();
    EXPECT_EQ(box.kind, Kind::OkCancel);
    EXPECT_EQ(box.caption, "获取服务器地址");
    EXPECT_NE(box.text.find("点击‘取消’登录lookup.example.org查询。\r\n如果您要在局域网内部建立战场"), std::string::npos);
    EXPECT_TRUE(server.host.links.Opened().empty());
}

TEST_F(BuildServer, LimitsAtBothEndsAreTaken) {
    // " 15" still parses, and std::stoi skips leading whitespace, so 15 is also the expected
    // value. A fresh LoginServer per limit keeps the second pass from finding a server that is
    // already built.
    for (const char* limit : {"44", " 15"}) {
        LoginServer fresh;
        fresh.WithWorld([](World& w) { w.serverState = ServerState{}; });
        fresh.host.dialogs.QueueText(limit);
        fresh.host.dialogs.QueueButton(DialogButton::Ok);
        OnMenuBuildServer(fresh.game);
        EXPECT_EQ(fresh.WithWorld([](World& w) { return w.serverState.maxPlayers; }), std::stoi(limit));
    }
}

// Cancel in the address box on a machine with no browser: "ban", and the display box says why
// the lookup site did not open and where it is, at building and when the address is shown again.
TEST_F(BuildServer, CancelWithoutABrowserSaysWhereTheLookupSiteIs) {
    // With link opening set to fail, the machine behaves as if it had no browser.
    server.host.links.SetOpens(false);
    const std::string noBrowser = "无法打开查询IP地址的网站：这台电脑上没有能打开网页的浏览器。\r\n"
                                  "网址是：http://lookup.example.org/ip\r\n可以用任何浏览器打开它。";
    const auto bans = [&] {
        return std::count_if(server.host.audio.effects.begin(), server.host.audio.effects.end(),
                             [](const std::filesystem::path& f) { return f.stem() == "ban"; });
    };
    // The second pass runs on a server that is already built. The display box then no longer
    // starts with the success text, but it still carries the no-browser notice, and each pass
    // plays exactly one more "ban" effect.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "shown again" : "building");
        const auto bansBefore = bans();
        dialogs().QueueText("30");
        dialogs().QueueButton(DialogButton::Cancel);
        BuildAndSettle(server);
        const std::string shown = server.host.window.Text(Control::DisplayBox);
        EXPECT_EQ(shown.find("服务器建立成功"), again ? std::string::npos : 0u) << shown;
        EXPECT_NE(shown.find(noBrowser), std::string::npos) << shown;
        EXPECT_EQ(server.host.window.Focus(), Control::DisplayBox);
        EXPECT_EQ(bans(), bansBefore + 1);
    }
}

// Where no external address is known, the boxes say so and the local network address is the one
// copied, at building and when the address is shown again.
TEST_F(BuildServer, WithoutAnExternalAddressTheLocalOneIsCopiedAndCancelOpensTheLookupSite) {
    // A page with no apostrophes gives an empty external address. The loop also covers the case
    // with no address page set at all (page ""), where nothing is fetched.
    web.SetPage("/ip", "<p>no address here</p>");
    for (const std::string page : {"", "page"}) {
        LoginServer fresh;
        fresh.WithWorld([](World& w) { w.serverState = ServerState{}; });
        fresh.host.platform.settings.ipLookupSite = "http://lookup.example.org/ip";
        if (!page.empty()) fresh.host.platform.settings.addressPage = web.BaseAddress() + "/ip";
        fresh.host.dialogs.QueueText("30");
        fresh.host.dialogs.QueueButton(DialogButton::Cancel);
        BuildAndSettle(fresh);
        EXPECT_EQ(fresh.WithWorld([](World& w) { return w.serverState.externalAddress; }), "");
        // The clipboard holds whatever local address the machine has, so the test only requires it
        // to be non-empty and then reuses it in the expected texts.
        const std::string local = fresh.host.clipboard.Text();
        EXPECT_FALSE(local.empty()) << page;
        const std::string box = fresh.host.dialogs.History().back().text;
        EXPECT_EQ(box.rfind("你的服务器外网IP地址未知，没能从网上查到。\r\n已把内网地址\r\n" + local +
                                "\r\n复制到剪贴板，您可以把它公布给局域网内的好友。您也可以选择上网查询IP地址。",
                            0),
                  0u)
            << box;
        // The wording for a known address must not appear with an empty address line.
        EXPECT_EQ(box.find("你的服务器IP地址是\r\n\r\n"), std::string::npos);
        EXPECT_EQ(fresh.host.window.Text(Control::DisplayBox)
                      .rfind("服务器建立成功，您的服务器外网地址未知，内网地址已经复制到剪贴板。\r\n您的服务器内网地址（用于局域网内部连机游戏）是：\r\n" +
                                 local + "\r\n",
                             0),
                  0u);
        // Cancel, with a working opener, opens the full lookup site address and not just its host.
        EXPECT_EQ(fresh.host.links.Opened(), std::vector<std::string>{"http://lookup.example.org/ip"});

        // Clearing the clipboard proves that the second command copies the local address again,
        // rather than leaving the old value there.
        fresh.host.clipboard.SetText("");
        fresh.host.dialogs.QueueText("30");
        fresh.host.dialogs.QueueButton(DialogButton::Ok);
        OnMenuBuildServer(fresh.game);  // the address again
        EXPECT_EQ(fresh.host.clipboard.Text(), local);
        EXPECT_EQ(fresh.host.dialogs.History().back().text.rfind("你的服务器外网IP地址未知", 0), 0u);
    }
}

// Once built, the same command only changes the limit and shows the address again.
TEST_F(BuildServer, SecondCommandChangesTheLimit) {
    // A limit of 44 puts every slot in play, so the lord in slot 40 can be given an owner.
    dialogs().QueueText("44");
    dialogs().QueueButton(DialogButton::Ok);
    BuildAndSettle(server);
    const int owned = server.WithWorld([](World& w) {
        w.roster[w.lordIds[40]].SetOwner(3);
        return w.lordIds[40];
    });
    const size_t shownBefore = dialogs().History().size();
    // "10" is below 15 and is rejected, and "20" is accepted. That makes three new dialogs: two
    // limit prompts and the address box. The second prompt offers the rejected "10", unlike the
    // prompts of a first build.
    for (const char* answer : {"10", "20"}) dialogs().QueueText(answer);
    dialogs().QueueButton(DialogButton::Ok);
    // A preset display text shows that the second command leaves the display box untouched.
    server.host.window.SetText(Control::DisplayBox, "unchanged");
    OnMenuBuildServer(server.game);

    const auto& history = dialogs().History();
    ASSERT_EQ(history.size(), shownBefore + 3);
    EXPECT_EQ(history[shownBefore].text, "请修改已有服务器的最多允许的玩家连线数（15-44）：");
    EXPECT_EQ(history[shownBefore].defaultText, "44");
    EXPECT_EQ(history[shownBefore + 1].defaultText, "10");
    EXPECT_EQ(history.back().text,
              "你的服务器IP地址是\r\n198.51.100.7\r\n已复制到剪贴板。\r\n您可以把它直接公布给好友。您也可以选择上网查询IP地址。\r\n"
              "点击‘确定’使用本IP地址，点击‘取消’登录lookup.example.org查询。");
    EXPECT_EQ(Category(20), kCategoryLordInPlay);
    // Lowering the limit to 20 puts slot 40 out of play but keeps its owner.
    EXPECT_EQ(Category(40), kCategoryLordOutOfPlay);
    EXPECT_EQ(server.WithWorld([&](World& w) { return w.roster[owned].GetOwner(); }), 3);
    EXPECT_EQ(server.host.window.Text(Control::DisplayBox), "unchanged");
}

}  // namespace
}  // namespace lc

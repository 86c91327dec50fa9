#include <gtest/gtest.h>

#include "community/coin_shop.h"
#include "community/leaderboard_report.h"
#include "community/member_rewards.h"
#include "community/recommended_servers.h"
#include "community/site_links.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "core/vocabulary.h"
#include "data/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "support/http_test_server.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

// A player's instance with its tables built and the community site on loopback.
class CommunitySite : public ::testing::Test {
protected:
    CommunitySite() : headless(folder.Path(), SiteSettings()), game(headless.platform) {
        World& world = game.world;
        world.profile.SetTitle("列城烽烟");
        FillVocabulary(world);
        SetUpGameData(world);
        world.localPlayer.nickname = "张三";
        world.localPlayer.serverAddress = "127.0.0.1";
        world.localPlayer.playerId = 3;
    }
    Settings SiteSettings() {
        Settings settings;
        settings.communitySiteBaseAddress = site.BaseAddress();
        settings.memberCookie = "auth=abc";
        settings.webShopAddress = "http://shop.example/";
        return settings;
    }
    std::string Display() { return headless.window.Text(Control::DisplayBox); }
    std::string LastSound() { return headless.audio.effects.empty() ? "" : headless.audio.effects.back().stem().string(); }
    std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        for (const ListItem& item : headless.window.State(Control::SelectionList).items) texts.push_back(item.text);
        return texts;
    }

    testing::HttpTestServer site;
    testing::TempFolder folder;
    HeadlessPlatform headless;
    Game game;
};

TEST_F(CommunitySite, RecommendedServersByZoneWithoutSpaces) {
    site.SetPage("/forum.php?mod=viewthread&tid=283&extra=page%3D1",
                 "x[服务器03区]1.2.3.4[03] y [服务器01区] 5. 6　.7.8 [01][服务器7区]9.9.9.9[7][服务器02区][02]");
    OnMenuRecommendedServers(game);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{
                               "以下是声弈网公告贴中提供的2条服务器IP地址，按光标键选择其中一个，按回车键进入新游戏，按空格键继续上次的游戏。",
                               "列城烽烟01区：5.6.7.8", "列城烽烟03区：1.2.3.4"}));
    EXPECT_EQ(game.world.listMode, ListMode::ServerList);
    EXPECT_EQ(headless.window.Focus(), Control::SelectionList);
    EXPECT_EQ(LastSound(), "list");
}

TEST_F(CommunitySite, NoServersGiveTheApologyAlone) {
    OnMenuRecommendedServers(game);  // the page does not exist
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"抱歉，声弈网目前没有提供服务器IP地址，请向其他朋友索取地址。"});
    // At most 26 zone markers are read, the empty ones counting too.
    std::string page;
    for (int zone = 1; zone <= 26; ++zone) page += "[服务器" + std::string(zone < 10 ? "0" : "") + std::to_string(zone) + "区][" + (zone < 10 ? "0" : "") + std::to_string(zone) + "]";
    page += "[服务器27区]1.1.1.1[27]";
    EXPECT_TRUE(ParseRecommendedServers(page).empty());
}

// The member's profile page as the site shows it.
std::string ProfilePage(const std::string& name, int coins, int prestige) {
    return "<html><title> " + name + "的个人资料 - 声弈网</title><ul><li><em>声弈币</em> " + std::to_string(coins) +
           "</li><li><em>威望</em>" + std::to_string(prestige) + "</li></ul>";
}

TEST_F(CommunitySite, MemberRewardsFollowThePrestige) {
    struct Case {
        int prestige, scoreBefore, scoreAfter, stayBonus, lordPrestigeBefore, lordPrestigeAfter;
        bool chat;
    } cases[] = {
        {0, 0, 0, 0, 50, 50, false},     {5, 3, 10, 0, 50, 50, true},       {120, 600, 600, 12, 50, 62, true},
        {300, 100, 500, 25, 95, 100, true}, {100, 200, 200, 10, 50, 60, true},
    };
    for (const auto& c : cases) {
        World& world = game.world;
        world.profile.SetScore(c.scoreBefore);
        world.profile.SetStayBonus(0);
        world.ownGenerals.Clear();
        GameEntity lord = world.roster[14];
        lord.SetCategory(1);
        lord.SetPrestige(c.lordPrestigeBefore);
        world.ownGenerals.Append(lord);
        headless.window.SetEnabled(Control::InputBox, false);
        headless.window.SetMenuEnabled("获取声弈币和威望(&R)", true);
        site.SetPage("/home.php?mod=space", ProfilePage("张三", 77, c.prestige));
        OnMenuClaimSiteRewards(game);
        EXPECT_EQ(world.profile.GetCommunityCoins(), 77);
        EXPECT_EQ(world.profile.GetCommunityPrestige(), c.prestige);
        EXPECT_EQ(world.profile.GetScore(), c.scoreAfter) << c.prestige;
        EXPECT_EQ(world.profile.GetStayBonus(), c.stayBonus) << c.prestige;
        EXPECT_EQ(world.ownGenerals[1].GetPrestige(), c.lordPrestigeAfter) << c.prestige;
        EXPECT_EQ(headless.window.Enabled(Control::InputBox), c.chat);
        EXPECT_FALSE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
        EXPECT_EQ(Display().rfind("张三在声弈网上共有77枚声弈币和" + std::to_string(c.prestige) + "点威望。", 0), 0u);
        EXPECT_EQ(site.LastCookie(), "auth=abc");
    }
    EXPECT_NE(Display().find("并且您在地图间移动的速度缩减到20秒！"), std::string::npos);
}

TEST_F(CommunitySite, MemberRewardsRefusals) {
    site.SetPage("/home.php?mod=space", ProfilePage("张三A", 10, 10));
    game.world.localPlayer.nickname = "张三a";  // letter case matters
    OnMenuClaimSiteRewards(game);
    EXPECT_EQ(LastSound(), "ban");
    EXPECT_EQ(Display().rfind("没有在声弈网的会员中找到张三a这个昵称", 0), 0u);
    EXPECT_TRUE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
    EXPECT_EQ(game.world.profile.GetCommunityCoins(), 0);

    site.SetPage("/home.php?mod=space", "<html>请登录</html>");
    OnMenuClaimSiteRewards(game);
    EXPECT_EQ(Display().rfind("请先登录声弈网，并选 中自动登录", 0), 0u);
    EXPECT_NE(Display().find("声弈网：127.0.0.1"), std::string::npos);

    game.world.localPlayer.serverAddress.clear();
    OnMenuClaimSiteRewards(game);
    ASSERT_FALSE(headless.dialogs.History().empty());
    EXPECT_EQ(headless.dialogs.History().back().text, "请先登录游戏服务器后再领取声弈奖励。");
}

TEST_F(CommunitySite, CoinShopReadsThePostOnceAndListsItemsOnSale) {
    const std::string page =
        "<br />\r\n[道具1]007 金创药 0120 05[1]<br />\r\n[道具2]  3 xx000000[2]<br />\r\n[道具3]999 too far 0010 01[3]"
        "<br />\r\n[道具4]000 none 0010 01[4]<br />\r\n*==========*<br />\r\n[道具5]005 after the end 0010 01[5]";
    site.SetPage("/forum.php?mod=viewthread&tid=295&extra=", page);
    game.world.profile.SetCommunityCoins(300);
    OnMenuCoinShop(game);
    const World& world = game.world;
    EXPECT_EQ(world.itemTable[7].GetPrice(), 120);
    EXPECT_EQ(world.itemTable[7].GetLevel(), 5);
    EXPECT_EQ(world.itemTable[3].GetPrice(), 1);  // "0000" and "00" are raised to 1
    EXPECT_EQ(world.itemTable[3].GetLevel(), 1);
    EXPECT_EQ(world.itemTable[5].GetPrice(), 0);  // after the post's end line
    const auto texts = ListTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "你有300声弈币，目前声弈网的列城烽烟道具店有以下2种道具出售，选择一种，按空格键查看信息，按回车键购买。");
    EXPECT_EQ(texts[1], "1、" + world.itemTable[3].GetName() + "，每次战役总量：1，售价1声弈币");
    EXPECT_EQ(texts[2], "2、" + world.itemTable[7].GetName() + "，每次战役总量：5，售价120声弈币");
    EXPECT_EQ(headless.window.ItemData(Control::SelectionList, 2), 7);
    EXPECT_EQ(world.listMode, ListMode::CoinShop);

    // Holding an item, the shop lists the table as it stands and reads no page.
    game.world.ownItems.Append(world.itemTable[7]);
    game.world.itemTable[7].SetPrice(0);
    site.SetPage("/forum.php?mod=viewthread&tid=295&extra=", "");
    OnMenuCoinShop(game);
    EXPECT_EQ(ListTexts().size(), 2u);
    game.world.localPlayer.state = 5;
    OnMenuCoinShop(game);
    EXPECT_EQ(LastSound(), "ban");
}

TEST_F(CommunitySite, LeaderboardReportNeedsAStandingAndNamesEmpireAndProvince) {
    World& world = game.world;
    auto addGenerals = [&](int count, int sameFaction) {
        world.ownGenerals.Clear();
        GameEntity lord = world.roster[14];
        lord.SetCategory(1);
        lord.SetFaction(1);
        world.ownGenerals.Append(lord);
        for (int i = 2; i <= count; ++i) {
            GameEntity general = world.roster[100 + i];
            general.SetCategory(0);
            general.SetFaction(i <= sameFaction ? 1 : 2);
            world.ownGenerals.Append(general);
        }
    };
    world.profile.SetScore(999);
    addGenerals(10, 6);
    OnMenuReportResults(game);
    EXPECT_EQ(Display(), "你的得分太少了，还是别拿出来显摆了吧～");
    EXPECT_EQ(LastSound(), "no");
    world.profile.SetScore(1000);
    addGenerals(9, 9);
    OnMenuReportResults(game);
    EXPECT_EQ(Display(), "你手下的将士不多，还是低调点，免得招来杀生之祸～");
    addGenerals(10, 6);
    OnMenuReportResults(game);
    EXPECT_EQ(Display(), "你尚无一块立锥之地，何以称雄列城烽烟榜？！");

    world.mapGrid[3][1].SetOwner(3);
    world.mapGrid[2][6].SetOwner(3);
    headless.dialogs.QueueButton(DialogButton::Yes);
    OnMenuReportResults(game);
    const std::string report = headless.clipboard.Text();
    EXPECT_NE(report.find("为王，建立了北魏帝国！"), std::string::npos);
    EXPECT_LT(report.find(world.mapGrid[2][6].GetName()), report.find(world.mapGrid[3][1].GetName()));
    const bool sameProvince = world.mapGrid[2][6].GetProvince() == world.mapGrid[3][1].GetProvince();
    EXPECT_EQ(report.find("称霸一方") != std::string::npos, sameProvince);
    const size_t mark = report.find("\r\n烽烟识别码：");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(report.substr(mark), "\r\n烽烟识别码：" + std::to_string(ReportCheckNumber(report.substr(0, mark))) + "。");
    ASSERT_EQ(headless.links.Opened().size(), 1u);
    EXPECT_EQ(headless.links.Opened()[0], site.BaseAddress() + "/forum.php?mod=viewthread&tid=277&extra=page%3D1");

    addGenerals(10, 5);  // five of ten is not more than half
    headless.dialogs.QueueButton(DialogButton::Cancel);
    OnMenuReportResults(game);
    EXPECT_EQ(headless.clipboard.Text().find("帝国"), std::string::npos);
    EXPECT_EQ(headless.links.Opened().size(), 1u);
}

TEST_F(CommunitySite, HelpMenuLinks) {
    OnMenuSiteUpdates(game);
    OnMenuSiteForum(game);
    OnMenuSiteHome(game);
    OnMenuWebShop(game);
    const std::string base = site.BaseAddress();
    EXPECT_EQ(headless.links.Opened(), (std::vector<std::string>{
                                           base + "/forum.php?mod=viewthread&tid=275&extra=page%3D1",
                                           base + "/forum.php?mod=viewthread&tid=276&extra=page%3D1", base,
                                           "http://shop.example/"}));
}

}  // namespace
}  // namespace lc

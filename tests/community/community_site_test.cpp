#include <gtest/gtest.h>

#include <utility>

#include "community/coin_shop.h"
#include "community/leaderboard_report.h"
#include "community/member_rewards.h"
#include "community/recommended_servers.h"
#include "community/site_links.h"
#include "core/list_mode.h"
#include "site_client.h"
#include "support/hanging_up_site.h"

namespace lc {
namespace {

class CommunitySite : public testing::SiteClient {
protected:
    CommunitySite() : SiteClient({"张三", "auth=abc", "http://shop.example/", {}}) {}
};

TEST_F(CommunitySite, RecommendedServersByZoneWithoutSpaces) {
    site.SetPage("/forum.php?mod=viewthread&tid=283&extra=page%3D1",
                 "x[服务器03区]1.2.3.4[03] y [服务器01区] 5. 6　.7.8 [01][服务器7区]9.9.9.9[7][服务器02区][02]");
    OnMenuRecommendedServers(game);
    Settle();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{
                               "以下是声弈网公告贴中提供的2条服务器IP地址，按光标键选择其中一个，按回车键进入新游戏，按空格键继续上次的游戏。",
                               "列城烽烟01区：5.6.7.8", "列城烽烟03区：1.2.3.4"}));
    EXPECT_EQ(game.world.listMode, ListMode::ServerList);
    EXPECT_EQ(headless.window.Focus(), Control::SelectionList);
    EXPECT_EQ(LastSound(), "list");
}

TEST_F(CommunitySite, NoServersGiveTheApologyAlone) {
    OnMenuRecommendedServers(game);  // the page does not exist
    Settle();
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"抱歉，声弈网目前没有提供服务器IP地址，请向其他朋友索取地址。"});
    // At most 26 zone markers are read, the empty ones counting too.
    std::string page;
    for (int zone = 1; zone <= 26; ++zone) page += "[服务器" + std::string(zone < 10 ? "0" : "") + std::to_string(zone) + "区][" + (zone < 10 ? "0" : "") + std::to_string(zone) + "]";
    page += "[服务器27区]1.1.1.1[27]";
    EXPECT_TRUE(ParseRecommendedServers(page).empty());
}

// A site that is set but cannot be reached (nobody listens, or it hangs up without a word) says
// so; an answer, even an empty page, is the site's word: no servers, an empty shop.
TEST_F(CommunitySite, AnUnreachableSiteSaysSoAndAnAnswerIsTheSitesWord) {
    std::string down;
    {
        testing::HttpTestServer gone;
        down = gone.BaseAddress();
    }
    testing::HangingUpSite hangsUp;
    const std::string serversPage = "/forum.php?mod=viewthread&tid=283&extra=page%3D1";
    const std::string shopPage = "/forum.php?mod=viewthread&tid=295&extra=";
    struct Command {
        const char* name;
        void (*run)(Game&);
        const char* cannot;
        std::string page, emptyLine, properPage, properFirstLine;
    };
    const Command commands[] = {
        {"Servers", OnMenuRecommendedServers, "无法查看推荐的服务器", serversPage,
         "抱歉，声弈网目前没有提供服务器IP地址，请向其他朋友索取地址。", "[服务器01区]1.2.3.4[01]",
         "以下是声弈网公告贴中提供的1条服务器IP地址，按光标键选择其中一个，按回车键进入新游戏，按空格键继续上次的游戏。"},
        {"CoinShop", OnMenuCoinShop, "无法打开道具店", shopPage, "目前声弈网的列城烽烟道具店暂时没有道具可供购买。",
         "<br />\r\n[道具1]007 x 0120 05[1]<br />\r\n*==========*",
         "你有0声弈币，目前声弈网的列城烽烟道具店有以下1种道具出售，选择一种，按空格键查看信息，按回车键购买。"},
        {"MemberRewards", OnMenuClaimSiteRewards, "无法领取声弈币和威望", "", "", "", ""},
    };
    std::string& siteAddress = headless.platform.settings.communitySiteBaseAddress;
    const auto run = [&](const Command& c) {
        headless.window.SetText(Control::DisplayBox, "");
        headless.window.SetFocus(Control::MoveList);
        c.run(game);
        Settle();
    };
    for (const std::string& address : {down, hangsUp.BaseAddress()})
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.name) + " at " + address);
            siteAddress = address;
            run(c);
            EXPECT_EQ(Display(), "连不上声弈网（" + address + "），" + c.cannot + "。\r\n请检查网络，稍后再试。");
            EXPECT_EQ(LastSound(), "ban");
            EXPECT_EQ(headless.window.Focus(), Control::DisplayBox);
        }
    EXPECT_GE(hangsUp.Connections(), 3);

    siteAddress = site.BaseAddress();
    for (const Command& c : commands) {
        if (c.page.empty()) continue;
        SCOPED_TRACE(c.name);
        site.SetPage(c.page, "");
        run(c);
        EXPECT_EQ(ListTexts(), std::vector<std::string>{c.emptyLine});
        EXPECT_EQ(LastSound(), "list");
        EXPECT_EQ(Display(), "");
        site.SetPage(c.page, c.properPage);
        run(c);
        ASSERT_EQ(ListTexts().size(), 2u);
        EXPECT_EQ(ListTexts()[0], c.properFirstLine);
        EXPECT_EQ(headless.window.Focus(), Control::SelectionList);
    }
    // The prices that the site gave still stand while it cannot be reached.
    siteAddress = down;
    run(commands[1]);
    EXPECT_EQ(ListTexts().size(), 2u);
    EXPECT_EQ(LastSound(), "list");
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
        // The lords' raise stops at 15 above 150, the stay bonus at 25 from 250, the score at
        // 500 above 250.
        {149, 0, 298, 14, 50, 64, true},    {150, 0, 300, 15, 50, 65, true},   {160, 1000, 1000, 16, 50, 65, true},
        {249, 0, 498, 24, 50, 65, true},    {250, 0, 500, 25, 50, 65, true},   {251, 0, 500, 25, 50, 65, true},
        {260, 0, 500, 25, 50, 65, true},
        {0, 0, 0, 0, 50, 50, false},     {5, 3, 10, 0, 50, 50, true},       {120, 600, 600, 12, 50, 62, true},
        {300, 100, 500, 25, 95, 100, true},
        {300, 500, 500, 25, 50, 65, true},  // already 500: no extra score, and no line of it
        {100, 200, 200, 10, 50, 60, true},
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
        Settle();
        EXPECT_EQ(world.profile.GetCommunityCoins(), 77);
        EXPECT_EQ(world.profile.GetCommunityPrestige(), c.prestige);
        EXPECT_EQ(world.profile.GetScore(), c.scoreAfter) << c.prestige;
        EXPECT_EQ(world.profile.GetStayBonus(), c.stayBonus) << c.prestige;
        EXPECT_EQ(world.ownGenerals[1].GetPrestige(), c.lordPrestigeAfter) << c.prestige;
        EXPECT_EQ(headless.window.Enabled(Control::InputBox), c.chat);
        EXPECT_FALSE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
        EXPECT_EQ(Display().rfind("张三在声弈网上共有77枚声弈币和" + std::to_string(c.prestige) + "点威望。", 0), 0u);
        EXPECT_EQ(site.LastCookie(), "auth=abc");
        // The extra-score line stands exactly when the score was raised.
        EXPECT_EQ(Display().find("因此获得了额外的") != std::string::npos, c.scoreAfter != c.scoreBefore) << c.prestige;
    }
    EXPECT_NE(Display().find("并且您在地图间移动的速度缩减到20秒！"), std::string::npos);
}

TEST_F(CommunitySite, MemberRewardsRefusals) {
    site.SetPage("/home.php?mod=space", ProfilePage("张三A", 10, 10));
    game.world.localPlayer.nickname = "张三a";  // letter case matters
    OnMenuClaimSiteRewards(game);
    Settle();
    EXPECT_EQ(LastSound(), "ban");
    EXPECT_EQ(Display().rfind("没有在声弈网的会员中找到张三a这个昵称", 0), 0u);
    EXPECT_TRUE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
    EXPECT_EQ(game.world.profile.GetCommunityCoins(), 0);

    site.SetPage("/home.php?mod=space", "<html>请登录</html>");
    OnMenuClaimSiteRewards(game);
    Settle();
    EXPECT_EQ(Display().rfind("请先登录声弈网，并选 中自动登录", 0), 0u);
    EXPECT_NE(Display().find("声弈网：127.0.0.1"), std::string::npos);

    game.world.localPlayer.serverAddress.clear();
    OnMenuClaimSiteRewards(game);
    Settle();
    ASSERT_FALSE(headless.dialogs.History().empty());
    EXPECT_EQ(headless.dialogs.History().back().text, "请先登录游戏服务器后再领取声弈奖励。");
}

TEST_F(CommunitySite, MemberCountsAreNeverBelowZeroAndHugeOnesAreHeld) {
    struct Case {
        std::string coins, prestige;
        int coinsRead, prestigeRead, stayBonus;
        bool chat;
    } cases[] = {
        {"-5", "-30", 0, 0, 0, false},
        {"99999999999", "99999999999", 2147483647, 2147483647, 25, true},
    };
    for (const Case& c : cases) {
        World& world = game.world;
        world.profile.SetScore(0);
        world.profile.SetStayBonus(0);
        headless.window.SetEnabled(Control::InputBox, false);
        headless.window.SetMenuEnabled("获取声弈币和威望(&R)", true);
        site.SetPage("/home.php?mod=space", "<title> 张三的个人资料</title><li><em>声弈币</em>" + c.coins +
                                                "</li><li><em>威望</em>" + c.prestige + "</li>");
        OnMenuClaimSiteRewards(game);
        Settle();
        EXPECT_EQ(world.profile.GetCommunityCoins(), c.coinsRead) << c.coins;
        EXPECT_EQ(world.profile.GetCommunityPrestige(), c.prestigeRead) << c.prestige;
        EXPECT_EQ(world.profile.GetScore(), c.chat ? 500 : 0) << c.prestige;
        EXPECT_EQ(world.profile.GetStayBonus(), c.stayBonus) << c.prestige;
        EXPECT_EQ(headless.window.Enabled(Control::InputBox), c.chat) << c.prestige;
        EXPECT_EQ(Display().rfind("张三在声弈网上共有" + std::to_string(c.coinsRead) + "枚声弈币和" +
                                      std::to_string(c.prestigeRead) + "点威望。",
                                  0),
                  0u);
    }
}

// A count is read from its leading digits, as the README says: "12abc" reads 12.
TEST(MemberProfile, ACountIsReadFromItsLeadingDigits) {
    const std::optional<MemberProfile> member =
        ParseMemberProfile("<title> 张三的个人资料</title><li><em>声弈币</em>12abc</li><li><em>威望</em> 7 点</li>");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->coins, 12);
    EXPECT_EQ(member->prestige, 7);
}

// A page over 4 MiB is no page; a profile page that moved to another port is read there
// without the member's cookie.
TEST_F(CommunitySite, OversizedAndRedirectedProfilePages) {
    site.SetPage("/home.php?mod=space", ProfilePage("张三", 5, 50) + std::string(5 << 20, 'x'));
    OnMenuClaimSiteRewards(game);
    Settle();
    EXPECT_EQ(LastSound(), "ban");
    EXPECT_EQ(Display().rfind("请先登录声弈网", 0), 0u);
    EXPECT_EQ(game.world.profile.GetCommunityPrestige(), 0);

    testing::HttpTestServer elsewhere;
    elsewhere.SetPage("/space", ProfilePage("张三", 5, 50));
    site.SetRedirect("/home.php?mod=space", elsewhere.BaseAddress() + "/space");
    OnMenuClaimSiteRewards(game);
    Settle();
    EXPECT_EQ(site.LastCookie(), "auth=abc");
    EXPECT_EQ(elsewhere.Requests(), 1);
    EXPECT_EQ(elsewhere.LastCookie(), "");
}

TEST_F(CommunitySite, CoinShopEntriesNeedAllTheirFields) {
    struct Case {
        const char* entry;
        int item, price, uses;  // item 0: the entry is passed over
    } cases[] = {
        {"0071", 0, 0, 0},                 // too short: no price, the uses overlap the id
        {"01112345", 0, 0, 0},             // eight bytes: price and id would share a byte
        {"011123405", 11, 1234, 5},        // the shortest whole entry
        {"012 名字-00103", 12, 1, 3},      // a negative price is raised to 1
        {"013 名字9999-5", 13, 9999, 1},   // and so are negative uses
        {"999 名字999999", 0, 0, 0},       // no such item
        {"-01 名字001001", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (GameEntity& item : game.world.itemTable) {
            item.SetPrice(0);
            item.SetLevel(0);
        }
        ReadCoinShopStock(std::string("<br />\r\n[道具1]") + c.entry + "[1]<br />\r\n*==========*", game.world.itemTable);
        int onSale = 0;
        for (const GameEntity& item : game.world.itemTable) onSale += item.GetPrice() > 0;
        EXPECT_EQ(onSale, c.item > 0 ? 1 : 0) << c.entry;
        if (c.item == 0) continue;
        EXPECT_EQ(game.world.itemTable[c.item].GetPrice(), c.price) << c.entry;
        EXPECT_EQ(game.world.itemTable[c.item].GetLevel(), c.uses) << c.entry;
    }
    // Without the post's end line nothing is read at all.
    ReadCoinShopStock("<br />\r\n[道具1]007 金创药 0120 05[1]<br />\r\n[道具2]008 x 0120 05[2]", game.world.itemTable);
    EXPECT_EQ(game.world.itemTable[7].GetPrice(), 0);
    EXPECT_EQ(game.world.itemTable[8].GetPrice(), 0);
}

TEST_F(CommunitySite, OnlyServerAddressesAreListed) {
    struct Case {
        std::string address;
        bool listed;
    } cases[] = {
        {"1.2.3.4", true},
        {"game.example.com", true},
        {"game-1.example.com:19821", true},
        {"1.2.3.4:65535", true},
        {"1.2.3.4:0", false},
        {"1.2.3.4:65536", false},
        {"1.2.3.4:", false},
        {"1.2.3.256", false},
        {"1.2.3", false},
        {"<script>alert(1)</script>", false},
        {"<script>\r\nalert(1)", false},
        {"-bad.example.com", false},
        {"a..b", false},
        {std::string(3 << 20, 'a'), false},
        // A host name of 253 bytes is the longest; a port after it does not count toward them.
        {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(61, 'd'), true},
        {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(61, 'd') + ":19820", true},
        {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(62, 'd'), false},
        {std::string(64, 'a') + ".com", false},
    };
    for (const Case& c : cases) {
        const std::vector<RecommendedServer> servers = ParseRecommendedServers("[服务器05区]" + c.address + "[05]");
        EXPECT_EQ(servers.size(), c.listed ? 1u : 0u) << c.address.substr(0, 40);
        EXPECT_EQ(IsServerAddress(c.address), c.listed) << c.address.substr(0, 40);
    }
    // A zone marker without its end lists nothing; the zones after it are still read.
    EXPECT_TRUE(ParseRecommendedServers("[服务器01区]1.2.3.4").empty());
    const std::vector<RecommendedServer> rest = ParseRecommendedServers("[服务器01区]1.2.3.4 [02][服务器02区]5.6.7.8[02]");
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].zone, 2);
    EXPECT_EQ(rest[0].address, "5.6.7.8");
}

TEST_F(CommunitySite, CoinShopReadsThePostOnceAndListsItemsOnSale) {
    const std::string page =
        "<br />\r\n[道具1]007 金创药 0120 05[1]<br />\r\n[道具2]  3 xx000000[2]<br />\r\n[道具3]999 too far 0010 01[3]"
        "<br />\r\n[道具4]000 none 0010 01[4]<br />\r\n*==========*<br />\r\n[道具5]005 after the end 0010 01[5]";
    site.SetPage("/forum.php?mod=viewthread&tid=295&extra=", page);
    game.world.profile.SetCommunityCoins(300);
    OnMenuCoinShop(game);
    Settle();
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
    Settle();
    EXPECT_EQ(ListTexts().size(), 2u);
    game.world.localPlayer.state = 5;
    OnMenuCoinShop(game);
    Settle();
    EXPECT_EQ(LastSound(), "ban");
}

TEST_F(CommunitySite, LeaderboardReportNeedsAStandingAndNamesEmpireAndProvince) {
    World& world = game.world;
    // Before joining there is nothing to report, and the player is told so.
    const std::string nickname = std::exchange(world.localPlayer.nickname, "");
    OnMenuReportResults(game);
    EXPECT_EQ(Display(), "你还没有进入游戏，还没有战绩可以上报。");
    EXPECT_EQ(LastSound(), "ban");
    world.localPlayer.nickname = nickname;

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

    // No browser: the report is on the clipboard all the same, and the player learns where to paste it.
    headless.links.SetOpens(false);
    headless.dialogs.QueueButton(DialogButton::Yes);
    OnMenuReportResults(game);
    EXPECT_EQ(Display(), "无法打开烽烟榜页面：这台电脑上没有能打开网页的浏览器。\r\n网址是：" + site.BaseAddress() +
                             "/forum.php?mod=viewthread&tid=277&extra=page%3D1\r\n可以用任何浏览器打开它。");
    EXPECT_EQ(LastSound(), "ban");
}

// The province line needs two or more cities, all of one province.
TEST_F(CommunitySite, LeaderboardProvinceLineNeedsTwoCitiesOfOneProvince) {
    World& world = game.world;
    world.profile.SetScore(1000);
    world.ownGenerals.Clear();
    for (int i = 1; i <= 10; ++i) world.ownGenerals.Append(world.roster[100 + i]);
    // Cells of one named province, and one of another.
    std::vector<std::pair<int, int>> sameProvince;
    std::pair<int, int> otherProvince{0, 0};
    const int province = world.mapGrid[4][4].GetProvince();
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 6; ++y) {
            const int here = world.mapGrid[x][y].GetProvince();
            if (here == province) sameProvince.push_back({x, y});
            else if (here != 13 && otherProvince.first == 0) otherProvince = {x, y};
        }
    ASSERT_GE(sameProvince.size(), 2u);
    ASSERT_NE(otherProvince.first, 0);
    auto ownOnly = [&](const std::vector<std::pair<int, int>>& cells) {
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 6; ++y) world.mapGrid[x][y].SetOwner(0);
        for (auto [x, y] : cells) world.mapGrid[x][y].SetOwner(3);
        headless.dialogs.QueueButton(DialogButton::Cancel);
        OnMenuReportResults(game);
        return headless.clipboard.Text().find("称霸一方") != std::string::npos;
    };
    EXPECT_FALSE(ownOnly({sameProvince[0]}));
    EXPECT_TRUE(ownOnly({sameProvince[0], sameProvince[1]}));
    EXPECT_FALSE(ownOnly({sameProvince[0], otherProvince}));
}

// A page loads off the window thread: the command returns at once and the window goes on;
// asking for the same page again is "busy", and the claim is made once.
TEST_F(CommunitySite, TheWindowGoesOnWhileAPageLoads) {
    site.SetPage("/forum.php?mod=viewthread&tid=283&extra=page%3D1", "[服务器01区]1.2.3.4[01]");
    site.SetPage("/home.php?mod=space", ProfilePage("张三", 7, 100));
    site.SetDelayMs(1500);
    OnMenuRecommendedServers(game);
    EXPECT_TRUE(ListTexts().empty());  // not yet arrived
    OnMenuRecommendedServers(game);
    EXPECT_EQ(LastSound(), "busy");
    OnMenuClaimSiteRewards(game);
    OnMenuClaimSiteRewards(game);
    EXPECT_EQ(LastSound(), "busy");
    EXPECT_EQ(game.world.profile.GetCommunityPrestige(), 0);
    Settle();
    EXPECT_EQ(ListTexts().size(), 2u);
    EXPECT_EQ(game.world.profile.GetCommunityPrestige(), 100);
    EXPECT_EQ(site.Requests(), 2);
}

// What the player turned to while the page loaded stays: a battle's list is not replaced by
// the shop, and the claim waits for the battle's end.
TEST_F(CommunitySite, APageThatComesDuringABattleLeavesItAlone) {
    site.SetPage("/forum.php?mod=viewthread&tid=295&extra=", "<br />\r\n[道具1]007 x 0120 05[1]<br />\r\n*==========*");
    site.SetPage("/home.php?mod=space", ProfilePage("张三", 7, 100));
    site.SetPage("/forum.php?mod=viewthread&tid=283&extra=page%3D1", "[服务器01区]1.2.3.4[01]");
    site.SetDelayMs(500);
    OnMenuCoinShop(game);
    OnMenuClaimSiteRewards(game);
    OnMenuRecommendedServers(game);
    game.world.localPlayer.state = 5;
    game.world.listMode = ListMode::BattleActions;
    headless.window.SetItems(Control::SelectionList, {{"战斗", 0}}, 0);
    Settle();
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"战斗"});
    EXPECT_EQ(game.world.listMode, ListMode::BattleActions);
    EXPECT_EQ(game.world.itemTable[7].GetPrice(), 120);  // the stock is read all the same
    EXPECT_EQ(game.world.profile.GetCommunityPrestige(), 0);
    EXPECT_TRUE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
}

// With a site but no browser on the machine, each link says why nothing opened and where it
// leads, as the manual does.
TEST_F(CommunitySite, WithoutABrowserEachLinkSaysWhyAndWhere) {
    headless.links.SetOpens(false);
    const std::string base = site.BaseAddress();
    const struct {
        void (*command)(Game&);
        std::string what, address;
    } cases[] = {
        {OnMenuSiteUpdates, "声弈网最新更新", base + "/forum.php?mod=viewthread&tid=275&extra=page%3D1"},
        {OnMenuSiteForum, "声弈网畅谈区", base + "/forum.php?mod=viewthread&tid=276&extra=page%3D1"},
        {OnMenuSiteHome, "声弈网首页", base},
        {OnMenuWebShop, "声弈网商店", "http://shop.example/"},
    };
    for (const auto& c : cases) {
        headless.window.SetText(Control::DisplayBox, "");
        headless.window.SetFocus(Control::SelectionList);
        c.command(game);
        EXPECT_EQ(LastSound(), "ban") << c.what;
        EXPECT_EQ(Display(), "无法打开" + c.what + "：这台电脑上没有能打开网页的浏览器。\r\n网址是：" + c.address +
                                 "\r\n可以用任何浏览器打开它。");
        EXPECT_EQ(headless.window.Focus(), Control::DisplayBox);
    }
    EXPECT_EQ(headless.links.Opened().size(), std::size(cases));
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

class NoSite : public testing::SiteClient {
protected:
    NoSite() : SiteClient({.nickname = "张三", .withSite = false}) {}
};

// Without a site (and without a shop's address) each item says why it cannot open, and which
// setting of settings.ini is empty.
TEST_F(NoSite, EachSiteItemSaysWhyItCannotOpen) {
    struct Case {
        void (*command)(Game&);
        const char* setting;
        const char* cannot;
    } cases[] = {
        {OnMenuSiteUpdates, "communitySiteAddress", "无法查看声弈网最新更新"},
        {OnMenuSiteForum, "communitySiteAddress", "无法进入声弈网畅谈区"},
        {OnMenuSiteHome, "communitySiteAddress", "无法打开声弈网首页"},
        {OnMenuWebShop, "webShopAddress", "无法打开商店"},
        {OnMenuClaimSiteRewards, "communitySiteAddress", "无法领取声弈币和威望"},
        // Not a list that the site left empty: there is no site to ask.
        {OnMenuRecommendedServers, "communitySiteAddress", "无法查看推荐的服务器"},
        {OnMenuCoinShop, "communitySiteAddress", "无法打开道具店"},
    };
    for (const Case& c : cases) {
        headless.window.SetText(Control::DisplayBox, "");
        headless.window.SetFocus(Control::SelectionList);
        c.command(game);
        Settle();
        EXPECT_EQ(LastSound(), "ban") << c.cannot;
        EXPECT_NE(Display().find(std::string("settings.ini中的") + c.setting + "为空"), std::string::npos) << Display();
        EXPECT_NE(Display().find(c.cannot), std::string::npos) << Display();
        EXPECT_EQ(headless.window.Focus(), Control::DisplayBox);
        EXPECT_TRUE(ListTexts().empty()) << c.cannot;
        EXPECT_EQ(game.world.listMode, ListMode::Idle) << c.cannot;
    }
    EXPECT_TRUE(headless.links.Opened().empty());
    EXPECT_EQ(site.Requests(), 0);
    EXPECT_TRUE(headless.window.MenuEnabled("获取声弈币和威望(&R)"));
}

}  // namespace
}  // namespace lc

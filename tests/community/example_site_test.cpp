// The example site of the repository, served as a static web server serves it: a member claims
// his prestige from it, and chat, the tasks office and the blacksmith open.
#include <gtest/gtest.h>

#include "actions/task_office.h"
#include "community/coin_shop.h"
#include "community/member_rewards.h"
#include "community/recommended_servers.h"
#include "core/list_mode.h"
#include "app/announcement.h"
#include "platform/http.h"
#include "site_client.h"

namespace lc {
namespace {

class ExampleSite : public testing::SiteClient {
protected:
    ExampleSite() : SiteClient({"示例会员", "", "", LC_SITE_EXAMPLE}) {  // the example's member
        game.world.profile.SetGold(100);
        headless.window.SetEnabled(Control::InputBox, false);  // as start-up leaves it
    }
};

TEST_F(ExampleSite, AClaimOpensChatTheTasksOfficeAndTheBlacksmith) {
    World& world = game.world;
    // Before the claim all three are closed.
    EXPECT_FALSE(headless.window.Enabled(Control::InputBox));
    OnMenuTasks(game);
    EXPECT_NE(world.listMode, ListMode::TaskOffice);

    OnMenuClaimSiteRewards(game);

    Settle();
    EXPECT_EQ(world.profile.GetCommunityCoins(), 300);
    EXPECT_EQ(world.profile.GetCommunityPrestige(), 100);
    EXPECT_TRUE(headless.window.Enabled(Control::InputBox));  // chat

    OnMenuTasks(game);
    EXPECT_EQ(world.listMode, ListMode::TaskOffice);
    ASSERT_EQ(ListTexts().size(), 8u);

    GameEntity scrap;  // a piece of weapon 1 in the bag
    scrap.SetKindCode(1);
    scrap.SetId(1);
    scrap.SetLevel(1);
    world.foundScraps.Append(scrap);
    HandleTaskOffice(game, 1);  // the blacksmith buys the bag
    EXPECT_TRUE(world.foundScraps.Empty());
    EXPECT_EQ(world.profile.GetGold(), 100 + 1 * 1 * (5 * 1 + 10));
}

TEST_F(ExampleSite, AnnouncementServersAndCoinShop) {
    EXPECT_FALSE(ExtractAnnouncement(HttpGet(site.BaseAddress() + "/gonggao.htm")).empty());

    OnMenuRecommendedServers(game);

    Settle();
    const std::vector<std::string> servers = ListTexts();
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[1], "列城烽烟01区：127.0.0.1");
    EXPECT_EQ(servers[2], "列城烽烟02区：game.example.com:19820");

    OnMenuCoinShop(game);

    Settle();
    const std::vector<std::string> shop = ListTexts();
    ASSERT_EQ(shop.size(), 6u);
    EXPECT_EQ(game.world.itemTable[7].GetPrice(), 50);
    EXPECT_EQ(game.world.itemTable[7].GetLevel(), 2);
    EXPECT_EQ(game.world.listMode, ListMode::CoinShop);
}

}  // namespace
}  // namespace lc

// A move that the lord's raised prestige opens, used in a player duel: his prestige rises on his
// own screen alone (a claim of the community site's prestige, the test purse), and the opponent's
// screen still tells the move as it was used.
#include "battle/turn_upkeep.h"
#include "client/help_menus.h"
#include "data/action_rules.h"
#include "player_duel.h"
#include "server/assign_lord.h"
#include "support/http_test_server.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::RunUntil;

constexpr int kLiuBiao = 168;     // 刘表: learning 90, prestige 85
constexpr int kGreatHealing = 30;  // 大愈合: learning 90, prestige 90
constexpr const char* kTestCode = "a1b2c3d4e5";

// 张三 plays 刘表, with the community site and the test code at hand; 李四 plays whichever lord.
class ClaimedPrestigeDuel : public testing::PlayerDuel {
protected:
    Settings SettingsOfA(int port) override {
        Settings settings = testing::OnPort(port);
        settings.communitySiteBaseAddress = site.BaseAddress();
        settings.testAccessCode = kTestCode;
        return settings;
    }
    // The server's draw gives 张三 刘表.
    void BeforeJoining() override {
        uint32_t seed = 1;
        while (host.Locked([&](World& w) {
                   Random15 random(seed);
                   return DrawLord(w, random);
               }) != kLiuBiao)
            ++seed;
        host.game.random.Seed(seed);
    }

    // 李四 challenges 张三 (张三's army may be too strong for 李四 to face his challenge); in the
    // duel 张三's lord uses 大愈合 against 李四's ordinary attack, 张三 choosing first.
    void HealInTheDuel() {
        ASSERT_EQ(OwnGeneral(*a).GetId(), kLiuBiao);
        EXPECT_EQ(OwnGeneral(*a).GetPrestige(), 100);
        ASSERT_NO_FATAL_FAILURE(Challenge(*b, *a));
        ASSERT_NO_FATAL_FAILURE(SendOutBoth());
        // His menu draws 大愈合, which his raised prestige opens.
        a->Locked([](World& w) {
            const GameEntity& move = w.moveTable[kGreatHealing];
            const int form = w.weaponTable[w.ownFighter.GetWeaponAt(1)].GetSeries();
            EXPECT_TRUE(MeetsActionRequirements(w.ownFighter, form, move));
            EXPECT_FALSE(MeetsActionRequirements(w.roster[kLiuBiao], form, move));
            w.ownActionMenu.InsertAt(2, move.Clone());
            return w.ownFighter.SetHp(30), 0;
        });
        ShowSkillMenu(a->game);
        ASSERT_TRUE(a->headless.window.ItemText(Control::SelectionList, 2).ends_with("大愈合"));
        ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1, 2, 1));
        const std::string told = b->Locked([](World& w) { return w.localPlayer.battleLog[1]; });
        EXPECT_NE(told.find("一招大愈合！"), std::string::npos) << told;
        EXPECT_NE(DisplayOf(*a).find("体力恢复"), std::string::npos) << DisplayOf(*a);
    }

    testing::HttpTestServer site;
};

TEST_F(ClaimedPrestigeDuel, AMoveOpenedByTheSitesPrestigeIsToldAsUsed) {
    site.SetPage("/home.php?mod=space", "<html><title> 张三的个人资料 - 声弈网</title><ul><li><em>声弈币</em>0</li>"
                                        "<li><em>威望</em>300</li></ul>");
    ASSERT_TRUE(a->headless.window.ChooseMenu("获取声弈币和威望(&R)"));
    ASSERT_TRUE(RunUntil([&] { return OwnGeneral(*a).GetPrestige() != 85; }));
    HealInTheDuel();
}

TEST_F(ClaimedPrestigeDuel, AMoveOpenedByTheTestPursesPrestigeIsToldAsUsed) {
    a->headless.dialogs.QueueText(kTestCode);
    OnMenuTestGame(a->game);
    HealInTheDuel();
}

}  // namespace
}  // namespace lc

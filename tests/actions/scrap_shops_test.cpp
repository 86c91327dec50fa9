// The scrap shops: groups of five at the blacksmith and the tailor, the small price of a bag,
// and the antique dealer's offer.
#include <cstdio>

#include "actions/scrap_shops.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Spec for one scrap in the bag. kind is set as the scrap's kind code, id names the piece it
// belongs to, and part is set as its series.
struct ScrapSpec {
    int kind;
    int id;
    int part;
};

class ScrapShops : public WorldActions {
protected:
    // Opens the task menu with prestige 100 and score 10, high enough for every shop.
    void SetUp() override {
        WorldActions::SetUp();
        W().profile.SetCommunityPrestige(100);
        W().profile.SetScore(10);
        OnMenuTasks(*game);
        // Five weapons of one class, levels 1 to 5 in id order as far as the table goes.
        for (int cls = 1; cls <= 7 && classmates.size() < 5; ++cls) {
            // Cleared per class, so the loop ends with the first class from 1 to 7 that has at
            // least five weapons of levels 1 to 5.
            classmates.clear();
            for (const GameEntity& w : W().weaponTable)
                if (w.GetCategory() == cls && w.GetLevel() >= 1 && w.GetLevel() <= 5) classmates.push_back(w.GetId());
        }
        for (const GameEntity& w : W().weaponTable)
            if (w.GetLevel() == 3 && w.GetCategory() >= 1) levelThree = levelThree != 0 ? levelThree : w.GetId();
    }
    void Bag(const std::vector<ScrapSpec>& specs) {
        // Replaces the whole bag, so every case starts from exactly its own scraps.
        W().foundScraps.Clear();
        for (const ScrapSpec& s : specs) {
            GameEntity scrap;
            scrap.SetKindCode(s.kind);
            scrap.SetId(s.id);
            scrap.SetSeries(s.part);
            // Weapon scraps copy their weapon's category and level, which the shops group by.
            if (s.kind == 1) {
                scrap.SetCategory(W().weaponTable[s.id].GetCategory());
                scrap.SetLevel(W().weaponTable[s.id].GetLevel());
            }
            // The name matches what the names lambda builds, so the picked-pieces text can be
            // predicted.
            scrap.SetName("残片" + std::to_string(s.id) + "_" + std::to_string(s.part));
            W().foundScraps.Append(scrap);
        }
    }
    std::vector<int> classmates;
    int levelThree = 0;
};

TEST_F(ScrapShops, BlacksmithAndTailorPayForGroupsOrForTheBag) {
    ASSERT_GE(classmates.size(), 5u);
    ASSERT_NE(levelThree, 0);
    const int w3 = levelThree;
    const std::string w3Name = W().weaponTable[w3].GetName();
    // Joins scrap names with the full-width comma, the same way the shop text lists the picked
    // pieces.
    const auto names = [](std::vector<ScrapSpec> specs) {
        std::string text;
        for (const ScrapSpec& s : specs)
            text += std::string(text.empty() ? "" : "，") + "残片" + std::to_string(s.id) + "_" + std::to_string(s.part);
        return text;
    };
    const std::vector<ScrapSpec> fiveParts = {{1, w3, 1}, {1, w3, 2}, {1, w3, 3}, {1, w3, 4}, {1, w3, 5}};
    const std::vector<ScrapSpec> fiveSame = {{1, w3, 2}, {1, w3, 2}, {1, w3, 2}, {1, w3, 2}, {1, w3, 2}};
    // A sixth piece of the same part of another weapon of that class: one group of six by part, one of
    // five by weapon, each scrap in both named once.
    int sameClass = 0;
    for (const GameEntity& w : W().weaponTable)
        if (sameClass == 0 && w.GetId() != w3 && w.GetCategory() == W().weaponTable[w3].GetCategory()) sameClass = w.GetId();
    ASSERT_NE(sameClass, 0);
    std::vector<ScrapSpec> sixOfOnePart = fiveSame;
    sixOfOnePart.push_back({1, sameClass, 2});
    std::vector<ScrapSpec> fiveOfAClass;
    for (int i = 0; i < 5; ++i) fiveOfAClass.push_back({1, classmates[i], i + 1});
    // Three weapon pieces of levels 1, 2 and 2 and a book fragment.
    int levelOne = 0, levelTwo = 0;
    for (const GameEntity& w : W().weaponTable) {
        if (w.GetCategory() < 1) continue;
        if (w.GetLevel() == 1 && levelOne == 0) levelOne = w.GetId();
        if (w.GetLevel() == 2 && levelTwo == 0) levelTwo = w.GetId();
    }
    // Kind 3 with id 5 and part 0 is the book fragment.
    const std::vector<ScrapSpec> four = {{1, levelOne, 1}, {1, levelTwo, 2}, {1, levelTwo, 3}, {3, 5, 0}};

    struct Case {
        const char* name;
        std::vector<ScrapSpec> bag;
        int shop;
        int gold;
        int score;
        std::string picked;  // empty: no group, the bag's price
    };
    // Each extra scrap of one part adds 200 gold and 80 score to the group reward: five add 1000
    // and 400, six add 1200 and 480. Without a group the bag is sold per scrap: four scraps give
    // 4*1*(25+10) = 140 at the blacksmith and 4*2*10 = 80 at the tailor.
    const Case cases[] = {
        {"FivePartsOfOneWeapon", fiveParts, 1, 400 * 5 * 4, 160 * 5 * 4, names(fiveParts) + "，组合成一副较完整的" + w3Name},
        {"FiveOfOnePart", fiveSame, 1, 1000 + 400 * 5 * 4, 400 + 160 * 5 * 4,
         names(fiveSame) + "，组合成一副较完整的" + w3Name},
        {"SixOfOnePart", sixOfOnePart, 1, 1200 + 400 * 5 * 4, 480 + 160 * 5 * 4,
         names(sixOfOnePart) + "，组合成一副较完整的" + w3Name},
        {"FiveOfAClass", fiveOfAClass, 1, 250, 100, names(fiveOfAClass)},
        {"FourMatchSellTheBag", four, 1, 4 * 1 * (25 + 10), 0, ""},
        {"SameBagAtTheTailor", four, 2, 4 * 2 * 10, 0, ""},
        {"NoWeaponPieces", {{2, 3, 1}, {3, 7, 0}, {3, 8, 0}}, 1, 3 * 1 * 10, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bag(c.bag);
        // Gold and score are reset each round so the expected totals are 100 and 10 plus the
        // case's reward.
        W().profile.SetGold(100);
        W().profile.SetScore(10);
        // Menu choices 1, 2 and 3 are the blacksmith, the tailor and the antique dealer.
        Choose(c.shop);
        const std::string shop = c.shop == 1 ? "铁匠" : "成衣";
        if (c.picked.empty()) {
            EXPECT_EQ(TakeSounds(), Texts{"money"});
            EXPECT_EQ(Display(), shop + "铺掌柜收下你从战场上寻到的一堆碎片，随便看了一眼，叹了口气，连道可惜，扔给你" +
                                     std::to_string(c.gold) + "两黄金，就把你请出了铺子。");
        } else {
            EXPECT_EQ(TakeSounds(), Texts{"fortune"});
            EXPECT_EQ(Display(), shop + "铺掌柜收下你从战场上寻到的一堆碎片，他看着看着，突然眼前一亮，从中挑出" + c.picked +
                                     "，小心翼翼地收到了柜中。然后满脸堆笑地带你奉为上宾，又拿出" + std::to_string(c.gold) +
                                     "两黄金以兹酬谢，你这才大摇大摆地走出铺子。\r\n同时你又获得了" +
                                     std::to_string(c.score) + "点得分！");
        }
        EXPECT_EQ(Gold(), 100 + c.gold);
        EXPECT_EQ(W().profile.GetScore(), 10 + c.score);
        // Every sale, grouped or not, empties the bag.
        EXPECT_EQ(W().foundScraps.Count(), 0);
        char report[64];
        // The new totals sent to the server: player id in 6 columns, then gold and score in 8
        // each.
        std::snprintf(report, sizeof report, "mm%6dkk%8d%8d", kPlayer, 100 + c.gold, 10 + c.score);
        EXPECT_EQ(Sent(), Texts{report});
        // After the sale the view stays on the task office.
        EXPECT_EQ(W().listMode, ListMode::TaskOffice);
    }
}

TEST_F(ScrapShops, AntiqueDealerOffersTheFirstCoveredPieceElseBuysTheBag) {
    // The first special weapon and the first special armour, each with both fragments.
    int weapon = 0, armour = 0;
    for (const GameEntity& w : W().weaponTable)
        if (weapon == 0 && w.GetSkillCount() == 2) weapon = w.GetId();
    for (const GameEntity& a : W().armourTable)
        if (armour == 0 && a.GetSkillCount() == 2) armour = a.GetId();
    ASSERT_NE(weapon * armour, 0);
    const GameEntity& w = W().weaponTable[weapon];
    const GameEntity& a = W().armourTable[armour];
    // Armour fragments come first in the bag, yet the offer names the weapon.
    Bag({{3, a.GetSkillAt(1), 0}, {3, a.GetSkillAt(2), 0}, {3, w.GetSkillAt(2), 0}, {3, w.GetSkillAt(1), 0}});
    Choose(3);
    // An offer switches to crafting and keeps the bag, takes no gold and sends nothing.
    EXPECT_EQ(W().listMode, ListMode::Crafting);
    EXPECT_EQ(Lines()[0], "古玩铺掌柜说，‘只要再有一件5级的相应武器，我就能请我们的圣手神匠打造" + w.GetName() +
                              "！’按光标键选择一名将士，按回车为他打造新武器！");
    EXPECT_EQ(W().foundScraps.Count(), 4);
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Sent().empty());

    // Only one of the weapon's fragments, none of the armour's: twenty a scrap.
    OnMenuTasks(*game);
    Bag({{3, w.GetSkillAt(1), 0}, {1, weapon, 1}});
    TakeSounds();
    Choose(3);
    EXPECT_EQ(TakeSounds(), Texts{"money"});
    // Two scraps at twenty each: 500 becomes 540.
    EXPECT_EQ(Display(), "古董铺掌柜收下你从战场上寻到的一堆碎片，随便看了一眼，摇了摇头，扔给你40两黄金，就把你请出了铺子。");
    EXPECT_EQ(Gold(), 540);
    EXPECT_EQ(W().foundScraps.Count(), 0);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ScrapShops, PrestigeAndAnEmptyBagKeepThePlayerOut) {
    // 49 prestige is not enough for the antique dealer, and the refused bag stays untouched.
    W().profile.SetCommunityPrestige(49);
    Bag({{1, 1, 1}});
    Choose(3);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), "你的声弈威望不够，无法进入古董铺！");
    EXPECT_EQ(W().foundScraps.Count(), 1);
    W().profile.SetCommunityPrestige(19);
    Choose(2);
    EXPECT_EQ(Display(), "你的声弈威望不够，无法进入成衣铺！");
    // This sale empties the bag, which sets up the empty-bag refusal below.
    Choose(1);  // 19 is enough for the blacksmith
    EXPECT_EQ(W().foundScraps.Count(), 0);
    TakeSounds();
    Choose(1);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), "你身上什么有用的东西都没带，没法到铺子里交差！");
    // Only the one sale reported to the server; refusals send nothing.
    EXPECT_EQ(Sent().size(), 1u);
}

}  // namespace
}  // namespace lc::testing

// Buying from the coin shop with community coins: nothing goes to the server.
#include "community/coin_shop.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

class CoinShopPurchase : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        for (int id : {3, 7, 9}) {
            W().itemTable[id].SetPrice(10 * id);
            W().itemTable[id].SetLevel(2);
        }
        // An item already owned: the shop lists the table without reading the site.
        W().ownItems.Append(W().itemTable[1].Clone());
        W().profile.SetCommunityCoins(70);
        OnMenuCoinShop(*game);
        TakeSounds();
    }
    std::vector<int> Listed() {
        std::vector<int> ids;
        for (int row = 1; row < Window().ItemCount(Control::SelectionList); ++row)
            ids.push_back(Window().ItemData(Control::SelectionList, row));
        return ids;
    }
};

TEST_F(CoinShopPurchase, CoinsEqualToThePriceBuyTheItemOnce) {
    ASSERT_EQ(Listed(), (std::vector<int>{3, 7, 9}));
    Choose(2);  // item 7 for 70 coins
    EXPECT_EQ(W().profile.GetCommunityCoins(), 0);
    EXPECT_EQ(Display(), "你花70枚声弈币买下了" + W().itemTable[7].GetName() + "！");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(TakeSounds().front(), "buy");
    EXPECT_EQ(W().itemTable[7].GetPrice(), 0);
    ASSERT_EQ(W().ownItems.Count(), 2);
    EXPECT_EQ(W().ownItems[2].GetId(), 7);
    EXPECT_EQ(W().ownItems[2].GetPrice(), 0);
    EXPECT_EQ(W().ownItems[2].GetLevel(), 2);
    EXPECT_EQ(Listed(), (std::vector<int>{3, 9}));
    EXPECT_EQ(W().listMode, ListMode::CoinShop);

    // An item no longer on sale cannot be bought again, even for free.
    BuyCoinShopItem(*game, 7);
    BuyCoinShopItem(*game, 0);
    BuyCoinShopItem(*game, 54);
    EXPECT_EQ(TakeSounds(), (Texts{"ban", "ban", "ban"}));
    EXPECT_EQ(W().ownItems.Count(), 2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CoinShopPurchase, TooFewCoinsChangeNothing) {
    Window().SetText(Control::DisplayBox, "旧");
    Choose(3);  // item 9 for 90 coins
    EXPECT_EQ(TakeSounds(), Texts{"broken"});
    EXPECT_EQ(W().profile.GetCommunityCoins(), 70);
    EXPECT_EQ(W().itemTable[9].GetPrice(), 90);
    EXPECT_EQ(W().ownItems.Count(), 1);
    EXPECT_EQ(Display(), "旧");
    EXPECT_EQ(Listed(), (std::vector<int>{3, 7, 9}));
}

}  // namespace
}  // namespace lc::testing

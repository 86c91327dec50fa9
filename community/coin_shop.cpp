#include "community/coin_shop.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"

namespace lc {
namespace {

// An entry's fields, in bytes: the item id first, the price and the uses per battle last.
constexpr int kIdBytes = 3;
constexpr int kPriceBytes = 4;
constexpr int kUsesBytes = 2;

}  // namespace

void ReadCoinShopStock(std::string_view page, Array1<GameEntity>& itemTable) {
    const int end = GbkFind(page, "<br />\r\n*==========*");
    if (end == 0) return;
    const std::string post = Left(page, end - 1);
    for (int i = 1; i <= itemTable.Count(); ++i) {
        const std::string entry =
            GbkBetween(post, "<br />\r\n[道具" + Dec(i) + "]", "[" + Dec(i) + "]").value_or("");
        // The three fields must not overlap: an entry too short to hold them all is no entry.
        const int size = static_cast<int>(entry.size());
        if (size < kIdBytes + kPriceBytes + kUsesBytes) continue;
        const int id = ReadNumber(Left(entry, kIdBytes));
        if (id < 1 || id > itemTable.Count()) continue;
        const int uses = ReadNumber(Right(entry, kUsesBytes));
        const int price = ReadNumber(Mid(entry, size - kUsesBytes - kPriceBytes + 1, kPriceBytes));
        itemTable[id].SetLevel(std::max(1, uses));
        itemTable[id].SetPrice(std::max(1, price));
    }
}

namespace {

bool InBattle(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    return game.world.localPlayer.state == 1 || game.world.localPlayer.state == 5;
}

bool AnyOnSale(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    const Array1<GameEntity>& items = game.world.itemTable;
    return std::any_of(items.begin(), items.end(), [](const GameEntity& item) { return item.GetPrice() >= 1; });
}

// The items on sale, from the table as it stands.
void ListCoinShop(Game& game) {
    std::vector<ListItem> items;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const std::string title = world.profile.GetTitle();
        for (const GameEntity& item : world.itemTable) {
            if (item.GetPrice() < 1) continue;
            items.push_back({Dec(static_cast<int>(items.size()) + 1) + "、" + item.GetName() + "，每次战役总量：" +
                                 Dec(item.GetLevel()) + "，售价" + Dec(item.GetPrice()) + "声弈币",
                             item.GetId()});
        }
        const std::string header =
            items.empty() ? "目前声弈网的" + title + "道具店暂时没有道具可供购买。"
                          : "你有" + Dec(world.profile.GetCommunityCoins()) + "声弈币，目前声弈网的" + title + "道具店有以下" +
                                Dec(static_cast<int>(items.size())) + "种道具出售，选择一种，按空格键查看信息，按回车键购买。";
        items.insert(items.begin(), {header, 0});
        world.listMode = ListMode::CoinShop;
    }
    WindowModel& window = game.platform.window;
    PlaySoundEffect(game, "list");
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
    window.SetFocus(Control::SelectionList);
}

}  // namespace

void OnMenuCoinShop(Game& game) {
    if (InBattle(game)) {
        PlaySoundEffect(game, "ban");
        return;
    }
    // Only the site sets prices: without it an empty shop would seem to have sold out.
    if (game.platform.settings.communitySiteBaseAddress.empty() && !AnyOnSale(game)) {
        RefuseWithoutSite(game, "无法打开道具店");
        return;
    }
    bool readPage;
    {
        std::lock_guard lock(game.world.worldMutex);
        readPage = game.world.ownItems.Empty();
    }
    if (!readPage) {
        ListCoinShop(game);
        return;
    }
    const bool started = FetchSitePage(game, "forum.php?mod=viewthread&tid=295&extra=", [&game](const HttpPage& page) {
        {
            std::lock_guard lock(game.world.worldMutex);
            ReadCoinShopStock(page.body, game.world.itemTable);
        }
        // A battle that began while the post loaded keeps its own list.
        if (InBattle(game)) return;
        // An empty shop would seem to be the site's word; prices read earlier still stand.
        if (!page.answered && !AnyOnSale(game))
            RefuseUnreachableSite(game, "无法打开道具店");
        else
            ListCoinShop(game);
    });
    if (!started) PlaySoundEffect(game, "busy");
}

}  // namespace lc

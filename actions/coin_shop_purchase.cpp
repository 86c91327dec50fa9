/*
 * Buys a coin-shop item entirely on the client. Under worldMutex it checks and deducts the coins,
 * sets the item's price to 0 so it is off sale, and appends a clone to ownItems. After the lock is
 * released it plays the result sound and, on success, shows the text and lists the shop again.
 */
#include "actions/coin_shop_purchase.h"

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "community/coin_shop.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {

void BuyCoinShopItem(Game& game, int id) {
    std::string sound, shown;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        GameProfile& profile = world.profile;
        GameEntity* item = world.itemTable.Contains(id) ? &world.itemTable[id] : nullptr;
        if (item == nullptr || item->GetPrice() <= 0) {
            // Off sale: bought already this run, or never priced.
            sound = "ban";
        } else if (profile.GetCommunityCoins() < item->GetPrice()) {
            sound = "broken";
        } else {
            profile.SetCommunityCoins(profile.GetCommunityCoins() - item->GetPrice());
            shown = "你花" + Dec(item->GetPrice()) + "枚声弈币买下了" + item->GetName() + "！";
            // A price of 0 makes the check above answer any second purchase of this item with
            // "ban".
            item->SetPrice(0);
            world.ownItems.Append(item->Clone());
        }
    }
    if (!sound.empty()) {
        PlaySoundEffect(game, sound);
        return;
    }
    PlaySoundEffect(game, "buy");
    game.platform.window.SetText(Control::DisplayBox, shown);
    OnMenuCoinShop(game);
    game.platform.window.SetFocus(Control::DisplayBox);
}

}  // namespace lc

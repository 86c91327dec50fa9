/*
 * Sells the bag of found scraps at three shops. VisitScrapShop checks prestige and an empty bag
 * under the world lock. It then sells to the blacksmith or tailor through SellToSmithOrTailor,
 * which prices the bag with AppraiseScraps's groups of five matching scraps, or asks the antique
 * dealer for a craftable piece. Sounds, text and the gold-and-score report go out after the lock
 * is released.
 */
#include "actions/scrap_shops.h"

#include <algorithm>
#include <array>
#include <vector>

#include "actions/action_feedback.h"
#include "actions/crafting.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/crafting_recipe.h"
#include "data/table_lookup.h"
#include "data/weapon_table.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// A group counts once at least this many scraps match.
constexpr int kGroupSize = 5;

// kSamePart matches series and category, kSameClass category alone, and kSameItem the id;
// kGroupCount sizes the per-group arrays.
enum Group { kSamePart, kSameClass, kSameItem, kGroupCount };

bool Matches(Group group, const GameEntity& candidate, const GameEntity& scrap, int t) {
    // A scrap of another shop's kind never joins a group, whatever else it shares.
    if (candidate.GetKindCode() != t) return false;
    switch (group) {
        case kSamePart: return candidate.GetSeries() == scrap.GetSeries() && candidate.GetCategory() == scrap.GetCategory();
        case kSameClass: return candidate.GetCategory() == scrap.GetCategory();
        default: return candidate.GetId() == scrap.GetId();
    }
}

// Adds the group's scraps to those picked out; a scrap that an earlier group holds too is
// picked out once.
void PickOut(std::vector<int>& picked, const std::vector<int>& group) {
    for (int position : group)
        if (std::find(picked.begin(), picked.end(), position) == picked.end()) picked.push_back(position);
}

// The names of the picked scraps, then what they make up (when they make a piece), "，" between.
std::string PickedOutText(const EntityArray& scraps, const std::vector<int>& picked, const std::string& madeUp) {
    std::string text;
    // The separator goes only between names, so a single name or madeUp alone has none.
    for (int position : picked) text += std::string(text.empty() ? "" : "，") + scraps[position].GetName();
    if (!madeUp.empty()) text += std::string(text.empty() ? "" : "，") + madeUp;
    return text;
}

// Any t other than kBlacksmith reads as the tailor; only 1 and 2 reach this.
std::string ShopName(int t) { return t == kBlacksmith ? "铁匠" : "成衣"; }

struct Sale {
    std::string sound;
    std::string text;
    std::string message;
};

// Sells the whole bag, every kind of scrap, to shop t.
Sale SellToSmithOrTailor(World& world, int t) {
    EntityArray& scraps = world.foundScraps;
    GameProfile& profile = world.profile;
    const ScrapAppraisal appraisal = AppraiseScraps(scraps, t, world.weaponTable, world.armourTable);
    Sale sale;
    if (!appraisal.groupFound) {
        int levelSum = 0;
        for (const GameEntity& scrap : scraps)
            if (scrap.GetKindCode() == t) levelSum += scrap.GetLevel();
        // Count takes every scrap, while levelSum takes only those of kind t. Example: 4 scraps, t
        // = 2, kind-2 levels summing to 3: 4 * 2 * (15 + 10) = 200 gold.
        const int reward = scraps.Count() * t * (5 * levelSum + 10);
        profile.SetGold(profile.GetGold() + reward);
        sale.sound = "money";
        sale.text = ShopName(t) + "铺掌柜收下你从战场上寻到的一堆碎片，随便看了一眼，叹了口气，连道可惜，扔给你" +
                    Dec(reward) + "两黄金，就把你请出了铺子。";
    } else {
        profile.SetGold(profile.GetGold() + appraisal.gold);
        profile.SetScore(profile.GetScore() + appraisal.score);
        sale.sound = "fortune";
        sale.text = ShopName(t) + "铺掌柜收下你从战场上寻到的一堆碎片，他看着看着，突然眼前一亮，从中挑出" +
                    appraisal.pickedOut + "，小心翼翼地收到了柜中。然后满脸堆笑地带你奉为上宾，又拿出" +
                    Dec(appraisal.gold) + "两黄金以兹酬谢，你这才大摇大摆地走出铺子。\r\n同时你又获得了" +
                    Dec(appraisal.score) + "点得分！";
    }
    // The bag is emptied in both cases, scraps of the other kind included.
    scraps.Clear();
    return sale;
}

}  // namespace

ScrapAppraisal AppraiseScraps(const EntityArray& scraps, int t, const EntityArray& weaponTable,
                              const EntityArray& armourTable) {
    // Groups hold 1-based positions in scraps.
    std::array<std::vector<int>, kGroupCount> groups;
    std::array<bool, kGroupCount> found{};
    // Each scrap of kind t seeds every group not yet found; the inner loop also meets the seed
    // itself, which matches itself, so it counts toward its own five.
    for (int i = 1; i <= scraps.Count(); ++i) {
        if (scraps[i].GetKindCode() != t) continue;
        for (int g = 0; g < kGroupCount; ++g) {
            if (found[g]) continue;
            for (int j = 1; j <= scraps.Count(); ++j)
                if (Matches(static_cast<Group>(g), scraps[j], scraps[i], t)) groups[g].push_back(j);
            // A group, once found, keeps the scraps of the first scrap that made it five.
            if (static_cast<int>(groups[g].size()) >= kGroupSize)
                found[g] = true;
            else
                groups[g].clear();
        }
    }
    ScrapAppraisal appraisal;
    appraisal.groupFound = found[kSamePart] || found[kSameClass] || found[kSameItem];
    std::vector<int> picked;
    std::string madeUp;
    if (found[kSamePart]) {
        const int n = static_cast<int>(groups[kSamePart].size());
        // A same-part group pays 200 gold and 80 score per scrap.
        appraisal.gold += 200 * n;
        appraisal.score += 80 * n;
        PickOut(picked, groups[kSamePart]);
    }
    // Same class pays only when neither the same-part nor the same-item group was found.
    if (found[kSameClass] && !found[kSamePart] && !found[kSameItem]) {
        const int n = static_cast<int>(groups[kSameClass].size());
        appraisal.gold += 50 * n;
        appraisal.score += 20 * n;
        PickOut(picked, groups[kSameClass]);
    }
    if (found[kSameItem]) {
        const int n = static_cast<int>(groups[kSameItem].size());
        const GameEntity& first = scraps[groups[kSameItem].front()];
        // The level comes from the group's first scrap. Example: 5 scraps at level 2 give 400 * 5
        // * 3 = 6000 gold and 160 * 5 * 3 = 2400 score.
        const int level = first.GetLevel();
        appraisal.gold += 400 * n * (level + 1);
        appraisal.score += 160 * n * (level + 1);
        PickOut(picked, groups[kSameItem]);
        // The piece comes from the weapon table for the blacksmith and the armour table for the
        // tailor; when none is found, the phrase is still added, with an empty name.
        const GameEntity* piece = FindById(t == kBlacksmith ? weaponTable : armourTable, first.GetId());
        const std::string pieceName = piece != nullptr ? piece->GetName() : std::string();
        madeUp = (t == kBlacksmith ? "组合成一副较完整的" : "一副较完整的") + pieceName;
    }
    appraisal.pickedOut = PickedOutText(scraps, picked, madeUp);
    return appraisal;
}

void VisitScrapShop(Game& game, int t) {
    // Both tables are indexed by t - 1, which the range check below keeps within 0..2.
    static const char* const kTooLittlePrestige[] = {
        "你的声弈威望不够，无法进入铁匠铺！", "你的声弈威望不够，无法进入成衣铺！", "你的声弈威望不够，无法进入古董铺！"};
    static const int kPrestigeNeeded[] = {10, 20, 50};
    if (t < kBlacksmith || t > kAntiqueDealer) return;
    std::string refusal;
    Sale sale;
    CraftablePiece offer;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        GameProfile& profile = world.profile;
        EntityArray& scraps = world.foundScraps;
        // Prestige is checked before the bag, so a player without enough prestige is told so even
        // with an empty bag.
        if (profile.GetCommunityPrestige() < kPrestigeNeeded[t - 1]) {
            refusal = kTooLittlePrestige[t - 1];
        } else if (scraps.Count() == 0) {
            refusal = "你身上什么有用的东西都没带，没法到铺子里交差！";
        } else if (t != kAntiqueDealer) {
            sale = SellToSmithOrTailor(world, t);
        } else {
            offer = FindCraftablePiece(FoundFragmentSkills(scraps), world.weaponTable, world.armourTable);
            // An id of 0 means no piece can be crafted: the dealer pays 20 gold per scrap and
            // empties the bag. When an offer exists, the bag is kept.
            if (offer.id == 0) {
                const int reward = 20 * scraps.Count();
                profile.SetGold(profile.GetGold() + reward);
                scraps.Clear();
                sale.sound = "money";
                sale.text = "古董铺掌柜收下你从战场上寻到的一堆碎片，随便看了一眼，摇了摇头，扔给你" + Dec(reward) +
                            "两黄金，就把你请出了铺子。";
            }
        }
        // The report is built only for a sale with text, so refusals and crafting offers send
        // nothing.
        if (!sale.text.empty())
            sale.message = WriteMessage(GoldScoreReport{world.localPlayer.playerId, profile.GetGold(), profile.GetScore()});
    }
    if (!refusal.empty()) {
        RefuseWithText(game, refusal);
    } else if (offer.id != 0) {
        // The second argument is 1 for a weapon piece, 0 for any other kind.
        ShowCraftingList(game, offer.id, offer.kindCode == kWeaponKindCode ? 1 : 0);
    } else {
        PlaySoundEffect(game, sale.sound);
        ShowActionText(game, sale.text);
        SendToServer(game, sale.message);
    }
}

}  // namespace lc

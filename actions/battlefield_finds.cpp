#include "actions/battlefield_finds.h"

#include <mutex>
#include <string>

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/item_code.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// A player carries at most this many scraps before selling some.
constexpr int kMaxScraps = 9;

// The scrap record of a code, or nullopt when the code names a piece the tables cannot name:
// every scrap reads the weapon table at its number for class and level, so a number beyond
// that table, or a weapon piece of a weapon without a class, is no scrap at all.
std::optional<GameEntity> MakeScrap(const WorldState& world, const ItemCode& code) {
    if (!world.weaponTable.Contains(code.id)) return std::nullopt;
    const GameEntity& weapon = world.weaponTable[code.id];
    GameEntity scrap;
    scrap.SetKindCode(code.kind);
    scrap.SetId(code.id);
    scrap.SetCategory(weapon.GetCategory());
    scrap.SetLevel(weapon.GetLevel());
    scrap.SetSeries(code.part);
    switch (code.kind) {
        case kWeaponPart: {
            if (!world.weaponPartNames.Contains(weapon.GetCategory())) return std::nullopt;
            const PartNameList& parts = world.weaponPartNames[weapon.GetCategory()];
            if (!parts.names.Contains(code.part)) return std::nullopt;
            scrap.SetName(weapon.GetName() + "的" + parts.names[code.part]);
            break;
        }
        case kArmourPart:
            if (!world.armourTable.Contains(code.id) || !world.armourPartNames.Contains(code.part)) return std::nullopt;
            scrap.SetName(world.armourTable[code.id].GetName() + "的" + world.armourPartNames[code.part]);
            break;
        case kScrollFragment:
            if (!world.skillTable.Contains(code.id)) return std::nullopt;
            scrap.SetName(world.skillTable[code.id].GetName() + "的残卷");
            break;
        default: return std::nullopt;
    }
    return scrap;
}

}  // namespace

void RequestBattlefieldSearch(Game& game) {
    std::string request;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        if (world.foundScraps.Count() < kMaxScraps)
            request = WriteMessage(BattlefieldSearchRequest{world.localPlayer.playerId, world.profile.GetMapX(),
                                                            world.profile.GetMapY()});
    }
    if (request.empty())
        RefuseWithText(game, "你捡到的废铜烂铁太多了，先拿到铁匠铺或成衣铺去换成钱后再来捡吧。");
    else
        SendToServer(game, request);
}

void ApplyItemFound(Game& game, int code) {
    const std::optional<ItemCode> item = DecodeItemCode(code);
    if (!item) return;
    std::string name;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        std::optional<GameEntity> scrap = MakeScrap(world, *item);
        if (!scrap) return;
        name = scrap->GetName();
        world.foundScraps.Append(std::move(*scrap));
    }
    PlaySoundEffect(game, "discover");
    ShowActionText(game, "你搜寻到了一片" + name + "，将之收入了行囊。");
}

void HandleItemFound(Game& game, std::string_view message) {
    const ReadResult<ItemFound> found = ReadMessage<ItemFound>(message);
    if (found) ApplyItemFound(game, found->itemCode);
}

}  // namespace lc

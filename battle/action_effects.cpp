#include "battle/action_effects.h"

#include <climits>

#include "core/game.h"
#include "data/action_rules.h"
#include "data/item_table.h"
#include "data/table_lookup.h"
#include "platform/text.h"

namespace lc {
namespace {

const GameEntity kNoEquipment;

struct SideView {
    GameEntity& general;
    const GameEntity& action;
    const GameEntity& weapon;
    const GameEntity& armour;
};

const GameEntity& OrNone(const GameEntity* entity) { return entity ? *entity : kNoEquipment; }

SideView ViewOf(WorldState& world, BattleSide side) {
    if (side == BattleSide::Own) {
        return {world.ownFighter, world.ownAction, OrNone(FindById(world.weaponTable, world.ownFighter.GetWeaponAt(1))),
                OrNone(FindById(world.armourTable, world.ownFighter.GetArmourAt(1)))};
    }
    return {world.enemyFighter, world.enemyAction, world.enemyWeapon,
            OrNone(FindById(world.armourTable, world.enemyFighter.GetArmourAt(1)))};
}

BattleSide Other(BattleSide side) { return side == BattleSide::Own ? BattleSide::Enemy : BattleSide::Own; }

}  // namespace

void AddPrefixedPhrase(std::string& effects, const WorldState& world, const std::string& phrase) {
    if (effects.empty()) effects += world.ownFighter.GetName();
    effects += phrase;
}

void ApplyActionBoons(WorldState& world, BattleSide side, std::string& effects, Random15& random) {
    SideView view = ViewOf(world, side);
    const GameEntity& action = view.action;
    GameEntity& user = view.general;
    if (!EffectsTakeHold(action, random)) return;
    auto say = [&](const std::string& phrase) {
        if (side == BattleSide::Own) AddPrefixedPhrase(effects, world, phrase);
    };
    if (action.GetHeal() >= 1 && user.GetHp() < user.GetMaxHp()) {
        // The amount before the cap, so that the armour's series bonus applies to it.
        int healed = HealAmount(action.GetHeal(), user.GetStrategyChange(),
                                user.GetStrategy() + view.weapon.GetStrategyChange(), user.GetHp(), INT_MAX);
        if (view.armour.GetSeries() != 0 && view.armour.GetSeries() == action.GetSeries()) healed = healed * 6 / 5;
        healed = std::min(healed, user.GetMaxHp() - user.GetHp());
        user.SetHp(user.GetHp() + healed);
        say("的体力恢复了" + Dec(healed) + "点。");
    } else if (action.GetHeal() <= -1) {
        say("的体力提升了" + Dec(ApplyHeal(action, user)) + "点。");
    }
    if (ApplyTroopRestore(action, user)) say("的兵力恢复 了！");
    if (action.GetSkillRange() >= 1 && user.GetSkillRange() < action.GetSkillRange()) {
        user.SetSkillRange(action.GetSkillRange());
        say("提升了自己的技能使用范围！");
    }
    const GameEntity before = user;
    RaiseOwnModifiers(action, user);
    if (user.GetForceChange() != before.GetForceChange()) say("提升了自己的攻击力！");
    if (user.GetStrategyChange() != before.GetStrategyChange()) say("提升了自己的计策威力！");
    if (user.GetMorale() != before.GetMorale()) say("提升了兵卒的士气！");
}

void ApplyActionAfflictions(WorldState& world, BattleSide side, std::string& effects, Random15& random) {
    SideView attacker = ViewOf(world, side);
    const BattleSide targetSide = Other(side);
    GameEntity& target = targetSide == BattleSide::Own ? world.ownFighter : world.enemyFighter;
    const GameEntity& action = attacker.action;
    if (!EffectsTakeHold(action, random)) return;
    const GameEntity before = target;
    ApplyOpponentEffects(action, target);
    // A poisoned weapon poisons through attacks and stratagems, whatever the action carries.
    const bool poisons = action.GetCategory() == kActionCategoryAttack || action.GetCategory() == kActionCategoryStratagem;
    if (poisons && attacker.weapon.GetPoison() > target.GetPoison()) target.SetPoison(attacker.weapon.GetPoison());
    if (targetSide != BattleSide::Own) return;
    auto say = [&](bool changed, const char* phrase) {
        if (changed) AddPrefixedPhrase(effects, world, phrase);
    };
    say(target.GetPoison() != before.GetPoison(), "中毒了！");
    say(target.GetForceChange() != before.GetForceChange(), "攻击力受到了压制！");
    say(target.GetStrategyChange() != before.GetStrategyChange(), "计策威力受到了压制！");
    say(target.GetMorale() != before.GetMorale(), "兵卒的士气受到了压制！");
    say(target.GetParalysis() != before.GetParalysis(), "行动能力受到了限制！");
    say(target.GetStun() != before.GetStun(), "的计策无法施展了！");
    say(target.GetConfusion() != before.GetConfusion(), "手下的兵卒陷入了混乱状态！");
}

}  // namespace lc

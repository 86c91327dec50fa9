#include "battle/turn_narration.h"

#include "battle/turn_begin.h"
#include "battle/turn_outcome.h"
#include "battle/turn_sound_staging.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "roster/general_table.h"

namespace lc {
namespace {

constexpr int kTurnStagingPeriodMs = 80;

std::string SeriesName(const WorldState& world, const GameEntity& action) {
    return world.schoolNames.Contains(action.GetSeries()) ? world.schoolNames[action.GetSeries()] : std::string();
}

// 0 unhurt, 1 badly hit (lost more than a third of what is left), 2 fallen, 5 a lord carried off.
int TurnStatus(const GameEntity& general, int hpLost) {
    if (general.GetHp() <= 0) return IsLordInPlay(general) ? 5 : 2;
    return hpLost > general.GetHp() / 3 ? 1 : 0;
}

}  // namespace

std::string NarrateTurnState(WorldState& world, int hpChange, int troopChange, const std::string& effects) {
    GameEntity& own = world.ownFighter;
    GameEntity& enemy = world.enemyFighter;
    PlayerRecord& self = world.localPlayer;
    world.listMode = ListMode::TurnRunning;
    const int round = world.profile.GetBattleRound() + 1;
    world.profile.SetBattleRound(round);

    const GameEntity* ownWeapon = FindById(world.weaponTable, own.GetWeaponAt(1));
    const std::string ownWeaponName = ownWeapon ? ownWeapon->GetName() : std::string();
    std::string ownPhrase;
    if (world.ownAction.GetCategory() == kActionCategoryAttack) ownPhrase = "手中" + ownWeaponName;
    else if (world.ownAction.GetCategory() == kActionCategoryStratagem && ownWeapon && ownWeapon->GetStrategy() > 0)
        ownPhrase = "手执" + ownWeaponName + "，";
    const std::string enemyPhrase =
        world.enemyAction.GetCategory() == kActionCategoryAttack ? "手中" + world.enemyWeapon.GetName() : std::string();

    const std::string exchange = own.GetName() + ownPhrase + "一招" + world.ownAction.GetName() + "对" + enemy.GetName() +
                                 enemyPhrase + "一招" + world.enemyAction.GetName() + "！\r\n" +
                                 SeriesName(world, world.ownAction) + Dec(self.ownPower) + ":" +
                                 SeriesName(world, world.enemyAction) + Dec(self.opponentPower) + "。";
    self.battleLog.Append(exchange);

    // The general who lost HP is told as the loser, even where his side prevailed: a negative
    // power hurts the side that uses it.
    std::string result;
    if (hpChange > 0 || (hpChange == 0 && self.matchup > 0)) {
        result = enemy.GetName() + "损兵折将！\r\n" + effects;
        if (troopChange < 0) result += own.GetName() + "损失了" + Dec(-troopChange) + "名兵卒！";
    } else {
        result = effects + own.GetName() + "损失了" + Dec(-hpChange) + "点体力和" + Dec(-troopChange) + "名兵卒！";
    }
    const std::string text = exchange + "结果：" + result + "\r\n第" + Dec(round) + "回合结束，" + own.GetName() +
                             "目前体力" + Dec(own.GetHp()) + "，兵力" + Dec(own.GetTroops()) + "人。";

    own.SetStatus(0);
    enemy.SetStatus(0);
    self.lastDamage = hpChange;
    if (hpChange < 0) own.SetStatus(TurnStatus(own, -hpChange));
    else enemy.SetStatus(TurnStatus(enemy, hpChange));

    self.lastActionTime = world.gameClock;
    self.opponentAction = 0;
    self.opponentPower = 0;
    self.ownPower = 0;
    return text;
}

void NarrateTurn(Game& game, int hpChange, int troopChange, const std::string& effects) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        text = NarrateTurnState(game.world, hpChange, troopChange, effects);
        // What the turn did to both generals is settled now: the staging only tells it.
        SettleTurnOutcome(game.world, game.random);
    }
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, text);
    window.SetEnabled(Control::DisplayBox, true);
    window.SetFocus(Control::DisplayBox);
    game.platform.timer.SetPeriod(kTurnStagingPeriodMs);
    StageTurnSounds(game, 0);
    ReportSettledOutcome(game);
}

}  // namespace lc

/*
 * Withdraws the player from the battle he is in, only in state 1 or 5. The campaign's battle count
 * and the state are read under the world lock, the questions are asked without it, and the lock is
 * taken again to apply the outcome only if the state has not changed meanwhile. Under that lock
 * the gold penalty, the defeat record, the cleared list and the wire messages are set up. The
 * messages are sent after the lock is released, the result report last.
 */
#include "battle/withdrawal.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "battle/campaign_end.h"
#include "battle/duel_end.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// Task kind code whose failed task is reported with a HuntResultReport instead of a stance report.
constexpr int kTaskHunt = 7;
constexpr int kFreeWithdrawalDuels = 3;  // from this many duels on a withdrawal costs nothing

}  // namespace

void WithdrawFromBattle(Game& game, int forced) {
    WindowModel& window = game.platform.window;
    int duels = 0;
    int state = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        duels = game.world.profile.GetCampaignBattles();
        state = game.world.localPlayer.state;
    }
    if (state != 1 && state != 5) return;
    // Zero from the third battle on. For example, 1 battle gives (3 - 1) * 100 = 200 gold, and 5
    // battles give max(0, -200) = 0, so no question is asked.
    const int penalty = std::max(0, (kFreeWithdrawalDuels - duels) * 100);
    if (penalty >= 1 && forced == 0 &&
        !game.platform.dialogs.AskOkCancel("现在才打了" + Dec(duels) + "仗，如果撤军，将被扣罚黄金" + Dec(penalty) +
                                               "两，确定要撤军吗？",
                                           "是否撤军"))
        return;
    if (state == 5 &&
        !game.platform.dialogs.AskOkCancel("你正在执行任务，如果现在撤军，任务将以失败告终，确定要撤军吗？", "是否撤军"))
        return;

    std::string report;
    std::string withdrawal;
    std::string cost;
    int prestige = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        // The battle may have ended while the questions were open.
        if (me.state != state) return;
        // Gold never goes below zero: 150 gold with a 200 penalty leaves 0.
        world.profile.SetGold(std::max(0, world.profile.GetGold() - penalty));
        me.battles += 1;
        GameEntity& task = world.currentTask;
        if (state == 5) {
            task.SetStatus(-1);
            world.enemyList.Clear();
            // No opponent's client carries it: what giving up cost goes to the server by itself.
            cost = WriteMessage(GoldScoreReport{me.playerId, world.profile.GetGold(), world.profile.GetScore()});
        } else {
            // Built after the penalty, so the opponent is told the gold that is left.
            withdrawal = WriteMessage(BattleWithdrawal{me.playerId, me.opponentId, world.profile.GetGold()});
        }
        world.listMode = ListMode::AfterBattle;
        me.history.Append(me.nickname + "惜败于" + me.opponentName + "。");
        window.ClearItems(Control::SelectionList);
        window.SetEnabled(Control::SelectionList, false);
        window.SetText(Control::DisplayBox, me.nickname + "不敌对方，战败撤军。" + me.nickname +
                                                (state == 5 ? "未能完成此次" + task.GetName() + "任务，可惜！"
                                                            : std::string("决心重整旗鼓，报仇血恨！")));
        LeaveBattle(me);
        // No general stays in the field after the battle is given up.
        ResetBattleObjects(world);
        // Read here because the input box is enabled only after the lock is released.
        prestige = world.profile.GetCommunityPrestige();
        // The state-5 branch set the task status to -1 above, so a hunt task reports its failure
        // here with the player's map position.
        if (state == 5 && task.GetKindCode() == kTaskHunt && task.GetStatus() == -1)
            report = WriteMessage(HuntResultReport{me.playerId, -1, world.profile.GetMapX(), world.profile.GetMapY(), task.GetId()});
        else
            report = WriteMessage(StanceReport{me.playerId, 0});
    }
    // These reports do not look at the send's result; a lost connection shows by itself.
    if (!withdrawal.empty()) game.platform.client.Send(withdrawal);
    // The withdrawal or cost message goes out before the result report sent at the end.
    if (!cost.empty()) game.platform.client.Send(cost);
    PlaySoundEffect(game, "lose");
    window.SetFocus(Control::DisplayBox);
    game.platform.timer.SetPeriod(1000);
    PlayMusic(game, "huaxia");
    if (prestige > 0) window.SetEnabled(Control::InputBox, true);
    game.platform.client.Send(report);
}

}  // namespace lc

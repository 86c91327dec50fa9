/*
 * Cycles the player's stance 0 → 2 → 3 → 0 under the world lock and claims the busy throttle.
 * After the lock is released, it plays the entered stance's sound, shows its text and sends
 * StanceReport.
 */
#include "actions/stance.h"

#include <mutex>
#include <string>

#include "audio/sound_effects.h"
#include "shell/fight_state.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// The throttle a stance change sets: two presses are at least two seconds apart.
constexpr int kStanceBusy = 2;

struct Stance {
    int state;
    int next;
    const char* sound;  // of the stance entered
    const char* text;
};

// Each row's next is the state entered, and its sound and text belong to that entered stance.
constexpr Stance kStances[] = {
    {0, 2, "inbusy", "你高挂免战牌，现在可以安心专注于内政了。"},
    {2, 3, "hidden", "你的军队退到了深山密林之中，现在别人找不到你了。"},
    {3, 0, "norm", "你的军队恢复了常态，现在可以正常进行战斗和执行任务了。"},
};

}  // namespace

// Needs at least one own general and a state that IsInFight does not count as fighting.
bool CanCycleStance(const WorldState& world) {
    return world.ownGenerals.Count() >= 1 && !IsInFight(world.localPlayer.state);
}

void CycleStance(Game& game) {
    const Stance* entered = nullptr;
    std::string report;
    {
        std::lock_guard lock(game.world.worldMutex);
        PlayerRecord& me = game.world.localPlayer;
        // While busy is above 0, report stays empty, which the caller answers with "busy".
        if (me.busy <= 0) {
            me.busy = kStanceBusy;
            for (const Stance& stance : kStances) {
                // A state missing from the table is left unchanged, yet it still claims the
                // throttle and is reported, with no sound or text.
                if (stance.state == me.state) {
                    me.state = stance.next;
                    entered = &stance;
                    break;
                }
            }
            report = WriteMessage(StanceReport{me.playerId, me.state});
        }
    }
    if (report.empty()) {
        PlaySoundEffect(game, "busy");
        return;
    }
    WindowModel& window = game.platform.window;
    if (entered != nullptr) {
        PlaySoundEffect(game, entered->sound);
        window.SetText(Control::DisplayBox, entered->text);
    }
    window.SetFocus(Control::DisplayBox);
    game.platform.client.Send(report);  // a lost connection shows through the disconnect event
}

}  // namespace lc

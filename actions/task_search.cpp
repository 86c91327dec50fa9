#include "actions/task_search.h"

#include "actions/action_feedback.h"
#include "actions/task_office.h"
#include "audio/sound_effects.h"
#include "battle/task_battle.h"
#include "shell/cell_name.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {

void SearchForTask(Game& game, int) {
    enum class Step { Refuse, Hunt, Fight, Deliver, Nothing } step = Step::Nothing;
    std::string text, message;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        GameEntity& task = world.currentTask;
        const GameProfile& profile = world.profile;
        const int x = profile.GetMapX(), y = profile.GetMapY();
        if (task.GetStatus() == kTaskAccomplished) {
            step = Step::Refuse;
            text = "你已经完成本次任务，还不快去请功领赏？";
        } else if (task.GetStatus() == kTaskFailed) {
            step = Step::Refuse;
            text = "本次任务你未能完成，不要浪费时间了，还是快快请罪去吧，下次再接再厉。";
        } else if (task.GetKindCode() == kHuntTask) {
            step = Step::Hunt;
            message = WriteMessage(BeastHuntRequest{world.localPlayer.playerId, x, y});
        } else if (x != task.GetMapX() || y != task.GetMapY()) {
            step = Step::Refuse;
            text = "你无法在" + CellNameAt(world, x, y) + "执行任务" + task.GetName() + "。";
        } else if (task.GetKindCode() == kBanditTask || task.GetKindCode() == kWantedManTask) {
            step = Step::Fight;
        } else if (task.GetKindCode() == kEscortTask) {
            step = Step::Deliver;
            task.SetStatus(kTaskAccomplished);
            text = "你成功地将货物运到了" + CellNameAt(world, x, y) + "，真不愧是本朝最好的镖师，果然名不虚传！";
        }
    }
    switch (step) {
        case Step::Refuse: RefuseWithText(game, text); break;
        case Step::Hunt: SendToServer(game, message); break;
        case Step::Fight: StartTaskBattle(game); break;
        case Step::Deliver:
            PlaySoundEffect(game, "yunbiaook");
            ShowActionText(game, text);
            break;
        case Step::Nothing: break;
    }
}

}  // namespace lc

#include "client/challenges.h"

#include <mutex>

#include "audio/sound_effects.h"
#include "shell/army_power.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {

void HandleChallengeNotice(Game& game, std::string_view text) {
    const ReadResult<ChallengeNotice> notice = ReadMessage<ChallengeNotice>(text);
    if (!notice) return;
    PlaySoundEffect(game, "fangmaguolai");
    int ownPower = 0;
    int ownIndex = 0;
    bool sameCell = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        ownPower = ComputeArmyPower(world);
        ownIndex = world.localPlayer.playerId;
        sameCell = world.profile.GetMapX() == notice->x && world.profile.GetMapY() == notice->y;
    }
    const std::string& nickname = notice->challengerNickname;
    WindowModel& window = game.platform.window;
    bool accepted = false;
    if (notice->armyPower > kNewPlayerArmyPower && ownPower <= kNewPlayerArmyPower) {
        window.SetText(Control::DisplayBox,
                       "有一位叫" + nickname + "的高手向你挑战，但是他看到你这个新人弱不经风的样子，便一拱手，转身离去了。");
        window.SetFocus(Control::DisplayBox);
    } else if (sameCell) {
        PlaySoundEffect(game, "beginfight");
        accepted = true;
    } else {
        accepted = game.platform.dialogs.AskOkCancel("有一位名叫" + nickname + "的玩家向你发起挑战，是否接受？", "挑战");
    }
    // The answer's send is not checked: a lost connection shows through the disconnected event.
    if (accepted)
        game.platform.client.Send(WriteMessage(ChallengeAccept{nickname}));
    else
        game.platform.client.Send(WriteMessage(ChallengeRefusal{ownIndex, nickname}));
}

}  // namespace lc

#include "battle/taunts.h"

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "battle/duel_end.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

constexpr int kTaunt = 1;
constexpr int kEmoticon = 2;
constexpr int kFirstEmoticon = 11;

}  // namespace

std::string PhraseSound(const WorldState& world, int voice, int phrase) {
    if (phrase >= kFirstEmoticon) return "bq_" + Dec(phrase - 10);
    return GeneralVoice(voice, WordAt(world.emoteSounds, phrase));
}

void SendBattleTaunt(Game& game, int type, int keyCode) {
    const int digit = keyCode - '0';
    if ((type != kTaunt && type != kEmoticon) || digit < 0 || digit > 9) return;
    std::string text;
    std::string sound;
    std::string message;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        GameEntity& own = world.ownFighter;
        if (me.busy >= 1) {
            sound = "busy";
        } else if (type == kTaunt && world.listMode != ListMode::BattleActions && world.listMode != ListMode::TurnRunning) {
            sound = "ban";
        } else if (own.GetExtraActions() < 1) {
            sound = "ban";
        }
        if (!sound.empty()) {
            PlaySoundEffect(game, sound);
            return;
        }
        me.busy = 2;
        // Ctrl+1 .. Ctrl+0: phrases 1 .. 10; Shift+1 .. Shift+0: 11 .. 20.
        int phrase = digit + (type == kEmoticon ? 10 : 0);
        if (phrase == 0 || phrase == 10) phrase += 10;
        const std::string words = WordAt(world.emoteTexts, phrase);
        if (type == kTaunt) {
            text = "你对着" + world.enemyFighter.GetName() + words;
        } else {
            text = "你向对方说道：" + words;
        }
        sound = PhraseSound(world, own.GetKindCode(), phrase);
        own.SetExtraActions(own.GetExtraActions() - 1);
        message = WriteMessage(PeerTaunt{me.playerId, me.opponentId, own.GetId(), phrase});
    }
    PlaySoundEffect(game, sound);
    AppendToDisplayBox(game.platform.window, text, AppendedLine::FocusRenewed);
    // The result of the send is not looked at.
    game.platform.client.Send(message);
}

void ShowPeerTaunt(Game& game, int general, int phrase) {
    std::string text;
    std::string sound;
    {
        std::lock_guard lock(game.world.worldMutex);
        const WorldState& world = game.world;
        const std::string words = WordAt(world.emoteTexts, phrase);
        if (phrase >= kFirstEmoticon) {
            text = "对方向你一拱手，说道：" + words;
            sound = PhraseSound(world, 0, phrase);
        } else {
            const GameEntity* taunter = FindById(world.roster, general);
            if (!taunter) return;
            text = taunter->GetName() + "对着你" + words;
            sound = PhraseSound(world, taunter->GetKindCode(), phrase);
        }
    }
    AppendToDisplayBox(game.platform.window, text, AppendedLine::FocusRenewed);
    PlaySoundEffect(game, sound);
}

void HandlePeerTaunt(Game& game, std::string_view text) {
    const ReadResult<PeerTaunt> taunt = ReadRelayed<PeerTaunt>(text);
    // Only the opponent of the running duel taunts.
    if (taunt && IsDuelOpponent(game, taunt->senderIndex)) ShowPeerTaunt(game, taunt->general, taunt->phrase);
}

}  // namespace lc

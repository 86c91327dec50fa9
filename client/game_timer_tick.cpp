#include "client/game_timer_tick.h"

#include <optional>

#include "audio/sound_effects.h"
#include "battle/battle_setup.h"
#include "battle/campaign_end.h"
#include "battle/turn_sound_staging.h"
#include "battle/use_battle_move.h"
#include "shell/connection_failure.h"
#include "client/start_periodic_jobs.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kWarnTicks = 25;        // "heartbeat" from here on
constexpr int kAutoChoiceTicks = 30;  // the choice is made for the player
constexpr int kSilenceTicks = 45;     // the opponent counts as gone

// The piece that has played to its end starts again while music is on.
void LoopMusic(Game& game) {
    AudioOutput& audio = game.platform.audio;
    if (audio.GetMusicState() != AudioOutput::kStopped || game.platform.window.MenuChecked("停止(&P)")) return;
    audio.StopMusic();  // rewinds
    audio.PlayMusic();
}

// The first general of the send-out list strong enough to fight goes into the field when the
// player lets the time run out. False when the send fails (the tick ends there).
bool SendOutFirstGeneral(Game& game) {
    const WindowModel& window = game.platform.window;
    std::string sound;
    int faction = 0;
    std::optional<FieldGeneral> field;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        int index = 0;
        for (int row = 1; row < window.ItemCount(Control::SelectionList) && index == 0; ++row) {
            const int position = window.ItemData(Control::SelectionList, row);
            if (world.ownGenerals.Contains(position) && world.ownGenerals[position].GetHp() >= kWeakestFighterHp)
                index = position;
        }
        if (index == 0) return true;
        world.ownFighter = world.ownGenerals[index].Clone();
        world.localPlayer.fighterIndex = index;
        sound = world.ownFighter.GetSoundName();
        faction = world.ownFighter.GetFaction();
        if (world.localPlayer.state == 1)
            field = FieldGeneral{world.localPlayer.playerId, world.localPlayer.opponentId, world.ownFighter.GetId()};
    }
    PlaySoundEffect(game, sound);
    if (field && !SendToServer(game, WriteMessage(*field))) return false;
    OpenTurnMenus(game);
    PlayMusic(game, "combat" + std::to_string(faction));
    return true;
}

}  // namespace

void OnGameTimerTick(Game& game) {
    World& world = game.world;
    const WallTime now = game.platform.clock.Now();
    bool isServer;
    std::vector<PeriodicJob> jobs;
    {
        std::lock_guard lock(world.worldMutex);
        world.gameClock += 1;
        isServer = !world.serverState.hostName.empty();
        if (isServer) {
            if (now.hour >= 8) world.daytimeClock += 1;
            jobs = DuePeriodicJobs({world.gameClock, world.playerTable.Count(), world.serverState.finalStage != 0,
                                    !world.serverState.newsLog.Empty(), now});
        }
    }
    LoopMusic(game);
    if (isServer) StartPeriodicJobs(game, jobs);

    // A turn being staged plays its next step at every tick of the fast timer.
    std::optional<int> stagingStep;
    {
        std::lock_guard lock(world.worldMutex);
        if (world.listMode == ListMode::TurnRunning) stagingStep = world.gameClock - world.localPlayer.lastActionTime;
    }
    if (stagingStep) StageTurnSounds(game, *stagingStep);

    // A client without generals reports the end of its game once.
    std::optional<GameOverReport> gameOver;
    bool moveWarning = false, autoMove = false, sendOutWarning = false, sendOut = false;
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        if (!isServer && world.ownGenerals.Empty() && self.state >= 0) {
            self.state = -1;
            gameOver = GameOverReport{self.playerId, std::nullopt};
        }
        const int t = world.gameClock - self.lastActionTime;
        const bool timed = self.lastActionTime > 0;
        // Own move not chosen: at the limit the battle uses the ordinary attack for the player.
        if (world.listMode == ListMode::BattleActions && world.ownAction.GetName().empty() && timed) {
            moveWarning = t >= kWarnTicks;
            autoMove = t >= kAutoChoiceTicks;
        }
        if (self.busy > 0) self.busy -= 1;
        if ((self.state == 1 || self.state == 5) && world.listMode == ListMode::Generals &&
            world.ownFighter.GetName().empty() && timed && self.opponentGeneral > 0) {
            sendOutWarning = t >= kWarnTicks;
            sendOut = t >= kAutoChoiceTicks;
        }
    }
    if (gameOver) SendToServer(game, WriteMessage(*gameOver));
    if (moveWarning) PlaySoundEffect(game, "heartbeat");
    if (autoMove) UseBattleMove(game, 1);
    if (sendOutWarning) PlaySoundEffect(game, "heartbeat");
    if (sendOut && !SendOutFirstGeneral(game)) return;

    // The opponent's silence in a duel: the server is told, and the campaign ends as won, as
    // when the server reports the opponent gone.
    std::optional<OpponentTimeout> timeout;
    {
        std::lock_guard lock(world.worldMutex);
        const PlayerRecord& self = world.localPlayer;
        if (self.state == 1 && world.listMode != ListMode::TurnRunning && !world.ownFighter.GetName().empty() &&
            self.lastActionTime > 0 && world.gameClock - self.lastActionTime >= kSilenceTicks)
            timeout = OpponentTimeout{self.playerId, self.opponentId};
    }
    if (timeout) {
        game.platform.client.Send(WriteMessage(*timeout));
        WinCampaign(game, true);
    }
}

}  // namespace lc

/*
 * Runs courting in three stages. RequestTalentList stores the chosen general's roster id and asks
 * the server for candidates. CourtTalent later reads that id back, applies the rate limit and
 * calls CheckCourtTalent, which pays the fee only when the ranks fit, before the request is sent.
 * Each stage takes worldMutex only for its reads and writes and releases it before sounds,
 * refusals or sending.
 */
#include "actions/courting.h"

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/table_lookup.h"
#include "protocol/wire_messages.h"
#include "server/courting.h"

namespace lc {

void RequestTalentList(Game& game, int p) {
    std::string message;
    int shortOfGoldVoice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.ownGenerals.Contains(p)) return;
        const GameProfile& profile = world.profile;
        if (profile.GetGold() >= kCourtingFee) {
            // The roster id is kept rather than position p, so CourtTalent can still find him
            // after the list shifts.
            world.chosenGeneral = world.ownGenerals[p].GetId();
            message = WriteMessage(TalentListQuery{profile.GetMapX(), profile.GetMapY()});
        } else {
            shortOfGoldVoice = world.ownGenerals[p].GetKindCode();
        }
    }
    if (!message.empty())
        SendToServer(game, message);
    else
        RefuseShortOfGold(game, shortOfGoldVoice);
}

bool CheckCourtTalent(Game& game, int h) {
    std::string refusal, sound;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        GameProfile& profile = world.profile;
        const GameEntity* courted = FindById(world.roster, h);
        if (profile.GetGold() < kCourtingFee) {
            sound = "broken";
        } else if (courted == nullptr) {
            sound = "ban";
        } else {
            // The courted general's level plus every own general's level: own levels summing to
            // 100 and a courted level of 25 give 125, above the limit of 120, so no fee is taken
            // and the refusal is shown.
            int ranks = courted->GetLevel();
            for (const GameEntity& g : world.ownGenerals) ranks += g.GetLevel();
            if (ranks <= kCourtingRankLimit) {
                profile.SetGold(profile.GetGold() - kCourtingFee);
                return true;
            }
            const std::string& nickname = world.localPlayer.nickname;
            refusal = nickname + "想花重金拢络" + courted->GetName() +
                      "，可是手下将士觉得帐下已经人才济济，无需多此一举，劳民伤财。" + nickname + "只得作罢。";
        }
    }
    if (!sound.empty())
        PlaySoundEffect(game, sound);
    else
        RefuseWithText(game, refusal);
    return false;
}

void CourtTalent(Game& game, int h) {
    int courting = 0, me = 0;
    bool gone = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        courting = world.chosenGeneral;
        me = world.localPlayer.playerId;
        // A position of 0 means the remembered id is no longer among ownGenerals.
        gone = courting != 0 && OwnGeneralPosition(world, courting) == 0;  // he has left
    }
    if (courting == 0) {
        PlaySoundEffect(game, "ban");
        return;
    }
    if (gone) {
        RefuseGeneralGone(game);
        return;
    }
    // An attempt the server would turn away for coming too often is not made, and costs nothing.
    const int64_t now = game.platform.clock.SteadyMs();
    bool tooOften = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        // Exhausted only checks. The attempt is counted further down, after CheckCourtTalent
        // succeeds, so refused attempts do not use up the window.
        tooOften = game.world.courtingsSent.Exhausted(kCourtingSendLimit, "", now);
    }
    if (tooOften) {
        RefuseWithText(game, "你拢络得太频繁了，请稍后再试。");
        return;
    }
    // CheckCourtTalent takes and releases the lock itself, so it must be called here with the lock
    // not held.
    if (!CheckCourtTalent(game, h)) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.courtingsSent.Count(kCourtingSendLimit, "", now);
    }
    // The fee stays paid whatever the server answers; a lost connection shows when it drops.
    game.platform.client.Send(WriteMessage(CourtingRequest{me, courting, h}));
    PlaySoundEffect(game, "lure");
}

}  // namespace lc

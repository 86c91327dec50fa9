/*
 * Enters generals in tournaments in two stages. EnterTournament checks gold and garrison duty,
 * records the general's roster id in arenaGeneral and sends TournamentEntryRequest. EnterArena
 * later finds that general again by id and tests him against the chosen arena's rules in
 * kEntryRules before sending ArenaChallengeRequest. Both functions read and write the world only
 * under worldMutex and keep what is to be done in locals. Sounds, window changes and sending
 * happen only after the lock is released.
 */
#include "actions/arena_entry.h"

#include <mutex>
#include <string>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "shell/army_power.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/combo_tracker.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// The gold is only compared with this fee here; nothing in these functions deducts it.
constexpr int kTournamentFee = 20;
constexpr int kStrongBody = 150;   // maximum HP + force
constexpr int kStrongMind = 150;   // learning + strategy
constexpr int kTopGrade = 6;       // equipment of this level and above

enum Arena { kOrdinary = 1, kCivil = 2, kMilitary = 3, kOpen = 4 };

struct EntryValues {
    int body = 0;
    int mind = 0;
    int weaponLevel = 0;
    int armourLevel = 0;
};

// One refusal test: refuses returns true when the general may not enter that arena. Several rules
// share an arena, and the first one that returns true gives the text.
struct EntryRule {
    int arena;
    bool (*refuses)(const EntryValues&);
    const char* text;  // after the general's name
};

// Each arena's rules in the order they are tried.
constexpr EntryRule kEntryRules[] = {
    {kOrdinary, [](const EntryValues& v) { return v.body >= kStrongBody || v.mind >= kStrongMind; },
     "的实力不弱，不该参加普通擂台！"},
    {kOrdinary, [](const EntryValues& v) { return v.weaponLevel >= kTopGrade || v.armourLevel >= kTopGrade; },
     "携带着顶级装备，不该来参加普通擂台！"},
    {kCivil, [](const EntryValues& v) { return v.body >= kStrongBody; }, "身强体壮，怎能参加文官擂台？！"},
    {kCivil, [](const EntryValues& v) { return v.armourLevel >= kTopGrade; },
     "身着顶级防具，为公平起见，不能参加文官擂台，去别的擂台问问吧！"},
    {kMilitary, [](const EntryValues& v) { return v.mind >= kStrongMind; }, "足智多谋，怎能参加武将擂台？！"},
    {kMilitary, [](const EntryValues& v) { return v.weaponLevel >= kTopGrade; },
     "手持顶级武器，为公平起见，不能参加武将擂台，去别的擂台问问吧！"},
};

// Example: max HP 120 plus force 35 gives body 155, which reaches kStrongBody (150), so both the
// ordinary and the civil arena refuse him.
EntryValues ValuesOf(const WorldState& world, const GameEntity& general) {
    return {general.GetMaxHp() + general.GetForce(), general.GetLearning() + general.GetStrategy(),
            WieldedWeaponLevel(general, world.weaponTable), WornArmourLevel(general, world.armourTable)};
}

// The text of the first of the arena's rules that refuses the general, empty when none does.
std::string EntryRefusal(const WorldState& world, const GameEntity& general, int kind) {
    const EntryValues values = ValuesOf(world, general);
    for (const EntryRule& rule : kEntryRules)
        if (rule.arena == kind && rule.refuses(values)) return general.GetName() + rule.text;
    return {};
}

}  // namespace

void EnterTournament(Game& game, int p) {
    // The outcome is chosen under the lock and carried out after it, so sounds, window changes and
    // sending never run with worldMutex held.
    enum class Step { None, Poor, Refuse, Send } step = Step::None;
    std::string text, request;
    int voice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // A position that no longer exists ends the call with no feedback at all.
        if (!world.ownGenerals.Contains(p)) return;
        const GameEntity& general = world.ownGenerals[p];
        voice = general.GetKindCode();
        if (world.profile.GetGold() < kTournamentFee) {
            step = Step::Poor;
        } else if (general.GetMapX() >= 1) {
            step = Step::Refuse;
            text = general.GetName() + "正在守城，无法比武打擂！";
        } else {
            step = Step::Send;
            // The id is stored before the request is sent, so the arena choice that follows can
            // find him even if his position in the list changes.
            world.arenaGeneral = general.GetId();
            request = WriteMessage(TournamentEntryRequest{world.localPlayer.playerId, general.GetId(),
                                                          ComputeArmyPower(world), world.profile.GetMapX(),
                                                          world.profile.GetMapY()});
        }
    }
    switch (step) {
        case Step::None: break;
        case Step::Poor: RefuseShortOfGold(game, voice); break;
        case Step::Refuse: RefuseWithText(game, text); break;
        case Step::Send: SendToServer(game, request); break;
    }
}

void EnterArena(Game& game, int kind) {
    if (kind < kOrdinary || kind > kOpen) return;
    std::string refusal, request;
    bool gone = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        // The general sent is found by his roster id: the list may have shifted since.
        const int p = OwnGeneralPosition(world, world.arenaGeneral);
        // p is 0 both when no general was sent (arenaGeneral 0) and when the sent one has left.
        // Only the second case is refused; the first does nothing.
        gone = p == 0 && world.arenaGeneral != 0;
        if (p > 0) {
            const GameEntity& general = world.ownGenerals[p];
            refusal = EntryRefusal(world, general, kind);
            if (refusal.empty())
                request = WriteMessage(ArenaChallengeRequest{world.localPlayer.playerId, general.GetId(),
                                                             world.profile.GetMapX(), world.profile.GetMapY(), kind});
        }
    }
    if (gone)
        RefuseGeneralGone(game);
    else if (!refusal.empty())
        RefuseWithText(game, refusal);
    else if (!request.empty())
        SendToServer(game, request);
}

}  // namespace lc

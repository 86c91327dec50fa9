#include "server/desertion.h"

#include <mutex>
#include <vector>

#include "core/game.h"
#include "data/map_grid.h"
#include "server/offline_events.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr long long kOrdinaryAbsence = 57600;  // 16 hours
constexpr long long kWeakAbsence = 43200;      // 12 hours, for a worn-out general
constexpr long long kLordAbsence = 86400;      // 24 hours
constexpr int kGraceSecondsPerScore = 10;
constexpr int kLordInPlay = 1;

const char* const kDesertionOpening = "长期不离朝政，部下军心涣散，士气低落。终于，";

bool IsWorn(const GameEntity& general) { return general.GetHp() < 10 && general.GetTroops() < 100; }

// The owner's record when the general could desert: alive, owned by a player who is offline.
const PlayerRecord* AbsentOwner(const World& world, const GameEntity& general) {
    if (general.GetHp() < 1 || general.GetOwner() < 1 || !IsPlayerIndex(world, general.GetOwner())) return nullptr;
    const PlayerRecord& owner = world.playerTable[general.GetOwner()];
    return owner.clientAddress.empty() ? &owner : nullptr;
}

void Tell(World& world, PlayerRecord& owner, const std::string& text) {
    AppendNews(world, text);
    AppendOfflineEvent(owner, text);
}

// The general goes free with full stamina and troops.
void SetFree(GameEntity& general) {
    general.SetHp(general.GetMaxHp());
    general.SetTroops(100 * general.GetCommand());
    general.SetOwner(0);
}

bool AnyPostedAt(const World& world, int x, int y) {
    for (const GameEntity& general : world.roster)
        if (general.GetMapX() == x && general.GetMapY() == y) return true;
    return false;
}

void DesertOrdinary(World& world, GameEntity& general) {
    PlayerRecord& owner = world.playerTable[general.GetOwner()];
    Tell(world, owner, owner.nickname + kDesertionOpening + general.GetName() + "率本部人马，趁夜出逃，去别处寻找明主了。");
    SetFree(general);
    const int x = general.GetMapX(), y = general.GetMapY();
    if (x < 1) return;
    general.SetMapX(0);
    general.SetMapY(0);
    MapCell* city = CellAt(world.mapGrid, x, y);
    if (!city || AnyPostedAt(world, x, y)) return;
    AppendNews(world, city->GetName() + "无人把守，重新沦为一座空城。");
    city->SetOwner(0);
}

// A lord's flight never gives up a city.
void DesertLord(World& world, GameEntity& lord) {
    PlayerRecord& owner = world.playerTable[lord.GetOwner()];
    Tell(world, owner, owner.nickname + kDesertionOpening + lord.GetName() + "心灰意冷，率本部人马，趁夜出逃，去别处寻找明主了。");
    SetFree(lord);
    lord.SetMapX(0);
    lord.SetMapY(0);
}

}  // namespace

void ProcessDesertions(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const long long now = world.gameClock;
    std::vector<int> ordinary, lords;  // roster ids, in roster order
    for (int id = 1; id <= world.roster.Count(); ++id) {
        const GameEntity& general = world.roster[id];
        const PlayerRecord* owner = AbsentOwner(world, general);
        if (!owner) continue;
        const long long absence = now - owner->lastSeenTime;
        const long long grace = static_cast<long long>(kGraceSecondsPerScore) * owner->score;
        if (general.GetCategory() == kLordInPlay) {
            if (absence > grace + kLordAbsence) lords.push_back(id);
        } else if (absence > grace + kOrdinaryAbsence || (IsWorn(general) && absence > grace + kWeakAbsence)) {
            ordinary.push_back(id);
        }
    }
    int chosenOrdinary = 0, chosenLord = 0;
    if (!ordinary.empty()) {
        chosenOrdinary = ordinary[game.random.Range(0, static_cast<int>(ordinary.size()) - 1)];
        // A lord stays while one of his owner's ordinary generals is about to go.
        for (int id : ordinary) {
            const int owner = world.roster[id].GetOwner();
            for (auto it = lords.begin(); it != lords.end(); ++it) {
                if (world.roster[*it].GetOwner() == owner) {
                    lords.erase(it);
                    break;
                }
            }
        }
    }
    if (!lords.empty()) chosenLord = lords[game.random.Range(0, static_cast<int>(lords.size()) - 1)];
    if (chosenOrdinary) DesertOrdinary(world, world.roster[chosenOrdinary]);
    if (chosenLord) DesertLord(world, world.roster[chosenLord]);
}

}  // namespace lc

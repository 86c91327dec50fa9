/*
 * Keeps the wandering beasts. UpdateBeasts reads the wall clock under the world lock. At minute 0
 * it clears the beasts and the tournament champions. Then it either runs Spawn when no beast is
 * left, or Move otherwise. Spawn places three ordinary beasts and the heads of the hour's
 * many-headed kind on distinct cells. Move steps each free beast. Both build their news line from
 * WherePiece, which names each beast and the province it stands in.
 */
#include "server/beasts.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/game.h"
#include "data/bandit_kind_table.h"
#include "data/map_grid.h"
#include "data/table_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kOrdinaryBeastsPerSpawn = 3;
constexpr int kLastOrdinaryKind = 22;
// At or before this minute a draw between the minute and 45 must reach 30 for a spawn to happen.
// At minute 10, for example, a draw of 29 skips it. Past minute 30 the check is skipped
// altogether.
constexpr int kSpawnSureMinute = 30;  // a draw of this or more spawns; past this minute always

bool AnyBeastAt(const World& world, int x, int y) {
    for (const GameEntity& beast : world.beasts)
        if (beast.GetMapX() == x && beast.GetMapY() == y) return true;
    return false;
}

std::string WherePiece(const World& world, const GameEntity& beast) {
    return beast.GetName() + "在" + BeastProvinceName(world, beast.GetMapX(), beast.GetMapY()) + "，";
}

void Spawn(Game& game, int minute, int hour) {
    World& world = game.world;
    if (minute <= kSpawnSureMinute && game.random.Range(minute, 45) < kSpawnSureMinute) return;
    std::vector<int> kinds;
    // The three ordinary beasts are drawn independently from the ordinary kinds, so two of them
    // can share a kind.
    for (int i = 0; i < kOrdinaryBeastsPerSpawn; ++i) kinds.push_back(game.random.Range(kFirstBeastKind, kLastOrdinaryKind));
    const int manyHeaded = ManyHeadedKind(hour);
    // Heads are the kind's offset plus one, times three: hour 0 gives 3 heads, hour 1 gives 6 and
    // hour 2 gives 9.
    for (int head = 0; head < (manyHeaded - kFirstManyHeadedKind + 1) * 3; ++head) kinds.push_back(manyHeaded);

    std::vector<int> taken;  // cell ids of this spawn
    std::string pieces;
    for (int kind : kinds) {
        int x, y;
        // A cell is drawn again until no beast of this spawn holds it. Spawn only runs when the
        // beast list is empty, so no older beast can share the cell either.
        do {
            x = game.random.Range(1, kMapWidth);
            y = game.random.Range(1, kMapHeight);
        } while (std::find(taken.begin(), taken.end(), CellIdOf(x, y)) != taken.end());
        taken.push_back(CellIdOf(x, y));
        const GameEntity* source = FindById(world.banditKindTable, kind);
        // A skipped kind still keeps its cell in taken, but no beast or news piece is added for
        // it.
        if (!source) continue;  // tables not built: nothing to copy
        GameEntity beast = source->Clone();
        beast.SetMapX(x);
        beast.SetMapY(y);
        // Engagement 0 marks a new beast as free to hunt.
        beast.SetEngagement(0);
        pieces += WherePiece(world, beast);
        world.beasts.Append(std::move(beast));
    }
    AppendNews(world, "官府告示：民间出现大型猛兽，吃人成性，祸害一方，现有" + pieces +
                          "出现于不同城镇，急需能人前往剿除，官府必有重赏！");
}

void Move(Game& game) {
    World& world = game.world;
    std::string pieces;
    for (GameEntity& beast : world.beasts) {
        // Engaged beasts do not move. Those with a positive engagement are reported as fighting,
        // and those with a negative one are not reported at all.
        if (beast.GetEngagement() != 0) {
            if (beast.GetEngagement() > 0) pieces += beast.GetName() + "正在战斗，";
            continue;
        }
        int x = beast.GetMapX(), y = beast.GetMapY();
        // A coin decides the axis and the step is -1, 0 or 1; for example, columns with -1 moves
        // the beast from x 5 to x 4.
        const bool alongColumns = game.random.Range(1, 2) == 1;
        const int step = game.random.Range(0, 2) - 1;
        (alongColumns ? x : y) += step;
        // Never onto a beast, itself and killed beasts included; a step off the board ends
        // where it began.
        if (!AnyBeastAt(world, x, y)) {
            beast.SetMapX(std::clamp(x, 1, kMapWidth));
            beast.SetMapY(std::clamp(y, 1, kMapHeight));
        }
        pieces += WherePiece(world, beast);
    }
    AppendNews(world, "官府通告猛 兽最新动向：" + pieces + "请各位统帅相互转告！");
}

}  // namespace

// For example, hour 4 gives 4 mod 3 = 1 and so the second many-headed kind.
int ManyHeadedKind(int hour) { return kFirstManyHeadedKind + hour % 3; }

// The name is empty for a cell off the board, and also for a province missing from provinceNames.
std::string BeastProvinceName(const World& world, int x, int y) {
    const MapCell* cell = CellAt(world.mapGrid, x, y);
    if (!cell) return "";
    const std::string* name = FindById(world.provinceNames, cell->GetProvince());
    return name ? *name : "";
}

void UpdateBeasts(Game& game) {
    const WallTime now = game.platform.clock.Now();
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    // At the full hour the sweep runs first, so the empty list that follows leads straight into a
    // spawn draw at minute 0.
    if (now.minute == 0) {
        world.beasts.Clear();
        world.arenaChampions = {Array1<int>(4), Array1<int>(4), Array1<int>(4), Array1<int>(4)};
    }
    if (world.beasts.Empty()) Spawn(game, now.minute, now.hour);
    else Move(game);
}

}  // namespace lc

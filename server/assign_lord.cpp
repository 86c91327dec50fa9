/*
 * Gives the player whose record is online on a connection a lord and a start corner. DrawLord
 * tries free lords in play, with rarer lords allowed only on later draws, and GiveNewcomerALord is
 * the fallback. On success the record's position, the lord's owner and the general count are set,
 * a new game starts, the connection is marked logged in, news and LordAssigned go out, and the
 * machine gets its secret. On failure the nickname is cleared and an ErrorNotice is sent.
 */
#include "server/assign_lord.h"

#include <mutex>

#include "core/game.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/new_games.h"
#include "server/lords_in_play.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kMaxDraws = 1000;  // the draw stops once it has gone past this many

constexpr StartCorner kStartCorners[] = {
    {8, 6},  // 密林
    {8, 1},  // 海岛
    {1, 1},  // 高原
    {1, 6},  // 沙漠
};

std::string CellName(const World& world, int x, int y) {
    if (!world.mapGrid.Contains(x) || !world.mapGrid[x].Contains(y)) return {};
    return world.mapGrid[x][y].GetName();
}

}  // namespace

int DrawLord(const World& world, Random15& random) {
    const int maxPlayers = world.serverState.maxPlayers;
    if (maxPlayers <= 0) return 0;
    // count runs from 1 to kMaxDraws + 1, so there are at most 1001 draws; a draw that lands on a
    // slot with no lord in play still uses up its count.
    for (int count = 1; count <= kMaxDraws + 1; ++count) {
        const int lord = LordInPlay(world, random.Range(1, maxPlayers));
        if (lord == 0) continue;
        const GameEntity& entity = world.roster[lord];
        // A lord of rarity 3 is refused on draws 1 to 3 and taken from draw 4 on, since 2 × (3 −
        // 1) = 4; a lord of rarity 1 can be taken on the first draw.
        if (IsFreeLord(entity) && count >= 2 * (entity.GetRarity() - 1)) return lord;
    }
    return 0;
}

StartCorner StartCornerOf(int playerIndex) {
    // Index 5 gives (4 % 4 + 4) % 4 = 0, the first corner again; the added 4 keeps a zero or
    // negative index in range, so index 0 gives corner 3.
    const int corner = ((playerIndex - 1) % 4 + 4) % 4;
    return kStartCorners[corner];
}

void AssignLord(Game& game, const std::string& sender) {
    std::lock_guard lock(game.world.worldMutex);
    AssignLordUnderLock(game, sender);
}

void AssignLordUnderLock(Game& game, const std::string& sender) {
    World& world = game.world;
    const int e = FirstRecordOf(world, sender);
    int lord = e == 0 ? 0 : DrawLord(world, game.random);
    if (e != 0 && lord == 0) lord = GiveNewcomerALord(game, sender);
    if (e == 0 || lord == 0) {
        // No game began: the name is free again, and once the connection ends, so is the machine.
        if (e != 0) world.playerTable[e].nickname.clear();
        SendTo(game, sender, ErrorNotice{"很遗憾，现在战场上已经没有任何战士了，请投奔别处吧！"});
        return;
    }
    PlayerRecord& record = world.playerTable[e];
    const StartCorner corner = StartCornerOf(e);
    record.mapX = corner.x;
    record.mapY = corner.y;
    GameEntity& entity = world.roster[lord];
    entity.SetOwner(e);
    record.generalCount += 1;
    StartNewGame(world, e);
    game.platform.server.MarkLoggedIn(sender);
    AppendNews(world, record.nickname + "出现在" + CellName(world, corner.x, corner.y) + "！");
    AppendNews(world, record.nickname + "招到了" + entity.GetName() + "。");
    SendTo(game, sender, LordAssigned{lord, corner.x, corner.y});
    GiveMachineSecret(game, e, {});
}

}  // namespace lc

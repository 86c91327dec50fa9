#include "server/tournaments.h"

#include <algorithm>
#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "roster/roster_id.h"
#include "server/admission/new_games.h"
#include "server/battle_results.h"
#include "server/arena_sites.h"
#include "server/opponent_timeout.h"
#include "server/player_reports.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

// Arenas open from 9 o'clock; the last quarter of every hour pays the rewards.
constexpr int kOpeningHour = 9;
constexpr int kRewardMinute = 45;

bool OwnsGeneral(const World& world, int player, int general) {
    return IsRosterId(general) && world.roster.Contains(general) && world.roster[general].GetOwner() == player;
}

void Reply(Game& game, const PlayerRecord& player, std::string text) {
    SendTo(game, player.clientAddress, DisplayText{std::move(text)});
}

std::string ArenaEntry(const World& world, int level, int kind) {
    std::string entry = std::string(ArenaSiteOfLevel(level).levelName) + std::string(kArenaKindNames[kind - 1]) + "擂台";
    const int champion = world.arenaChampions[level][kind];
    if (world.roster.Contains(champion)) {
        entry += "_擂主@" + world.roster[champion].GetName();
        if (world.roster[champion].GetEngagement() > 0) entry += "_比武中";
    }
    return entry;
}

}  // namespace

int ArenaRewardFor(int tournamentScore) {
    const int fives = std::min(5 * (tournamentScore / 5), 20);
    return static_cast<int>(std::min(1000LL * fives + 100LL * tournamentScore, 0LL + kMaxAmount));
}

void EnterTournament(Game& game, const std::string& message, const std::string& sender) {
    const ReadResult<TournamentEntryRequest> request = ReadMessage<TournamentEntryRequest>(message);
    if (!request) return;
    const WallTime now = game.platform.clock.Now();
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const int p = request->playerIndex;
    if (!IsSendersIndex(world, p, sender) || !OwnsGeneral(world, p, request->general)) return;
    PlayerRecord& player = world.playerTable[p];
    GameEntity& general = world.roster[request->general];
    const int score = general.GetScore();
    if (score > 0) {
        if (now.minute < kRewardMinute) {
            Reply(game, player, "抱歉，" + general.GetName() + "已经挑战过本次擂台赛，现在不能再挑战了，请于" +
                                    Dec(now.hour) + "点的最后15分钟领取奖励！");
            return;
        }
        NotePlayed(world, p);
        const int reward = ArenaRewardFor(score);
        AddWithinBounds(player.score, reward);
        AddWithinBounds(player.gold, reward);
        general.SetScore(0);
        SendTo(game, player.clientAddress, ArenaReward{score, reward, reward});
        return;
    }
    const ArenaSite* site = ArenaSiteAt(request->x, request->y);
    if (!site) return Reply(game, player, "这里没有擂台，请到边疆寻找适合你的比武擂台吧！");
    if (now.hour < kOpeningHour) return Reply(game, player, "深更半夜，擂台早已空无一人！");
    if (now.minute >= kRewardMinute)
        return Reply(game, player, "现在还不是比武打擂的时候，请于" + Dec(now.hour + 1) + "点的前45分钟再来打擂吧！");
    const int powerClass = ArmyPowerClass(request->armyPower);
    if (site->level < powerClass)
        return Reply(game, player, "你的实力太强，不适合这个擂台，请去" + std::string(ArenaSiteOfLevel(powerClass).placeName) +
                                       "或更高级别的比武场打擂吧！");
    ArenaList list;
    for (int kind = 1; kind <= kArenaKinds; ++kind) list.entries.push_back({ArenaEntry(world, site->level, kind)});
    SendTo(game, player.clientAddress, list);
}

void ChallengeArenaChampion(Game& game, const std::string& message, const std::string& sender) {
    const ReadResult<ArenaChallengeRequest> request = ReadMessage<ArenaChallengeRequest>(message);
    if (!request) return;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const int p = request->playerIndex;
    const int g = request->general;
    const ArenaSite* site = ArenaSiteAt(request->x, request->y);
    if (!site || !IsSendersIndex(world, p, sender) || !OwnsGeneral(world, p, g)) return;
    PlayerRecord& player = world.playerTable[p];
    GameEntity& general = world.roster[g];
    const std::string place = world.mapGrid[site->x][site->y].GetName();
    int& seat = world.arenaChampions[site->level][request->arenaKind];
    const int h = seat;
    if (!IsRosterId(h)) {
        NotePlayed(world, p);
        seat = g;
        AppendNews(world, player.nickname + "派" + general.GetName() + "登上了" + place + "的擂台，等待别人的挑战！");
        return Reply(game, player, "现在这是一座空擂，" + general.GetName() + "先下手为强，夺得了擂主之位，开始等待别人来挑战了！！");
    }
    GameEntity& champion = world.roster[h];
    if (champion.GetEngagement() > 0) return Reply(game, player, "对方已经进入比武状态，无法向他发起挑战！");
    const int o = champion.GetOwner();
    if (!world.playerTable.Contains(o)) return;  // a champion without owner is left alone
    if (o == p) return Reply(game, player, "很抱歉，不能挑战自己人！");
    PlayerRecord& owner = world.playerTable[o];
    const bool away = owner.clientAddress.empty();
    if (away || owner.state == 1 || owner.state == 2 || owner.state == 5) {
        NotePlayed(world, p);
        seat = g;
        AppendNews(world, player.nickname + "乘虚而入，派" + general.GetName() + "登上了" + place + "的擂台，等待别人的挑战！");
        return Reply(game, player, (away ? "这里的擂主不知去向，" + general.GetName() + "坐享其成，"
                                         : "这里的擂主三心二意，并未守擂，" + general.GetName() + "乘虚而入，") +
                                       std::string("夺得了擂主之位，开始等待别人来挑战了！！"));
    }
    NotePlayed(world, p);
    player.state = 1;
    owner.state = 1;
    BeginFight(player);
    BeginFight(owner);
    general.SetEngagement(1);
    champion.SetEngagement(1);
    player.opponentId = o;
    owner.opponentId = p;
    HeardFromDuellist(game, p);
    HeardFromDuellist(game, o);
    player.opponentGeneral = h;
    owner.opponentGeneral = g;
    player.cellX = owner.cellX = site->x;
    player.cellY = owner.cellY = site->y;
    AppendNews(world, player.nickname + "派" + general.GetName() + "上" + place + "的擂台,与" + owner.nickname + "的" +
                          champion.GetName() + "比武过招！");
    // Each side is told his own general first.
    SendTo(game, player.clientAddress, ArenaMatchStart{0, o, g, h, owner.nickname});
    SendTo(game, owner.clientAddress, ArenaMatchStart{0, p, h, g, player.nickname});
}

}  // namespace lc

#include "server/battle_results.h"

#include <algorithm>

#include "core/game.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "roster/roster_id.h"
#include "server/arena_sites.h"
#include "server/player_lookup.h"
#include "server/player_reports.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kTaskOrBeastBattle = 5;
// The snapshot keeps a death count in one digit.
constexpr int kMostDeaths = 9;

bool AreOpponents(const World& world, int sender, int peer) {
    return IsPlayerIndex(world, sender) && IsPlayerIndex(world, peer) && sender != peer &&
           world.playerTable[sender].opponentId == peer;
}

// The peer is still in the duel with the sender (not gone on to another).
bool StillFacing(const World& world, int peer, int sender) { return world.playerTable[peer].opponentId == sender; }

// The relayed form of the sender's message, as the codec reads it: "kk", the sender's index and
// the body.
template <class M>
ReadResult<M> ReadBody(std::string_view body, int sender) {
    return ReadRelayed<M>("kk" + Fixed(sender, 6) + std::string(body));
}

void SetPlayerState(World& world, int index, int state) {
    if (IsPlayerIndex(world, index)) world.playerTable[index].state = state;
}

// The winner w takes, at each level, the first seat that holds the fallen g or w himself.
void GiveSeats(World& world, int g, int w) {
    for (int level = 1; level <= kArenaLevels; ++level) {
        Array1<int>& seats = world.arenaChampions[level];
        for (int kind = 1; kind <= kArenaKinds; ++kind) {
            if (seats[kind] == g || seats[kind] == w) {
                seats[kind] = w;
                break;
            }
        }
    }
}

// g is beaten in a tournament match: the match ends for both, and the winner's general w
// scores a win and takes g's seat.
std::string KnockOffArena(World& world, GameEntity& fallen, int sender, int peer) {
    fallen.SetHp(1);
    if (fallen.GetScore() == 0) fallen.SetScore(1);
    fallen.SetEngagement(0);
    SetPlayerState(world, sender, 0);
    const int w = world.playerTable[sender].opponentGeneral;
    if (IsRosterId(w)) {
        GameEntity& winner = world.roster[w];
        winner.SetScore(winner.GetScore() + 1);
        winner.SetEngagement(0);
        SetPlayerState(world, winner.GetOwner(), 0);
        GiveSeats(world, fallen.GetId(), w);
    } else if (StillFacing(world, peer, sender)) {
        // The winner's general is not known: the match still ends for both players.
        SetPlayerState(world, peer, 0);
    }
    return fallen.GetName() + "被打下擂台。";
}

}  // namespace

void GeneralFell(World& world, const PlayerRecord& player, GameEntity& general) {
    general.SetMapX(0);
    general.SetMapY(0);
    if (IsLordInPlay(general)) {
        general.SetHp(1);
        general.SetTroops(0);
        return;
    }
    general.SetOwner(0);
    if (player.state == kTaskOrBeastBattle)
        AppendNews(world, player.nickname + "麾下的" + general.GetName() + "在执行任务的过程中不幸战死！");
    general.SetDeathCount(std::min(general.GetDeathCount() + 1, kMostDeaths));
    if (2 * general.GetDeathCount() < general.GetLevel()) {
        general.SetHp(general.GetMaxHp());
        general.SetTroops(general.GetCommand() * 100);
        AppendNews(world, general.GetName() + "浑身血污地从死尸堆中爬了出来，他死里逃生，隐遁回乡去了。");
    }
}

bool DuelEndedByPeer(const World& world, int sender, int peer) {
    return IsPlayerIndex(world, sender) && IsPlayerIndex(world, peer) && sender != peer &&
           world.playerTable[sender].opponentId == 0 && world.playerTable[sender].duelEndedBy == peer;
}

std::optional<int> RecordableOutcome(const World& world, std::string_view body, int sender, int peer) {
    if (!AreOpponents(world, sender, peer) && !DuelEndedByPeer(world, sender, peer)) return std::nullopt;
    const ReadResult<GeneralFallen> fallen = ReadBody<GeneralFallen>(body, sender);
    if (!fallen) return std::nullopt;
    const int outcome = fallen->outcome;
    if (outcome == 0) return outcome;
    const int g = outcome < 0 ? -outcome : outcome;
    if (!world.roster.Contains(g) || world.roster[g].GetOwner() != sender) return std::nullopt;
    const GameEntity& general = world.roster[g];
    if (IsLordInPlay(general) && !(outcome < 0 && general.GetEngagement() != 0)) return std::nullopt;
    return outcome;
}

std::optional<int> RecordBattleRound(Game& game, std::string_view body, int sender, int peer) {
    World& world = game.world;
    const std::optional<int> recordable = RecordableOutcome(world, body, sender, peer);
    if (!recordable) return std::nullopt;
    const int outcome = *recordable;
    const int g = outcome < 0 ? -outcome : outcome;
    PlayerRecord& loser = world.playerTable[sender];
    PlayerRecord& winner = world.playerTable[peer];
    std::string line = winner.nickname + "胜了" + loser.nickname + "一阵。";
    bool killed = false;
    if (outcome == 0) {
        line += loser.nickname + "鸣金收兵。";
    } else {
        GameEntity& general = world.roster[g];
        if (outcome < 0 && general.GetEngagement() != 0) {
            line += KnockOffArena(world, general, sender, peer);
        } else if (outcome < 0) {
            general.SetHp(0);
            killed = true;
            line += general.GetName() + "阵亡。";
        } else {
            general.SetOwner(peer);
            general.SetMapX(0);
            general.SetMapY(0);
            general.SetHp(1);
            general.SetTroops(0);
            line += general.GetName() + "归降了" + winner.nickname + "。";
        }
    }
    AppendNews(world, line);
    // Counted here, once: the loser's own report of the fall then finds him no longer his.
    if (killed) GeneralFell(world, loser, world.roster[g]);
    loser.opponentGeneral = 0;
    loser.duelEndedBy = 0;
    if (StillFacing(world, peer, sender)) winner.opponentGeneral = 0;
    SendTo(game, loser.clientAddress, FallenConfirmation{outcome});
    return outcome;
}

void RecordBattleDefeat(Game& game, std::string_view body, int sender, int peer) {
    World& world = game.world;
    const bool facing = AreOpponents(world, sender, peer);
    if (!facing && !DuelEndedByPeer(world, sender, peer)) return;
    const ReadResult<BattleWithdrawal> withdrawal = ReadBody<BattleWithdrawal>(body, sender);
    if (!withdrawal) return;
    PlayerRecord& loser = world.playerTable[sender];
    // The battle is over whatever he claims; a gold that could not be his is not stored.
    if (withdrawal->gold >= 0 && withdrawal->gold <= kMaxAmount) loser.gold = withdrawal->gold;
    loser.battles += 1;
    if (!facing) {
        // He gave up as his opponent went: the battle had ended already, but what giving it up
        // cost him on his screen stands.
        loser.duelEndedBy = 0;
        return;
    }
    PlayerRecord& winner = world.playerTable[peer];
    winner.battles += 1;
    EndBattle(loser);
    EndBattle(winner);
    // The winner's general may be falling in the last turn as the loser gives up: that fall, on
    // its way, still counts.
    winner.duelEndedBy = sender;
    AppendNews(world, winner.nickname + "打败了" + loser.nickname + "！");
}

void EndBattle(PlayerRecord& record) {
    record.state = 0;
    record.opponentId = 0;
    record.opponentGeneral = 0;
}

void BeginFight(PlayerRecord& record) {
    record.fightStartHp.clear();
    record.goingOver = record.goingOverCity = 0;
}

int DuelOpponentOf(const PlayerRecord& record) {
    if (record.state == 1 && record.opponentId > 0) return record.opponentId;
    return record.opponentId == 0 ? record.duelEndedBy : 0;
}

std::string FallBody(int outcome) { return "hh" + Dec(outcome); }

void EndDuelWithPlayerGone(Game& game, int gone) {
    World& world = game.world;
    if (!IsPlayerIndex(world, gone)) return;
    const int o = world.playerTable[gone].opponentId;
    if (!IsPlayerIndex(world, o) || o == gone) return;
    PlayerRecord& other = world.playerTable[o];
    if (other.state != 1 || other.opponentId != gone) return;
    EndBattle(other);
    // His general may be falling in the last turn as the other goes: that fall, on its way,
    // still counts.
    other.duelEndedBy = gone;
    SendTo(game, other.clientAddress, OpponentGone{});
}

}  // namespace lc

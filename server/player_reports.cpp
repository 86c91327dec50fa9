#include "server/player_reports.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/game.h"
#include "data/armour_table.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "server/admission/new_games.h"
#include "server/admission/password_hash.h"
#include "server/battle_results.h"
#include "server/city_garrison.h"
#include "server/city_ownership.h"
#include "server/courting.h"
#include "server/item_drops.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kTaskOrBeastBattle = 5;
constexpr int kRiddleNewsReward = 10;
constexpr int kBeastKilled = 1;
constexpr size_t kReportBodyAt = 10;  // "mm" + index "%6d" + sub-code
// Each hash takes a noticeable time and much memory: a player sets his password a few times
// at most, not in a stream.
constexpr AttemptLimit kPasswordChangeLimit{.most = 3, .windowMs = 60'000};

bool IsAmount(long long value) { return value >= 0 && value <= kMaxAmount; }
// A heal in a duel may lift a general above his maximum for that duel only: what is kept of him
// afterwards stops there, as his player's list shows him.
int WithinMaxHp(const GameEntity& general, int stamina) { return std::min(stamina, general.GetMaxHp()); }
bool IsOwnGeneral(const WorldState& world, int general, int playerIndex) {
    return world.roster.Contains(general) && world.roster[general].GetOwner() == playerIndex;
}

// Reads the whole report as its catalogue type and applies it to the sender's record under
// the world lock. apply says whether it took the report: a report taken plays the sender's game,
// unless it only says what he wants to be sent (plays false); one turned away plays nothing.
template <class M, class F>
void Apply(Game& game, const std::string& message, F&& apply, bool plays = true) {
    const ReadResult<M> report = ReadMessage<M>(message);
    if (!report) return;
    std::lock_guard lock(game.world.worldMutex);
    World& world = game.world;
    if (!world.playerTable.Contains(report->senderIndex)) return;
    if (apply(world, world.playerTable[report->senderIndex], *report) && plays) NotePlayed(world, report->senderIndex);
}

// Hashed without the world lock: it takes a noticeable time. The player may have left or
// resumed elsewhere meanwhile; then nothing is stored.
void SetPassword(Game& game, const std::string& message) {
    const ReadResult<SetPasswordReport> report = ReadMessage<SetPasswordReport>(message);
    if (!report) return;
    World& world = game.world;
    const int index = report->senderIndex;
    std::string address;
    {
        std::lock_guard lock(world.worldMutex);
        // A connection that has not named a game has nothing to protect yet.
        if (!world.playerTable.Contains(index) || world.playerTable[index].nickname.empty()) return;
        address = world.playerTable[index].clientAddress;
        if (!IsUsablePassword(report->password)) {
            SendTo(game, address, DisplayText{"密码设置失败：密码须为1-10个字符，且两端不能有空格。"});
            return;
        }
        if (!world.playerTable[index].passwordChanges.Take(kPasswordChangeLimit, {}, game.platform.clock.SteadyMs())) {
            SendTo(game, address, DisplayText{"密码设置失败：设置得太频繁了，请一分钟后再试！"});
            return;
        }
    }
    const std::string hash = HashPassword(report->password);
    if (hash.empty()) return;
    std::lock_guard lock(world.worldMutex);
    if (address.empty() || !world.playerTable.Contains(index) || world.playerTable[index].clientAddress != address) return;
    world.playerTable[index].password = hash;
    SendTo(game, address, DisplayText{"密码设置成功！"});
}

// A city the player may work on: his own, or one where a general of his stands guard.
bool IsCityOfPlayer(const World& world, int x, int y, int playerIndex) {
    const MapCell* city = CellAt(world.mapGrid, x, y);
    if (city == nullptr) return false;
    if (city->GetOwner() == playerIndex) return true;
    const std::vector<int> garrison = GarrisonOf(world, x, y);
    return std::any_of(garrison.begin(), garrison.end(), [&](int id) { return world.roster[id].GetOwner() == playerIndex; });
}

// Where a general can fall: a duel against a present opponent (not a challenge waiting for an
// answer), or a task or beast battle.
bool IsFighting(const PlayerRecord& player) {
    return (player.state == 1 && player.opponentId > 0) || player.state == kTaskOrBeastBattle;
}

void DuelResult(Game& game, const std::string& message) {
    Apply<DuelResultReport>(game, message, [&](World& world, PlayerRecord& player, const DuelResultReport& report) {
        if (!IsAmount(report.gold) || !IsAmount(report.score) || report.troops < 0 ||
            !world.roster.Contains(report.general))
            return false;
        const int index = report.senderIndex;
        GameEntity& general = world.roster[report.general];
        // Only a battle kills; the report that follows a duel already settled (the opponent
        // left as the fall went out) still carries the gold and score of it.
        if (report.stamina <= 0 && !IsFighting(player) && general.GetOwner() == index) return false;
        // Only his own: one killed in a duel was counted when the relay carried his fall, and one
        // who went over to the opponent is the opponent's to report.
        const bool reportsGeneral = general.GetOwner() == index;
        if (report.general == player.goingOver) player.goingOver = player.goingOverCity = 0;
        if (reportsGeneral) {
            const auto started = player.fightStartHp.extract(report.general);
            const int before = started ? started.mapped() : general.GetHp();
            DropBattleItem(game, index, report.general, before, report.stamina);
            general.SetHp(WithinMaxHp(general, report.stamina));
            general.SetTroops(report.troops);
        }
        player.gold = report.gold;
        player.score = report.score;
        if (reportsGeneral && report.stamina <= 0) GeneralFell(world, player, general);
        if (report.lostCity != 0) {
            MapCell* city = CellById(world.mapGrid, report.lostCity);
            if (city != nullptr && city->GetOwner() == index) city->SetOwner(0);
        }
        return true;
    });
}

// After a cure or new troops, and in a fight after each turn: the general as it left him.
void GeneralCare(Game& game, const std::string& message) {
    Apply<GeneralCareReport>(game, message, [](World& world, PlayerRecord& player, const GeneralCareReport& report) {
        if (!IsOwnGeneral(world, report.general, report.senderIndex) || report.stamina < 0 || report.troops < 0 ||
            !IsAmount(report.gold))
            return false;
        GameEntity& general = world.roster[report.general];
        if (IsFighting(player)) player.fightStartHp.try_emplace(report.general, general.GetHp());
        // A lord is carried off before he falls: he keeps at least 1.
        general.SetHp(WithinMaxHp(general, IsLordInPlay(general) ? std::max(report.stamina, 1) : report.stamina));
        general.SetTroops(report.troops);
        player.gold = report.gold;
        return true;
    });
}

void Stance(Game& game, const std::string& message) {
    Apply<StanceReport>(game, message, [](World&, PlayerRecord& player, const StanceReport& report) {
        if (report.state == kTaskOrBeastBattle) BeginFight(player);
        player.state = report.state;
        return true;
    });
}

// The officer in the field lost heart: he waits to go over as his client tells the turn. Only a
// fall that the server would record: the player's own general, no lord, in his duel.
void LostHeart(Game& game, const std::string& message) {
    Apply<LostHeartReport>(game, message, [](World& world, PlayerRecord& player, const LostHeartReport& report) {
        const int index = report.senderIndex;
        const std::optional<int> outcome = RecordableOutcome(world, FallBody(report.general), index, DuelOpponentOf(player));
        if (!outcome || *outcome <= 0) return false;
        const MapCell* city = CellById(world.mapGrid, report.lostCity);
        player.goingOver = report.general;
        player.goingOverCity = city != nullptr && city->GetOwner() == index ? report.lostCity : 0;
        return true;
    });
}

void RiddleReward(Game& game, const std::string& message) {
    Apply<RiddleRewardReport>(game, message, [&](World& world, PlayerRecord& player, const RiddleRewardReport& report) {
        if (report.gold < 0 || !IsAmount(static_cast<long long>(player.gold) + report.gold)) return false;
        player.gold += report.gold;
        if (report.gold >= kRiddleNewsReward)
            AppendNews(world, player.nickname + "解谜成功，奖励黄金" + message.substr(kReportBodyAt) + "两！");
        return true;
    });
}

void CityOwnership(Game& game, const std::string& message) {
    if (const ReadResult<CityOwnershipReport> report = ReadMessage<CityOwnershipReport>(message))
        OccupyOrAbandonCity(game, report->senderIndex, std::string_view(message).substr(kReportBodyAt));
}

void CityDefence(Game& game, const std::string& message) {
    Apply<CityDefenceReport>(game, message, [](World& world, PlayerRecord& player, const CityDefenceReport& report) {
        // Only the owner: a general left guarding a city that was lost does not keep it.
        MapCell* city = CellAt(world.mapGrid, report.x, report.y);
        if (city == nullptr || city->GetOwner() != report.senderIndex || report.defence < 0 ||
            report.defence > kMaxCityDefence || !IsAmount(report.gold))
            return false;
        city->SetDefence(report.defence);
        player.gold = report.gold;
        return true;
    });
}

void Garrison(Game& game, const std::string& message) {
    Apply<GarrisonReport>(game, message, [](World& world, PlayerRecord& player, const GarrisonReport& report) {
        const bool recall = report.x == 0 && report.y == 0;
        if (!IsOwnGeneral(world, report.general, report.senderIndex) || !IsAmount(report.gold) ||
            (!recall && !IsCityOfPlayer(world, report.x, report.y, report.senderIndex)))
            return false;
        GameEntity& general = world.roster[report.general];
        general.SetMapX(report.x);
        general.SetMapY(report.y);
        player.gold = report.gold;
        if (!recall)
            AppendNews(world, player.nickname + "派" + general.GetName() + "到" +
                                  world.mapGrid[report.x][report.y].GetName() + "驻守。");
        return true;
    });
}

void Courting(Game& game, const std::string& message) {
    if (const ReadResult<CourtingRequest> request = ReadMessage<CourtingRequest>(message))
        ResolveCourting(game, request->senderIndex, std::string_view(message).substr(kReportBodyAt));
}

void GoldScore(Game& game, const std::string& message) {
    Apply<GoldScoreReport>(game, message, [](World&, PlayerRecord& player, const GoldScoreReport& report) {
        if (!IsAmount(report.gold) || !IsAmount(report.score)) return false;
        player.gold = report.gold;
        player.score = report.score;
        return true;
    });
}

void Equipment(Game& game, const std::string& message) {
    Apply<EquipmentReport>(game, message, [](World& world, PlayerRecord& player, const EquipmentReport& report) {
        const bool weapon = report.kind == 1;
        const EntityArray& table = weapon ? world.weaponTable : world.armourTable;
        if (!IsOwnGeneral(world, report.general, report.senderIndex) || !table.Contains(report.equipment) ||
            !IsAmount(report.gold))
            return false;
        GameEntity& general = world.roster[report.general];
        if (weapon)
            general.SetWeaponAt(report.equipment, 1);
        else
            general.SetArmourAt(report.equipment, 1);
        player.gold = report.gold;
        AppendNews(world, player.nickname + "给" + general.GetName() + "买了一件" + table[report.equipment].GetName() + "！");
        return true;
    });
}

void ChatAccept(Game& game, const std::string& message) {
    Apply<ChatAcceptReport>(
        game, message,
        [](World&, PlayerRecord& player, const ChatAcceptReport& report) {
            player.acceptsChat = report.accepts;
            return true;
        },
        false);
}

void TaskReward(Game& game, const std::string& message) {
    Apply<TaskRewardReport>(game, message, [](World& world, PlayerRecord& player, const TaskRewardReport& report) {
        if (!IsAmount(report.gold) || !IsAmount(report.score)) return false;
        player.gold = report.gold;
        player.score = report.score;
        AppendNews(world, report.news);
        return true;
    });
}

// The hunt is over: a player in a task or beast battle is out of it, whatever became of his beast
// meanwhile (the full hour sweeps the beasts away, hunted or not); a hunt's end ends no other
// battle, a player duel least of all. Only the beast this player hunts can be reported killed or
// let go. Taken when it ended his battle or his hunt.
void HuntResult(Game& game, const std::string& message) {
    Apply<HuntResultReport>(game, message, [](World& world, PlayerRecord& player, const HuntResultReport& report) {
        const bool inBattle = player.state == kTaskOrBeastBattle;
        if (inBattle) player.state = 0;
        for (GameEntity& beast : world.beasts) {
            if (beast.GetMapX() != report.x || beast.GetMapY() != report.y || beast.GetId() != report.beastKind) continue;
            if (beast.GetEngagement() != report.senderIndex) return inBattle;
            if (report.result == kBeastKilled) {
                beast.SetEngagement(-1);
                AppendNews(world, player.nickname + "在" + world.mapGrid[report.x][report.y].GetName() + "斩杀了" +
                                      beast.GetName() + "！");
            } else {
                beast.SetEngagement(0);
            }
            return true;
        }
        return inBattle;
    });
}

using ReportHandler = void (*)(Game& game, const std::string& message);

struct ReportRoute {
    std::string_view subCode;
    ReportHandler handle;
};

constexpr ReportRoute kReportRoutes[] = {
    {"aa", SetPassword},    // SetPasswordReport
    {"bb", DuelResult},     // DuelResultReport
    {"cc", GeneralCare},    // GeneralCareReport
    {"dd", Stance},         // StanceReport
    {"ee", RiddleReward},   // RiddleRewardReport
    {"ff", CityOwnership},  // CityOwnershipReport
    {"hh", CityDefence},    // CityDefenceReport
    {"ii", Garrison},       // GarrisonReport
    {"jj", Courting},       // CourtingRequest
    {"kk", GoldScore},      // GoldScoreReport
    {"ll", Equipment},      // EquipmentReport
    {"mm", ChatAccept},     // ChatAcceptReport
    {"nn", TaskReward},     // TaskRewardReport
    {"oo", LostHeart},      // LostHeartReport
    {"pp", HuntResult},     // HuntResultReport
};

}  // namespace

void ApplyPlayerReport(Game& game, int playerIndex, std::string_view report) {
    const std::string_view subCode = report.substr(0, 2);
    for (const ReportRoute& route : kReportRoutes) {
        if (route.subCode == subCode) {
            route.handle(game, "mm" + Fixed(playerIndex, 6) + std::string(report));
            return;
        }
    }
}

void HandlePlayerReport(Game& game, std::string_view message, const std::string& sender) {
    message = wire::UpToFirstNul(message);
    std::optional<int> index;
    {
        std::lock_guard lock(game.world.worldMutex);
        index = CheckedSenderIndex(game.world, message, sender);
    }
    // Each report that its handler takes plays the game (a password or a chat setting aside).
    if (index && message.size() > 8) ApplyPlayerReport(game, *index, message.substr(8));
}

}  // namespace lc

/*
 * Handles a recruiting visit: ResolveRecruitVisit reads the "ll" text, drops negative gold or sums
 * before taking the world lock, and hands the visit to Visit. Visit checks that the visiting
 * general belongs to the sender's record, finds the visitor's city, stores the reported gold and
 * draws a general of that city's province. Refusal then either returns the story of a failed visit
 * or lets the found general join. DrawGeneral and Refusal both draw from game.random, in that
 * order.
 */
#include "server/recruit_visit.h"

#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "data/table_lookup.h"
#include "roster/general_table.h"
#include "server/admission/new_games.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kSpiritGold = 50000;
constexpr int kSpiritScore = 100000;
constexpr int kTopRank = 10;
constexpr int kTopRankResistance = 30;

// The first free living general of the province the draws hit; 0 when none within the draws.
int DrawGeneral(WorldState& world, Random15& random, int province) {
    const int first = world.profile.GetFirstGeneralId();
    const int last = first + world.profile.GetGeneralPoolSize() - 1;
    // A general of rarity r passes only from draw 50 × (r - 1) on, so rarity 1 can be taken at any
    // draw and rarity 3 from draw 100. The limit is checked after the candidate, so up to 1001
    // draws are made.
    for (int draws = 1;; ++draws) {
        const GameEntity* general = FindById(world.roster, random.Range(first, last));
        if (general != nullptr && general->GetOwner() == 0 && general->GetHp() > 0 &&
            general->GetSeries() == province && draws >= kDrawsPerRarity * (general->GetRarity() - 1))
            return general->GetId();
        if (draws > kMaxRecruitDraws) return 0;
    }
}

// The text of a refused visit, or empty when the found general joins.
std::string Refusal(const WorldState& world, Random15& random, const GameEntity& visitor, const GameEntity& found,
                    const PlayerRecord& player, const RecruitVisit& visit, const std::string& city) {
    const std::string& name = found.GetName();
    const int category = found.GetCategory();
    // A lord in play always refuses. A lord out of play refuses unless the visitor is an in-play
    // lord of his own faction.
    if (category == kCategoryLordInPlay ||
        (category == kCategoryLordOutOfPlay &&
         !(visitor.GetCategory() == kCategoryLordInPlay && visitor.GetFaction() == found.GetFaction())))
        return visitor.GetName() + "拜访" + name + "，可是对方断然拒绝。";
    if (category == kCategorySpirit) {
        if (world.serverState.finalStage == 0)
            return "这里是荒郊野地，罕有人烟，传说曾有先人魂魄在此出现，且见之者洪福齐天，但却不知何时重现，只可依从天意了。";
        // The gold compared here is the reported gold, because Visit stores it before calling
        // Refusal.
        if (player.gold < kSpiritGold || player.score < kSpiritScore)
            return "这里隐隐有金光闪现，却不知是何方神圣，若有足够的实力，定能见到其真身！";
    }
    // Prestige 50 gives an appeal of 60 within the same faction and 40 from another.
    const int appeal = visitor.GetPrestige() * (visitor.GetFaction() == found.GetFaction() ? 12 : 8) / 10;
    // With loyalty 80 and level 10, resistance falls between 40 + 30 = 70 and 80 + 30 = 110.
    const int resistance = random.Range(found.GetLoyalty() / 2, found.GetLoyalty()) +
                           (found.GetLevel() >= kTopRank ? kTopRankResistance : 0);
    const std::string foundHere = visitor.GetName() + "在" + city + "找到了" + name;
    if (appeal < resistance) return foundHere + "，可是对方拒绝加入。";
    if (found.GetLevel() + visit.rankSum > kMaxRankSum)
        return foundHere + "，可是手下的众将士却与" + name + "不和，最终还是没能容下他。";
    // A general with no fame never trips the fame limit.
    if (found.GetFame() > 0 && found.GetFame() + visit.fameSum > kMaxFameSum)
        return foundHere + "，可是手下将士劝谏道：此人恃才傲物，不甘人下，收在帐下恐怕难以驾驭，将来必成大患！" + name +
               "最终没能留下。";
    return {};
}

void Visit(Game& game, const RecruitVisit& visit, const std::string& sender) {
    WorldState& world = game.world;
    const int index = FirstRecordOf(game.world, sender);
    // Index 0 means the connection has no player record.
    if (index == 0) return;
    PlayerRecord& player = world.playerTable[index];
    const GameEntity* visiting = FindById(world.roster, visit.general);
    if (visiting == nullptr || visiting->GetOwner() != index) return;
    const GameEntity& visitor = *visiting;
    // A mapX of 1 or more means the general stands on the map; otherwise he visits from the
    // player's own position.
    const bool garrisoned = visitor.GetMapX() >= 1;
    const int x = garrisoned ? visitor.GetMapX() : player.mapX;
    const int y = garrisoned ? visitor.GetMapY() : player.mapY;
    const MapCell* cell = CellAt(world.mapGrid, x, y);
    if (cell == nullptr) return;
    const std::string city = cell->GetName();

    NotePlayed(game.world, index);
    const int foundId = DrawGeneral(world, game.random, cell->GetProvince());
    // The reported gold is kept whatever the outcome, including a failed draw or a refusal.
    player.gold = visit.gold;
    if (foundId == 0) {
        SendTo(game, sender, DisplayText{visitor.GetName() + "在" + city + "一无所获！"});
        return;
    }
    GameEntity& found = world.roster[foundId];
    const std::string refusal = Refusal(world, game.random, visitor, found, player, visit, city);
    if (!refusal.empty()) {
        SendTo(game, sender, DisplayText{refusal});
        return;
    }
    found.SetOwner(index);
    ++player.generalCount;
    const std::string& name = found.GetName();
    AppendNews(world, found.GetCategory() == kCategorySpirit
                                         ? player.nickname + "在" + city + "召唤出了" + name + "的魂魄！" + name +
                                               "决定辅佐" + player.nickname + "，成就霸业！"
                                         : player.nickname + "派" + visitor.GetName() + "在" + city + "招到了" +
                                               name + "。");
    SendTo(game, sender, GeneralRecruited{foundId, x, y});
}

}  // namespace

void ResolveRecruitVisit(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<RecruitVisit> visit = ReadMessage<RecruitVisit>(message);
    if (!visit || visit->gold < 0 || visit->rankSum < 0 || visit->fameSum < 0) return;
    std::lock_guard lock(game.world.worldMutex);
    Visit(game, *visit, sender);
}

}  // namespace lc

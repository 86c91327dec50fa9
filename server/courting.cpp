#include "server/courting.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/game.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "roster/roster_id.h"
#include "server/admission/new_games.h"
#include "server/new_player_protection.h"
#include "server/offline_events.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kMaxResistance = 100;
constexpr int kCompanionBonus = 50;
constexpr int kMaxStaminaBlow = 10;
constexpr int kMaxTroopBlow = 1000;
constexpr int kOutOfTheGame = -1;

bool HasLivingGeneral(const WorldState& world, int owner, bool ordinaryOnly) {
    return std::any_of(world.roster.begin(), world.roster.end(), [&](const GameEntity& general) {
        return general.GetOwner() == owner && general.GetHp() >= 1 &&
               !(ordinaryOnly && general.GetCategory() == kCategoryLordInPlay);
    });
}

// A blow that landed is held so that the general keeps at least 1 and never gains.
int HeldBlow(int blow, int left, int most) { return std::clamp(std::min(blow, left - 1), 0, most); }

void Court(Game& game, int s, int aId, int bId) {
    World& world = game.world;
    if (!world.playerTable.Contains(s) || !IsRosterId(aId) || !IsRosterId(bId) || !world.roster.Contains(aId) ||
        !world.roster.Contains(bId))
        return;
    GameEntity& a = world.roster[aId];
    GameEntity& b = world.roster[bId];
    if (a.GetOwner() != s) return;
    PlayerRecord& sender = world.playerTable[s];
    if (!sender.courtings.Take(kCourtingLimit, {}, game.platform.clock.SteadyMs())) {
        SendTo(game, sender.clientAddress, DisplayText{"你拢络得太频繁了，请一分钟后再试！"});
        return;
    }
    if (sender.gold < kCourtingFee) {
        SendTo(game, sender.clientAddress, DisplayText{"你的黄金不足" + Dec(kCourtingFee) + "两，无法拢络人才。"});
        return;
    }
    // Taken: the fee is paid whatever comes of it, and the game is played.
    sender.gold -= kCourtingFee;
    NotePlayed(world, s);
    const int o = b.GetOwner();
    if (o < 1 || !world.playerTable.Contains(o) || world.playerTable[o].nickname.empty() ||
        !world.playerTable[o].clientAddress.empty() || b.GetMapX() > 0) {
        SendTo(game, sender.clientAddress, DisplayText{b.GetName() + "现在不能见你了。"});
        return;
    }
    PlayerRecord& owner = world.playerTable[o];
    if (UnderNewPlayerProtection(world, owner)) {
        SendTo(game, sender.clientAddress, DisplayText{b.GetName() + "正受到新人保护，暂时不能拢络。"});
        return;
    }
    const bool lord = b.GetCategory() == kCategoryLordInPlay;
    if (lord && HasLivingGeneral(world, o, true)) {
        SendTo(game, sender.clientAddress,
               DisplayText{b.GetName() + "见有睡客前来，不由得勃然大怒，立刻将" + a.GetName() + "赶了回去。"});
        return;
    }

    const int resistance =
        std::min(owner.score / 20 - (b.GetCompanion() == a.GetId() ? kCompanionBonus : 0), kMaxResistance);
    int staminaBlow = (a.GetLearning() - b.GetLearning() - resistance + game.random.Range(0, 50)) / 2;
    const int troopEdge = a.GetStrategy() - b.GetStrategy() - resistance + game.random.Range(0, 50);
    int troopBlow = troopEdge * game.random.Range(40, 50);
    const int persuasion = a.GetPrestige() - b.GetLoyalty() - b.GetHp() - b.GetTroops() / 100 - resistance +
                           game.random.Range(0, 50);

    std::string report;
    std::string news;
    if (staminaBlow > 0) {
        staminaBlow = HeldBlow(staminaBlow, b.GetHp(), kMaxStaminaBlow);
        b.SetHp(b.GetHp() - staminaBlow);
        report += a.GetName() + "动之以情晓之以理，" + b.GetName() + "听罢此言，夜不能寐，损失了" + Dec(staminaBlow) + "点体力。";
    }
    if (troopBlow > 0) {
        troopBlow = HeldBlow(troopBlow, b.GetTroops(), kMaxTroopBlow);
        b.SetTroops(b.GetTroops() - troopBlow);
        report += a.GetName() + "散布谣言，动摇军心，" + b.GetName() + "手下兵士人心惶惶，没几天就逃走了" + Dec(troopBlow) + "人。";
    }
    if (staminaBlow > 0 || troopBlow > 0) news = a.GetName() + "开始拢络" + b.GetName() + "。";

    bool won = false;
    if (persuasion > 0 && !lord) {
        b.SetOwner(s);
        won = true;
        report = b.GetName() + "终于被" + a.GetName() + "打动了，他决定弃暗投明，投奔" + sender.nickname + "！";
        news += b.GetName() + "投奔了" + sender.nickname + "！";
    } else if (persuasion > 0) {
        report = b.GetName() + "被" + a.GetName() + "一番话说得终于万念俱灰，决定舍弃霸业，隐居深山，从此务农为生。";
        news += b.GetName() + "隐退！";
        b.SetOwner(0);
        b.SetHp(b.GetMaxHp());
        b.SetTroops(b.GetCommand() * 100);
        if (!HasLivingGeneral(world, o, false)) {
            PlayerRecord retired = world.playerTemplate;
            retired.nickname = owner.nickname;
            retired.state = kOutOfTheGame;
            owner = std::move(retired);
        }
    } else if (report.empty()) {
        report = b.GetName() + "完全不为" + a.GetName() + "的糖衣炮弹所动摇。";
    }
    if (!news.empty()) AppendNews(world, news);
    AppendOfflineEvent(owner, report);
    if (won)
        SendTo(game, sender.clientAddress, CourtingSuccess{bId, report});
    else
        SendTo(game, sender.clientAddress, DisplayText{report});
}

}  // namespace

void ResolveCourting(Game& game, int senderIndex, std::string_view body) {
    if (body.size() != 6) return;
    const std::optional<int> courtier = ParseNumber(body.substr(0, 3));
    const std::optional<int> courted = ParseNumber(body.substr(3, 3));
    if (!courtier || !courted) return;
    std::lock_guard lock(game.world.worldMutex);
    Court(game, senderIndex, *courtier, *courted);
}

}  // namespace lc

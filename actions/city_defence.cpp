/*
 * Works out and applies one city-defence strengthening step. DefenceGainFor picks the attribute
 * and phrase from the band of the city's current defence. StrengthenCityDefence chooses the city,
 * checks gold, lord status and whether work may go on, then pays the fee and builds the report.
 * All world reads and writes happen under worldMutex, and the sound, window text and send come
 * after the lock is released, steered by which of the three strings got filled.
 */
#include "actions/city_defence.h"

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kLordInPlay = 1;

}  // namespace

// Bands are 100 wide: a city at defence 250 uses strategy / 12, so strategy 90 adds 7. From 600 up
// level / 4 is used with an empty phrase, and integer division can give a gain of 0.
DefenceGain DefenceGainFor(const GameEntity& g, int d) {
    if (d < 100) return {g.GetSpeed() / 10, "通宵达旦，昼夜不息，"};
    if (d < 200) return {g.GetTroops() / 1000, "调集军卒，兵民协力，"};
    if (d < 300) return {g.GetStrategy() / 12, "调度得法，事半功倍，"};
    if (d < 400) return {g.GetLearning() / 15, "励精图治，革新变法，"};
    if (d < 500) return {g.GetLoyalty() / 18, "忠心耿耿，全力以赴，"};
    if (d < 600) return {g.GetPrestige() / 20, "清明宽和，民心归一，"};
    return {g.GetLevel() / 4, ""};
}

void StrengthenCityDefence(Game& game, int p) {
    std::string refusal, shown, message;
    int shortOfGoldVoice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.ownGenerals.Contains(p)) return;
        const GameEntity& g = world.ownGenerals[p];
        GameProfile& profile = world.profile;
        // His garrison city when it lies elsewhere, else the city where the player stands.
        int x = profile.GetMapX(), y = profile.GetMapY();
        // A map X below 1 means he holds no post, so the player's own cell is used.
        if (g.GetMapX() >= 1 && (g.GetMapX() != x || g.GetMapY() != y)) {
            x = g.GetMapX();
            y = g.GetMapY();
        }
        MapCell* city = CellAt(world.mapGrid, x, y);
        // Gold is tested before the lord and city checks, so a lord without 10 gold gets the
        // short-of-gold voice rather than the lord refusal.
        if (profile.GetGold() < kCityDefenceFee) {
            shortOfGoldVoice = g.GetKindCode();
        } else if (g.GetCategory() == kLordInPlay) {
            refusal = g.GetName() + "是主公，还有更重要的事需要他处理，不能亲自指挥城防。";
        } else if (city == nullptr) {
            return;
        } else if (!CanWorkOnDefence(*city)) {
            refusal = city->GetName() + "已经固若金汤，无须加强城防了。";
        } else {
            profile.SetGold(profile.GetGold() - kCityDefenceFee);
            const DefenceGain step = DefenceGainFor(g, city->GetDefence());
            ChangeCityDefence(*city, step.gain);
            shown = g.GetName() + "开始动工加强" + city->GetName() + "的城防，他" + step.phrase + "提高了" +
                    Dec(step.gain) + "点城防力！";
            // The report carries the defence after the change and the gold after the fee.
            message = WriteMessage(CityDefenceReport{world.localPlayer.playerId, x, y, city->GetDefence(), profile.GetGold()});
        }
    }
    // At most one of refusal and message is set; when neither is and the code reaches here, only
    // the gold check can have failed, since the other early exits return.
    if (!refusal.empty()) {
        RefuseWithText(game, refusal);
    } else if (!message.empty()) {
        PlaySoundEffect(game, "defence");
        game.platform.window.SetText(Control::DisplayBox, shown);
        SendToServer(game, message);
        game.platform.window.SetFocus(Control::DisplayBox);
    } else {
        RefuseShortOfGold(game, shortOfGoldVoice);
    }
}

}  // namespace lc

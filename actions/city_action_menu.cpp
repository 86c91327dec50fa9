/*
 * Builds the city-action menu for one general and carries out its choices. ShowCityActionMenu puts
 * a header at row 0 and the eleven choices at rows 1 to 11, and each choice row carries the
 * general's roster id. PerformCityAction reads that id back from the chosen row and finds the
 * general again under worldMutex. It runs the checks, and for curing and raising troops it changes
 * gold, HP or troops directly. After the lock is released it plays sounds, shows text, sends
 * messages or hands the choice to the function that owns it.
 */
#include "actions/city_action_menu.h"

#include <vector>

#include "actions/action_feedback.h"
#include "actions/arena_entry.h"
#include "actions/battlefield_finds.h"
#include "actions/chosen_general.h"
#include "actions/city_attack.h"
#include "actions/city_defence.h"
#include "actions/courting.h"
#include "actions/equipment_shop.h"
#include "actions/garrisons.h"
#include "actions/recruiting.h"
#include "actions/task_search.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "shell/own_generals_list.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// Each choice value equals its row in the list, because the header takes row 0: kRecruit is 1 and
// kBack is 11.
enum Choice {
    kRecruit = 1, kCure, kTroops, kEquipment, kDefenceOrAttack, kTransfer, kCourting, kTaskSearch,
    kBattlefieldSearch, kTournament, kBack
};

// Indexed by choice minus one. Choice 5's entry stops after its number, and its wording is
// appended when the menu is built.
constexpr const char* kMenuLines[] = {
    "1. 招贤纳士（50两黄金）", "2. 治疗伤势（20两黄金）", "3. 招兵买马（20两黄金）", "4. 购买装备",
    "5. ",  // strengthen or attack, by StrengthensDefence
    "6. 人员调动（5两黄金）", "7. 拢络人才（50两黄金）", "8. 任务搜寻", "9. 战场搜寻",
    "10. 比武打擂（20两黄金）", "返回",
};

// What a choice came to under the lock, carried out after it is released.
enum class Outcome { None, Gone, ShortOfGold, Ban, Refuse, Busy, Act };

}  // namespace

std::string CityActionMenuHeader(const World& world, int p) {
    return "黄金" + Dec(world.profile.GetGold()) + "两，你要让" + world.ownGenerals[p].GetName() + "做什么？";
}

bool StrengthensDefence(const World& world, int p) {
    // When CellAt yields no cell, the player's own city cannot count, and only the general's
    // garrison duty decides.
    const MapCell* here = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
    const bool ownCity = here != nullptr && here->GetOwner() == world.localPlayer.playerId;
    return ownCity || world.ownGenerals[p].GetMapX() >= 1;
}

void ShowCityActionMenu(Game& game, int p) {
    std::vector<ListItem> items;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.ownGenerals.Contains(p)) return;
        // Every line keeps the general's roster id: his place may change while the menu is open.
        const int id = world.ownGenerals[p].GetId();
        // The header row's value is 0, which never matches a roster id, since OwnGeneralPosition
        // rejects ids below 1.
        items.push_back({CityActionMenuHeader(world, p), 0});
        for (const char* line : kMenuLines) items.push_back({line, id});
        // items[5] is choice 5's line because the header sits at items[0].
        items[kDefenceOrAttack].text +=
            StrengthensDefence(world, p) ? "加强城防（10两黄金）" : "攻城掠地（10两黄金）";
        world.listMode = ListMode::GeneralActions;
    }
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetFocus(Control::SelectionList);
}

void PerformCityAction(Game& game, int index) {
    if (index < kRecruit || index > kBack) return;
    WindowModel& window = game.platform.window;
    // The general is identified by the roster id stored on the row, not by any position; his
    // position is looked up anew below.
    const int id = window.ItemData(Control::SelectionList, index);
    int p = 0;
    Outcome outcome = Outcome::None;
    std::string text, message;
    int voice = 0;
    bool defend = false, hasTask = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        p = OwnGeneralPosition(world, id);
        GameProfile& profile = world.profile;
        PlayerRecord& me = world.localPlayer;
        // Gold is read once, before any fee is deducted, and that value is used for both the check
        // and the deduction.
        const int gold = profile.GetGold();
        if (p == 0) {
            outcome = Outcome::Gone;
        } else {
            GameEntity& g = world.ownGenerals[p];
            voice = g.GetKindCode();
            // Only recruiting, curing and raising troops are checked for gold at this point.
            if ((index == kRecruit && gold < kRecruitFee) || (index == kCure && gold < kCureFee) ||
                (index == kTroops && gold < kTroopsFee)) {
                outcome = Outcome::ShortOfGold;
            } else if ((index == kCure && g.GetHp() >= g.GetMaxHp()) ||
                       (index == kTroops && g.GetTroops() >= g.GetCommand() * 100)) {
                outcome = Outcome::Ban;
            } else if (index <= kTaskSearch && g.GetScore() >= 1) {
                outcome = Outcome::Refuse;
                text = g.GetName() + "正在比武打擂，暂时不能做其他事了！";
            } else if (me.busy > 0) {
                outcome = Outcome::Busy;
            } else {
                // Every accepted choice, including back, sets busy to 2. While busy is above zero,
                // any further choice only plays "busy".
                me.busy = 2;
                outcome = Outcome::Act;
                defend = StrengthensDefence(world, p);
                // Whether a task is held is read here under the lock, and the task-search choice
                // after the lock uses that value.
                hasTask = !world.currentTask.GetName().empty();
                if (index == kCure || index == kTroops) {
                    // Example: curing with 35 gold leaves 15 gold. HP is set straight to the
                    // maximum rather than raised by some amount.
                    profile.SetGold(gold - (index == kCure ? kCureFee : kTroopsFee));
                    if (index == kCure)
                        g.SetHp(g.GetMaxHp());
                    else
                        g.SetTroops(g.GetCommand() * 100);
                    const std::string& nickname = me.nickname;
                    const std::string& name = g.GetName();
                    text = index == kCure
                               ? nickname + "派太医为" + name + "开方敷药，包扎伤口，接骨疗伤，果然手到病除，" + name +
                                     "很快就恢复了健康。"
                               : nickname + "为" + name + "招兵买马，补充兵力，" + name + "看着重整旗鼓的军容，不禁放声大笑。";
                    // The report carries the HP, troops and gold already applied locally.
                    message = WriteMessage(
                        GeneralCareReport{me.playerId, g.GetId(), g.GetHp(), g.GetTroops(), profile.GetGold()});
                }
            }
        }
    }
    // Every refusal returns before any action runs, so the header refresh at the end happens only
    // for accepted choices.
    switch (outcome) {
        case Outcome::None: return;
        case Outcome::Gone: RefuseGeneralGone(game); return;
        case Outcome::ShortOfGold: RefuseShortOfGold(game, voice); return;
        case Outcome::Ban: PlaySoundEffect(game, "ban"); return;
        case Outcome::Refuse: RefuseWithText(game, text); return;
        case Outcome::Busy: PlaySoundEffect(game, "busy"); return;
        case Outcome::Act: break;
    }
    // p is the position found under the lock; the called actions receive it after the lock has
    // been released.
    switch (index) {
        case kRecruit: RecruitNewGeneral(game, p); break;
        case kCure:
        case kTroops:
            PlaySoundEffect(game, index == kCure ? "cure" : "recruit");
            PlaySoundEffect(game, GeneralVoice(voice, index == kCure ? "groan" : "laugh"));
            ShowActionText(game, text);
            SendToServer(game, message);
            break;
        case kEquipment: ShowEquipmentShop(game, p); break;
        case kDefenceOrAttack:
            if (defend)
                StrengthenCityDefence(game, p);
            else
                AttackOrOccupyCity(game, p);
            break;
        case kTransfer: TransferGeneral(game, p); break;
        case kCourting: RequestTalentList(game, p); break;
        case kTaskSearch:
            if (hasTask)
                SearchForTask(game, p);
            else
                RefuseWithText(game, "你现在没有任务在身，还不快去领取任务！？");
            break;
        case kBattlefieldSearch: RequestBattlefieldSearch(game); break;
        case kTournament: EnterTournament(game, p); break;
        case kBack: ShowOwnGeneralsList(game); break;
    }
    // Recruiting, curing and raising troops keep the menu: its gold line is brought up to date.
    if (index == kRecruit || index == kCure || index == kTroops) {
        std::string header;
        {
            std::lock_guard lock(game.world.worldMutex);
            // The general is found again because the list may have changed since the first lock.
            // If he has gone, the header is left as it was.
            p = OwnGeneralPosition(game.world, id);
            if (p == 0) return;
            header = CityActionMenuHeader(game.world, p);
        }
        window.SetItemText(Control::SelectionList, 0, header);
    }
}

}  // namespace lc

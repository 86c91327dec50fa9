/*
 * Handles attacking or occupying the city on the player's cell, and the server's answers.
 * AttackOrOccupyCity runs a fixed chain of checks: a city that has an owner is attacked at once
 * for a fee, and an unowned one opens ShowGarrisonPicker. In the picker, ToggleGarrisonPick marks
 * generals, and ConfirmGarrison sends their roster ids in a CityOwnershipReport. ApplyOccupation
 * applies the server's confirmation, charging the land price and stationing the named generals.
 * ApplySiegeReport applies a siege's result on both the attacker's side and the owner's side. The
 * picker keeps its state only in the list rows' values.
 */
#include "actions/city_attack.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/add_general_to_command.h"
#include "shell/cell_name.h"
#include "shell/connection_failure.h"
#include "shell/own_generals_list.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "roster/general_table.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

// Fee for attacking a city that has an owner. An unowned city costs its land price instead, which
// is charged only when the server confirms.
constexpr int kAttackFee = 10;
// Minimum current HP: at 29 HP the general groans "hurt" and is refused.
constexpr int kAttackMinHp = 30;
// A garrison needs between 3 and 10 picked generals.
constexpr int kMinGarrison = 3;
constexpr int kMaxGarrison = 10;
// A picker line's value: the general's roster id, plus this while the line is selected.
constexpr int kPicked = 1000;

// A positive map X marks a general stationed in a city.
bool OnDuty(const GameEntity& general) { return general.GetMapX() > 0; }
// Lords and stationed generals can neither be picked for a garrison nor count toward the three
// free hands.
bool CanGarrison(const GameEntity& general) { return !IsLordInPlay(general) && !OnDuty(general); }

// Example: PickerLineText(2, name, true) gives "2. " + name + "，已选".
std::string PickerLineText(int number, const std::string& name, bool picked) {
    return Dec(number) + ". " + name + (picked ? "，已选" : "");
}

// The gold cannot pay the city's land price: what the player is told.
std::string LandPriceRefusal(const MapCell& city) {
    return "占领" + city.GetName() + "需要黄金" + Dec(LandPrice(city)) + "两，你没有足够的钱！";
}

// A shortfall for the land price plays "broken" and shows a text. RefuseShortOfGold instead plays
// the general's surprised voice and shows no text.
void RefuseForLandPrice(Game& game, const std::string& text) {
    PlaySoundEffect(game, "broken");
    ShowActionText(game, text);
}

}  // namespace

void AttackOrOccupyCity(Game& game, int a) {
    enum class Step { None, Refuse, Hurt, Poor, Attack, PoorForLand, Picker } step = Step::None;
    std::string text, request;
    int voice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const MapCell* city = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
        // A general position that no longer exists, or a player on no cell, ends the call
        // silently.
        if (!world.ownGenerals.Contains(a) || city == nullptr) return;
        const GameEntity& general = world.ownGenerals[a];
        voice = general.GetKindCode();
        const int gold = world.profile.GetGold();
        // freeHands counts every own general who could garrison, the acting general included.
        int freeHands = 0;
        for (int k = 1; k <= world.ownGenerals.Count(); ++k)
            if (CanGarrison(world.ownGenerals[k])) ++freeHands;
        // The checks run in this order, so a general who is both hurt and short of gold hears
        // "hurt", never the gold refusal.
        if (world.localPlayer.state != 0) {
            step = Step::Refuse;
            text = "你这样躲躲藏藏的，怎么攻城掠地呢！？";
        } else if (!world.currentTask.GetName().empty()) {
            step = Step::Refuse;
            text = "你有重任在身，请不要三心二意！先执行任务，以后再攻城吧。";
        } else if (general.GetHp() < kAttackMinHp) {
            step = Step::Hurt;
            text = general.GetName() + "体力不够充沛，无法攻城！";
        } else if (OnDuty(general)) {
            step = Step::Refuse;
            text = general.GetName() + "正在镇守" + CellNameAt(world, general.GetMapX(), general.GetMapY()) +
                   "，无法攻打其它城池。";
        } else if (gold < kAttackFee) {
            step = Step::Poor;
        } else if (city->GetOwner() >= 1) {
            // The fee is paid on sending and not given back, whatever the server answers.
            world.profile.SetGold(gold - kAttackFee);
            step = Step::Attack;
            request = WriteMessage(CityAttackRequest{world.localPlayer.playerId, world.profile.GetMapX(),
                                                     world.profile.GetMapY(), general.GetId()});
        } else if (IsWilderness(*city)) {
            step = Step::Refuse;
            text = city->GetName() + "是不毛之地，没法占领！";
        } else if (gold < LandPrice(*city)) {
            step = Step::PoorForLand;
            text = LandPriceRefusal(*city);
        } else if (IsLordInPlay(general)) {
            step = Step::Refuse;
            text = general.GetName() + "是主公，还有更重要的事需要做，不能让他占领城池。";
        } else if (freeHands < kMinGarrison) {
            step = Step::Refuse;
            text = "占领" + city->GetName() + "至少需要3名非主公类的将士，你的人手不够！";
        } else {
            step = Step::Picker;
        }
    }
    switch (step) {
        case Step::None: break;
        case Step::Refuse: RefuseWithText(game, text); break;
        case Step::Hurt:
            PlaySoundEffect(game, GeneralVoice(voice, "hurt"));
            ShowActionText(game, text);
            PlaySoundEffect(game, "ban");
            break;
        case Step::Poor: RefuseShortOfGold(game, voice); break;
        case Step::Attack: game.platform.client.Send(request); break;
        case Step::PoorForLand: RefuseForLandPrice(game, text); break;
        case Step::Picker: ShowGarrisonPicker(game, a); break;
    }
}

void ShowGarrisonPicker(Game& game, int a) {
    std::vector<ListItem> lines;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const MapCell* city = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
        if (!world.ownGenerals.Contains(a) || city == nullptr) return;
        // The general who opened the picker starts selected. He passed the lord and duty checks,
        // so he always has a line.
        const int chosenId = world.ownGenerals[a].GetId();
        const std::string name = city->GetName();
        lines.push_back({"占领" + name + "需要黄金" + Dec(LandPrice(*city)) + "两，请按下光标选择要驻守" + name +
                             "的将士，按空格键选中或取消选中，按回车键确定，至少选 中三名将士！",
                         0});
        for (int k = 1; k <= world.ownGenerals.Count(); ++k) {
            const GameEntity& general = world.ownGenerals[k];
            if (!CanGarrison(general)) continue;
            const bool picked = general.GetId() == chosenId;
            // Numbers follow the rows: the first listed general is on row 1 and numbered 1, and
            // generals who cannot garrison get no row.
            const int number = static_cast<int>(lines.size());
            // Example: roster id 42 is stored as 1042 when preselected and as 42 otherwise.
            lines.push_back(
                {PickerLineText(number, general.GetName(), picked), picked ? general.GetId() + kPicked : general.GetId()});
        }
        world.listMode = ListMode::GarrisonPicker;
    }
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(lines), 0);
    window.SetEnabled(Control::SelectionList, true);
    window.SetFocus(Control::SelectionList);
}

void ToggleGarrisonPick(Game& game, int row) {
    WindowModel& window = game.platform.window;
    // Row 0 is the instruction line and is never toggled.
    if (row < 1 || row >= window.ItemCount(Control::SelectionList)) return;
    const int value = window.ItemData(Control::SelectionList, row);
    // Example: value 1042 reads as picked with id 42; toggling it writes 42 back, along with the
    // text without the mark.
    const bool picked = value > kPicked;
    const int id = value % kPicked;
    std::string name;
    {
        std::lock_guard lock(game.world.worldMutex);
        // The list box may be showing another view by now; only in picker mode are its row values
        // roster ids.
        if (game.world.listMode != ListMode::GarrisonPicker) return;
        const int position = OwnGeneralPosition(game.world, id);
        if (position > 0) name = game.world.ownGenerals[position].GetName();
    }
    // An empty name means no own general has that id any more.
    if (name.empty()) {
        RefuseGeneralGone(game);
        return;
    }
    PlaySoundEffect(game, picked ? "cancel" : "choose");
    window.SetItemText(Control::SelectionList, row, PickerLineText(row, name, !picked));
    window.SetItemData(Control::SelectionList, row, picked ? id : id + kPicked);
    window.SetCurrent(Control::SelectionList, row);
    window.SetFocus(Control::SelectionList);
}

void ConfirmGarrison(Game& game) {
    WindowModel& window = game.platform.window;
    std::vector<int> rows;
    // The scan starts at row 0, whose value 0 is never above kPicked.
    for (int row = 0; row < window.ItemCount(Control::SelectionList); ++row)
        if (window.ItemData(Control::SelectionList, row) > kPicked) rows.push_back(row);
    const int count = static_cast<int>(rows.size());
    // Fewer than three picks only plays "ban"; more than ten also shows the limit in text.
    if (count < kMinGarrison) {
        PlaySoundEffect(game, "ban");
        return;
    }
    if (count > kMaxGarrison) {
        RefuseWithText(game, "人数太多，一座城池最多只能派10名将士守卫。");
        return;
    }
    std::string report, poor;
    bool gone = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // Picker mode is checked again under the lock before the row values are read as roster
        // ids.
        if (world.listMode != ListMode::GarrisonPicker) return;
        const MapCell* city = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
        if (city == nullptr) return;
        // The land price is asked again: gold spent while the picker was open cannot pay it.
        if (world.profile.GetGold() < LandPrice(*city)) poor = LandPriceRefusal(*city);
        std::string ids;
        for (int row : rows) {
            const int id = window.ItemData(Control::SelectionList, row) % kPicked;
            // One picked general who has left refuses the whole confirmation, even if enough of
            // the others remain.
            gone = gone || OwnGeneralPosition(world, id) == 0;
            ids += Fixed(id, 3);
        }
        report = WriteMessage(
            CityOwnershipReport{world.localPlayer.playerId, world.profile.GetMapX(), world.profile.GetMapY(), ids});
    }
    if (gone) {  // a picked general left while the picker was open
        RefuseGeneralGone(game);
        return;
    }
    if (!poor.empty()) {
        RefuseForLandPrice(game, poor);
        return;
    }
    // Gold and generals change only when the server confirms.
    SendToServer(game, report);
    // The list is cleared only after the report is sent. The refusals above keep the picker and
    // its marks for another try.
    window.ClearItems(Control::SelectionList);
}

void ApplyOccupation(Game& game, std::string_view message) {
    const ReadResult<OccupationConfirmed> occupation = ReadMessage<OccupationConfirmed>(message);
    if (!occupation) return;
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        MapCell* city = CellAt(world.mapGrid, occupation->x, occupation->y);
        if (city == nullptr) return;
        // The price is worked out from the city as it is now; the message carries no price.
        const int price = LandPrice(*city);
        // The occupation was refused before it was asked for when the gold could not pay; should
        // gold have gone since, it stops at zero.
        world.profile.SetGold(std::max(0, world.profile.GetGold() - price));
        std::string names;
        for (int id : occupation->garrison) {
            // Garrison ids that no longer match an own general are skipped, but the city still
            // becomes the player's.
            const int k = OwnGeneralPosition(world, id);
            if (k == 0) continue;
            GameEntity& general = world.ownGenerals[k];
            general.SetMapX(occupation->x);
            general.SetMapY(occupation->y);
            names += general.GetName() + "，";
        }
        city->SetOwner(world.localPlayer.playerId);
        text = "你花" + Dec(price) + "两黄金，占领了" + city->GetName() + "！\r\n守城将士为" + names;
    }
    PlaySoundEffect(game, "occupy");
    ShowActionText(game, text);
}

void ApplySiegeReport(Game& game, std::string_view message) {
    const ReadResult<SiegeReport> siege = ReadMessage<SiegeReport>(message);
    if (!siege) return;
    const int surrendered = siege->surrenderedGeneral;
    // The owner's copy names his own defender in its first field; when that defender is the
    // one who surrendered, he leaves. On the attacker's copy the surrendered general joins.
    const bool ownDefenderLeft = surrendered > 0 && surrendered == siege->general;
    const bool defenderJoins = surrendered > 0 && !ownDefenderLeft;
    bool showGenerals = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // Whichever copy arrives, the named general gets the new stamina and troops if he is still
        // among the own generals.
        const int found = OwnGeneralPosition(world, siege->general);
        if (found > 0) {
            world.ownGenerals[found].SetHp(siege->stamina);
            world.ownGenerals[found].SetTroops(siege->troops);
        }
        // attackerScore also picks the display below: under 1 the report is appended with
        // "oppose", otherwise it replaces the box text with "invade".
        if (siege->attackerScore > 0) world.profile.SetScore(siege->attackerScore);
        MapCell* city = CellAt(world.mapGrid, siege->x, siege->y);
        if (city != nullptr) city->SetDefence(siege->defence);
        if (ownDefenderLeft) {
            if (found > 0) world.ownGenerals.RemoveAt(found);
            // The mode is read after the removal, so an open generals list is redrawn without the
            // general who surrendered.
            showGenerals = world.listMode == ListMode::Generals;
            // ownerKept 0 takes the city from its owner, leaving it with owner 0.
            if (siege->ownerKept == 0 && city != nullptr) city->SetOwner(0);
        }
    }
    if (ownDefenderLeft) {
        PlaySoundEffect(game, "surrender");
        if (showGenerals) ShowOwnGeneralsList(game);
    } else if (defenderJoins) {
        // The surrendered general's id is passed to AddGeneralToCommand outside the lock, because
        // that call runs on the window side.
        AddGeneralToCommand(game, surrendered, true);
        PlaySoundEffect(game, "win2");
    }
    WindowModel& window = game.platform.window;
    if (siege->attackerScore < 1) {
        PlaySoundEffect(game, "oppose");
        AppendToDisplayBox(window, siege->report, AppendedLine::CaretAtStart);
    } else {
        PlaySoundEffect(game, "invade");
        ShowActionText(game, siege->report);
    }
}

}  // namespace lc

#include "client/player_talent_arena_lists.h"

#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/cell_name.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// The list takes the focus on its header line; the move list box rests meanwhile.
void ShowList(Game& game, std::vector<ListItem> items, int listMode) {
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::SelectionList, true);
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetFocus(Control::SelectionList);
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.listMode = listMode;
    }
}

}  // namespace

void ShowPlayerList(Game& game, std::string_view message) {
    const ReadResult<PlayerList> list = ReadMessage<PlayerList>(message);
    if (!list) return;
    std::vector<ListItem> items;
    items.push_back({"当前战场共有" + Dec(list->commanderCount) + "位统帅，其中" + Dec(list->entries.size()) +
                     "位在线，请按光标键选择其中一位，按空格键查看信息，按回车键挑战对方或进行观战！"});
    for (const PlayerListEntry& entry : list->entries) items.push_back({entry.label, entry.playerIndex});
    ShowList(game, std::move(items), ListMode::Players);
    game.platform.window.SetEnabled(Control::MoveList, false);
    // Back from the quick beat of a staged turn; a stopped timer stays stopped, since a client
    // that has no general yet must not start counting towards the end of its game.
    if (game.platform.timer.Running()) game.platform.timer.SetPeriod(1000);
    PlaySoundEffect(game, "list");
}

void ShowTalentList(Game& game, std::string_view message) {
    const ReadResult<TalentList> list = ReadMessage<TalentList>(message);
    if (!list) return;
    std::string province;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        const MapCell* cell = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
        if (cell) province = WordAt(world.provinceNames, cell->GetProvince());
    }
    std::vector<ListItem> items;
    items.push_back({"在" + province + "地界共有" + Dec(list->entries.size()) +
                     "名将士由于统帅离线而处于游荡状态，请按光标键选择1名，按回车键进行拢络！"});
    for (const TalentListEntry& entry : list->entries) items.push_back({entry.label, entry.general});
    ShowList(game, std::move(items), ListMode::Talents);
    game.platform.window.SetEnabled(Control::MoveList, false);
    PlaySoundEffect(game, "list");
}

void ShowArenaList(Game& game, std::string_view message) {
    const ReadResult<ArenaList> list = ReadMessage<ArenaList>(message);
    if (!list) return;
    PlaySoundEffect(game, "list");
    std::string cellName, generalName;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        cellName = CellNameAt(world, world.profile.GetMapX(), world.profile.GetMapY());
        if (const int p = OwnGeneralPosition(world, world.arenaGeneral); p > 0) generalName = world.ownGenerals[p].GetName();
    }
    std::vector<ListItem> items;
    items.push_back({"以下是" + cellName + "所立的几座擂台，请选择其中一座，派" + generalName + "上台打擂！"});
    // Each arena's line keeps the TAB that ended its record.
    for (const ArenaListEntry& entry : list->entries) items.push_back({entry.label + "\t"});
    ShowList(game, std::move(items), ListMode::Arenas);
}

}  // namespace lc

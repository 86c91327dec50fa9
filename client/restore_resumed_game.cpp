#include "client/restore_resumed_game.h"

#include "audio/sound_effects.h"
#include "client/menu_auto_accept_chat.h"
#include "shell/own_generals_list.h"
#include "shell/start_playing.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// The general count is the player's count of generals found, which may differ from the number
// of records that follow (generals lost since), so the count is not checked against them.
std::optional<ResumeState> ReadResumeState(std::string_view text) {
    wire::Cursor cursor{wire::UpToFirstNul(text)};
    ResumeState state;
    wire::ReadLayout(cursor, state, ResumeState::Layout());
    if (cursor.Failed() || cursor.pos != cursor.text.size()) return std::nullopt;
    return state;
}

}  // namespace

void RestoreResumedGame(Game& game, std::string_view text) {
    const std::optional<ResumeState> resumed = ReadResumeState(text);
    if (!resumed) return;
    game.loginStep = LoginStep::SecretDue;
    game.platform.client.ReplyArrived();  // the answer to the login
    int playerId;
    std::string title;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        for (const ResumedGeneral& g : resumed->generals) {
            if (!world.roster.Contains(g.general)) continue;
            GameEntity copy = world.roster[g.general].Clone();
            copy.SetHp(g.stamina);
            copy.SetTroops(g.troops);
            copy.SetWeaponAt(g.weapon);
            copy.SetArmourAt(g.armour);
            copy.SetMapX(g.garrisonX);
            copy.SetMapY(g.garrisonY);
            copy.SetScore(g.tournamentScore);
            world.ownGenerals.Append(std::move(copy));
        }
        playerId = world.localPlayer.playerId;
        title = world.profile.GetTitle();
        for (const ResumedCity& c : resumed->cities) {
            MapCell* cell = CellAt(world.mapGrid, c.x, c.y);
            if (!cell) continue;
            cell->SetOwner(playerId);
            cell->SetToll(c.toll);
            cell->SetCellValue(c.cellValue);
            cell->SetDefence(c.defence);
        }
        world.profile.SetGold(resumed->gold);
        world.profile.SetScore(resumed->score);
        world.profile.SetGeneralCount(resumed->generalCount);
        world.profile.SetMapX(resumed->x);
        world.localPlayer.cellX = resumed->x;
        world.profile.SetMapY(resumed->y);
        world.localPlayer.cellY = resumed->y;
        // The first move is allowed once the clock passes the stay.
        world.localPlayer.lastActionTime = 1;
    }
    PlaySoundEffect(game, "continue");
    StartPlaying(game);
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::DisplayBox, true);
    window.SetEnabled(Control::MoveList, true);
    window.SetMenuEnabled("查看(&V)", true);
    window.SetMenuEnabled("互动(&D)", true);
    ShowOwnGeneralsList(game);
    window.SetText(Control::DisplayBox, "重新连接服务器成功！\r\n欢迎回到" + title + "，继续你的征战吧！\r\n按TAB键可回到武将列表。");
    window.SetFocus(Control::DisplayBox);
    // What happened while the player was away arrives as a DisplayText.
    game.platform.client.Send(WriteMessage(OfflineEventsQuery{playerId}));
    ReportChatMark(game);
}

}  // namespace lc

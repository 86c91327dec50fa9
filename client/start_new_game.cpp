#include "client/start_new_game.h"

#include "client/menu_auto_accept_chat.h"
#include "shell/add_general_to_command.h"
#include "shell/cell_name.h"
#include "core/game.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {

void StartNewGame(Game& game, std::string_view text) {
    const ReadResult<LordAssigned> lord = ReadMessage<LordAssigned>(text);
    if (!lord) return;
    std::string nickname, cellName;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.roster.Contains(lord->lord)) return;
        world.profile.SetMapX(lord->x);
        world.localPlayer.cellX = lord->x;
        world.profile.SetMapY(lord->y);
        world.localPlayer.cellY = lord->y;
        nickname = world.localPlayer.nickname;
        cellName = CellNameAt(world, lord->x, lord->y);
    }
    game.loginStep = LoginStep::SecretDue;
    game.platform.client.ReplyArrived();  // the answer to the nickname
    WindowModel& window = game.platform.window;
    for (const char* menu : {"查看(&V)", "互动(&D)", "设置(&S)"}) window.SetMenuEnabled(menu, true);
    AddGeneralToCommand(game, lord->lord, false);
    AppendToDisplayBox(window, nickname + "出现在" + cellName + "！", AppendedLine::CaretAtStart);
    {
        std::lock_guard lock(game.world.worldMutex);
        // The first move is allowed once the stay in the start cell is over.
        game.world.localPlayer.lastActionTime = game.world.gameClock;
    }
    ReportChatMark(game);
}

}  // namespace lc

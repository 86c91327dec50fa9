#include "client/menu_commands.h"

#include <string_view>

#include "audio/music_menu.h"
#include "client/connect_commands.h"
#include "client/menu_view_position.h"
#include "client/on_menu_manual.h"
#include "server/server_start.h"

namespace lc {
namespace {

struct MenuRow {
    std::string_view caption;
    void (*handle)(Game&);
};

// One row per menu item the client handles.
constexpr MenuRow kMenuRows[] = {
    {kMenuFirstConnect, OnMenuFirstConnect},
    {kMenuReconnect, OnMenuReconnect},
    {"操作说明(&O)", OnMenuManual},
    {"查看/移动位置(&M)", OnMenuViewPosition},
    {"建立服务器(&S)", OnMenuBuildServer},
    {"查看/修改服务器参数(&S)", OnMenuBuildServer},
    {"停止(&P)", OnMenuMusicStop},
    {"增加音量(&U)", OnMenuVolumeUp},
    {"减小音量(&D)", OnMenuVolumeDown},
};

}  // namespace

bool RunMenuCommand(Game& game, const std::string& caption) {
    for (const MenuRow& row : kMenuRows) {
        if (row.caption == caption) {
            row.handle(game);
            return true;
        }
    }
    return false;
}

}  // namespace lc

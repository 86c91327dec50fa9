#include "client/menu_commands.h"

#include <string_view>

#include "client/connect_commands.h"
#include "client/on_menu_manual.h"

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

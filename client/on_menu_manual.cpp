#include "client/on_menu_manual.h"

#include <filesystem>

#include "actions/action_feedback.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {

std::filesystem::path ManualPath(const Game& game) { return game.platform.runFolder / GbkToUtf8(kManualFile); }

void OnMenuManual(Game& game) {
    const std::filesystem::path file = ManualPath(game);
    // The full path, so that the player can open the file by hand.
    const std::string shown = Utf8ToGbk(std::filesystem::absolute(file).string());
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        RefuseWithText(game, "找不到游戏操作说明文件：" + shown + "\r\n请把它放回游戏程序所在的文件夹。");
        return;
    }
    OpenInBrowser(game, kManualFile, "游戏操作说明", "说明文件在：" + shown);
}

}  // namespace lc

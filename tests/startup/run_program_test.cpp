/*
 * Runs the whole program on a headless platform in a temporary folder. The shown callback records
 * the window appearing, and the loop reads the display box, opens the file menu and chooses quit.
 */
#include <gtest/gtest.h>

#include "core/startup/run_program.h"
#include "platform/headless_platform.h"
#include "platform/ini_file.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

TEST(RunProgram, StartsInTheWindowAndQuitsFromTheFileMenu) {
    testing::TempFolder folder;
    HeadlessPlatform headless(folder.Path());
    bool shown = false;
    std::string textDuringLoop;
    const int rc = RunProgram(
        headless.platform, [&] { shown = true; },
        [&] {
            // The loop: the player has gone on, and the file menu is open to him.
            textDuringLoop = headless.window.Text(Control::DisplayBox);
            headless.window.SetMenuEnabled("文件(&F)", true);
            EXPECT_TRUE(headless.window.ChooseMenu("退出游戏(&X)"));
        });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    // The display text must start with the load-complete message.
    EXPECT_EQ(textDuringLoop.rfind("游戏加载完毕！", 0), 0u);
    EXPECT_TRUE(headless.window.Destroyed());
    // Quitting leaves chatok set to 真 in config.ini's huaxia section.
    EXPECT_EQ(IniRead(folder / "config.ini", "huaxia", "chatok"), "真");
    // Clears the runtime error handler so it does not outlast this test.
    SetRuntimeErrorHandler(nullptr);
}

}  // namespace
}  // namespace lc

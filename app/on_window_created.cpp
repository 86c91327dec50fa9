#include "app/on_window_created.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "community/site_pages.h"
#include "core/list_mode.h"
#include "app/announcement.h"
#include "app/fill_game_info.h"
#include "app/set_up_game_data.h"
#include "platform/ini_file.h"
#include "server/runtime_error_handler.h"

namespace lc {
namespace {

void DisableMenus(WindowModel& window, std::initializer_list<const char*> captions) {
    for (const char* caption : captions) window.SetMenuEnabled(caption, false);
}

// config.ini: the last server, the saved nickname, and the two menu marks. Only the exact
// values "真" and "假" change a mark; anything else keeps its usual state.
void ReadConfig(Game& game) {
    const auto config = game.RunFile("config.ini");
    WindowModel& window = game.platform.window;
    game.world.localPlayer.serverAddress = IniRead(config, "huaxia", "server");
    game.world.savedNickname = IniRead(config, "huaxia", "name");
    window.SetMenuChecked("停止(&P)", IniRead(config, "huaxia", "musicstop") == "真");
    window.SetMenuChecked("自动接受公聊(&M)", IniRead(config, "huaxia", "chatok") != "假");
}

// The last steps of start-up, once the announcement is known.
void ShowLoaded(Game& game, const std::string& announcement) {
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::DisplayBox, true);
    // What settings.ini held that could not be used is told here, once.
    std::string notices;
    for (const std::string& notice : game.platform.settings.notices) notices += notice + "\r\n";
    window.SetText(Control::DisplayBox, "游戏加载完毕！\r\n" + notices + announcement +
                                            "\r\n按回车键继续下一步，按空格键查看游戏操作说明。");
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "ok");
}

}  // namespace

void OnWindowCreated(Game& game, std::function<void()> loaded) {
    WindowModel& window = game.platform.window;
    World& world = game.world;

    window.SetIcon(std::string(kProgramIcon));
    RegisterRuntimeErrorCallback(game);

    window.SetEnabled(Control::InputBox, false);
    window.SetEnabled(Control::MoveList, false);
    DisableMenus(window, {"查看(&V)", "互动(&D)"});
    ReadDiskInfo(world);
    world.soundDevice->Bind();
    window.SetEnabled(Control::DisplayBox, false);
    window.SetEnabled(Control::SelectionList, false);
    DisableMenus(window, {"文件(&F)", "设置(&S)", "查看(&V)", "互动(&D)"});

    FillGameInfo(game);
    game.platform.dialogs.ShowMessage(
        "欢迎进入" + world.profile.GetTitle() + "！回车后加载游戏，等候几秒后听到‘叮’的一声即进入游戏！", "欢迎");
    // The stop mark still has its initial state here, so the title music plays at every start.
    PlayMusic(game, "title");
    world.listMode = ListMode::Welcome;
    ReadConfig(game);
    SetUpGameData(world);

    FetchSitePage(game, "gonggao.htm", [&game, loaded = std::move(loaded)](const HttpPage& page) {
        ShowLoaded(game, ExtractAnnouncement(page.body));
        if (loaded) loaded();
    });
}

}  // namespace lc

// The one program, server or client: the Qt application, the main window and its loop.
#include <QApplication>

#include "platform/qt/main_window_view.h"
#include "platform/qt/platform_notice_filter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_game_timer.h"
#include "platform/qt/qt_link_launcher.h"
#include "platform/text.h"
#include "platform/window_model.h"

int main(int argc, char** argv) {
    lc::InstallPlatformNoticeFilter();
    QApplication app(argc, argv);
    // The window closes through its model (close query or quit), which ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);

    lc::WindowModel window;
    lc::MainWindowView view(window);
    lc::QtDialogs dialogs(&view);
    lc::QtGameTimer timer;
    lc::QtClipboard clipboard;
    lc::QtLinkLauncher links;

    // start-up runs here: the game instance is made with the window and the services above
    // and runs the window's created event. Until then the window shows the caption and the
    // control states that start-up leaves.
    window.SetCaption(lc::Utf8ToGbk("列城烽烟(V1.82"));
    window.SetIcon(std::string(lc::kProgramIcon));
    for (lc::Control control : {lc::Control::InputBox, lc::Control::MoveList, lc::Control::SelectionList})
        window.SetEnabled(control, false);
    for (const char* menu : {"文件(&F)", "设置(&S)", "查看(&V)", "互动(&D)"})
        window.SetMenuEnabled(lc::Utf8ToGbk(menu), false);
    window.SetFocus(lc::Control::DisplayBox);

    view.show();
    return app.exec();
}

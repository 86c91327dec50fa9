// The one program, server or client: the Qt application, the main window and its loop.
#include <QApplication>

#include "app/run_program.h"
#include "platform/al/open_al.h"
#include "platform/qt/fatal_error_display.h"
#include "platform/qt/main_window_view.h"
#include "platform/qt/platform_notice_filter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_game_timer.h"
#include "platform/qt/qt_link_launcher.h"
#include "platform/text.h"
#include "platform/thread.h"

int main(int argc, char** argv) {
    lc::LimitAllocatorArenas();
    lc::InstallPlatformNoticeFilter();
    QApplication app(argc, argv);
    // The window closes through its model (close query or quit), which ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    lc::SetFatalExit(lc::QtFatalExit());

    lc::WindowModel window;
    lc::MainWindowView view(window);
    lc::QtDialogs dialogs(&view, &view);
    lc::QtGameTimer timer;
    lc::QtClipboard clipboard;
    const std::filesystem::path runFolder = lc::ProgramFolder();
    lc::QtLinkLauncher links(runFolder);
    std::unique_ptr<lc::AudioOutput> audio = lc::MakeOpenAlAudioOutput();
    lc::SystemClock clock;
    std::unique_ptr<lc::TcpServerControl> server = lc::MakeQtTcpServer();
    std::unique_ptr<lc::TcpClientControl> client = lc::MakeQtTcpClient();
    lc::Platform platform{window,  dialogs,   timer, clipboard, links, *audio, clock, *server,
                          *client, runFolder, lc::LoadSettings(runFolder / "settings.ini"),
                          [&] { return lc::MakeOpenAlSoundDevice(runFolder); }};
    server->SetPort(static_cast<uint16_t>(platform.settings.port));

    return lc::RunProgram(platform, [&] { view.show(); }, [&] { app.exec(); }, true);
}

// The program's own assembly (RunProgram, signals caught) on the headless services, hosting as a
// person would through the window: past the welcome screen, then a server built for 15 players.
// Run in a folder of its own with a settings.ini (snapshot password); it listens on a port the
// system picks, says "hosting <port>" on its standard error once the server stands, and ends as
// a signal ends the real program.
#include <QCoreApplication>

#include <cstdio>
#include <filesystem>

#include "app/run_program.h"
#include "platform/headless_platform.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::filesystem::path folder = std::filesystem::current_path();
    const lc::Settings settings = lc::LoadSettings(folder / "settings.ini");
    lc::HeadlessPlatform headless(folder, settings);
    // A port picked by the system: one found free beforehand may be taken by another test meanwhile.
    headless.server->SetPort(0);
    lc::WindowModel& window = headless.window;
    // The window that goes ends the loop, as the real window does.
    window.AddChangeListener([](const lc::WindowChange& change) {
        if (change.aspect == lc::WindowChange::Aspect::Destroyed) QCoreApplication::quit();
    });
    headless.dialogs.QueueText("15");                    // the player limit
    headless.dialogs.QueueButton(lc::DialogButton::Ok);  // the address box
    const auto host = [&] {
        window.PressKey(lc::Control::DisplayBox, lc::vk::kReturn);
        window.ChooseMenu("建立服务器(&S)");
        std::fprintf(stderr, "hosting %u\n", static_cast<unsigned>(headless.server->Port()));
        QCoreApplication::exec();
    };
    return lc::RunProgram(headless.platform, [] {}, host, true);
}

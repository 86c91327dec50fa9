#pragma once
// Every service of an instance in its headless form, for tests: the window model without a
// view, scripted dialogs, a timer that ticks on request, recording clipboard, links and sound,
// and a clock that stands still. The TCP controls are the real ones, on the test's Qt loop, unless
// the caller brings its own; the server control is set to a free port of 127.0.0.1 (Port() tells
// which once listening).
#include "platform/platform.h"

namespace lc {

struct HeadlessPlatform {
    explicit HeadlessPlatform(std::filesystem::path runFolder, Settings settings = {},
                              std::unique_ptr<TcpServerControl> serverControl = MakeQtTcpServer(),
                              std::unique_ptr<TcpClientControl> clientControl = MakeQtTcpClient())
        : server(std::move(serverControl)),
          client(std::move(clientControl)),
          platform{window,  dialogs, timer,   clipboard,           links, audio, clock, *server,
                   *client, std::move(runFolder), std::move(settings), {}} {
        server->SetAddress("127.0.0.1");
        server->SetPort(0);
    }

    WindowModel window;
    ScriptedDialogs dialogs;
    ManualTimer timer;
    RecordingClipboard clipboard;
    RecordingLinkLauncher links;
    RecordingAudioOutput audio;
    FixedClock clock;
    std::unique_ptr<TcpServerControl> server;
    std::unique_ptr<TcpClientControl> client;
    Platform platform;
};

}  // namespace lc

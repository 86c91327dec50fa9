#pragma once
// The services of the machine that one game instance uses, handed to it as one bundle so that
// a test process can hold several instances, each with its own window, timer and sound.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/audio_output.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/game_timer.h"
#include "platform/link_launcher.h"
#include "platform/settings.h"
#include "platform/sound_device.h"
#include "platform/tcp_client.h"
#include "platform/tcp_server.h"
#include "platform/window_model.h"

namespace lc {

struct Platform {
    WindowModel& window;
    Dialogs& dialogs;
    GameTimer& timer;
    Clipboard& clipboard;
    LinkLauncher& links;
    AudioOutput& audio;
    Clock& clock;
    // The server control listens in every instance; the client control connects to a server.
    TcpServerControl& server;
    TcpClientControl& client;
    // The program's own folder: config.ini, settings.ini, serverlog.ini, sounds/, music/.
    std::filesystem::path runFolder;
    Settings settings;
    // Makes the sound device of the banks; empty: a silent one.
    std::function<std::unique_ptr<SoundDevice>()> makeSoundDevice;
};

}  // namespace lc

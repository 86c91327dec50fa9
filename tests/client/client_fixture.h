#pragma once
// A client instance on the headless platform with its tables built, and a server control that
// the test plays by hand on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/connect_client_shell.h"
#include "client/on_menu_manual.h"
#include "core/game.h"
#include "core/vocabulary.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "protocol/wire_messages.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc::testing {

// The server side of a connection, played by the test: it greets each client with
// IdentityRequest (unless told not to) and records what arrives.
class ScriptedServer {
public:
    explicit ScriptedServer(bool greets = true) {
        control_->SetAddress("127.0.0.1");
        control_->SetPort(0);
        TcpServerControl::Events events;
        events.clientEntered = [this, greets](const std::string& client) {
            client_ = client;
            ++entered;
            if (greets) control_->Send(client, WriteMessage(IdentityRequest{}));
        };
        events.dataArrived = [this](const std::string&, const std::string& message) { received.push_back(message); };
        events.clientLeft = [this](const std::string&) { ++left; };
        control_->SetEvents(std::move(events));
        EXPECT_TRUE(control_->Listen());
    }

    uint16_t Port() const { return control_->Port(); }
    template <class M>
    void Send(const M& message) { SendText(WriteMessage(message)); }
    void SendText(const std::string& text) { control_->Send(client_, text); }
    void CloseConnection() { control_->Disconnect(client_); }
    // Waits until count messages have arrived; the last one, or "" when they did not come.
    std::string WaitForMessage(size_t count) {
        RunUntil([&] { return received.size() >= count; });
        return received.size() >= count ? received[count - 1] : std::string();
    }

    // Everything that client has sent since the last call: a marker sent after it through the
    // same connection arrives after everything sent before.
    std::vector<std::string> TakeSentBy(TcpClientControl& client) {
        static constexpr const char* kMarker = "zzmarker";
        client.Send(kMarker);
        EXPECT_TRUE(RunUntil([&] { return !received.empty() && received.back() == kMarker; }));
        std::vector<std::string> messages;
        for (std::string& m : received)
            if (m != kMarker) messages.push_back(std::move(m));
        received.clear();
        return messages;
    }

    std::vector<std::string> received;
    int entered = 0;  // clients that came in, the last of them the one sent to
    int left = 0;

private:
    std::unique_ptr<TcpServerControl> control_ = MakeQtTcpServer();
    std::string client_;
};

// The names of the sound effects played so far, taken: the next call sees only newer ones.
inline std::vector<std::string> TakeSoundNames(RecordingAudioOutput& audio) {
    std::vector<std::string> names;
    for (const auto& file : audio.effects) names.push_back(file.stem().string());
    audio.effects.clear();
    return names;
}

// A client instance of its own, its tables not built, that connects to port: enough for what
// happens before a game starts.
struct BareClient {
    explicit BareClient(uint16_t port) : headless(folder.Path(), OnPort(port)), game(headless.platform) {
        ConnectClientShell(game, {});
    }
    static Settings OnPort(uint16_t port) {
        Settings settings;
        settings.port = port;
        return settings;
    }

    TempFolder folder;
    HeadlessPlatform headless;
    Game game;
};

class ClientFixture : public ::testing::Test {
protected:
    // port: where the client connects (the scripted server's).
    void StartClient(uint16_t port = TcpServerControl::kDefaultPort,
                     std::unique_ptr<TcpClientControl> client = MakeQtTcpClient()) {
        Settings settings;
        settings.port = port;
        headless = std::make_unique<HeadlessPlatform>(folder.Path(), settings, MakeQtTcpServer(), std::move(client));
        game = std::make_unique<Game>(headless->platform);
        World& world = game->world;
        world.profile.SetTitle("列城烽烟");
        world.profile.SetVersion("(V1.82");
        world.diskInfo.model = "DISK";
        world.diskInfo.serial = "123";
        FillVocabulary(world);
        SetUpGameData(world);
        ConnectClientShell(*game, [this] { ++quits; });
        // The manual lies beside the program, as the build puts it there.
        std::ofstream(ManualPath(*game), std::ios::binary) << "<!DOCTYPE html>";
    }

    World& W() { return game->world; }
    WindowModel& Window() { return headless->window; }
    ScriptedDialogs& Dialogs() { return headless->dialogs; }
    std::string Display() { return Window().Text(Control::DisplayBox); }

    // The sound effects played so far, by name.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& file : headless->audio.effects) names.push_back(file.stem().string());
        return names;
    }
    int CountSound(const std::string& name) const {
        const auto sounds = Sounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    std::string OpenMusic() const { return headless->audio.openPiece.stem().string(); }

    TempFolder folder;
    std::unique_ptr<HeadlessPlatform> headless;
    std::unique_ptr<Game> game;
    int quits = 0;
};

}  // namespace lc::testing

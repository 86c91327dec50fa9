#pragma once
// A private desktop with a screen reader, for tests that play as a blind player does: an X
// server of its own (Xvfb on a free display), a D-Bus session, the AT-SPI bus and Orca with its
// own settings folder and its debug log. Programs started through it see only this desktop;
// keys go to them as real key events (XTEST), so Orca hears them as a person's. What Orca says
// is read from its log ("SPEECH OUTPUT" lines). Everything it starts is ended by its id when it
// goes, and nothing it starts outlives it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace lc::testing {

// A program started in a process group of its own, so that it and whatever it starts end together.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // output: where its standard output and error go. passFd: a descriptor the child keeps under
    // the same number (-1: none).
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& output, int passFd = -1);
    // Ends the group (TERM, then KILL after a grace period) and reaps the child.
    void Stop();
    bool Running();
    // Waits for the child to end; its exit code, or -1 when it did not end in time.
    int Wait(std::chrono::milliseconds deadline);
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class ScreenReaderSession {
public:
    ScreenReaderSession() = default;
    ScreenReaderSession(const ScreenReaderSession&) = delete;
    ScreenReaderSession& operator=(const ScreenReaderSession&) = delete;
    ~ScreenReaderSession();

    // Starts the desktop and Orca; false, with the reason, when a part is missing or fails.
    bool Start(std::string& why);

    // The environment of a program on this desktop (NAME=value), as a Qt program needs it.
    std::vector<std::string> Environment() const;
    const std::filesystem::path& Folder() const { return folder_.Path(); }

    // Keys as xdotool names them ("Return", "alt+f", "ctrl+Down"), one after another.
    bool Keys(const std::vector<std::string>& keys);
    // A chord pressed as one quick stroke, as xdotool presses it by default ("alt+f": both keys
    // down and up again within milliseconds).
    bool Chord(const std::string& chord);
    // How many windows of the program with that process id are on the screen (an open menu is
    // one of them); -1 when it cannot be told.
    int VisibleWindows(pid_t program) const;
    // Types text into the focused field (ASCII).
    bool Type(const std::string& text);

    // Everything Orca has said so far, one utterance a line, in order (UTF-8).
    std::vector<std::string> Speech() const;
    // The first utterance from position `from` on that holds every fragment; -1 when none.
    int FindSpeech(const std::vector<std::string>& fragments, size_t from = 0) const;
    // Orca's whole debug log so far, for a failure's message.
    std::string LogTail(size_t bytes = 6000) const;

    // Puts Orca behind, as a machine too busy to give it time does: holds it still with `backlog`
    // events of another program waiting for it (a program of its own on this desktop, whose
    // events Orca queues and says nothing of), so that whatever programs tell it next waits
    // behind them. A key pressed meanwhile reaches its program after a second, and Orca later.
    bool HoldReader(int backlog, std::string& why);
    // Starts beforehand what HoldReader needs for that backlog, so that holding takes no time.
    bool ReadyToHold(int backlog, std::string& why);
    // While Orca is held: waits until the programs have sent an event whose lines, as
    // dbus-monitor prints it, hold every fragment in order, and then nothing more for a second;
    // meanwhile is called again and again while it waits.
    bool WaitWhileHeld(const std::vector<std::string>& fragments, std::chrono::seconds deadline,
                       const std::function<void()>& meanwhile);
    // Lets Orca go on with everything that waits for it.
    bool LetReaderGo();
    // Where Orca's log stands, and the most events it had waiting since such a place.
    size_t LogSize() const;
    int DeepestQueueSince(size_t logAt) const;

private:
    bool StartDisplay(std::string& why);
    bool StartBus(std::string& why);
    bool StartOrca(std::string& why);
    void ReadLog();
    bool WaitForLog(const std::string& text, std::chrono::seconds deadline) const;
    std::vector<std::string> BaseEnvironment() const;
    bool Run(const std::vector<std::string>& argv) const;
    // What a program prints before it ends; empty when it fails.
    std::string Output(const std::vector<std::string>& argv) const;

    TempFolder folder_;
    ChildProcess xvfb_, windowManager_, bus_, atspi_, orca_, busy_, monitor_;
    int busyChanges_ = 0;
    std::string display_;
    std::string busAddress_;
    int logMaster_ = -1;
    int logSlave_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread logReader_;
    mutable std::mutex logMutex_;
    std::string log_;
};

}  // namespace lc::testing

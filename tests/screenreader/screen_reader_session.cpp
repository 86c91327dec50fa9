#include "screen_reader_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace lc::testing {
namespace {

using Clock = std::chrono::steady_clock;

extern "C" char** environ;

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// The first line the descriptor gives within the deadline, without its line break.
std::string ReadLine(int fd, std::chrono::milliseconds deadline) {
    std::string line;
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

bool Executable(const std::filesystem::path& path) { return access(path.c_str(), X_OK) == 0; }

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return Executable(name) ? name : std::string();
    const std::string path = EnvOr("PATH", "/usr/bin:/bin");
    size_t at = 0;
    while (at <= path.size()) {
        const size_t end = std::min(path.find(':', at), path.size());
        const std::filesystem::path candidate = std::filesystem::path(path.substr(at, end - at)) / name;
        if (Executable(candidate)) return candidate;
        at = end + 1;
    }
    return {};
}

// Orca's settings: speech on, braille off, nothing else changed.
void WriteOrcaSettings(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "user-settings.conf") << R"({
    "general": {"enableSpeech": true, "enableBraille": false, "enableBrailleMonitor": false,
                "enableSound": false, "profile": ["Default", "default"],
                "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
    "pronunciations": {},
    "keybindings": {},
    "profiles": {"default": {"profile": ["Default", "default"]}}
}
)";
}

}  // namespace

// ---- ChildProcess

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::filesystem::path& output, int passFd) {
    const std::string program = FindProgram(argv.at(0));
    if (program.empty()) return false;
    std::vector<char*> args, env;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t pid = fork();
    if (pid < 0) {
        if (out >= 0) close(out);
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != passFd) close(fd);
        if (passFd >= 0) fcntl(passFd, F_SETFD, 0);
        execve(program.c_str(), args.data(), env.data());
        _exit(127);
    }
    setpgid(pid, pid);
    if (out >= 0) close(out);
    pid_ = pid;
    return true;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

int ChildProcess::Wait(std::chrono::milliseconds deadline) {
    if (pid_ <= 0) return -1;
    const auto end = Clock::now() + deadline;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    const pid_t group = pid_;
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);   // one held still ends too
    const auto end = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (Clock::now() < end && waitpid(pid_, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(-group, SIGKILL);   // what is left of the group
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// ---- ScreenReaderSession

ScreenReaderSession::~ScreenReaderSession() {
    monitor_.Stop();
    busy_.Stop();
    orca_.Stop();
    atspi_.Stop();
    bus_.Stop();
    windowManager_.Stop();
    xvfb_.Stop();
    stopping_ = true;
    if (logReader_.joinable()) logReader_.join();
    if (logMaster_ >= 0) close(logMaster_);
    if (logSlave_ >= 0) close(logSlave_);
}

std::vector<std::string> ScreenReaderSession::BaseEnvironment() const {
    const std::filesystem::path home = folder_ / "home";
    return {"PATH=" + EnvOr("PATH", "/usr/bin:/bin"),
            "HOME=" + home.string(),
            "XDG_RUNTIME_DIR=" + (folder_ / "run").string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(),
            "LANG=C.UTF-8",
            "DISPLAY=" + display_,
            "DBUS_SESSION_BUS_ADDRESS=" + busAddress_};
}

std::vector<std::string> ScreenReaderSession::Environment() const {
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    return env;
}

bool ScreenReaderSession::Run(const std::vector<std::string>& argv) const {
    ChildProcess child;
    return child.Start(argv, BaseEnvironment(), folder_ / "commands.log") &&
           child.Wait(std::chrono::seconds(30)) == 0;
}

bool ScreenReaderSession::Start(std::string& why) {
    for (const char* dir : {"home/.config", "home/.cache", "home/.local/share", "run"})
        std::filesystem::create_directories(folder_ / dir);
    chmod((folder_ / "run").c_str(), 0700);
    return StartDisplay(why) && StartBus(why) && StartOrca(why);
}

bool ScreenReaderSession::StartDisplay(std::string& why) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return why = "no pipe", false;
    // Xvfb picks a free display itself and tells which through the descriptor.
    dup2(pipeFds[1], 9);
    const bool started = xvfb_.Start({"Xvfb", "-displayfd", "9", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                                     {"PATH=" + EnvOr("PATH", "/usr/bin:/bin")}, folder_ / "xvfb.log", 9);
    close(9);
    close(pipeFds[1]);
    const std::string number = started ? ReadLine(pipeFds[0], std::chrono::seconds(30)) : "";
    close(pipeFds[0]);
    if (number.empty()) return why = "Xvfb did not start (package xvfb)", false;
    display_ = ":" + number;
    // A window manager, as on a desktop: it gives the focus back to the main window when a
    // dialog closes. It tells it is up by running its start-up command.
    const std::filesystem::path up = folder_ / "window-manager-up";
    if (!windowManager_.Start({"openbox", "--sm-disable", "--startup", "touch " + up.string()}, BaseEnvironment(),
                              folder_ / "openbox.log"))
        return why = "no window manager (package openbox)", false;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(up)) {
        if (Clock::now() > end) return why = "the window manager did not come up", false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ScreenReaderSession::StartBus(std::string& why) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return why = "no pipe", false;
    dup2(pipeFds[1], 9);
    const bool started = bus_.Start({"dbus-daemon", "--session", "--nofork", "--print-address=9"}, BaseEnvironment(),
                                    folder_ / "dbus.log", 9);
    close(9);
    close(pipeFds[1]);
    busAddress_ = started ? ReadLine(pipeFds[0], std::chrono::seconds(30)) : "";
    close(pipeFds[0]);
    if (busAddress_.empty()) return why = "no D-Bus session (package dbus)", false;

    std::string launcher;
    for (const char* candidate : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"})
        if (Executable(candidate)) launcher = candidate;
    if (launcher.empty() || !atspi_.Start({launcher, "--launch-immediately"}, BaseEnvironment(), folder_ / "atspi.log"))
        return why = "no AT-SPI bus launcher (package at-spi2-core)", false;
    // The accessibility bus is there once its launcher answers on the session bus.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        if (Run({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"}))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return why = "the AT-SPI bus did not come up", false;
}

bool ScreenReaderSession::StartOrca(std::string& why) {
    if (FindProgram("orca").empty()) return why = "no Orca (package orca)", false;
    if (FindProgram("xdotool").empty()) return why = "no xdotool (package xdotool)", false;
    const std::filesystem::path settings = folder_ / "orca";
    WriteOrcaSettings(settings);
    // Orca writes its log through a buffer unless the log is a terminal: a pseudo-terminal lets
    // every line through at once, and a thread keeps it drained.
    logMaster_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (logMaster_ < 0 || grantpt(logMaster_) != 0 || unlockpt(logMaster_) != 0)
        return why = "no pseudo-terminal for Orca's log", false;
    const std::string terminal = ptsname(logMaster_);
    // Held open here too, so the terminal never hangs up between Orca's writes.
    const int slave = logSlave_ = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    logReader_ = std::thread([this] { ReadLog(); });
    std::vector<std::string> orca = {"orca", "-u", settings.string(), "--debug-file", terminal};
    // Orca refuses to start beside another Orca of the same user; in a process namespace of its
    // own it sees only itself, and whatever it starts ends with it.
    if (Run({"unshare", "--pid", "--fork", "--kill-child", "--mount-proc", "true"}))
        orca.insert(orca.begin(), {"unshare", "--pid", "--fork", "--kill-child", "--mount-proc"});
    // No speech server: what Orca says is read from its log, and the speech-dispatcher it would
    // start hangs on a machine without a sound card, holding Orca (and so every key of the
    // program) with it. Orca neither finds nor starts one at an address that does not exist.
    std::vector<std::string> environment = BaseEnvironment();
    environment.push_back("SPEECHD_CMD=/bin/false");
    environment.push_back("SPEECHD_ADDRESS=unix_socket:" + (folder_ / "no-speech-server").string());
    const bool started = orca_.Start(orca, environment, folder_ / "orca.out");
    if (!started) return why = "Orca did not start", false;
    // Orca is ready once it has greeted the user (without a speech server it logs no "SPEECH:
    // Initialized").
    if (WaitForLog("SPEECH OUTPUT: 'Screen reader on", std::chrono::seconds(60))) return true;
    std::ifstream out(folder_ / "orca.out");
    std::string reason((std::istreambuf_iterator<char>(out)), {});
    return why = "Orca did not come up: " + reason, false;
}

void ScreenReaderSession::ReadLog() {
    char buffer[4096];
    std::ofstream copy(folder_ / "orca-debug.log", std::ios::binary);
    while (!stopping_) {
        pollfd p{logMaster_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = read(logMaster_, buffer, sizeof buffer);
        if (n <= 0) continue;
        copy.write(buffer, n).flush();
        std::lock_guard lock(logMutex_);
        log_.append(buffer, static_cast<size_t>(n));
    }
}

bool ScreenReaderSession::WaitForLog(const std::string& text, std::chrono::seconds deadline) const {
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        {
            std::lock_guard lock(logMutex_);
            if (log_.find(text) != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::vector<std::string> ScreenReaderSession::Speech() const {
    std::string log;
    {
        std::lock_guard lock(logMutex_);
        log = log_;
    }
    // A line "TIME - SPEECH OUTPUT: 'what'" (then voice settings, for a character); the spoken
    // text may run over several lines, each indented.
    static const std::string kMark = "SPEECH OUTPUT: '";
    std::vector<std::string> said;
    size_t at = 0;
    while ((at = log.find(kMark, at)) != std::string::npos) {
        const size_t start = at + kMark.size();
        size_t end = start;
        // The utterance ends at the last quote before the next log line (one not indented).
        size_t lineEnd = log.find('\n', start);
        for (;;) {
            if (lineEnd == std::string::npos) break;
            const bool continued = log.compare(lineEnd + 1, 18, std::string(18, ' ')) == 0;
            if (!continued) break;
            lineEnd = log.find('\n', lineEnd + 1);
        }
        const std::string block = log.substr(start, (lineEnd == std::string::npos ? log.size() : lineEnd) - start);
        // The voice settings follow the closing quote.
        end = block.rfind("'[{");
        if (end == std::string::npos) end = block.rfind("'{");
        if (end == std::string::npos) end = block.rfind("' {");
        if (end == std::string::npos) end = block.rfind('\'');
        std::string text = block.substr(0, end == std::string::npos ? block.size() : end);
        // Undo the indentation of the continuation lines.
        for (size_t pos; (pos = text.find("\n" + std::string(18, ' '))) != std::string::npos;)
            text.replace(pos, 19, "\n");
        std::erase(text, '\r');
        said.push_back(text);
        at = start;
    }
    return said;
}

int ScreenReaderSession::FindSpeech(const std::vector<std::string>& fragments, size_t from) const {
    const std::vector<std::string> said = Speech();
    for (size_t i = from; i < said.size(); ++i) {
        bool all = true;
        for (const std::string& fragment : fragments) all = all && said[i].find(fragment) != std::string::npos;
        if (all) return static_cast<int>(i);
    }
    return -1;
}

std::string ScreenReaderSession::LogTail(size_t bytes) const {
    std::lock_guard lock(logMutex_);
    return log_.size() > bytes ? log_.substr(log_.size() - bytes) : log_;
}

bool ScreenReaderSession::Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "120"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return Run(argv);
}

bool ScreenReaderSession::Chord(const std::string& chord) { return Run({"xdotool", "key", chord}); }

int ScreenReaderSession::VisibleWindows(pid_t program) const {
    const std::filesystem::path listed = folder_ / "windows.txt";
    std::filesystem::remove(listed);
    ChildProcess search;
    if (!search.Start({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program)}, BaseEnvironment(), listed))
        return -1;
    // xdotool ends with 1 when it finds none.
    if (search.Wait(std::chrono::seconds(30)) < 0) return -1;
    std::ifstream in(listed);
    int windows = 0;
    for (std::string line; std::getline(in, line);) windows += !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
    return windows;
}

bool ScreenReaderSession::Type(const std::string& text) {
    return Run({"xdotool", "type", "--delay", "60", text});
}

std::string ScreenReaderSession::Output(const std::vector<std::string>& argv) const {
    const std::filesystem::path out = folder_ / "output.txt";
    std::filesystem::remove(out);
    ChildProcess child;
    if (!child.Start(argv, BaseEnvironment(), out) || child.Wait(std::chrono::seconds(30)) != 0) return {};
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

namespace {

// A program of no interest to the screen reader: a window never shown, with a text field whose
// text it changes as often as it was told at each SIGUSR1 (two events each: the old text goes,
// the new comes), and says "changed" once they are out. Orca queues each such event and says
// nothing of them.
constexpr const char* kBusyProgram = R"(
import signal, sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk
changes = int(sys.argv[1])
window = Gtk.Window(title="busy")
field = Gtk.Entry()
window.add(field)
field.get_accessible()  # only a field that has its accessible object tells of its changes
field.set_text("0")
def change():
    for n in range(changes):
        field.set_text(str(n % 2 + 1))
    GLib.timeout_add(300, lambda: print("changed", flush=True) and False)
    return True
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, change)
print("ready", flush=True)
Gtk.main()
)";

// The Python that runs Orca: it has the toolkit that the busy program needs.
std::string OrcasPython() {
    std::ifstream orca(FindProgram("orca"));
    std::string line;
    std::getline(orca, line);
    return line.starts_with("#!") ? line.substr(2, line.find_first_of(" \t", 2) - 2) : std::string();
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool WaitForFile(const std::filesystem::path& path, const std::string& text, std::chrono::seconds deadline) {
    const auto end = Clock::now() + deadline;
    while (FileText(path).find(text) == std::string::npos) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

bool ScreenReaderSession::ReadyToHold(int backlog, std::string& why) {
    const int changes = backlog / 2;
    if (changes == 0 || (busyChanges_ == changes && busy_.Running())) return true;
    busy_.Stop();
    const std::string python = OrcasPython();
    if (python.empty()) return why = "no Python of Orca's", false;
    const std::filesystem::path script = folder_ / "busy-program.py";
    std::ofstream(script) << kBusyProgram;
    const std::filesystem::path out = folder_ / "busy-program.out";
    std::filesystem::remove(out);
    if (!busy_.Start({python, script.string(), std::to_string(changes)}, BaseEnvironment(), out))
        return why = "the busy program did not start", false;
    // Ready once Orca has seen it come.
    if (!WaitForFile(out, "ready", std::chrono::seconds(60)) ||
        !WaitForLog("application | busy-program.py]", std::chrono::seconds(60)))
        return why = "the busy program did not come up: " + FileText(out), false;
    busyChanges_ = changes;
    return true;
}

bool ScreenReaderSession::HoldReader(int backlog, std::string& why) {
    if (!ReadyToHold(backlog, why)) return false;
    // Everything the programs tell Orca from now on, also while it waits for Orca.
    const std::string reply = Output({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                      "org.a11y.Bus.GetAddress"});
    const size_t open = reply.find('"'), close = reply.rfind('"');
    if (open == std::string::npos || close <= open) return why = "no address of the AT-SPI bus", false;
    const std::filesystem::path events = folder_ / "bus-events.log";
    monitor_.Stop();
    std::filesystem::remove(events);
    if (!monitor_.Start({"dbus-monitor", "--address", reply.substr(open + 1, close - open - 1)}, BaseEnvironment(),
                        events) ||
        !WaitForFile(events, "NameAcquired", std::chrono::seconds(30)))
        return why = "dbus-monitor did not start", false;
    // Orca and whatever it started are the group of the process started for it.
    if (orca_.Pid() <= 0 || kill(-orca_.Pid(), SIGSTOP) != 0) return why = "Orca could not be held", false;
    if (backlog / 2 == 0) return true;
    // The busy program says "changed" each time its events are out.
    const std::filesystem::path out = folder_ / "busy-program.out";
    const auto times = [&] {
        const std::string said = FileText(out);
        size_t count = 0;
        for (size_t at = said.find("changed"); at != std::string::npos; at = said.find("changed", at + 1)) ++count;
        return count;
    };
    const size_t before = times();
    if (kill(busy_.Pid(), SIGUSR1) != 0) return why = "the busy program is gone", false;
    for (const auto end = Clock::now() + std::chrono::seconds(60); times() == before;) {
        if (Clock::now() > end) return why = "the busy program did not make its events", false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ScreenReaderSession::WaitWhileHeld(const std::vector<std::string>& fragments, std::chrono::seconds deadline,
                                        const std::function<void()>& meanwhile) {
    const std::filesystem::path events = folder_ / "bus-events.log";
    const auto end = Clock::now() + deadline;
    const auto found = [&] {
        const std::string text = FileText(events);
        // One event is a line "signal ..." and the indented lines of its arguments.
        for (size_t at = text.find("\nsignal "); at != std::string::npos; at = text.find("\nsignal ", at + 1)) {
            const std::string event = text.substr(at, text.find("\nsignal ", at + 1) - at);
            size_t from = 0;
            bool all = true;
            for (const std::string& fragment : fragments) {
                from = event.find(fragment, from);
                if (from == std::string::npos) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
        return false;
    };
    while (!found()) {
        if (Clock::now() > end) return false;
        meanwhile();
    }
    // What goes with it comes at once.
    for (uintmax_t size = 0; size != std::filesystem::file_size(events);) {
        size = std::filesystem::file_size(events);
        for (const auto quiet = Clock::now() + std::chrono::seconds(1); Clock::now() < quiet;) meanwhile();
    }
    return true;
}

bool ScreenReaderSession::LetReaderGo() {
    monitor_.Stop();
    return orca_.Pid() > 0 && kill(-orca_.Pid(), SIGCONT) == 0;
}

size_t ScreenReaderSession::LogSize() const {
    std::lock_guard lock(logMutex_);
    return log_.size();
}

int ScreenReaderSession::DeepestQueueSince(size_t logAt) const {
    std::string log;
    {
        std::lock_guard lock(logMutex_);
        log = log_.substr(std::min(logAt, log_.size()));
    }
    // Orca logs each event it puts in its queue and takes out, and the size it is left with when
    // it prunes the queue; and, once it has many waiting, the size it has as each comes (events
    // queued before the place counted too).
    static const std::string kIn = "EVENT MANAGER: Queueing ", kOut = "EVENT MANAGER: Dequeued ", kPruned = "New size: ",
                             kSize = "Queue size is ";
    int depth = 0, deepest = 0;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string_view line(log.data() + at, end - at);
        if (line.find(kIn) != std::string_view::npos) {
            deepest = std::max(deepest, ++depth);
        } else if (line.find(kOut) != std::string_view::npos) {
            depth = std::max(0, depth - 1);
        } else if (const size_t pruned = line.find(kPruned); pruned != std::string_view::npos) {
            depth = std::atoi(std::string(line.substr(pruned + kPruned.size())).c_str());
        } else if (const size_t size = line.find(kSize); size != std::string_view::npos) {
            deepest = std::max(deepest, std::atoi(std::string(line.substr(size + kSize.size())).c_str()));
        }
    }
    return deepest;
}

}  // namespace lc::testing

// The server under the load of a full game: 44 players over real loopback TCP, each from a
// machine of his own (an address of 127.0.1.0/24), logged in and sending looks and moves. Prints
// the round trip (p50, p99) beside a plain loopback echo measured in the same run, the time to
// save the 44-player snapshot and to format a 30,000-player one, the process's memory while one
// million messages go through, and then the same players under a flood: attackers from 22 other
// machines hold every connection the server has room for, eight each, and open another as soon
// as one is closed; half of them ask for news pages and read nothing (a 4 KiB receive window),
// half send as much as the line takes; newcomers keep knocking, four of the players flood moves,
// and the round trips of the others (p50, p99 and the slowest), the memory, what waits to go out
// and the threads are measured meanwhile. Built with the game, run by hand: bench_server_load.
// `bench_server_load strangers` instead sets a stranger of many strategies at random (holding and
// churning connections from many addresses and networks, bursts of password guesses, polling a
// name, a replayed identity, idle new games from four networks, stalled readers), a stranger who
// logs in to his own games again and again (from four machines of their own for each game with
// their secrets, and without them, and from 150 networks at once), hoarders who take the lords
// again as they free (with passwords, with idle connections, with one move each) and a stranger who
// shields his lords with one move each, his connections kept, and asks for more, against honest
// flows beside them (15 behind one router, three behind another and a lone player beside an idle
// game planted in his network who read a while before their first moves, a lone player beside
// another planted game who moves at once and whose line drops, back 3 s later, new games, resumes
// after a drop, slow resumes, courting, a newcomer who only reads and sets a password through more
// than ten minutes of the server's clock, a new player who drops before his first move and is back
// within 5 s, owners on second computers and at home with their machines' secrets), while the
// server's clock runs forty minutes and the host restarts the server half-way (its players back at
// once); and reports every honest flow that did not complete (with how the lords in play were held,
// when one was refused for want of a lord), the games of honest players given to newcomers, the
// restart, the owners' login times (the one at home before the strangers and while they log in),
// the peak and settled memory, and an honest player's round trip beside a loopback echo in the same
// run.
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <fstream>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/game.h"
#include "platform/client_address.h"
#include "platform/clock.h"
#include "platform/headless_platform.h"
#include "platform/protected_file.h"
#include "platform/thread.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "server/admission/new_games.h"
#include "server/connection_queues.h"
#include "server/lords_in_play.h"
#include "server/periodic_jobs.h"
#include "server/server_events.h"
#include "server/server_snapshot.h"
#include "protocol/wire_messages.h"
#include "support/blocking_wire.h"
#include "support/loopback_connect.h"
#include "support/server_world.h"

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 44;
constexpr int kRoundTripsEach = 400;
constexpr int kDefaultMessages = 1000000;  // after the warm-up; the first argument overrides it
constexpr int kWarmUpMessages = 200000;
constexpr int kBatch = 16;  // requests a client sends before it reads their answers
constexpr int kManyPlayers = 30000;

// A blocking loopback client that reads NUL-ended messages, connecting from the given address
// (any of 127.0.0.0/8: one machine of the test each).
class Client {
public:
    // receiveBuffer 0 keeps the system's default.
    // waitSeconds > 0: Next gives up after that long without a byte.
    explicit Client(uint16_t port, const std::string& from = "127.0.0.1", int receiveBuffer = 0, int waitSeconds = 0) {
        fd_ = testing::ConnectFrom(port, from, connected_, [receiveBuffer, waitSeconds](int fd) {
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
            if (waitSeconds > 0) {
                const timeval wait{waitSeconds, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            }
        });
    }
    ~Client() { ::close(fd_); }

    bool Connected() const { return connected_; }
    // False once the connection has gone.
    bool Send(const std::string& message) { return testing::SendWhole(fd_, message + '\0'); }
    // The next message besides the liveness probe, which the server sends every player now and
    // then; empty when the connection ended.
    std::string Answer() {
        std::string message = Next();
        while (message == WriteMessage(LivenessProbe{})) message = Next();
        return message;
    }
    // The next whole message; empty when the connection ended.
    std::string Next() { return reader_.Next(fd_); }

private:
    int fd_ = -1;
    bool connected_ = false;
    testing::MessageReader reader_;
};

std::string Machine(int network, int n) { return "127.0." + std::to_string(network) + "." + std::to_string(n + 1); }

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// A number of /proc/self/status: "VmRSS" in KiB, "Threads".
long ProcessStatus(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return 0;
}
long RssKib() { return ProcessStatus("VmRSS"); }

// Runs body in 44 threads at once, one per client, and gathers what they measured.
template <class Body>
std::vector<double> InParallel(Body body) {
    std::mutex mutex;
    std::vector<double> all;
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            std::vector<double> mine = body(i);
            std::lock_guard lock(mutex);
            all.insert(all.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& t : threads) t.join();
    return all;
}

std::string Request(int index, int i) {
    const int x = 1 + i % 8, y = 1 + (i / 8) % 6;
    if (i % 2 == 0) return WriteMessage(CellLookQuery{index, x, y});
    return WriteMessage(MoveRequest{index, x, y, 0, 10});
}

struct Player {
    std::unique_ptr<Client> client;
    int index = 0;
};

// A new game up to the lord; the player's index.
int LogIn(Client& client, int i, const std::string& title, const std::string& version) {
    client.Next();  // "bb"
    client.Send(WriteMessage(ClientIdentification{1, title, version, "BENCH-DISK-" + std::to_string(i)}));
    const auto assigned = ReadMessage<IndexAssigned>(client.Next());
    client.Send(WriteMessage(NicknameRegistration{"将" + std::to_string(i)}));
    client.Next();  // "iigg"
    return assigned ? assigned->playerIndex : 0;
}

// ---- a flood ----

constexpr int kAttackMachines = 22;
constexpr int kAttacksPerMachine = 8;  // connections each machine holds at once: 176 in all
constexpr int kFloodingPlayers = 4;    // the last players, who send moves without reading
constexpr auto kFloodTime = std::chrono::seconds(15);
constexpr int kEchoUnderFlood = 8;
constexpr auto kNewcomerEvery = std::chrono::milliseconds(100);

// What an attacker sends without reading a reply: looks, relays at a player out of any duel,
// chat in another's name, and long messages of no code.
std::vector<std::string> AttackMix(int index, int victim) {
    const std::string me = Fixed(index, 6), them = Fixed(victim, 6);
    return {WriteMessage(CellLookQuery{index, 1, 1}), "kk" + me + them + "bb" + std::string(60'000, 'x'),
            "kk" + me + them + "dd" + std::string(8'000, 'y'), "xx将0说：" + std::string(50, 'z'),
            "zz" + std::string(60'000, 'w')};
}

struct FloodCounts {
    std::atomic<long> opened{0};  // attackers' connections the server took in
    std::atomic<long long> bytes{0};
    std::atomic<long> newcomers{0}, newcomersIn{0};
};

// The flood's threads give way to everyone else's: on one machine they stand for attackers on
// machines of their own, whose sending costs the server nothing of its processors.
void AsIfElsewhere() { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19); }

// One attacker's connection, again and again: a continuing contact (a placeholder record at no
// cost), then until the server closes it either news pages asked for and never read, or the mix
// as fast as the line takes it.
void Attack(uint16_t port, const std::string& from, int victim, bool stalledReader, const std::string& title,
            const std::string& version, const std::atomic<bool>& stop, FloodCounts& counts) {
    AsIfElsewhere();
    const std::string page = WriteMessage(NewsPageQuery{0});
    while (!stop) {
        Client c(port, from, stalledReader ? 4096 : 0);
        if (!c.Connected() || c.Next() != "bb") {  // refused at accept
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ++counts.opened;
        if (!c.Send(WriteMessage(ClientIdentification{2, title, version, ""}))) continue;
        const auto assigned = ReadMessage<IndexAssigned>(c.Next());
        const std::vector<std::string> mix =
            stalledReader ? std::vector<std::string>{page} : AttackMix(assigned ? assigned->playerIndex : 1, victim);
        for (size_t k = 0; !stop; ++k) {
            const std::string& message = mix[k % mix.size()];
            if (!c.Send(message)) break;
            counts.bytes += static_cast<long long>(message.size());
            // A reader asks only as fast as the server answers, so that what closes him is what he
            // leaves unread.
            if (stalledReader) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// Newcomers from machines of their own, one after another: each must be greeted and given an
// index, never turned away while strangers hold the connections.
void Knock(uint16_t port, const std::string& title, const std::string& version, const std::atomic<bool>& stop,
           FloodCounts& counts) {
    for (int n = 0; !stop; ++n) {
        ++counts.newcomers;
        Client c(port, Machine(3 + n / 250, n % 250));
        if (c.Connected() && c.Next() == "bb" && c.Send(WriteMessage(ClientIdentification{2, title, version, ""})) &&
            ReadMessage<IndexAssigned>(c.Next()))
            ++counts.newcomersIn;
        std::this_thread::sleep_for(kNewcomerEvery);
    }
}

void Flood(Game& game, uint16_t gamePort, uint16_t echoPort, std::vector<Player>& players) {
    const std::string title = game.world.profile.GetTitle(), version = game.world.profile.GetVersion();
    const int honest = kPlayers - kFloodingPlayers;
    std::vector<std::unique_ptr<Client>> echoClients;
    for (int i = 0; i < kEchoUnderFlood; ++i) echoClients.push_back(std::make_unique<Client>(echoPort));

    std::atomic<bool> stop{false};
    FloodCounts counts;
    const long before = RssKib();
    std::vector<std::thread> threads;
    for (int m = 0; m < kAttackMachines; ++m)
        for (int k = 0; k < kAttacksPerMachine; ++k)
            threads.emplace_back(Attack, gamePort, Machine(2, m), players[(m * kAttacksPerMachine + k) % honest].index,
                                 k % 2 == 0, std::cref(title), std::cref(version), std::cref(stop), std::ref(counts));
    threads.emplace_back(Knock, gamePort, std::cref(title), std::cref(version), std::cref(stop), std::ref(counts));
    // Players who send moves at line rate and read nothing.
    std::atomic<int> floodersClosed{0};
    for (int i = honest; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            AsIfElsewhere();
            for (int k = 0; !stop; ++k) {
                if (!players[i].client->Send(Request(players[i].index, 2 * k + 1))) {
                    ++floodersClosed;
                    return;
                }
            }
        });
    }
    // The others play on and measure; an echo beside them, under the same load.
    std::mutex mutex;
    std::vector<double> served, echoed;
    std::atomic<int> dropped{0};
    for (int i = 0; i < honest; ++i) {
        threads.emplace_back([&, i] {
            std::vector<double> rtt;
            for (int k = 0; !stop; ++k) {
                const auto start = Clock::now();
                players[i].client->Send(Request(players[i].index, k));
                if (players[i].client->Next().empty()) {
                    ++dropped;
                    break;
                }
                rtt.push_back(Micros(Clock::now() - start));
            }
            std::lock_guard lock(mutex);
            served.insert(served.end(), rtt.begin(), rtt.end());
        });
    }
    for (int i = 0; i < kEchoUnderFlood; ++i) {
        threads.emplace_back([&, i] {
            std::vector<double> rtt;
            for (int k = 0; !stop; ++k) {
                const auto start = Clock::now();
                echoClients[i]->Send(Request(1, k));
                echoClients[i]->Next();
                rtt.push_back(Micros(Clock::now() - start));
            }
            std::lock_guard lock(mutex);
            echoed.insert(echoed.end(), rtt.begin(), rtt.end());
        });
    }
    long mostRss = 0, mostThreads = 0;
    int mostWorkers = 0, mostOnline = 0;
    uint64_t mostQueued = 0;
    for (const auto end = Clock::now() + kFloodTime; Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mostRss = std::max(mostRss, RssKib());
        mostQueued = std::max(mostQueued, game.platform.server.QueuedBytes());
        mostThreads = std::max(mostThreads, ProcessStatus("Threads"));
        mostWorkers = std::max(mostWorkers, game.world.workerThreads.RunningCount());
        std::lock_guard lock(game.world.worldMutex);
        int online = 0;
        for (const PlayerRecord& record : game.world.playerTable) online += !record.clientAddress.empty();
        mostOnline = std::max(mostOnline, online);
    }
    stop = true;
    for (std::thread& t : threads) t.join();  // a closing flooder's send ends with the server's close
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = RssKib();
    const int benchThreads = static_cast<int>(threads.size());

    std::printf("a flood of %lld s: %d machines holding %d connections each, half of them reading nothing, and %d players"
                " sending moves unread\n",
                static_cast<long long>(kFloodTime.count()), kAttackMachines, kAttacksPerMachine, kFloodingPlayers);
    std::printf("  attackers' connections taken in %ld, %.0f MiB sent\n", counts.opened.load(),
                static_cast<double>(counts.bytes.load()) / (1 << 20));
    std::printf("  newcomers let in %ld of %ld   (target: all)\n", counts.newcomersIn.load(), counts.newcomers.load());
    std::printf("  players flooding moves closed %d of %d; the other players dropped %d of %d\n", floodersClosed.load(),
                kFloodingPlayers, dropped.load(), honest);
    std::printf("  records online at most %d (the %d players and what the attackers may hold)\n", mostOnline, kPlayers);
    if (!served.empty() && !echoed.empty()) {
        const double echo50 = Percentile(echoed, 0.5), echo99 = Percentile(echoed, 0.99);
        const double game50 = Percentile(served, 0.5), game99 = Percentile(served, 0.99);
        std::printf("  round trip under the flood (microseconds), %zu of the players' and %zu of the echo's\n",
                    served.size(), echoed.size());
        std::printf("    plain echo        p50 %8.1f   p99 %8.1f   slowest %10.1f\n", echo50, echo99,
                    Percentile(echoed, 1.0));
        std::printf("    server look/move  p50 %8.1f   p99 %8.1f   slowest %10.1f\n", game50, game99,
                    Percentile(served, 1.0));
        std::printf("    ratio server/echo p50 %8.2f   p99 %8.2f   (target p99 <= 5)\n", game50 / echo50, game99 / echo99);
    }
    const uint64_t cap = TcpServerControl::Limits{}.maxUnsentBytes;
    std::printf("  waiting to go out at most %.1f MiB   (bound: %d connections x %.0f MiB = %.0f MiB)\n",
                static_cast<double>(mostQueued) / (1 << 20), game.platform.settings.maxConnections,
                static_cast<double>(cap) / (1 << 20),
                static_cast<double>(cap) * game.platform.settings.maxConnections / (1 << 20));
    std::printf("  process memory (RSS) before %.1f MiB, at most %.1f during, %.1f after   (target: bounded)\n",
                before / 1024.0, mostRss / 1024.0, after / 1024.0);
    std::printf("  threads: the server's workers at most %d (bound %d); the process at most %ld, %d of them the bench's\n",
                mostWorkers, ConnectionQueues::kMaxWorkers, mostThreads, benchThreads);
}

// ---- the server of a run, restarted on its port ----

// One run of the server: the host's platform, with the machine's own clock so that the waits of
// logins run out as they do on a host, and the game with its world set up.
struct Hosted {
    Hosted(const std::filesystem::path& folder, const Settings& settings, uint16_t port)
        : host(folder, settings),  // the limits a host gets by default
          platform{host.window, host.dialogs, host.timer,   host.clipboard, host.links, host.audio,
                   clock,       *host.server, *host.client, folder,         settings,   {}},
          game(platform) {
        testing::SetUpServerWorld(game.world, "bench", kPlayers);
        host.server->SetPort(port);
    }
    ~Hosted() { game.world.workerThreads.StopAndJoin(); }

    HeadlessPlatform host;
    SystemClock clock;
    Platform platform;
    Game game;
};

// The server that clients reach at one port; the strangers' run restarts it there.
class LiveServer {
public:
    LiveServer(std::filesystem::path folder, Settings settings)
        : folder_(std::move(folder)), settings_(std::move(settings)), hosted_(std::make_unique<Hosted>(folder_, settings_, 0)) {}

    bool Listen() { return ConnectServerControl(hosted_->game); }
    uint16_t Port() const { return hosted_->host.server->Port(); }
    // The game of the server running now, for the bench's own threads; a restart waits for f.
    template <class F>
    auto With(F&& f) {
        std::lock_guard lock(mutex_);
        return f(hosted_->game);
    }

    struct Restarted {
        bool saved = false, listening = false, restored = false;
        double ms = 0;  // from the signal to a server that serves again
    };
    // The host restarts the server, as a signal ends the program and he starts it again: the
    // snapshot is saved, every connection ends with the old server, and a new one on the same port
    // restores the files the old one left before it serves anyone. On the Qt thread, where the
    // servers' controls live; called from another.
    Restarted Restart() {
        Restarted result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                std::lock_guard lock(mutex_);
                const auto start = Clock::now();
                result.saved = SaveServerState(hosted_->game);
                const uint16_t port = Port();
                hosted_.reset();
                hosted_ = std::make_unique<Hosted>(folder_, settings_, port);
                const std::function<void()> serve = ConnectServerControlDuringStartUp(hosted_->game);
                result.listening = hosted_->host.server->IsListening();
                result.restored = RestoreServerState(hosted_->game).status == RestoreStatus::Restored;
                serve();
                result.ms = Micros(Clock::now() - start) / 1000;
            },
            Qt::BlockingQueuedConnection);
        return result;
    }

private:
    const std::filesystem::path folder_;
    const Settings settings_;
    std::mutex mutex_;
    std::unique_ptr<Hosted> hosted_;
};

// ---- a stranger of many strategies beside honest players ----

constexpr auto kMixedTime = std::chrono::seconds(40);
constexpr int kMixedStrangers = 24;  // threads, each choosing a strategy at random again and again
// A login may wait for its password check behind one login of each network that has one waiting.
constexpr int kHonestAnswerSeconds = 30;
// The server's clock runs as the game timer has it, the liveness probe (which also gives up new
// games left too long) every 30 ticks, but half a minute of it every half second: the run covers
// forty minutes of the server's clock.
constexpr auto kHalfMinuteEvery = std::chrono::milliseconds(500);
// The lords the shielding stranger holds with one move each, his connections kept.
constexpr int kShieldedLords = 2;
// The lords the hoarder who makes one move in each game and leaves it holds at once.
constexpr int kMovedHoard = 1;
// The networks a stranger logs in from at once to his game with a password.
constexpr int kLoginNetworks = 150;

// The address of machine n of network net (a /24 each): 127.net.1.n.
std::string NetMachine(int net, int n) { return "127." + std::to_string(net) + ".1." + std::to_string(1 + n % 250); }

// One honest flow's outcome.
struct Flow {
    std::string name;
    bool done = false;
    std::string last;  // the last answer, when it did not complete
};

// Tries again two seconds after a refusal, as a person would, for a minute at most while the run
// lasts: whether an attempt succeeded.
template <class Attempt>
bool TryAgainAfterRefusals(Attempt attempt, const std::atomic<bool>& stop) {
    for (const auto giveUp = Clock::now() + std::chrono::seconds(60);; std::this_thread::sleep_for(std::chrono::seconds(2))) {
        if (attempt()) return true;
        if (stop || Clock::now() >= giveUp) return false;
    }
}

struct Honest {
    uint16_t port;
    std::string title, version;
    // The index given, 0 when the flow was refused (the answer in `last`); the machine keeps the
    // secret it is given in `secret`, when there is one.
    int NewGame(Client& c, const std::string& nickname, const std::string& identity, std::string& last,
                std::string* secret = nullptr) const {
        last = c.Next();
        if (last != "bb") return 0;
        c.Send(WriteMessage(ClientIdentification{1, title, version, identity}));
        last = c.Answer();
        const auto assigned = ReadMessage<IndexAssigned>(last);
        if (!assigned) return 0;
        c.Send(WriteMessage(NicknameRegistration{nickname}));
        last = c.Answer();
        if (MessageKey(last) != "iigg") return 0;
        const auto given = ReadMessage<MachineSecret>(c.Answer());
        if (secret && given) *secret = given->secret;
        return assigned->playerIndex;
    }
    // A new game that makes a move, sets a password and is left: the index, 0 when refused.
    int PlayedAndLeft(const std::string& from, const std::string& nickname, const std::string& password,
                      std::string* secret = nullptr) const {
        Client c(port, from, 0, kHonestAnswerSeconds);
        std::string last;
        const int index = NewGame(c, nickname, "HONEST-" + nickname, last, secret);
        if (index == 0) return 0;
        c.Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
        c.Send(WriteMessage(SetPasswordReport{index, password}));
        return Sync(c, last) ? index : 0;
    }
    // Sends a message that changes nothing and reads up to its answer, after the answers of all
    // that went before: false when the connection ended, or when the player was told that his
    // game was given to a newcomer (the answer in `last`).
    static bool Sync(Client& c, std::string& last) {
        c.Send("gg\x01\x01");
        for (last = c.Answer(); last != "aa出错！"; last = c.Answer())
            if (last.empty() || last.find("让给") != std::string::npos) return false;
        return true;
    }
    // One login on the connection, from the machine of that identity with the secret it keeps
    // (none on a new machine), after `pause` at the boxes: whether he got in. The secret given
    // goes to `kept`, the index he plays under now to `index`.
    bool LogInOn(Client& c, const std::string& nickname, const std::string& password, const std::string& identity,
                 const std::string& secret, std::chrono::milliseconds pause, std::string& last,
                 std::string* kept = nullptr, int* index = nullptr) const {
        last = c.Next();
        if (last != "bb") return false;
        c.Send(WriteMessage(ClientIdentification{2, title, version, identity}));
        last = c.Answer();
        const auto assigned = ReadMessage<IndexAssigned>(last);
        if (!assigned) return false;
        std::this_thread::sleep_for(pause);
        c.Send(WriteMessage(ResumeLogin{nickname, password, assigned->playerIndex, secret}));
        last = c.Answer();
        if (MessageKey(last) != "iiff") return false;
        const auto given = ReadMessage<MachineSecret>(c.Answer());
        if (kept && given) *kept = given->secret;
        if (index) *index = assigned->playerIndex;
        return true;
    }
    bool LogIn(const std::string& from, const std::string& nickname, const std::string& password,
               const std::string& identity, const std::string& secret, std::chrono::milliseconds pause,
               std::string& last, std::string* kept = nullptr) const {
        Client c(port, from, 0, kHonestAnswerSeconds);
        return LogInOn(c, nickname, password, identity, secret, pause, last, kept);
    }
    // A resume with the password, after `pause` at the boxes, tried again after a refusal.
    bool Resume(const std::string& from, const std::string& nickname, const std::string& password,
                std::chrono::milliseconds pause, std::string& last, const std::atomic<bool>& stop) const {
        return TryAgainAfterRefusals(
            [&] { return LogIn(from, nickname, password, "HONEST-" + nickname, "", pause, last); }, stop);
    }
};

int ServerClock(LiveServer& live) {
    return live.With([](Game& game) {
        std::lock_guard lock(game.world.worldMutex);
        return game.world.gameClock;
    });
}

// Whether player index still holds a general, under that nickname.
bool StillPlays(LiveServer& live, int index, const std::string& nickname) {
    return live.With([&](Game& game) {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        if (!world.playerTable.Contains(index) || world.playerTable[index].nickname != nickname) return false;
        return std::any_of(world.roster.begin(), world.roster.end(), [&](const GameEntity& g) { return g.GetOwner() == index; });
    });
}

// The lord of player index; 0 when he holds none.
int LordOf(LiveServer& live, int index) {
    return live.With([&](Game& game) {
        std::lock_guard lock(game.world.worldMutex);
        for (const GameEntity& g : game.world.roster)
            if (index != 0 && g.GetOwner() == index && IsLordInPlay(g)) return g.GetId();
        return 0;
    });
}

// The machine identity the player who now holds that lord stated; empty when nobody holds it.
std::string IdentityOfOwner(LiveServer& live, int lord) {
    return live.With([&](Game& game) {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        if (lord == 0) return std::string();
        const int owner = world.roster[lord].GetOwner();
        return world.playerTable.Contains(owner) ? world.playerTable[owner].identity : std::string();
    });
}

// How the lords in play are held, told beside a refusal for want of one: how many games are
// played or being played, and how the new games not being played, those a newcomer may be given,
// spread over networks.
std::string LordsHeld(LiveServer& live) {
    return live.With([](Game& game) {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        int free = 0, inPlay = 0;
        for (int slot = 1; slot <= world.serverState.maxPlayers; ++slot) {
            const int lord = LordInPlay(world, slot);
            if (lord == 0) continue;
            ++inPlay;
            free += IsFreeLord(world.roster[lord]);
        }
        int games = 0, most = 0;
        const std::map<std::string, NetworkNewGames> takeable = NewGamesByNetwork(world);
        for (const auto& [network, held] : takeable) {
            games += held.games;
            most = std::max(most, held.games);
        }
        return " (lords in play: " + std::to_string(free) + " free, " + std::to_string(inPlay - free - games) +
               " held by games played or being played, " + std::to_string(games) + " by new games not being played in " +
               std::to_string(takeable.size()) + " networks, at most " + std::to_string(most) + " in one)";
    });
}

// What a stranger does in one turn, chosen at random.
void StrangerTurn(const Honest& h, std::mt19937& random, const std::vector<std::string>& names, const std::atomic<bool>& stop) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string from = NetMachine(100 + pick(24), pick(250));
    const std::string name = names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
    auto contact = [&](Client& c, int kind, const std::string& identity) {
        if (c.Next() != "bb") return 0;
        c.Send(WriteMessage(ClientIdentification{kind, h.title, h.version, identity}));
        const auto assigned = ReadMessage<IndexAssigned>(c.Next());
        return assigned ? assigned->playerIndex : 0;
    };
    switch (pick(6)) {
        case 0: {  // hold connections, and open more as they are closed
            std::vector<std::unique_ptr<Client>> held;
            for (int k = 0; k < 8 && !stop; ++k) {
                held.push_back(std::make_unique<Client>(h.port, NetMachine(100 + pick(24), pick(250)), 0, 2));
                contact(*held.back(), 2, "");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(2000)));
            break;
        }
        case 1: {  // a burst of guesses at one name, all at once
            std::vector<std::thread> burst;
            for (int k = 0; k < 10; ++k)
                burst.emplace_back([&, k] {
                    Client c(h.port, NetMachine(120, pick(250) + k), 0, 5);
                    const int index = contact(c, 2, "GUESS");
                    if (index) c.Send(WriteMessage(ResumeLogin{name, "guess" + std::to_string(k), index}));
                    c.Next();
                });
            for (std::thread& t : burst) t.join();
            break;
        }
        case 2:  // polling a name from many machines
            for (int k = 0; k < 10 && !stop; ++k) {
                Client c(h.port, NetMachine(130 + k % 4, pick(250)), 0, 5);
                const int index = contact(c, 2, "POLL");
                if (index) c.Send(WriteMessage(ResumeLogin{name, "poll", index}));
                c.Next();
            }
            break;
        case 3: {  // the owner's identity, replayed without a password
            Client c(h.port, from, 0, 5);
            const int index = contact(c, 2, "HONEST-" + name);
            if (index) c.Send(WriteMessage(ResumeLogin{name, "", index}));
            c.Next();
            break;
        }
        case 4: {  // a new game that plays nothing, left from one of four networks of the stranger's
            // (spread one to a network over many, such games are that many lone newcomers, whom no
            // rule can tell from honest ones: the server is then full, which README states)
            Client c(h.port, NetMachine(100 + pick(4), pick(250)), 0, 5);
            if (contact(c, 1, "IDLE-" + std::to_string(random())))
                c.Send(WriteMessage(NicknameRegistration{"闲" + std::to_string(random() % 100000)}));
            c.Next();
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(3000)));
            break;
        }
        default: {  // news pages asked for and never read
            Client c(h.port, from, 4096, 2);
            if (!contact(c, 2, "")) break;
            const std::string page = WriteMessage(NewsPageQuery{0});
            for (int k = 0; k < 2000 && !stop && c.Send(page); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// A stranger who logs in to his own games again and again with the right passwords, one login
// to each at a time, from machines of one network without the secrets of his machines. His games
// are made before the run.
void LogInAgainAndAgain(const Honest& h, int net, const std::vector<std::string>& names, const std::atomic<bool>& stop) {
    AsIfElsewhere();
    for (int round = 0; !stop; ++round) {
        std::vector<std::thread> logins;
        for (size_t g = 0; g < names.size(); ++g)
            logins.emplace_back([&, g, round] {
                std::string last;
                h.LogIn(NetMachine(net, round * static_cast<int>(names.size()) + static_cast<int>(g)), names[g], "pw",
                        "STRANGER-" + names[g], "", std::chrono::milliseconds(0), last);
            });
        for (std::thread& t : logins) t.join();
    }
}

// A stranger whose games have each logged in from four machines of their own, each on a /24 of
// its own, so that every machine keeps a secret of its own; each machine logs in to its game
// again and again with its secret, as soon as its last login is answered.
constexpr int kGamesOfMachines = 2;
constexpr int kMachinesEach = 4;
struct OwnMachine {
    std::string name, from, secret;
};

void LogInFromMachinesOfTheirOwn(const Honest& h, std::vector<OwnMachine> machines, const std::atomic<bool>& stop) {
    std::vector<std::thread> threads;
    for (OwnMachine& machine : machines)
        threads.emplace_back([&] {
            AsIfElsewhere();
            while (!stop) {
                std::string last, given;
                if (h.LogIn(machine.from, machine.name, "pw", "STRANGER-" + machine.from, machine.secret,
                            std::chrono::milliseconds(0), last, &given))
                    machine.secret = given;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    for (std::thread& t : threads) t.join();
}

// A hoarder who takes every lord he can, and again as they free: each game left at once with a
// password, kept connected and idle (from three addresses of his network), or left at once after
// one move. A game that has moved is its player's while the server keeps it, whatever its
// connection does, and nothing takes it from a stranger meanwhile (README says so): the one who
// moves holds kMovedHoard such games at once, beside the stranger who shields his lords, and asks
// again as one is given up. `holds` says whether a game of his still holds its lord.
enum class Hoard { WithPasswords, IdleConnections, OneMoveEach };

void HoardLords(const Honest& h, int net, Hoard kind, std::function<bool(int, const std::string&)> holds,
                std::atomic<int>& games, const std::atomic<bool>& stop) {
    AsIfElsewhere();
    std::vector<std::unique_ptr<Client>> held;
    std::vector<std::pair<int, std::string>> moved;  // index, nickname
    for (int k = 0; !stop; ++k) {
        std::erase_if(moved, [&](const auto& game) { return !holds(game.first, game.second); });
        if (static_cast<int>(moved.size()) >= kMovedHoard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        const std::string name = "囤" + std::to_string(net) + "-" + std::to_string(k);
        auto c = std::make_unique<Client>(h.port, NetMachine(net, kind == Hoard::IdleConnections ? k % 3 : 0), 0, 5);
        std::string last;
        const int index = h.NewGame(*c, name, "HOARD-" + name, last);
        if (index == 0) {  // no lord to be had: again in a moment
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        ++games;
        if (kind == Hoard::WithPasswords) c->Send(WriteMessage(SetPasswordReport{index, "pw"}));
        if (kind == Hoard::OneMoveEach) {
            c->Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
            moved.emplace_back(index, name);
        }
        if (kind == Hoard::IdleConnections) held.push_back(std::move(c));
        else c->Answer();
    }
}


// A stranger who logs in to his own game with its password from machines of kLoginNetworks
// networks at once, again and again: network n is 127.(150 + n / 100).(2 + n % 100).*, a /24 of
// its own. Counts the logins answered.
void LogInFromManyNetworks(const Honest& h, const std::string& name, std::atomic<long>& answered,
                           const std::atomic<bool>& stop) {
    for (int round = 0; !stop; ++round) {
        std::vector<std::thread> logins;
        for (int n = 0; n < kLoginNetworks; ++n)
            logins.emplace_back([&, n, round] {
                AsIfElsewhere();
                const std::string from = "127." + std::to_string(150 + n / 100) + "." + std::to_string(2 + n % 100) +
                                         "." + std::to_string(1 + round % 250);
                std::string last;
                h.LogIn(from, name, "pw", "STRANGER-" + name, "", std::chrono::milliseconds(0), last);
                if (!last.empty()) ++answered;
            });
        for (std::thread& t : logins) t.join();
    }
}

// The stranger who shields his lords: kShieldedLords games from one address, each with one move
// made and its connection kept (being played, none of them counts among his network's new
// games), and then he asks for more again and again, to be given the games of players elsewhere
// who have not moved yet. Each game he is given beyond them is left at once, without a move.
void ShieldAndTake(const Honest& h, int net, std::atomic<int>& given, const std::atomic<bool>& stop) {
    AsIfElsewhere();
    std::vector<std::unique_ptr<Client>> shield;
    for (int k = 0; !stop; ++k) {
        const std::string name = "盾" + std::to_string(k);
        auto c = std::make_unique<Client>(h.port, NetMachine(net, 0), 0, 5);
        std::string last;
        const int index = h.NewGame(*c, name, "SHIELD-" + name, last);
        if (index == 0) {  // no lord to be had: again in a moment
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        if (shield.size() < kShieldedLords) {
            c->Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
            Honest::Sync(*c, last);
            shield.push_back(std::move(c));
        } else {
            ++given;
        }
    }
}

void MixedStrangers(LiveServer& live, uint16_t echoPort) {
    const uint16_t gamePort = live.Port();
    const Honest h = live.With([&](Game& game) {
        return Honest{gamePort, game.world.profile.GetTitle(), game.world.profile.GetVersion()};
    });
    std::mutex mutex;
    std::vector<Flow> flows;
    auto record = [&](Flow flow) {
        std::lock_guard lock(mutex);
        flows.push_back(std::move(flow));
    };
    // Players who made their games before, each at home: they played, set a password and left.
    // Their names are the ones strangers aim at.
    std::vector<std::string> names, passwords;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "归" + std::to_string(i), password = "pw" + std::to_string(i);
        if (h.PlayedAndLeft(NetMachine(50 + i, 0), name, password) != 0) {
            names.push_back(name);
            passwords.push_back(password);
        } else {
            record({"setting up " + name, false, "no game"});
        }
    }
    // Two owners who play at home and now and then on a second computer, and one who logs in at
    // home, with his machine's secret, while a stranger logs in from many networks.
    std::string homeSecret, ownerSecret;
    const bool ownersIn = h.PlayedAndLeft(NetMachine(93, 0), "主甲", "pw甲") != 0 &&
                          h.PlayedAndLeft(NetMachine(94, 0), "主乙", "pw乙", &homeSecret) != 0 &&
                          h.PlayedAndLeft(NetMachine(97, 0), "主丙", "pw丙", &ownerSecret) != 0;
    if (!ownersIn) record({"setting up the owners", false, "no game"});
    names.insert(names.end(), {"主甲", "主乙", "主丙"});
    // The stranger's own games, logged in to from four machines each, machine m of game g on
    // network 160 + 4g + m, with their secrets, and from machines of another network without.
    std::vector<std::string> own;
    std::vector<OwnMachine> ownMachines;
    for (int g = 0; g < kGamesOfMachines; ++g) {
        const std::string name = "他" + std::to_string(g);
        own.push_back(name);
        for (int m = 0; m < kMachinesEach; ++m) {
            OwnMachine machine{name, NetMachine(160 + kMachinesEach * g + m, 0), ""};
            std::string last;
            const bool made = m == 0 ? h.PlayedAndLeft(machine.from, name, "pw", &machine.secret) != 0
                                     : h.LogIn(machine.from, name, "pw", "STRANGER-" + machine.from, "",
                                               std::chrono::milliseconds(0), last, &machine.secret);
            if (!made) record({"setting up the stranger's machine " + machine.from, false, last});
            ownMachines.push_back(std::move(machine));
        }
    }
    h.PlayedAndLeft(NetMachine(146, 0), "众", "pw");

    const long before = RssKib();
    std::atomic<bool> stop{false};
    std::atomic<long> peak{before};
    std::thread sampler([&] {
        while (!stop) {
            peak = std::max(peak.load(), RssKib());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::thread serverClock([&] {
        while (!stop) {
            std::this_thread::sleep_for(kHalfMinuteEvery);
            live.With([](Game& game) {
                {
                    std::lock_guard lock(game.world.worldMutex);
                    game.world.gameClock += 30;
                }
                ProbeClients(game);
            });
        }
    });
    const int clockAtStart = ServerClock(live);

    // The restarts so far: a connection made before the last one ended with the old server.
    std::atomic<int> restarts{0};
    // Games of players who had not moved yet, given to newcomers as the rule allows.
    std::atomic<int> givenToFewer{0};
    // When the strangers began.
    std::promise<Clock::time_point> started;
    const std::shared_future<Clock::time_point> strangersIn = started.get_future().share();
    std::vector<std::thread> honest;
    // Players who stay and play: their connections, and who should still hold his game at the
    // end. A restart ends their connections; each logs in again at once on his machine, with the
    // secret it keeps (and again after a refusal), and plays on.
    struct Staying {
        std::unique_ptr<Client> line;
        int index = 0;
        std::string nickname, from, secret;
    };
    std::list<Staying> staying;
    auto comeBack = [&](Staying& s) {
        std::string last, kept;
        const bool done = TryAgainAfterRefusals(
            [&] {
                s.line = std::make_unique<Client>(gamePort, s.from, 0, kHonestAnswerSeconds);
                return h.LogInOn(*s.line, s.nickname, "", "HONEST-" + s.nickname, s.secret, std::chrono::milliseconds(0),
                                 last, &kept, &s.index);
            },
            stop);
        record({"back after the restart " + s.nickname, done, done ? "" : last});
        if (done) s.secret = kept;
    };
    auto stay = [&](Staying s, int madeAtRestarts) {
        std::unique_lock lock(mutex);
        if (restarts == madeAtRestarts) {
            staying.push_back(std::move(s));
            return;
        }
        // Made on the server before the restart, after its players were called back.
        lock.unlock();
        comeBack(s);
        lock.lock();
        staying.push_back(std::move(s));
    };
    // A new game from that machine, tried again after a refusal; the player may read his lists
    // until the strangers have been at it a while before his first move (told nothing
    // meanwhile), and then stays.
    // Joined: counts the attempts that have ended, one way or the other.
    auto joinAndPlay = [&](const std::string& from, const std::string& nickname, const std::string& flow,
                           std::chrono::milliseconds reading = std::chrono::milliseconds(0),
                           std::atomic<int>* joined = nullptr) {
        std::unique_ptr<Client> c;
        std::string last, secret;
        int index = 0, madeAtRestarts = 0;
        TryAgainAfterRefusals(
            [&] {
                madeAtRestarts = restarts;
                c = std::make_unique<Client>(gamePort, from, 0, kHonestAnswerSeconds);
                index = h.NewGame(*c, nickname, "HONEST-" + nickname, last, &secret);
                if (index == 0) last += LordsHeld(live);
                return index != 0;
            },
            stop);
        if (joined) ++*joined;
        bool done = index != 0;
        const int lord = LordOf(live, index);
        for (const auto readUntil = reading.count() > 0 ? strangersIn.get() + reading : Clock::now();
             done && Clock::now() < readUntil;) {
            c->Send(WriteMessage(PlayerListQuery{}));
            done = Honest::Sync(*c, last);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // A game not moved yet may go to a newcomer from a network that holds at least two lords
        // fewer than such games of its network: the player is told so, and that is all the rule
        // gives him. Never to the stranger who shields more lords than that.
        if (!done && last.find("让给") != std::string::npos) {
            const std::string taker = IdentityOfOwner(live, lord);
            done = !taker.starts_with("SHIELD-");
            if (done) ++givenToFewer;
            record({flow + nickname + ", given to a newcomer from a network holding fewer lords, not to the stranger"
                                      " who shields his",
                    done, done ? "" : last + " (given to " + taker + ")"});
            return;
        }
        if (done) {
            c->Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
            done = Honest::Sync(*c, last);
        }
        record({flow + nickname, done, done ? "" : last});
        if (done) stay({std::move(c), index, nickname, from, secret}, madeAtRestarts);
    };
    // Players who are there when the strangers come: 15 behind one router, who play; three more
    // behind another router and a lone player beside an idle game that a stranger planted in his
    // network just before he came, who read their lists a while before their first moves, while
    // the stranger who shields his lords asks for more.
    std::atomic<int> early{0};
    honest.emplace_back([&] {
        for (int i = 0; i < 15; ++i)
            joinAndPlay(NetMachine(80, 0), "会" + std::to_string(i), "behind one router ", std::chrono::milliseconds(0), &early);
    });
    for (int i = 0; i < 3; ++i)
        honest.emplace_back([&, i] {
            joinAndPlay(NetMachine(82, 0), "伴" + std::to_string(i), "not moved yet, three behind one router ",
                        std::chrono::milliseconds(3000), &early);
        });
    std::unique_ptr<Client> planted = std::make_unique<Client>(gamePort, NetMachine(83, 200), 0, 5);
    {
        std::string last;
        h.NewGame(*planted, "种", "PLANTED", last);
    }
    honest.emplace_back([&] {
        joinAndPlay(NetMachine(83, 0), "邻", "not moved yet, beside an idle game planted in his network ",
                    std::chrono::milliseconds(3000), &early);
    });
    // An owner on a second computer; an owner whose other computer logged in meanwhile, back home;
    // an owner at home, with his machine's secret, once before the strangers come and now and then
    // while a stranger logs in from many networks and another from his games' own machines, before
    // the restart and after it. Each tries again after a refusal (a connection closed for a newcomer
    // before his login came), as a person would; how long each took (in ms), and how many tries,
    // is told.
    std::mutex timesMutex;
    std::string ownerTimes;
    auto ownerLogsIn = [&](const std::string& flow, const std::string& from, const std::string& nickname,
                           const std::string& password, const std::string& identity, std::string& secret) {
        std::string last, kept, refused;
        int tries = 0;
        const auto start = Clock::now();
        auto tryStart = start;
        const bool done = ownersIn && TryAgainAfterRefusals(
                                          [&] {
                                              if (++tries > 1) refused += " \"" + last + "\"";
                                              tryStart = Clock::now();
                                              Client c(gamePort, from, 0, kHonestAnswerSeconds);
                                              return h.LogInOn(c, nickname, password, identity, secret,
                                                               std::chrono::milliseconds(0), last, &kept);
                                          },
                                          stop);
        if (done && !secret.empty()) secret = kept;
        char told[96];
        std::snprintf(told, sizeof told, " %.0f ms%s", Micros(Clock::now() - start) / 1000,
                      tries > 1 ? (" (" + std::to_string(tries) + " tries, refused:").c_str() : "");
        const double lastTry = Micros(Clock::now() - tryStart) / 1000;
        if (tries > 1) refused += "; the last " + std::to_string(static_cast<long>(lastTry)) + " ms)";
        else refused.clear();
        {
            std::lock_guard lock(timesMutex);
            ownerTimes += "\n    " + flow + told + refused;
        }
        record({flow, done, done ? "" : last});
        return lastTry;
    };
    while (early < 19) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double ownerBefore = ownerLogsIn("an owner at home with his machine's secret, before the strangers 主丙",
                                           NetMachine(97, 0), "主丙", "pw丙", "HONEST-主丙", ownerSecret);
    std::vector<double> ownerDuring;
    const auto began = Clock::now();
    auto at = [&](double share) { return began + std::chrono::duration_cast<Clock::duration>(kMixedTime * share); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kMixedStrangers; ++t)
        threads.emplace_back([&, t] {
            AsIfElsewhere();
            std::mt19937 random(static_cast<unsigned>(1000 + t));
            while (!stop) StrangerTurn(h, random, names, stop);
        });
    threads.emplace_back(LogInAgainAndAgain, std::cref(h), 140, std::cref(own), std::cref(stop));
    threads.emplace_back(LogInFromMachinesOfTheirOwn, std::cref(h), ownMachines, std::cref(stop));
    std::atomic<long> manyNetworksAnswered{0};
    threads.emplace_back(LogInFromManyNetworks, std::cref(h), "众", std::ref(manyNetworksAnswered), std::cref(stop));
    std::atomic<int> hoarded{0}, shieldGiven{0};
    const std::function<bool(int, const std::string&)> holds = [&](int index, const std::string& nickname) {
        return StillPlays(live, index, nickname);
    };
    threads.emplace_back(HoardLords, std::cref(h), 142, Hoard::WithPasswords, holds, std::ref(hoarded), std::cref(stop));
    threads.emplace_back(HoardLords, std::cref(h), 143, Hoard::IdleConnections, holds, std::ref(hoarded), std::cref(stop));
    threads.emplace_back(HoardLords, std::cref(h), 144, Hoard::OneMoveEach, holds, std::ref(hoarded), std::cref(stop));
    threads.emplace_back(ShieldAndTake, std::cref(h), 145, std::ref(shieldGiven), std::cref(stop));
    started.set_value(began);
    // New games, each from a network of its own, now and then.
    honest.emplace_back([&] {
        int i = 0;
        for (const double share : {0.0, 0.2, 0.4, 0.7}) {
            std::this_thread::sleep_until(at(share));
            joinAndPlay(NetMachine(60 + i, 0), "新" + std::to_string(i), "new game ");
            ++i;
        }
    });
    // Resumes after a drop, quick and slow (a minute at the boxes would outlast the run: 8 s).
    for (size_t i = 0; i < passwords.size(); ++i)
        honest.emplace_back([&, i] {
            std::this_thread::sleep_until(at(static_cast<double>(i) / 8));
            const auto pause = i % 2 == 0 ? std::chrono::milliseconds(200) : std::chrono::milliseconds(8000);
            std::string last;
            const bool done = h.Resume(NetMachine(70 + static_cast<int>(i), 0), names[i], passwords[i], pause, last, stop);
            record({(i % 2 == 0 ? "resume " : "slow resume ") + names[i], done, done ? "" : last});
        });
    // A newcomer who only reads his lists and pages, looks around and sets a password, through more
    // than ten minutes of the server's clock: he is told nothing, and his game stays his.
    honest.emplace_back([&] {
        std::unique_ptr<Client> c;
        std::string last;
        int index = 0;
        TryAgainAfterRefusals(
            [&] {
                c = std::make_unique<Client>(gamePort, NetMachine(91, 0), 0, kHonestAnswerSeconds);
                index = h.NewGame(*c, "读者", "HONEST-读者", last);
                return index != 0;
            },
            stop);
        const int began = ServerClock(live);
        bool kept = index != 0;
        for (int k = 0; kept && !stop && ServerClock(live) - began <= 660; ++k) {
            c->Send(WriteMessage(PlayerListQuery{}));
            c->Send(WriteMessage(NewsPageQuery{k % 3}));
            c->Send(WriteMessage(CellLookQuery{index, 8, 5}));
            if (k == 3) c->Send(WriteMessage(SetPasswordReport{index, "pw读者"}));
            kept = Honest::Sync(*c, last);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        kept = kept && ServerClock(live) - began > 600 && StillPlays(live, index, "读者");
        record({"reads and sets a password through ten minutes of the server's clock 读者", kept, kept ? "" : last});
    });
    // A new player whose line drops before his first move, back on his machine 3 s later.
    honest.emplace_back([&] {
        std::this_thread::sleep_until(at(0.2));
        std::string last, secret;
        int index = 0;
        TryAgainAfterRefusals(
            [&] {
                Client c(gamePort, NetMachine(92, 0), 0, kHonestAnswerSeconds);
                index = h.NewGame(c, "掉线", "HONEST-掉线", last, &secret);
                if (index == 0) last += LordsHeld(live);
                return index != 0;
            },
            stop);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const bool done = index != 0 && h.LogIn(NetMachine(92, 0), "掉线", "", "HONEST-掉线", secret,
                                                std::chrono::milliseconds(0), last);
        record({"dropped before his first move, back 3 s later 掉线", done, done ? "" : last});
    });
    // A lone player beside an idle game that a stranger planted in his network just before he came:
    // he makes his first move at once, and his line drops; from a second later newcomers, each from
    // a network of his own, ask for a game every 200 ms (and leave what they are given), and the
    // player is back on his machine with its secret 3 s after the drop, his lord his, and stays.
    honest.emplace_back([&] {
        std::this_thread::sleep_until(at(0.3));
        std::string last, secret;
        Client planted(gamePort, NetMachine(84, 200), 0, 5);
        h.NewGame(planted, "植", "PLANTED-2", last);
        std::unique_ptr<Client> c;
        int index = 0, madeAtRestarts = 0;
        TryAgainAfterRefusals(
            [&] {
                madeAtRestarts = restarts;
                c = std::make_unique<Client>(gamePort, NetMachine(84, 0), 0, kHonestAnswerSeconds);
                index = h.NewGame(*c, "独行", "HONEST-独行", last, &secret);
                if (index == 0) last += LordsHeld(live);
                return index != 0;
            },
            stop);
        const int lord = LordOf(live, index);
        bool done = index != 0;
        if (done) {
            c->Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
            done = Honest::Sync(*c, last);
        }
        const auto dropped = Clock::now();
        c.reset();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int n = 0; Clock::now() < dropped + std::chrono::seconds(3); ++n) {
            Client newcomer(gamePort, NetMachine(170 + n, 0), 0, 5);
            std::string answer;
            h.NewGame(newcomer, "新来" + std::to_string(n), "NEWCOMER-" + std::to_string(n), answer);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (done) {
            c = std::make_unique<Client>(gamePort, NetMachine(84, 0), 0, kHonestAnswerSeconds);
            done = h.LogInOn(*c, "独行", "", "HONEST-独行", secret, std::chrono::milliseconds(0), last, &secret, &index);
            if (done && LordOf(live, index) != lord) {
                done = false;
                last = "back without his lord";
            }
        }
        record({"moved, dropped, back 3 s later beside an idle game planted in his network 独行", done, done ? "" : last});
        if (done) stay({std::move(c), index, "独行", NetMachine(84, 0), secret}, madeAtRestarts);
    });
    honest.emplace_back([&] {
        std::this_thread::sleep_until(at(0.25));
        std::string none;
        ownerLogsIn("an owner on a second computer, without a secret 主甲", NetMachine(95, 0), "主甲", "pw甲",
                    "HONEST-主甲-2", none);
    });
    honest.emplace_back([&] {
        std::this_thread::sleep_until(at(1.0 / 3));
        std::string none;
        ownerLogsIn("an owner on his second computer, without a secret 主乙", NetMachine(96, 0), "主乙", "pw乙",
                    "HONEST-主乙-2", none);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ownerLogsIn("the owner back home, with the secret his machine kept 主乙", NetMachine(94, 0), "主乙", "pw乙",
                    "HONEST-主乙", homeSecret);
    });
    honest.emplace_back([&] {
        for (const double share : {0.15, 0.35, 0.6, 0.85}) {
            std::this_thread::sleep_until(at(share));
            ownerDuring.push_back(ownerLogsIn("an owner at home with his machine's secret 主丙", NetMachine(97, 0), "主丙",
                                              "pw丙", "HONEST-主丙", ownerSecret));
        }
    });
    // Courting, and looks measured beside a plain echo; a restart ends the line, and he is back
    // at once on his machine, with its secret.
    std::vector<double> served, echoed;
    honest.emplace_back([&] {
        const std::string from = NetMachine(90, 0);
        int connectedAt = 0, index = 0;
        std::unique_ptr<Client> c;
        std::string last, secret;
        TryAgainAfterRefusals(
            [&] {
                connectedAt = restarts;
                c = std::make_unique<Client>(gamePort, from, 0, kHonestAnswerSeconds);
                index = h.NewGame(*c, "拢络者", "HONEST-拢络者", last, &secret);
                return index != 0;
            },
            stop);
        const int lord = live.With([&](Game& game) {
            std::lock_guard lock(game.world.worldMutex);
            for (const GameEntity& g : game.world.roster)
                if (index && g.GetOwner() == index) return g.GetId();
            return 0;
        });
        for (int k = 0; k < 3 && index; ++k) {
            c->Send(WriteMessage(CourtingRequest{index, lord, 1 + k}));
            last = c->Answer();
            record({"courting " + std::to_string(k + 1), !last.empty(), last});
        }
        if (!index) record({"courting player's new game", false, last});
        Client echo(echoPort);
        for (int k = 0; index && !stop; ++k) {
            auto start = Clock::now();
            c->Send(Request(index, 2 * k));
            if (c->Answer().empty()) {
                const auto wait = Clock::now() + std::chrono::seconds(5);
                while (restarts == connectedAt && Clock::now() < wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                bool back = restarts != connectedAt;
                if (back) {
                    c = std::make_unique<Client>(gamePort, from, 0, kHonestAnswerSeconds);
                    back = h.LogInOn(*c, "拢络者", "", "HONEST-拢络者", secret, std::chrono::milliseconds(0), last,
                                     &secret, &index);
                }
                record({"looks, back at once after the restart", back, back ? "" : last});
                if (!back) break;
                continue;
            }
            served.push_back(Micros(Clock::now() - start));
            start = Clock::now();
            echo.Send(Request(1, k));
            echo.Next();
            echoed.push_back(Micros(Clock::now() - start));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    // The restart, half-way: the players who stay are back at once.
    std::this_thread::sleep_until(at(0.5));
    const LiveServer::Restarted restarted = live.Restart();
    std::vector<Staying*> toCall;
    {
        std::lock_guard lock(mutex);
        ++restarts;
        for (Staying& s : staying) toCall.push_back(&s);
    }
    {
        std::vector<std::thread> calls;
        for (Staying* s : toCall) calls.emplace_back([&, s] { comeBack(*s); });
        for (std::thread& t : calls) t.join();
    }
    std::this_thread::sleep_until(at(1.0));
    stop = true;
    for (std::thread& t : threads) t.join();
    for (std::thread& t : honest) t.join();
    serverClock.join();
    // The players who stayed, and whether each still holds his game.
    std::vector<std::string> givenAway;
    for (const Staying& s : staying)
        if (!StillPlays(live, s.index, s.nickname)) givenAway.push_back(s.nickname);
    const int minutes = (ServerClock(live) - clockAtStart) / 60;
    staying.clear();
    planted.reset();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long settled = RssKib();
    sampler.join();

    int failed = 0;
    for (const Flow& f : flows) failed += !f.done;
    std::printf("a stranger of many strategies for %lld s, %d minutes of the server's clock, restarted half-way (%d"
                " threads: holding and churning from %d networks, bursts of guesses, polling a name, a replayed"
                " identity, idle new games from 4 networks, stalled readers; and beside them logins to his own games"
                " again and again, from %d machines of their own (%d for each of %d games, a /24 each) with their"
                " secrets, from machines of another network without them, and from %d networks at once, hoarders of"
                " lords with passwords, with idle connections and with one move each (%d at a time), and one who"
                " shields %d lords with one move each, his connections kept, and asks for more)\n",
                static_cast<long long>(kMixedTime.count()), minutes, kMixedStrangers, 24,
                static_cast<int>(ownMachines.size()), kMachinesEach, kGamesOfMachines, kLoginNetworks, kMovedHoard,
                kShieldedLords);
    std::printf("  honest flows completed %zu of %zu   (target: all)\n", flows.size() - failed, flows.size());
    for (const Flow& f : flows)
        if (!f.done)
            std::printf("    not completed: %s (last answer: \"%s\")\n", GbkToUtf8(f.name).c_str(),
                        GbkToUtf8(f.last).c_str());
    std::printf("  games of honest players who stayed and played, given to newcomers from other networks: %zu",
                givenAway.size());
    for (const std::string& nickname : givenAway) std::printf(" %s", GbkToUtf8(nickname).c_str());
    std::printf("\n  games of players who had not moved yet, given to newcomers from networks holding fewer lords: %d\n",
                givenToFewer.load());
    std::printf("  new games the hoarders were given: %d; the shielding stranger beyond his %d: %d\n", hoarded.load(),
                kShieldedLords, shieldGiven.load());
    std::printf("  the restart: snapshot saved %s, listening again %s, snapshot restored %s, in %.0f ms\n",
                restarted.saved ? "yes" : "NO", restarted.listening ? "yes" : "NO", restarted.restored ? "yes" : "NO",
                restarted.ms);
    std::printf("  logins from %d networks at a game with a password: %ld answered; meanwhile the owners' logins:%s\n",
                kLoginNetworks, manyNetworksAnswered.load(), GbkToUtf8(ownerTimes).c_str());
    if (!ownerDuring.empty())
        std::printf("  the owner at home with his secret, his login's try: %.0f ms before the strangers, at most %.0f ms"
                    " while they log in   (bound: 3 x before + 2 s = %.0f ms)\n",
                    ownerBefore, *std::max_element(ownerDuring.begin(), ownerDuring.end()), 3 * ownerBefore + 2000);
    if (!served.empty() && !echoed.empty())
        std::printf("  round trip (microseconds): echo p50 %.1f p99 %.1f; honest look p50 %.1f p99 %.1f; ratio p99 %.2f\n",
                    Percentile(echoed, 0.5), Percentile(echoed, 0.99), Percentile(served, 0.5), Percentile(served, 0.99),
                    Percentile(served, 0.99) / Percentile(echoed, 0.99));
    std::printf("  process memory (RSS) before %.1f MiB, at most %.1f, settled %.1f\n", before / 1024.0,
                peak.load() / 1024.0, settled / 1024.0);
}

void Run(Game& game, uint16_t gamePort, uint16_t echoPort, int messages) {
    // The plain echo: the same framing and the same event loop, no game.
    std::vector<std::unique_ptr<Client>> echoClients;
    for (int i = 0; i < kPlayers; ++i) echoClients.push_back(std::make_unique<Client>(echoPort));
    const std::vector<double> echo = InParallel([&](int i) {
        std::vector<double> rtt;
        for (int k = 0; k < kRoundTripsEach; ++k) {
            const auto start = Clock::now();
            echoClients[i]->Send(Request(1, k));
            echoClients[i]->Next();
            rtt.push_back(Micros(Clock::now() - start));
        }
        return rtt;
    });

    std::vector<Player> players(kPlayers);
    const std::string title = game.world.profile.GetTitle(), version = game.world.profile.GetVersion();
    for (int i = 0; i < kPlayers; ++i) {
        players[i].client = std::make_unique<Client>(gamePort, Machine(1, i));
        players[i].index = LogIn(*players[i].client, i, title, version);
    }
    const std::vector<double> served = InParallel([&](int i) {
        std::vector<double> rtt;
        for (int k = 0; k < kRoundTripsEach; ++k) {
            const auto start = Clock::now();
            players[i].client->Send(Request(players[i].index, k));
            players[i].client->Next();
            rtt.push_back(Micros(Clock::now() - start));
        }
        return rtt;
    });
    const double echo50 = Percentile(echo, 0.5), echo99 = Percentile(echo, 0.99);
    const double game50 = Percentile(served, 0.5), game99 = Percentile(served, 0.99);
    std::printf("round trip, %d clients x %d requests (microseconds)\n", kPlayers, kRoundTripsEach);
    std::printf("  plain echo        p50 %8.1f   p99 %8.1f\n", echo50, echo99);
    std::printf("  server look/move  p50 %8.1f   p99 %8.1f\n", game50, game99);
    std::printf("  ratio server/echo p50 %8.2f   p99 %8.2f   (target p99 <= 5)\n", game50 / echo50, game99 / echo99);

    // The snapshot of 44 players. The first save of a run derives the file key (Argon2id, slow
    // on purpose); later saves reuse it. Timed apart: the first save, the derivation alone, the
    // later saves, and the part that holds the world lock.
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return Micros(Clock::now() - start) / 1000;
    };
    const double first = timed([&] { SaveServerState(game); });
    std::vector<double> saves, texts;
    for (int k = 0; k < 9; ++k) {
        saves.push_back(timed([&] {
            if (!SaveServerState(game)) std::printf("  save failed\n");
        }));
        texts.push_back(timed([&] {
            std::lock_guard lock(game.world.worldMutex);
            SnapshotText(game.world);
        }));
    }
    const double derive = timed([&] {
        unsigned char key[32], salt[crypto_pwhash_SALTBYTES] = {};
        const std::string password = game.platform.settings.snapshotPassword;
        if (crypto_pwhash(key, sizeof key, password.data(), password.size(), salt, kProtectedFileOpsLimit,
                          kProtectedFileMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
            std::printf("  key derivation failed\n");
    });
    std::printf("snapshot of %d players (milliseconds)\n", kPlayers);
    std::printf("  first save of the run %.2f, of which key derivation about %.2f\n", first, derive);
    std::printf("  later saves, median of 9 %.2f   (target < 50)\n", Percentile(saves, 0.5));
    std::printf("  text under the world lock %.3f\n", Percentile(texts, 0.5));
    // A server that has seen many players over its life: the text of 30,000 named records with
    // passwords, all of it formatted under the world lock.
    double manyText = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        const Array1<PlayerRecord> kept = game.world.playerTable;
        for (int k = 1; k <= kManyPlayers; ++k) {
            PlayerRecord record = game.world.playerTemplate;
            record.nickname = "将" + std::to_string(k);
            record.password = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$" + std::string(43, 'h');
            record.identity = "DISK-" + std::to_string(k);
            game.world.playerTable.Append(std::move(record));
        }
        manyText = timed([&] { SnapshotText(game.world); });
        game.world.playerTable = kept;
    }
    std::printf("  text of %d players under the world lock %.1f   (target < 100)\n", kManyPlayers, manyText);

    // Looks and moves from every player, kBatch at a time, count in all.
    std::atomic<int> sent{0};
    auto pump = [&](int count) {
        InParallel([&](int i) {
            const int share = count / kPlayers + (i < count % kPlayers ? 1 : 0);
            for (int k = 0; k < share; k += kBatch) {
                const int batch = std::min(kBatch, share - k);
                for (int b = 0; b < batch; ++b) players[i].client->Send(Request(players[i].index, k + b));
                for (int b = 0; b < batch; ++b) players[i].client->Next();
                sent += batch;
            }
            return std::vector<double>{};
        });
    };
    // A warm-up first (the logs fill to their ceilings, buffers and the allocator reach their
    // working size), then one million messages with memory sampled on the way.
    const long cold = RssKib();
    pump(kWarmUpMessages);
    sent = 0;
    std::vector<std::pair<int, long>> memory = {{0, RssKib()}};
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        int next = messages / 5;
        while (!done) {
            if (sent >= next) {
                memory.emplace_back(sent.load(), RssKib());
                next += messages / 5;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = Clock::now();
    pump(messages);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    sampler.join();
    memory.emplace_back(sent.load(), RssKib());
    std::printf("%d messages in %.1f s (%.0f a second); process memory (RSS):\n", messages, seconds,
                messages / seconds);
    std::printf("  before the warm-up of %d messages %6.1f MiB\n", kWarmUpMessages, cold / 1024.0);
    for (const auto& [count, kib] : memory) std::printf("  after %7d messages  %6.1f MiB\n", count, kib / 1024.0);
    std::printf("  growth over the %d messages %+.1f MiB   (target: flat)\n",
                messages, (memory.back().second - memory.front().second) / 1024.0);
    int newsLines = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        newsLines = game.world.serverState.newsLog.Count();
    }
    std::printf("  news log holds %d lines\n", newsLines);

    Flood(game, gamePort, echoPort, players);
}

// "strangers" as the first argument runs the stranger of many strategies instead, on a server of
// its own (about a minute).
bool OnlyStrangers(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == "strangers"; }

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    using namespace lc;
    LimitAllocatorArenas();  // as the program does
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0) return 1;
    const auto folder = std::filesystem::temp_directory_path() / ("liecheng-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Settings settings;
    settings.snapshotPassword = "Bench123";
    {
        LiveServer live(folder, settings);
        if (!live.Listen()) return 1;

        QTcpServer echo;
        QObject::connect(&echo, &QTcpServer::newConnection, [&echo] {
            while (QTcpSocket* socket = echo.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        });
        if (!echo.listen(QHostAddress::LocalHost, 0)) return 1;

        std::thread driver([&] {
            if (OnlyStrangers(argc, argv))
                MixedStrangers(live, echo.serverPort());
            else
                live.With([&](Game& game) {
                    Run(game, live.Port(), echo.serverPort(), argc > 1 ? std::max(1000, std::atoi(argv[1])) : kDefaultMessages);
                });
            QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        });
        app.exec();
        driver.join();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

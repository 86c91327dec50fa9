// libFuzzer target for the whole server: many connections send what they like, through the
// connections' work queues to DispatchClientMessage as the server takes it, interleaved with
// leaving, the periodic jobs and a snapshot round trip. After every step the world must still
// hold together, no connection may have more work waiting than its bound, and neither the
// world's state nor the process may grow past theirs. Built and run by scripts/fuzz (target
// "server"), not by the test suite.
//
// Input: steps separated by NUL bytes, each one selector byte and a body. The selector's low
// three bits pick the connection (eight of them), the rest the kind of step:
//   0-8   the body is a message from that connection (most steps, so that mutated catalogue
//         messages dominate);
//   9     a burst: the body after its first byte, sent 16 times (first byte + 1) at once;
//   10    that connection leaves (client-left), and a new one with its own port comes;
//   11    one periodic job, the body's first byte choosing which, after the clock moves on;
//   12    save and restore: the snapshot text must bring back the very same snapshot.
// Messages wait in their queues until a job, a save or the end of the input lets the one worker
// handle them, in an order that the input alone decides.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/game.h"
#include "platform/headless_platform.h"
#include "roster/general_table.h"
#include "server/battle_results.h"
#include "server/beasts.h"
#include "server/client_left.h"
#include "server/connection_queues.h"
#include "server/desertion.h"
#include "server/dispatch_client_message.h"
#include "server/periodic_jobs.h"
#include "server/player_reports.h"
#include "server/server_events.h"
#include "server/server_snapshot.h"
#include "platform/text.h"
#include "support/server_world.h"

namespace lc {
namespace {

constexpr int kConnections = 8;
constexpr int kMaxSteps = 64;

// A server control without sockets: sends are dropped, a close becomes the client-left of that
// connection once the current step has finished.
class FuzzServerControl final : public TcpServerControl {
public:
    void SetEvents(Events) override {}
    void SetPort(uint16_t) override {}
    void SetAddress(const std::string&) override {}
    bool Listen() override { return true; }
    std::string ListenError() const override { return {}; }
    bool IsListening() const override { return true; }
    uint16_t Port() const override { return 0; }
    bool Send(const std::string&, const std::string& message) override { return message.find('\0') == std::string::npos; }
    bool SendDroppable(const std::string& client, const std::string& message) override { return Send(client, message); }
    void Disconnect(const std::string& client) override {
        std::lock_guard lock(mutex_);
        closed_.push_back(client);
    }
    void SetLimits(const Limits&) override {}
    Limits GetLimits() const override { return {}; }
    void SetClock(const Clock*) override {}
    void MarkIdentified(const std::string&) override {}
    void MarkLoggedIn(const std::string&) override {}
    uint64_t QueuedBytes() const override { return 0; }
    bool SendConfirmed(const std::string& client, const std::string& message) override { return Send(client, message); }
    int ConnectionCount() const override { return kConnections; }

    std::vector<std::string> TakeClosed() {
        std::lock_guard lock(mutex_);
        return std::exchange(closed_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> closed_;
};

// A server never connects anywhere.
class NoClientControl final : public TcpClientControl {
public:
    void SetEvents(Events) override {}
    void SetAnswerTimeout(int) override {}
    void SetReplyTimeout(int) override {}
    void AwaitReply() override {}
    void ReplyArrived() override {}
    bool AwaitingReply() const override { return false; }
    void Connect(const std::string&, uint16_t, int) override {}
    bool IsConnected() const override { return false; }
    bool Send(const std::string&) override { return false; }
    void Close() override {}
};

// The headless services with the two controls above.
struct Instance {
    Instance() : Instance(std::make_unique<FuzzServerControl>()) {}
    explicit Instance(std::unique_ptr<FuzzServerControl> control)
        : server(*control),
          host(std::filesystem::temp_directory_path() / "liecheng-server-fuzz", {}, std::move(control),
               std::make_unique<NoClientControl>()) {
        host.platform.settings.snapshotPassword = "Fuzz1234";
    }
    FuzzServerControl& server;
    HeadlessPlatform host;
};

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "world invariant broken: %s\n", what);
    std::abort();
}

void SetUpServer(Game& game) {
    testing::SetUpServerWorld(game.world, "fuzz-host", 44);
    game.world.serverState.newsLog[1] = "fuzz server";
    game.random.Seed(7);
}

// What the server's handlers and jobs change, back as the freshly built server had it; the
// tables they only read stay as they are (building them anew for every input would cost most
// of the run).
void ResetWorld(Game& game, const Game& base) {
    World& world = game.world;
    const World& pristine = base.world;
    world.playerTable = pristine.playerTable;
    world.serverState = pristine.serverState;
    world.roster = pristine.roster;
    world.mapGrid = pristine.mapGrid;
    world.beasts = pristine.beasts;
    world.arenaChampions = pristine.arenaChampions;
    world.gameClock = pristine.gameClock;
    world.daytimeClock = pristine.daytimeClock;
    game.random.Seed(7);
}

// A name belongs to one record, spaces at its ends aside, in a running world and in a restored one.
void CheckNamesUnique(const World& world) {
    std::set<std::string> names;
    for (const PlayerRecord& record : world.playerTable)
        if (!record.nickname.empty()) Require(names.insert(Trim(record.nickname)).second, "a nickname held by two records");
}

// Every owner names a real record or none; gold and the other saved numbers stay in range.
void CheckWorld(World& world) {
    std::lock_guard lock(world.worldMutex);
    const int records = world.playerTable.Count();
    Require(records <= world.maxPlayerRecords, "player table past its limit");
    for (const GameEntity& general : world.roster) Require(general.GetOwner() <= records, "general owned by no record");
    for (const auto& column : world.mapGrid)
        for (const MapCell& cell : column) Require(cell.GetOwner() >= 0 && cell.GetOwner() <= records, "cell owned by no record");
    for (const PlayerRecord& record : world.playerTable) {
        Require(record.gold >= 0 && record.gold <= kMaxAmount, "gold out of bounds");
        Require(record.score >= 0 && record.score <= kMaxAmount, "score out of bounds");
        Require(record.generalCount >= 0, "negative general count");
    }
    for (const GameEntity& general : world.roster) {
        Require(general.GetDeathCount() >= 0 && general.GetDeathCount() <= 9, "death count out of bounds");
        Require(!IsLordInPlay(general) || general.GetHp() >= 1, "a lord dead");
    }
    const ServerState& state = world.serverState;
    for (const AttemptLog* log : {&state.loginFailures, &state.guessesAtNames, &state.networkFirstGuesses,
                                  &state.newGames})
        Require(log->KeyCount() <= AttemptLimit{}.maxKeys, "an attempt table past its keys");
    Require(world.serverState.newsLog.Count() >= 1 && world.serverState.newsLog.Count() <= 1000, "news log size");
    Require(world.serverState.chatLog.Count() <= 1000, "chat log size");
    CheckNamesUnique(world);
}

// Saves, restores into a second server and saves that: the two snapshots must agree.
// The snapshot with the password and identity fields of its player entries as a restore reads
// them (spaces at either end go). Names and everything else must come back byte for byte.
std::string AsRestored(const std::string& snapshot) {
    std::string out;
    for (size_t at = 0; at < snapshot.size();) {
        size_t end = snapshot.find("\r\n", at);
        if (end == std::string::npos) end = snapshot.size();
        std::string line = snapshot.substr(at, end - at);
        at = end + 2;
        const size_t equals = line.find('=');
        if (line.size() > 1 && line[0] == 'p' && equals != std::string::npos && line.compare(0, 7, "player=") != 0) {
            for (size_t entry = equals + 1; entry + 105 <= line.size(); entry += 105) {
                for (const auto [offset, width] : {std::pair{16, 10}, {55, 50}})
                    line.replace(entry + offset, width, FixedText(Trim(line.substr(entry + offset, width)), width));
            }
        }
        out += line + "\r\n";
    }
    return out;
}

// A world without player records saves only its clock (a restore of it reads nothing else).
void RoundTrip(Game& game, Game& restored, const Game& base) {
    std::string saved;
    bool players = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        saved = SnapshotText(game.world);
        players = !game.world.playerTable.Empty();
    }
    ResetWorld(restored, base);
    std::lock_guard lock(restored.world.worldMutex);
    const RestoreResult result = RestoreSnapshotText(restored.world, saved);
    Require(result.status != RestoreStatus::Unreadable, "own snapshot refused");
    Require(result.skipped == 0, "own snapshot entries skipped");
    CheckNamesUnique(restored.world);
    if (!players) return;
    const std::string again = SnapshotText(restored.world);
    saved = AsRestored(saved);
    if (again != saved) {
        size_t at = 0;
        while (at < saved.size() && at < again.size() && saved[at] == again[at]) ++at;
        const size_t from = saved.rfind('\n', at) == std::string::npos ? 0 : saved.rfind('\n', at) + 1;
        std::fprintf(stderr, "saved:    %s\nrestored: %s\n", saved.substr(from, 200).c_str(), again.substr(from, 200).c_str());
    }
    Require(again == saved, "snapshot does not restore to the same world");
}

// What the world's texts and lists hold, roughly: what clients can make it keep.
size_t WorldBytes(const World& world) {
    auto lines = [](const Array1<std::string>& texts) {
        size_t bytes = 0;
        for (const std::string& text : texts) bytes += text.size() + sizeof(std::string);
        return bytes;
    };
    size_t bytes = lines(world.serverState.newsLog) + lines(world.serverState.chatLog);
    for (const PlayerRecord& record : world.playerTable) {
        bytes += sizeof(PlayerRecord) + record.nickname.size() + record.password.size() + record.clientAddress.size() +
                 record.identity.size() + record.contactIdentity.size() + record.ipAddress.size() +
                 record.askedBy.size() * sizeof(int) + lines(record.offlineEvents) + lines(record.history) +
                 lines(record.battleLog);
    }
    const ServerState& state = world.serverState;
    for (const AttemptLog* log : {&state.loginFailures, &state.guessesAtNames, &state.networkFirstGuesses,
                                  &state.newGames})
        bytes += log->KeyCount() * 128;
    return bytes;
}

long RssMib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// No connection has had more waiting than its bound lets in; the world and the process stay
// within theirs. The process is measured after the first input: the tables, the fuzzer's own
// buffers and the sanitizer's quarantine are in by then.
void CheckBounds(const ConnectionQueues& queues, const World& world) {
    constexpr int kMostWaiting = static_cast<int>(ConnectionQueues::kMaxWaitingBytes / ConnectionQueues::kItemCost);
    Require(queues.MostWaiting() <= kMostWaiting, "a connection's waiting work past its bound");
    Require(WorldBytes(world) <= size_t{16} << 20, "world state past 16 MiB");
    static const long firstRss = RssMib();
    Require(RssMib() <= firstRss + 512, "process memory grew by 512 MiB");
}

void RunJob(Game& game, unsigned char which) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.gameClock += 1 + which % 97;
    }
    switch (which % 7) {
        case 0: CollectTaxes(game); break;
        case 1: CheckEndOfGame(game); break;
        case 2: TrimServerLogs(game); break;
        case 3: ProcessDesertions(game); break;
        case 4: UpdateBeasts(game); break;
        case 5: ProbeClients(game); break;
        default: break;  // only the clock moves
    }
}

// Each connection, and each one that follows a connection that left, comes from a machine of its
// own, so that the server's rules per address meet many addresses.
std::string Address(int connection, int generation) {
    return "127." + std::to_string(1 + connection) + "." + std::to_string(generation / 250) + "." +
           std::to_string(1 + generation % 250) + ":" + std::to_string(40000 + generation);
}

}  // namespace
}  // namespace lc

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    static Instance* instance = new Instance;  // one platform for the run; a fresh world per input
    static Instance* spare = new Instance;
    auto built = [](Instance& on) {
        auto* game = new Game(on.host.platform);
        SetUpServer(*game);
        return game;
    };
    static Game* base = built(*spare);
    static Game* restored = built(*spare);
    static Game* server = built(*instance);
    Game& game = *server;
    // One worker, so that the input alone decides the order in which the work is done.
    static auto queues = std::make_shared<ConnectionQueues>(game.world.workerThreads, 1);
    ResetWorld(game, *base);
    instance->server.TakeClosed();
    int generation[kConnections] = {};
    auto leave = [&](const std::string& address) {
        queues->PostLeave(address, [&game, address] { OnServerClientLeft(game, address); });
        for (int c = 0; c < kConnections; ++c)
            if (Address(c, generation[c]) == address) ++generation[c];
    };
    // Connections the server closed leave, as the control would have them leave.
    auto leaveClosed = [&] {
        bool any = false;
        for (const std::string& closed : instance->server.TakeClosed()) {
            leave(closed);
            any = true;
        }
        return any;
    };
    // Lets the worker handle everything waiting, the leaving of what it closes included.
    auto drain = [&] {
        do {
            queues->Release();
            game.world.workerThreads.StopAndJoin();  // the worker ends once nothing is ready
            game.world.workerThreads.Restart();
        } while (leaveClosed());
        queues->Hold();
    };
    queues->Hold();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int step = 0; step < kMaxSteps && at < input.size(); ++step) {
        size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view frame = input.substr(at, end - at);
        at = end + 1;
        if (frame.empty()) continue;
        const unsigned char selector = static_cast<unsigned char>(frame[0]);
        const int connection = selector % kConnections;
        const int kind = (selector / kConnections) % 13;
        const std::string_view body = frame.substr(1);
        const std::string sender = Address(connection, generation[connection]);
        if (kind <= 8) {
            OnServerDataArrived(game, *queues, sender, std::string(body));
        } else if (kind == 9) {
            const int copies = body.empty() ? 16 : 16 * (static_cast<unsigned char>(body[0]) + 1);
            const std::string message(body.empty() ? body : body.substr(1));
            for (int k = 0; k < copies && Address(connection, generation[connection]) == sender; ++k) {
                OnServerDataArrived(game, *queues, sender, message);
                leaveClosed();  // a connection closed for its flood sends nothing more
            }
        } else if (kind == 10) {
            leave(sender);
        } else if (kind == 11) {
            drain();
            RunJob(game, body.empty() ? 0 : static_cast<unsigned char>(body[0]));
        } else {
            drain();
            RoundTrip(game, *restored, *base);
        }
        leaveClosed();
        CheckBounds(*queues, game.world);
        CheckWorld(game.world);
    }
    drain();
    CheckBounds(*queues, game.world);
    CheckWorld(game.world);
    RoundTrip(game, *restored, *base);
    return 0;
}

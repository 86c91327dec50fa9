#pragma once
// A server instance as the program runs it: map and roster built, a player limit set, and its
// control connected with ConnectServerControl on a free loopback port. Clients are raw client
// controls that speak the wire protocol, so a test sees exactly what the server sends.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless_platform.h"
#include "server/server_events.h"
#include "protocol/wire_messages.h"
#include "support/event_loop.h"
#include "support/server_world.h"
#include "support/temp_folder.h"

namespace lc::testing {

struct WireClient {
    std::unique_ptr<TcpClientControl> control = MakeQtTcpClient();
    std::deque<std::string> inbox;
    bool connected = false;
    bool closed = false;

    void Send(const std::string& text) { EXPECT_TRUE(control->Send(text)); }
    // The next message from the server, waiting for it; "" when none came.
    std::string Next() {
        if (!RunUntil([&] { return !inbox.empty(); })) return {};
        std::string message = std::move(inbox.front());
        inbox.pop_front();
        return message;
    }
    bool WaitClosed() { return RunUntil([&] { return closed; }); }
};

class LoginServer {
public:
    explicit LoginServer(int maxPlayers = 44) {
        // Every test player joins from 127.0.0.1; the limit per address has tests of its own.
        host.platform.settings.newGamesPerHour = 10'000;
        SetUpServerWorld(game.world, "host", maxPlayers);
        EXPECT_TRUE(ConnectServerControl(game));
    }

    // A connection that has been greeted with IdentityRequest.
    WireClient& Connect() {
        clients.push_back(std::make_unique<WireClient>());
        WireClient* c = clients.back().get();
        c->control->SetEvents({.connected = [c] { c->connected = true; },
                               .connectFailed = [](const std::string&) {},
                               .dataArrived = [c](const std::string& m) { c->inbox.push_back(m); },
                               .disconnected = [c] { c->closed = true; }});
        c->control->Connect("127.0.0.1", host.server->Port());
        EXPECT_TRUE(RunUntil([c] { return c->connected; }));
        EXPECT_EQ(c->Next(), "bb");
        return *c;
    }

    static std::string Identification(int kind, const std::string& identity, const std::string& title = kTitle,
                                      const std::string& version = kVersion) {
        return WriteMessage(ClientIdentification{kind, title, version, identity});
    }

    // First contact; the index the server assigned, 0 when it answered otherwise.
    int Identify(WireClient& client, int kind, const std::string& identity) {
        client.Send(Identification(kind, identity));
        const auto assigned = ReadMessage<IndexAssigned>(client.Next());
        return assigned ? assigned->playerIndex : 0;
    }

    // A new game up to its lord; the player's index. The machine of that identity keeps the
    // secret it is given.
    int NewPlayer(WireClient& client, const std::string& nickname, const std::string& identity) {
        const int index = Identify(client, 1, identity);
        client.Send(WriteMessage(NicknameRegistration{nickname}));
        EXPECT_EQ(MessageKey(client.Next()), "iigg");
        secrets[identity] = TakeSecret(client);
        return index;
    }
    // The secret the server gives a machine after a login, which follows its answer.
    template <class Client>
    static std::string TakeSecret(Client& client) {
        const auto given = ReadMessage<MachineSecret>(client.Next());
        return given ? given->secret : std::string();
    }
    // A continuing contact, then the login, from the machine of that identity with the secret it
    // keeps (none on a machine that never logged in): the answer. It keeps a new secret given.
    template <class Client>
    std::string ResumeOn(Client& client, const std::string& identity, const std::string& nickname,
                         const std::string& password) {
        client.Send(Identification(2, identity));
        const auto assigned = ReadMessage<IndexAssigned>(client.Next());
        if (!assigned) return {};
        client.Send(WriteMessage(ResumeLogin{nickname, password, assigned->playerIndex, secrets[identity]}));
        std::string answer = client.Next();
        if (MessageKey(answer) == "iiff") secrets[identity] = TakeSecret(client);
        return answer;
    }

    // The answer to a message that changes nothing ("aa出错！" from a named or unknown
    // connection, "ddname" from an unnamed one). Once it is here, everything the client sent
    // before has been handled, and what that sent to this client sits before it in the inbox.
    static std::string Sync(WireClient& client) {
        const size_t before = client.inbox.size();
        client.Send("gg\x01\x01");
        auto answered = [&] {
            return client.inbox.size() > before && (client.inbox.back() == "aa出错！" || client.inbox.back() == "ddname");
        };
        if (!RunUntil(answered)) return {};
        std::string answer = std::move(client.inbox.back());
        client.inbox.pop_back();
        return answer;
    }

    template <class F>
    auto WithWorld(F&& f) {
        std::lock_guard lock(game.world.worldMutex);
        return f(game.world);
    }
    PlayerRecord Record(int index) {
        return WithWorld([&](World& w) { return w.playerTable[index]; });
    }
    GameEntity General(int id) {
        return WithWorld([&](World& w) { return w.roster[id]; });
    }
    // The first general of the roster the player owns: his lord, in a new game. 0 when none.
    int LordOf(int player) {
        return WithWorld([&](World& w) {
            for (const GameEntity& g : w.roster)
                if (g.GetOwner() == player) return g.GetId();
            return 0;
        });
    }

    TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
    std::vector<std::unique_ptr<WireClient>> clients;
    // The secret each machine keeps, by its identity.
    std::map<std::string, std::string> secrets;
};

}  // namespace lc::testing

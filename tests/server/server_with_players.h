#pragma once
// A server instance whose control listens on a free loopback port, with its map and roster
// built, and real client connections bound to player records, so that a test reads exactly
// what the server sent to each player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc::testing {

class ServerWithPlayers {
public:
    struct Connection {
        std::unique_ptr<TcpClientControl> control = MakeQtTcpClient();
        std::string address;  // as the server names it
        std::vector<std::string> received;
        bool connected = false;
    };

    ServerWithPlayers() {
        host.server->SetEvents({.clientEntered = [this](const std::string& client) { entered.push_back(client); }});
        EXPECT_TRUE(host.server->Listen()) << host.server->ListenError();
        SetUpGameData(game.world);
        game.world.serverState.hostName = "host";
    }

    // Appends a player record standing at (x, y) with gold and returns its index; an online
    // player gets a connection of his own, whose address becomes the record's client address.
    int AddPlayer(const std::string& nickname, int gold, bool online = true, int x = 1, int y = 2) {
        PlayerRecord record;
        record.nickname = nickname;
        record.identity = "disk" + nickname;
        record.gold = gold;
        record.mapX = x;
        record.mapY = y;
        if (online) record.clientAddress = Connect();
        std::lock_guard lock(game.world.worldMutex);
        game.world.playerTable.Append(record);
        const int index = game.world.playerTable.Count();
        game.world.playerTable[index].playerId = index;
        return index;
    }

    // Gives the player a general of his own (roster id 400 + index), as a player in the game has.
    void GiveGeneral(int index) {
        std::lock_guard lock(game.world.worldMutex);
        game.world.roster[400 + index].SetOwner(index);
    }

    // A connection that belongs to no player record.
    std::string Connect() {
        auto connection = std::make_unique<Connection>();
        Connection* c = connection.get();
        c->control->SetEvents({.connected = [c] { c->connected = true; },
                               .dataArrived = [c](const std::string& m) { c->received.push_back(m); }});
        const size_t before = entered.size();
        c->control->Connect("127.0.0.1", host.server->Port());
        EXPECT_TRUE(RunUntil([&] { return c->connected && entered.size() > before; }));
        c->address = entered.back();
        // Records are made here, not by first contact: the connection counts as identified.
        host.server->MarkIdentified(c->address);
        connections.push_back(std::move(connection));
        return c->address;
    }

    // What the connection of that address has received, once everything the server queued for
    // it so far has arrived (a marker sent last comes last).
    std::vector<std::string> Received(const std::string& address) {
        for (auto& c : connections) {
            if (c->address != address) continue;
            host.server->Send(address, kMarker);
            EXPECT_TRUE(RunUntil([&] { return !c->received.empty() && c->received.back() == kMarker; }));
            c->received.pop_back();
            std::vector<std::string> messages = std::move(c->received);
            c->received.clear();
            return messages;
        }
        ADD_FAILURE() << "no connection " << address;
        return {};
    }

    std::string AddressOf(int index) {
        std::lock_guard lock(game.world.worldMutex);
        return game.world.playerTable[index].clientAddress;
    }
    std::vector<std::string> ReceivedBy(int index) { return Received(AddressOf(index)); }

    static constexpr const char* kMarker = "zzmarker";
    TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
    std::vector<std::string> entered;
    std::vector<std::unique_ptr<Connection>> connections;
};

}  // namespace lc::testing

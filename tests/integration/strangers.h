#pragma once
// A server with the limits a host gets by default (settings.ini without a key of its own) on
// loopback, and machines of many addresses of 127.0.0.0/8 that speak the wire protocol: the
// honest players of a case and the strangers who attack them, each on a machine of his own
// unless the case says otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "platform/text.h"
#include "server/login_server.h"
#include "server/periodic_jobs.h"
#include "server/server_snapshot.h"
#include "support/raw_peer.h"

namespace lc::testing {

// The address of machine n of network net: 127.net.x.y, a different one for every n.
inline std::string MachineOf(int net, int n) { return "127." + Dec(net) + "." + Dec(1 + n / 250) + "." + Dec(1 + n % 250); }

// The server's answers that the cases read, as they come over the wire.
inline const std::string kWrongPassword = "cc密码错误，请重新尝试连接！";
inline const std::string kNameWaits = "cc此昵称的密码刚刚被输错，请";  // then the seconds to wait
inline const std::string kAddressWaits = "cc您的网络地址密码错误次数太多，请十分钟后再试！";
inline const std::string kEarlierLineOpen = "cc你上次的连接还没有断开，请十秒后再试！";
inline const std::string kNoLord = "aa由于该战场暂时没有可以选用的主公人物，因此服务器拒绝您的连接申请。";

// The process's resident memory ("VmRSS:") and its peak since the last ResetPeak ("VmHWM:"),
// in MiB.
inline long StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(field)) continue;
        std::istringstream value(line.substr(line.find(':') + 1));
        long kib = 0;
        value >> kib;
        return kib / 1024;
    }
    return 0;
}
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class Strangers : public ::testing::Test {
protected:
    explicit Strangers(int maxPlayers = 44) : server(maxPlayers), maxPlayers_(maxPlayers) { Prepare(server); }

    // The server the helpers speak to: `server`, or the one built again at the last Restart.
    LoginServer& Live() { return restarted ? *restarted : server; }
    // The host restarts the server, as a signal ends the program and he starts it again: the
    // snapshot is saved, and a server is built anew from the files the old one left beside it.
    // The case closes its connections first, as the program's end closes them. The helpers speak
    // to the new server from then on.
    void Restart() {
        LoginServer& old = Live();
        ASSERT_TRUE(SaveServerState(old.game));
        auto next = std::make_unique<LoginServer>(maxPlayers_);
        Prepare(*next);
        for (const char* file : {"settings.ini", "serverlog.ini"})
            std::filesystem::copy_file(old.folder / file, next->folder / file);
        EXPECT_EQ(RestoreServerState(next->game).status, RestoreStatus::Restored);
        restarted = std::move(next);
    }

    uint16_t Port() { return Live().host.server->Port(); }
    // A connection from that address that the server has greeted; null when it was refused or
    // sent something else first (see `greeting`).
    std::unique_ptr<RawPeer> Connect(const std::string& from, int receiveBuffer = 0, std::string* greeting = nullptr) {
        auto peer = std::make_unique<RawPeer>(Port(), from, receiveBuffer);
        if (!peer->Connected()) return nullptr;
        const std::string first = peer->Next();
        if (greeting) *greeting = first;
        return first == "bb" ? std::move(peer) : nullptr;
    }
    // First contact of the given kind: the index assigned, 0 when refused (the answer in `answer`).
    static int Identify(RawPeer& peer, int kind, const std::string& identity, std::string* answer = nullptr) {
        peer.Send(LoginServer::Identification(kind, identity));
        const std::string got = peer.Next();
        if (answer) *answer = got;
        const auto assigned = ReadMessage<IndexAssigned>(got);
        return assigned ? assigned->playerIndex : 0;
    }
    // The secret the server gives a machine after a login, which follows its answer.
    static std::string TakeSecret(RawPeer& peer) {
        const auto given = ReadMessage<MachineSecret>(peer.Next());
        return given ? given->secret : std::string();
    }
    // A new game up to the lord, on the machine "DISK-" + nickname, which keeps the secret it is
    // given: the player's index, 0 when refused (the refusal in `answer`).
    int NewGame(RawPeer& peer, const std::string& nickname, std::string* answer = nullptr) {
        const int index = Identify(peer, 1, "DISK-" + nickname, answer);
        if (index == 0) return 0;
        peer.Send(WriteMessage(NicknameRegistration{nickname}));
        const std::string got = peer.Next();
        if (answer) *answer = got;
        if (MessageKey(got) != "iigg") return 0;
        secrets["DISK-" + nickname] = TakeSecret(peer);
        return index;
    }
    // Closes the player's connection and waits until the server has seen him go.
    bool Leave(std::unique_ptr<RawPeer>& peer, int index) {
        peer.reset();
        return RunUntil([&] { return !Online(index); });
    }
    // A new game from that address with a password set, whose player has left again: his index.
    int LeftWithPassword(const std::string& from, const std::string& nickname, const std::string& password) {
        auto peer = Connect(from);
        const int index = NewGame(*peer, nickname);
        peer->Send(WriteMessage(SetPasswordReport{index, password}));
        EXPECT_EQ(peer->Next(), "cc密码设置成功！");
        EXPECT_TRUE(Leave(peer, index));
        return index;
    }
    // A continuing contact, then the login, from the machine of that identity with the secret
    // it keeps (none on a machine that never logged in): the answer.
    std::string Resume(RawPeer& peer, const std::string& identity, const std::string& nickname,
                       const std::string& password) {
        return ResumeWithSecret(peer, identity, nickname, password, secrets[identity], &secrets[identity]);
    }
    // The same with the secret given; a secret the server gives on success goes to `kept`.
    static std::string ResumeWithSecret(RawPeer& peer, const std::string& identity, const std::string& nickname,
                                        const std::string& password, const std::string& secret,
                                        std::string* kept = nullptr) {
        const int index = Identify(peer, 2, identity);
        if (index == 0) return {};
        peer.Send(WriteMessage(ResumeLogin{nickname, password, index, secret}));
        std::string answer = peer.Next();
        if (MessageKey(answer) == "iiff") {
            const std::string given = TakeSecret(peer);
            if (kept) *kept = given;
        }
        return answer;
    }
    // Everything the peer is sent until the answer of a message that changes nothing.
    static std::vector<std::string> Inbox(RawPeer& peer) {
        std::vector<std::string> got;
        peer.Send("gg\x01\x01");
        for (std::string m = peer.Next(); !m.empty() && m != "aa出错！" && m != "ddname"; m = peer.Next()) got.push_back(m);
        return got;
    }

    template <class F>
    auto With(F&& f) {
        return Live().WithWorld(std::forward<F>(f));
    }
    PlayerRecord Record(int index) { return Live().Record(index); }
    bool Online(int index) { return !Record(index).clientAddress.empty(); }
    GameEntity General(int id) { return Live().General(id); }
    int LordOf(int player) { return Live().LordOf(player); }
    // Game clock ticks pass as the timer has them: the liveness probe (which also gives up
    // games left while still new) every 30.
    void PassTicks(int ticks) {
        for (int done = 0; done < ticks; done += 30) {
            With([](World& w) {
                w.gameClock += 30;
                return 0;
            });
            ProbeClients(Live().game);
        }
    }
    // The player makes a move (from his corner towards the middle): he plays.
    static void Move(RawPeer& peer, int index) {
        peer.Send(WriteMessage(MoveRequest{index, 7, 6, 0, 100}));
        peer.Sync();
    }
    // The next message other than the liveness probes the passing time has sent; empty when
    // none came within deadlineMs of asking.
    static std::string NextBesidesProbes(RawPeer& peer, int deadlineMs = 20000) {
        std::string message = peer.Next(deadlineMs);
        while (message == WriteMessage(LivenessProbe{})) message = peer.Next(deadlineMs);
        return message;
    }
    // The record of that nickname, online or not; 0 when none.
    int IndexOf(const std::string& nickname) {
        return With([&](World& w) {
            for (int k = 1; k <= w.playerTable.Count(); ++k)
                if (w.playerTable[k].nickname == nickname) return k;
            return 0;
        });
    }

    // Lords in play that a newcomer could be given now.
    int FreeLords() {
        return With([&](World& w) {
            int free = 0;
            for (int slot = 1; slot <= w.serverState.maxPlayers; ++slot) {
                const GameEntity& lord = w.roster[w.lordIds[slot]];
                free += lord.GetOwner() <= 0 && lord.GetHp() >= 1;
            }
            return free;
        });
    }

    LoginServer server;
    std::unique_ptr<LoginServer> restarted;
    // The secret each machine keeps, by its identity.
    std::map<std::string, std::string> secrets;

private:
    // With the limits a host gets by default.
    static void Prepare(LoginServer& s) {
        s.host.platform.settings.newGamesPerHour = Settings{}.newGamesPerHour;
        FillVocabulary(s.game.world);
    }

    int maxPlayers_;
};

}  // namespace lc::testing

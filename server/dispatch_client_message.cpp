#include "server/dispatch_client_message.h"

#include "core/game.h"
#include "server/chat_broadcast.h"
#include "server/first_contact.h"
#include "server/game_over_report.h"
#include "server/opponent_timeout.h"
#include "server/peer_relay.h"
#include "server/player_battle.h"
#include "server/player_reports.h"
#include "server/recruit_visit.h"
#include "server/register_nickname.h"
#include "server/resume_player.h"
#include "server/server_send.h"
#include "protocol/wire_codec.h"
#include "server/world_query.h"

namespace lc {
namespace {

using Handler = void (*)(Game& game, std::string_view text, const std::string& sender);

void WorldQuery(Game& game, std::string_view text, const std::string& sender) {
    DispatchWorldQuery(game, text.substr(2), sender);
}

struct Route {
    std::string_view code;
    Handler handle;
};

constexpr Route kRoutes[] = {
    {"bb", HandleFirstContact},     // ClientIdentification
    {"xx", HandOverChat},           // ChatPost
    {"ff", WorldQuery},             // world queries and actions, by sub-code
    {"gg", RegisterNickname},       // NicknameRegistration
    {"nn", ResumePlayer},           // ResumeLogin
    {"qq", HandleOpponentTimeout},  // OpponentTimeout
    {"hh", HandleChallengeRequest}, // ChallengeRequest
    {"jj", HandleChallengeAccept},  // ChallengeAccept
    {"ll", ResolveRecruitVisit},    // RecruitVisit
    {"mm", HandlePlayerReport},     // player reports, by sub-code
    {"kk", RelayPeer},              // peer messages
    {"pp", HandleGameOverReport},   // GameOverReport
};

bool ServerBuilt(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    return !game.world.serverState.hostName.empty();
}

}  // namespace

void DispatchClientMessage(Game& game, std::string_view text, const std::string& sender) {
    text = wire::UpToFirstNul(text);
    if (text.size() < 2) return;
    // Every instance listens, but only one that has built its server answers as a server: a
    // contact is told so and let go, and what else its connection sent meanwhile is dropped.
    if (!ServerBuilt(game)) {
        if (text.substr(0, 2) == "bb")
            RefuseAndClose(game, sender, ErrorNotice{kNoServerHere});
        else
            game.platform.server.Disconnect(sender);
        return;
    }
    const std::string_view code = text.substr(0, 2);
    for (const Route& route : kRoutes) {
        if (route.code == code) {
            route.handle(game, text, sender);
            return;
        }
    }
}

}  // namespace lc

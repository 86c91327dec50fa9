#include "client/server_message_dispatcher.h"

#include "actions/battlefield_finds.h"
#include "actions/city_attack.h"
#include "battle/battle_setup.h"
#include "battle/beast_fight.h"
#include "battle/campaign_end.h"
#include "battle/lose_duel.h"
#include "shell/add_general_to_command.h"
#include "client/cell_information.h"
#include "client/challenges.h"
#include "client/login_exchange.h"
#include "client/machine_secret_store.h"
#include "client/money_results.h"
#include "client/peer_relay_client.h"
#include "client/plain_messages.h"
#include "client/player_talent_arena_lists.h"
#include "client/restore_resumed_game.h"
#include "client/server_notices.h"
#include "client/start_new_game.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

void AddRecruitedGeneral(Game& game, std::string_view text) {
    const ReadResult<GeneralRecruited> recruited = ReadMessage<GeneralRecruited>(text);
    if (recruited) AddGeneralToCommand(game, recruited->general, false, recruited->x, recruited->y);
}

struct MessageRow {
    std::string_view key;  // as MessageKey gives it
    void (*handle)(Game&, std::string_view text);
};

// One row per message the client acts on; each handler reads its own message strictly.
constexpr MessageRow kMessageRows[] = {
    {IdentityRequest::kKey, AnswerIdentityRequest},
    {ErrorNotice::kKey, ShowErrorNotice},
    {DisplayText::kKey, ShowDisplayText},
    {Proclamation::kKey, ShowProclamation},
    {MoveResult::kKey, HandleCellInformation},
    {CellView::kKey, HandleCellInformation},
    {PlaySound::kKey, PlayServerSound},
    {CourtingSuccess::kKey, ApplyCourtingSuccess},
    {ChatLine::kKey, ShowChatLine},
    {PlayerList::kKey, ShowPlayerList},
    {TalentList::kKey, ShowTalentList},
    {ArenaList::kKey, ShowArenaList},
    // Notices, "dd".
    {NicknameTaken::kKey, AskAnotherNickname},
    {ChallengeBlocked::kKey, ShowChallengeBlocked},
    {WatchRequestNotice::kKey, SendBattleLogToWatcher},
    // Results, "ii".
    {IndexAssigned::kKey, HandleIndexAssigned},
    {GeneralRecruited::kKey, AddRecruitedGeneral},
    {LordAssigned::kKey, StartNewGame},
    {ResumeState::kKey, RestoreResumedGame},
    {MachineSecret::kKey, KeepMachineSecret},
    {TollReceived::kKey, ApplyTollReceived},
    {TaxIncome::kKey, ApplyTaxIncome},
    {ArenaReward::kKey, ApplyArenaReward},
    {BeastList::kKey, TakeHuntingTask},
    {BattleStart::kKey, HandleBattleStart},
    {ArenaMatchStart::kKey, HandleArenaMatchStart},
    {OccupationConfirmed::kKey, ApplyOccupation},
    {SiegeReport::kKey, ApplySiegeReport},
    {ItemFound::kKey, HandleItemFound},
    {ChallengeNotice::kKey, HandleChallengeNotice},
    {OpponentGone::kKey, HandleOpponentGone},
    {FallenConfirmation::kKey, HandleFallenConfirmation},
    {BeastEncounter::kKey, HandleBeastEncounter},
    // Peer messages, as the server relays them.
    {PeerRecordQuery::kKey, HandlePeerRelay},
    {PeerTaunt::kKey, HandlePeerRelay},
    {PeerText::kKey, HandlePeerRelay},
    {FieldGeneral::kKey, HandlePeerRelay},
    {BattleMove::kKey, HandlePeerRelay},
    {GeneralFallen::kKey, HandlePeerRelay},
    {BattleWithdrawal::kKey, HandlePeerRelay},
    {PeerGeneralStatusQuery::kKey, HandlePeerRelay},
};

// The words of the login, each taken only while its step is on.
struct LoginWord {
    std::string_view key;
    LoginStep step;
};
constexpr LoginWord kLoginWords[] = {
    {IdentityRequest::kKey, LoginStep::Greeting},
    {IndexAssigned::kKey, LoginStep::Identification},
    {NicknameTaken::kKey, LoginStep::Registration},
    {LordAssigned::kKey, LoginStep::Registration},
    {ResumeState::kKey, LoginStep::ResumeLogin},
    // Given once, with a lord or a resumed game, for the nickname that has them.
    {MachineSecret::kKey, LoginStep::SecretDue},
};

bool OutOfTurn(const Game& game, std::string_view key) {
    for (const LoginWord& word : kLoginWords)
        if (word.key == key) return word.step != game.loginStep;
    return false;
}

}  // namespace

void DispatchServerMessage(Game& game, std::string_view text) {
    text = wire::UpToFirstNul(text);
    // The server forwards peer messages without the peer's index.
    const std::string key = MessageKey(text, PeerForm::Relayed);
    if (key == ErrorNotice::kKey || key == DisplayText::kKey)
        game.serverWordsAtMs = game.platform.clock.SteadyMs();
    else
        game.serverWordsAtMs.reset();
    if (key.empty() || OutOfTurn(game, key)) return;
    for (const MessageRow& row : kMessageRows) {
        if (row.key == key) {
            row.handle(game, text);
            return;
        }
    }
}

}  // namespace lc

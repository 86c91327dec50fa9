#include "client/server_message_dispatcher.h"

#include "client/add_general_to_command.h"
#include "client/cell_information.h"
#include "client/login_exchange.h"
#include "client/money_results.h"
#include "client/plain_messages.h"
#include "client/restore_resumed_game.h"
#include "client/server_notices.h"
#include "client/start_new_game.h"
#include "server/wire_messages.h"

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
    // Notices, "dd".
    {NicknameTaken::kKey, AskAnotherNickname},
    {ChallengeBlocked::kKey, ShowChallengeBlocked},
    {WatchRequestNotice::kKey, SendBattleLogToWatcher},
    // Results, "ii".
    {IndexAssigned::kKey, HandleIndexAssigned},
    {GeneralRecruited::kKey, AddRecruitedGeneral},
    {LordAssigned::kKey, StartNewGame},
    {ResumeState::kKey, RestoreResumedGame},
    {TollReceived::kKey, ApplyTollReceived},
    {TaxIncome::kKey, ApplyTaxIncome},
    {ArenaReward::kKey, ApplyArenaReward},
    {BeastList::kKey, TakeHuntingTask},
};

}  // namespace

void DispatchServerMessage(Game& game, std::string_view text) {
    text = wire::UpToFirstNul(text);
    // The server forwards peer messages without the peer's index.
    const std::string key = MessageKey(text, PeerForm::Relayed);
    if (key.empty()) return;
    for (const MessageRow& row : kMessageRows) {
        if (row.key == key) {
            row.handle(game, text);
            return;
        }
    }
}

}  // namespace lc

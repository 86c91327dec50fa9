// libFuzzer target for what reads untrusted bytes off the network: the frame splitter and every
// reader of the message catalogue. Built and run by scripts/fuzz, not by the test suite.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/frame_splitter.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using Catalogue = std::tuple<
    ClientIdentification, NicknameRegistration, ResumeLogin, ChatPost, ChallengeRequest, ChallengeAccept, RecruitVisit,
    OpponentTimeout, GameOverReport, PlayerListQuery, ChallengeRefusal, NewsPageQuery, ChatLogPageQuery, CellLookQuery,
    MoveRequest, CityAttackRequest, CityDescriptionQuery, TalentListQuery, OfflineEventsQuery, BattlefieldSearchRequest,
    TournamentEntryRequest, ArenaChallengeRequest, BeastHuntRequest, WatchRequest, SetPasswordReport, DuelResultReport,
    GeneralCareReport, StanceReport, RiddleRewardReport, CityOwnershipReport, CityDefenceReport, GarrisonReport,
    CourtingRequest, GoldScoreReport, EquipmentReport, ChatAcceptReport, TaskRewardReport, HuntResultReport, LostHeartReport,
    ErrorNotice,
    IdentityRequest, DisplayText, PlayerList, ChallengeNotice, Proclamation, MoveResult, CellView, PlaySound, TalentList,
    CourtingSuccess, ChatLine, ArenaList, LivenessProbe, NicknameTaken, OpponentGone, FallenConfirmation, ChallengeBlocked,
    WatchRequestNotice, IndexAssigned, LordAssigned, GeneralRecruited, ResumeState, BattleStart, ArenaMatchStart,
    OccupationConfirmed, TollReceived, SiegeReport, ItemFound, TaxIncome, ArenaReward, BeastEncounter, BeastList,
    PeerRecordQuery, PeerTaunt, PeerText, FieldGeneral, BattleMove, GeneralFallen, BattleWithdrawal, PeerGeneralStatusQuery>;

void Require(bool ok) {
    if (!ok) std::abort();
}

// What reads must write back to a text that reads again to the same text.
template <class M, class Read, class Write>
void CheckReader(std::string_view text, Read read, Write write) {
    auto first = read(text);
    if (!first) {
        Require(!first.error.empty());
        return;
    }
    const std::string written = write(*first);
    auto again = read(written);
    Require(static_cast<bool>(again));
    Require(write(*again) == written);
}

template <class M>
void CheckMessage(std::string_view text) {
    CheckReader<M>(text, [](std::string_view t) { return ReadMessage<M>(t); }, [](const M& m) { return WriteMessage(m); });
    if constexpr (M::kKey.substr(0, 2) == "kk")
        CheckReader<M>(text, [](std::string_view t) { return ReadRelayed<M>(t); }, [](const M& m) { return WriteRelayed(m); });
}

void CheckText(std::string_view text) {
    std::apply([&](auto... tag) { (CheckMessage<decltype(tag)>(text), ...); }, Catalogue{});
    MessageKey(text, PeerForm::Sent);
    MessageKey(text, PeerForm::Relayed);
    if (auto relayed = RelayPeerMessage(text)) Require(relayed->size() + 6 <= text.size());
    if (auto garrison = ReadGarrison(text)) Require(garrison->size() >= 3 && garrison->size() <= 10);
}

}  // namespace
}  // namespace lc

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckText(input);

    // The same bytes as a stream cut into reads of varying sizes: messages come out whole,
    // without NUL, within the limit, and the same whatever the cuts.
    FrameSplitter whole;
    FrameSplitter::Result once = whole.Feed(input);
    FrameSplitter pieces;
    std::vector<std::string> inPieces;
    bool overflow = false;
    for (size_t at = 0, step = 1; at < input.size(); at += step, step = step * 2 % 61 + 1) {
        FrameSplitter::Result part = pieces.Feed(input.substr(at, step));
        inPieces.insert(inPieces.end(), part.messages.begin(), part.messages.end());
        overflow = overflow || part.overflow;
    }
    Require(overflow == once.overflow);
    Require(inPieces == once.messages);
    for (const std::string& message : once.messages) {
        Require(!message.empty() && message.size() <= FrameSplitter::kMaxMessage);
        Require(message.find('\0') == std::string::npos);
        CheckText(message);
    }
    return 0;
}

#pragma once
// The message catalogue between clients and the server. One struct per message, named as the
// game names it; kKey is the key MessageKey() gives for its text, and Layout() lists its pieces
// in wire order for WriteMessage / ReadMessage (wire_codec.h).
//
//   std::string text = WriteMessage(MoveRequest{.playerIndex = 7, .x = 3, .y = 4, .armyPower = 120});
//   if (auto move = ReadMessage<MoveRequest>(text)) Use(move->x);  else Log(move.error);
//
// Fixed-width fields are printf "%<w>d" (space padded), texts "%10s"; a "plain" number or a free
// text is the last field of its message, or of its list record.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "protocol/wire_codec.h"

namespace lc {

// ---- Client to server, without a family ----

// "bb": the answer to IdentityRequest.
struct ClientIdentification {
    int kind = 1;  // 1 ("01") a new game, 2 ("02") continuing a game
    std::string title;
    std::string version;
    std::string identity;  // the disk's model followed by its serial
    static constexpr std::string_view kKey = "bb";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Number<ClientIdentification>{&ClientIdentification::kind, 2, {1, 2}, true},
                          Text10(&ClientIdentification::title), Text10(&ClientIdentification::version),
                          Free(&ClientIdentification::identity)};
    }
};

// "gg"
struct NicknameRegistration {
    std::string nickname;
    static constexpr std::string_view kKey = "gg";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&NicknameRegistration::nickname)}; }
};

// "nn"
struct ResumeLogin {
    std::string nickname;
    std::string password;  // may be empty
    int playerIndex = 0;   // the index just received in IndexAssigned
    // The secret this server gave the machine for this nickname (MachineSecret); left out, as
    // an older client sends it, when there is none.
    std::string secret;
    static constexpr std::string_view kKey = "nn";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Text10(&ResumeLogin::nickname), Text10(&ResumeLogin::password),
                          Index(&ResumeLogin::playerIndex), Free(&ResumeLogin::secret)};
    }
};

// "xx": nickname + "说：" + text.
struct ChatPost {
    std::string line;
    static constexpr std::string_view kKey = "xx";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&ChatPost::line)}; }
};

// "hh"
struct ChallengeRequest {
    int armyPower = 0;
    std::string targetNickname;
    static constexpr std::string_view kKey = "hh";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Gold(&ChallengeRequest::armyPower), Free(&ChallengeRequest::targetNickname)};
    }
};

// "jj"
struct ChallengeAccept {
    std::string challengerNickname;
    static constexpr std::string_view kKey = "jj";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&ChallengeAccept::challengerNickname)}; }
};

// "ll"
struct RecruitVisit {
    int general = 0;
    int gold = 0;  // after paying for the visit
    int rankSum = 0;
    int fameSum = 0;
    static constexpr std::string_view kKey = "ll";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, General(&RecruitVisit::general), Gold(&RecruitVisit::gold),
                          Num(&RecruitVisit::rankSum, 4), Num(&RecruitVisit::fameSum, 4)};
    }
};

// "qq"
struct OpponentTimeout {
    int senderIndex = 0;
    int opponentIndex = 0;
    static constexpr std::string_view kKey = "qq";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&OpponentTimeout::senderIndex), Index(&OpponentTimeout::opponentIndex)};
    }
};

// "pp": the opponent is present only when the game ends in a battle (-1: no player opponent).
struct GameOverReport {
    int senderIndex = 0;
    std::optional<int> opponentIndex;
    static constexpr std::string_view kKey = "pp";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&GameOverReport::senderIndex),
                          OptionalNumber<GameOverReport>{&GameOverReport::opponentIndex, 6, {-1, 999999}}};
    }
};

// ---- World queries and actions, "ff" ----

// "ffhh": nothing follows the code.
struct PlayerListQuery {
    static constexpr std::string_view kKey = "ffhh";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}}; }
};

// "ffaa"
struct ChallengeRefusal {
    int refuserIndex = 0;
    std::string challengerNickname;
    static constexpr std::string_view kKey = "ffaa";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&ChallengeRefusal::refuserIndex), Free(&ChallengeRefusal::challengerNickname)};
    }
};

// "ffbb": 0 the newest ten lines, -1 the oldest ten, further pages in each direction.
struct NewsPageQuery {
    int page = 0;
    static constexpr std::string_view kKey = "ffbb";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Plain<NewsPageQuery>{&NewsPageQuery::page, wire::kAnyNumber}}; }
};

// "ffll": pages as NewsPageQuery.
struct ChatLogPageQuery {
    int page = 0;
    static constexpr std::string_view kKey = "ffll";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::Plain<ChatLogPageQuery>{&ChatLogPageQuery::page, wire::kAnyNumber}};
    }
};

// "ffcc": a look may aim off the board (the server answers "barrier"), so x and y are any digit.
struct CellLookQuery {
    int playerIndex = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffcc";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&CellLookQuery::playerIndex), Num(&CellLookQuery::x, 1), Num(&CellLookQuery::y, 1)};
    }
};

// "ffdd": like a look, a move may aim off the board.
struct MoveRequest {
    int playerIndex = 0;
    int x = 0;
    int y = 0;
    int cheapToll = 0;  // 1 while cheap-toll moves remain after this one
    int armyPower = 0;
    static constexpr std::string_view kKey = "ffdd";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&MoveRequest::playerIndex), Num(&MoveRequest::x, 1), Num(&MoveRequest::y, 1),
                          Num(&MoveRequest::cheapToll, 1, kFlag), Gold(&MoveRequest::armyPower)};
    }
};

// "ffee"
struct CityAttackRequest {
    int playerIndex = 0;
    int x = 0;
    int y = 0;
    int general = 0;
    static constexpr std::string_view kKey = "ffee";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&CityAttackRequest::playerIndex), BoardX(&CityAttackRequest::x),
                          BoardY(&CityAttackRequest::y), General(&CityAttackRequest::general)};
    }
};

// "ffff"
struct CityDescriptionQuery {
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffff";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, BoardX(&CityDescriptionQuery::x), BoardY(&CityDescriptionQuery::y)};
    }
};

// "ffgg"
struct TalentListQuery {
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffgg";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, BoardX(&TalentListQuery::x), BoardY(&TalentListQuery::y)};
    }
};

// "ffii"
struct OfflineEventsQuery {
    int playerIndex = 0;
    static constexpr std::string_view kKey = "ffii";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::Plain<OfflineEventsQuery>{&OfflineEventsQuery::playerIndex, wire::kIndex}};
    }
};

// "ffjj"
struct BattlefieldSearchRequest {
    int playerIndex = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffjj";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&BattlefieldSearchRequest::playerIndex), BoardX(&BattlefieldSearchRequest::x),
                          BoardY(&BattlefieldSearchRequest::y)};
    }
};

// "ffnn"
struct TournamentEntryRequest {
    int playerIndex = 0;
    int general = 0;
    int armyPower = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffnn";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&TournamentEntryRequest::playerIndex), General(&TournamentEntryRequest::general),
                          Gold(&TournamentEntryRequest::armyPower), BoardX(&TournamentEntryRequest::x),
                          BoardY(&TournamentEntryRequest::y)};
    }
};

// "ffoo"
struct ArenaChallengeRequest {
    int playerIndex = 0;
    int general = 0;
    int x = 0;
    int y = 0;
    int arenaKind = 0;  // 1-4
    static constexpr std::string_view kKey = "ffoo";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&ArenaChallengeRequest::playerIndex), General(&ArenaChallengeRequest::general),
                          BoardX(&ArenaChallengeRequest::x), BoardY(&ArenaChallengeRequest::y),
                          Num(&ArenaChallengeRequest::arenaKind, 1, {1, 4})};
    }
};

// "ffPP": x and y 0 ask for the list of beasts.
struct BeastHuntRequest {
    int playerIndex = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "ffPP";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&BeastHuntRequest::playerIndex), Num(&BeastHuntRequest::x, 1, kBoardXOrNone),
                          Num(&BeastHuntRequest::y, 1, kBoardYOrNone)};
    }
};

// "ffmm"
struct WatchRequest {
    int watcherIndex = 0;
    int watchedIndex = 0;
    static constexpr std::string_view kKey = "ffmm";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Index(&WatchRequest::watcherIndex), Index(&WatchRequest::watchedIndex)};
    }
};

// ---- Player reports, "mm" + sender's index + sub-code ----

// "mmaa"
struct SetPasswordReport {
    int senderIndex = 0;
    std::string password;
    static constexpr std::string_view kKey = "mmaa";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&SetPasswordReport::senderIndex), Literal{"aa"}, Free(&SetPasswordReport::password)};
    }
};

// "mmbb"
struct DuelResultReport {
    int senderIndex = 0;
    int general = 0;
    int stamina = 0;
    int troops = 0;
    int gold = 0;
    int score = 0;
    int lostCity = 0;  // x*10+y of a city lost with this general, 0 none
    static constexpr std::string_view kKey = "mmbb";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&DuelResultReport::senderIndex), Literal{"bb"}, General(&DuelResultReport::general),
                          Num(&DuelResultReport::stamina, 3), Num(&DuelResultReport::troops, 5), Gold(&DuelResultReport::gold),
                          Gold(&DuelResultReport::score), Num(&DuelResultReport::lostCity, 2, kCellOrNone)};
    }
};

// "mmcc"
struct GeneralCareReport {
    int senderIndex = 0;
    int general = 0;
    int stamina = 0;
    int troops = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "mmcc";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&GeneralCareReport::senderIndex), Literal{"cc"}, General(&GeneralCareReport::general),
                          Num(&GeneralCareReport::stamina, 3), Num(&GeneralCareReport::troops, 5), Gold(&GeneralCareReport::gold)};
    }
};

// "mmdd": 0, 1, 2, 3 or 5 as PlayerRecord::state.
struct StanceReport {
    int senderIndex = 0;
    int state = 0;
    static constexpr std::string_view kKey = "mmdd";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&StanceReport::senderIndex), Literal{"dd"},
                          Plain<StanceReport>{&StanceReport::state, {0, 5, IsStanceState}}};
    }
};

// "mmee"
struct RiddleRewardReport {
    int senderIndex = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "mmee";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&RiddleRewardReport::senderIndex), Literal{"ee"},
                          Plain<RiddleRewardReport>{&RiddleRewardReport::gold, kAnyNumber}};
    }
};

// "mmff": the body is a garrison (ReadGarrison) for an occupation, or a news text for giving up.
struct CityOwnershipReport {
    int senderIndex = 0;
    int x = 0;
    int y = 0;
    std::string body;
    static constexpr std::string_view kKey = "mmff";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&CityOwnershipReport::senderIndex), Literal{"ff"}, BoardX(&CityOwnershipReport::x),
                          BoardY(&CityOwnershipReport::y), Free(&CityOwnershipReport::body)};
    }
};

// "mmhh"
struct CityDefenceReport {
    int senderIndex = 0;
    int x = 0;
    int y = 0;
    int defence = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "mmhh";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&CityDefenceReport::senderIndex), Literal{"hh"}, BoardX(&CityDefenceReport::x),
                          BoardY(&CityDefenceReport::y), Num(&CityDefenceReport::defence, 3), Gold(&CityDefenceReport::gold)};
    }
};

// "mmii": x and y 0 recall the general.
struct GarrisonReport {
    int senderIndex = 0;
    int general = 0;
    int x = 0;
    int y = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "mmii";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&GarrisonReport::senderIndex), Literal{"ii"}, General(&GarrisonReport::general),
                          Num(&GarrisonReport::x, 1, kBoardXOrNone), Num(&GarrisonReport::y, 1, kBoardYOrNone),
                          Gold(&GarrisonReport::gold)};
    }
};

// "mmjj"
struct CourtingRequest {
    int senderIndex = 0;
    int courtingGeneral = 0;
    int courtedGeneral = 0;
    static constexpr std::string_view kKey = "mmjj";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&CourtingRequest::senderIndex), Literal{"jj"},
                          General(&CourtingRequest::courtingGeneral), General(&CourtingRequest::courtedGeneral)};
    }
};

// "mmkk"
struct GoldScoreReport {
    int senderIndex = 0;
    int gold = 0;
    int score = 0;
    static constexpr std::string_view kKey = "mmkk";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&GoldScoreReport::senderIndex), Literal{"kk"}, Gold(&GoldScoreReport::gold),
                          Gold(&GoldScoreReport::score)};
    }
};

// "mmll"
struct EquipmentReport {
    int senderIndex = 0;
    int kind = 0;  // 1 a weapon, any other value an armour
    int general = 0;
    int equipment = 0;  // weapon or armour id
    int gold = 0;
    static constexpr std::string_view kKey = "mmll";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&EquipmentReport::senderIndex), Literal{"ll"}, Num(&EquipmentReport::kind, 1),
                          General(&EquipmentReport::general), Num(&EquipmentReport::equipment, 3, kEquipment),
                          Gold(&EquipmentReport::gold)};
    }
};

// "mmmm": 1 the player receives public chat, 0 not.
struct ChatAcceptReport {
    int senderIndex = 0;
    int accepts = 0;
    static constexpr std::string_view kKey = "mmmm";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&ChatAcceptReport::senderIndex), Literal{"mm"},
                          Plain<ChatAcceptReport>{&ChatAcceptReport::accepts, kFlag}};
    }
};

// "mmnn"
struct TaskRewardReport {
    int senderIndex = 0;
    int gold = 0;
    int score = 0;
    std::string news;  // may be empty
    static constexpr std::string_view kKey = "mmnn";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&TaskRewardReport::senderIndex), Literal{"nn"}, Gold(&TaskRewardReport::gold),
                          Gold(&TaskRewardReport::score), Free(&TaskRewardReport::news)};
    }
};

// "mmpp"
struct HuntResultReport {
    int senderIndex = 0;
    int result = 0;  // 1 the beast was killed, any other value the hunt failed
    int x = 0;
    int y = 0;
    int beastKind = 0;
    static constexpr std::string_view kKey = "mmpp";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&HuntResultReport::senderIndex), Literal{"pp"}, Num(&HuntResultReport::result, 2),
                          BoardX(&HuntResultReport::x), BoardY(&HuntResultReport::y),
                          Num(&HuntResultReport::beastKind, 3, kBeastKind)};
    }
};

// "mmoo": the officer in the field has lost heart in the turn that his client is telling. He
// goes over to the opponent, with the city at stake when he was its last guard, unless a flight
// asked before the telling ends gets him away; the client reports which with GeneralFallen.
struct LostHeartReport {
    int senderIndex = 0;
    int general = 0;
    int lostCity = 0;  // x*10+y of a city lost with him, 0 none
    static constexpr std::string_view kKey = "mmoo";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"mm"}, Index(&LostHeartReport::senderIndex), Literal{"oo"}, General(&LostHeartReport::general),
                          Num(&LostHeartReport::lostCity, 2, kCellOrNone)};
    }
};

// ---- Server to client, without a family ----

// "aa": shown in a message box.
struct ErrorNotice {
    std::string text;
    static constexpr std::string_view kKey = "aa";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&ErrorNotice::text)}; }
};

// "bb": greets every new connection.
struct IdentityRequest {
    static constexpr std::string_view kKey = "bb";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}}; }
};

// "cc": replaces the display box's text.
struct DisplayText {
    std::string text;
    static constexpr std::string_view kKey = "cc";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&DisplayText::text)}; }
};

// One line of PlayerList: nickname + "@" + cell name + status text.
struct PlayerListEntry {
    std::string label;
    int playerIndex = 0;
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Free(&PlayerListEntry::label), Literal{"\t"}, Plain<PlayerListEntry>{&PlayerListEntry::playerIndex, kIndex}};
    }
};

// "ee"
struct PlayerList {
    int commanderCount = 0;
    std::vector<PlayerListEntry> entries;
    static constexpr std::string_view kKey = "ee";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&PlayerList::commanderCount, 3),
                          RecordList<PlayerList, PlayerListEntry>{&PlayerList::entries, 0, 999}};
    }
};

// "hh"
struct ChallengeNotice {
    int x = 0;
    int y = 0;
    int armyPower = 0;
    std::string challengerNickname;
    static constexpr std::string_view kKey = "hh";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, BoardX(&ChallengeNotice::x), BoardY(&ChallengeNotice::y), Gold(&ChallengeNotice::armyPower),
                          Free(&ChallengeNotice::challengerNickname)};
    }
};

// "rr": proclamation 1-5.
struct Proclamation {
    int number = 0;
    static constexpr std::string_view kKey = "rr";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Plain<Proclamation>{&Proclamation::number, {1, 5}}}; }
};

// The fields of MoveResult and CellView.
struct CellReport {
    int cellId = 0;  // x*10+y
    int ownerIndex = 0;  // 0 none
    int toll = 0;
    int cellValue = 0;
    int defence = 0;
    std::string ownerText;  // empty without owner, else nickname + "_占领"
    static constexpr auto Pieces(std::string_view code) {
        using namespace wire;
        return std::tuple{Literal{code}, Num(&CellReport::cellId, 2, kCell), Num(&CellReport::ownerIndex, 6, kIndexOrNone),
                          Num(&CellReport::toll, 6), Num(&CellReport::cellValue, 6), Num(&CellReport::defence, 3),
                          Free(&CellReport::ownerText)};
    }
};

// "ss": the answer to a move.
struct MoveResult : CellReport {
    static constexpr std::string_view kKey = "ss";
    static constexpr auto Layout() { return Pieces(kKey); }
};

// "tt": the answer to a look.
struct CellView : CellReport {
    static constexpr std::string_view kKey = "tt";
    static constexpr auto Layout() { return Pieces(kKey); }
};

// "uu": a sound name.
struct PlaySound {
    std::string name;
    static constexpr std::string_view kKey = "uu";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&PlaySound::name)}; }
};

// One line of TalentList: name + "_新人@保护" or "_" + owner's nickname.
struct TalentListEntry {
    std::string label;
    int general = 0;
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Free(&TalentListEntry::label), Literal{"\t"}, Plain<TalentListEntry>{&TalentListEntry::general, kGeneral}};
    }
};

// "vv": at most 100 generals.
struct TalentList {
    std::vector<TalentListEntry> entries;
    static constexpr std::string_view kKey = "vv";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::RecordList<TalentList, TalentListEntry>{&TalentList::entries, 0, 100}};
    }
};

// "ww"
struct CourtingSuccess {
    int general = 0;
    std::string text;
    static constexpr std::string_view kKey = "ww";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, General(&CourtingSuccess::general), Free(&CourtingSuccess::text)};
    }
};

// "xx": the ChatPost line as posted.
struct ChatLine {
    std::string line;
    static constexpr std::string_view kKey = "xx";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&ChatLine::line)}; }
};

struct ArenaListEntry {
    std::string label;
    static constexpr auto Layout() { return std::tuple{wire::Free(&ArenaListEntry::label)}; }
};

// "yy": the four arenas of a site, kinds 1-4 in order.
struct ArenaList {
    std::vector<ArenaListEntry> entries;
    static constexpr std::string_view kKey = "yy";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::RecordList<ArenaList, ArenaListEntry>{&ArenaList::entries, 0, 4}};
    }
    std::string Check() const { return entries.size() == 4 ? "" : "not four arenas"; }
};

// "test": the liveness probe; clients ignore it.
struct LivenessProbe {
    static constexpr std::string_view kKey = "test";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}}; }
};

// ---- Server notices, "dd" ----

struct NicknameTaken {
    static constexpr std::string_view kKey = "ddname";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}}; }
};

struct OpponentGone {
    static constexpr std::string_view kKey = "ddoff";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}}; }
};

// "ddbb": the outcome of the sender's GeneralFallen.
struct FallenConfirmation {
    int outcome = 0;
    static constexpr std::string_view kKey = "ddbb";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::Plain<FallenConfirmation>{&FallenConfirmation::outcome, wire::kOutcome}};
    }
};

// "ddcc": 1 fighting, 2 truce sign, any other value: the target is gone.
struct ChallengeBlocked {
    int state = 0;
    static constexpr std::string_view kKey = "ddcc";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::Plain<ChallengeBlocked>{&ChallengeBlocked::state, wire::kAnyNumber}};
    }
};

// "dddd"
struct WatchRequestNotice {
    int watcherIndex = 0;
    static constexpr std::string_view kKey = "dddd";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Index(&WatchRequestNotice::watcherIndex)}; }
};

// ---- Server results, "ii" ----

// "iidd"
struct IndexAssigned {
    int playerIndex = 0;
    static constexpr std::string_view kKey = "iidd";
    static constexpr auto Layout() {
        return std::tuple{wire::Literal{kKey}, wire::Plain<IndexAssigned>{&IndexAssigned::playerIndex, wire::kIndex}};
    }
};

// "iigg"
struct LordAssigned {
    int lord = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "iigg";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, General(&LordAssigned::lord), BoardX(&LordAssigned::x), BoardY(&LordAssigned::y)};
    }
};

// "iiss": the secret by which the server will know this machine when it logs in again under
// the same nickname; sent to the player's own connection alone, after each successful login.
struct MachineSecret {
    std::string secret;
    static constexpr std::string_view kKey = "iiss";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&MachineSecret::secret)}; }
};

// "iicc"
struct GeneralRecruited {
    int general = 0;
    int x = 0;
    int y = 0;
    static constexpr std::string_view kKey = "iicc";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, General(&GeneralRecruited::general), BoardX(&GeneralRecruited::x),
                          BoardY(&GeneralRecruited::y)};
    }
};

struct ResumedGeneral {
    int general = 0;
    int stamina = 0;
    int troops = 0;
    int weapon = 0;
    int armour = 0;
    int garrisonX = 0;  // 0 and 0: not garrisoned
    int garrisonY = 0;
    int tournamentScore = 0;
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{General(&ResumedGeneral::general), Num(&ResumedGeneral::stamina, 3), Num(&ResumedGeneral::troops, 5),
                          Num(&ResumedGeneral::weapon, 3, kWeaponOrNone), Num(&ResumedGeneral::armour, 3, kArmourOrNone),
                          Num(&ResumedGeneral::garrisonX, 1, kBoardXOrNone), Num(&ResumedGeneral::garrisonY, 1, kBoardYOrNone),
                          Num(&ResumedGeneral::tournamentScore, 3)};
    }
};

struct ResumedCity {
    int x = 0;
    int y = 0;
    int toll = 0;
    int cellValue = 0;
    int defence = 0;
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{BoardX(&ResumedCity::x), BoardY(&ResumedCity::y), Num(&ResumedCity::toll, 6),
                          Num(&ResumedCity::cellValue, 6), Num(&ResumedCity::defence, 3)};
    }
};

// "iiff": the saved state of a player who resumes; generalCount is the number of generals.
struct ResumeState {
    int gold = 0;
    int score = 0;
    int x = 0;
    int y = 0;
    int generalCount = 0;
    std::vector<ResumedGeneral> generals;
    std::vector<ResumedCity> cities;
    static constexpr std::string_view kKey = "iiff";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Gold(&ResumeState::gold), Gold(&ResumeState::score), BoardX(&ResumeState::x),
                          BoardY(&ResumeState::y), Num(&ResumeState::generalCount, 3, {0, 443}), Literal{"!"},
                          RecordList<ResumeState, ResumedGeneral>{&ResumeState::generals, '@', 443}, Literal{"@"},
                          RecordList<ResumeState, ResumedCity>{&ResumeState::cities, 0, 48}};
    }
    std::string Check() const {
        return static_cast<int>(generals.size()) == generalCount ? "" : "general count does not match the records";
    }
};

// "iiee": cityId only to the defender of a city duel, else 0.
struct BattleStart {
    int cityId = 0;
    int opponentIndex = 0;
    std::string opponentNickname;
    static constexpr std::string_view kKey = "iiee";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&BattleStart::cityId, 2, kCellOrNone), Index(&BattleStart::opponentIndex),
                          Free(&BattleStart::opponentNickname)};
    }
};

// "iinn": the first field is always 0.
struct ArenaMatchStart {
    int cityId = 0;
    int opponentIndex = 0;
    int ownGeneral = 0;
    int opponentGeneral = 0;
    std::string opponentNickname;
    static constexpr std::string_view kKey = "iinn";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&ArenaMatchStart::cityId, 2, kCellOrNone), Index(&ArenaMatchStart::opponentIndex),
                          General(&ArenaMatchStart::ownGeneral), General(&ArenaMatchStart::opponentGeneral),
                          Free(&ArenaMatchStart::opponentNickname)};
    }
};

// "iihh": the occupation's CityOwnershipReport body, echoed.
struct OccupationConfirmed {
    int x = 0;
    int y = 0;
    std::vector<int> garrison;  // 3 to 10 roster ids
    static constexpr std::string_view kKey = "iihh";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, BoardX(&OccupationConfirmed::x), BoardY(&OccupationConfirmed::y),
                          NumberRun<OccupationConfirmed>{&OccupationConfirmed::garrison, 3, kGeneral, 3, 10}};
    }
};

// "iiii": payer is the optional "执行任务的", the optional "新人" and the mover's nickname.
struct TollReceived {
    int x = 0;
    int y = 0;
    int toll = 0;
    std::string payer;
    static constexpr std::string_view kKey = "iiii";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, BoardX(&TollReceived::x), BoardY(&TollReceived::y), Num(&TollReceived::toll, 3),
                          Free(&TollReceived::payer)};
    }
};

// "iijj": one copy to the attacker, one to the owner.
struct SiegeReport {
    int general = 0;
    int stamina = 0;
    int troops = 0;
    int attackerScore = 0;  // 0 in the owner's copy
    int x = 0;
    int y = 0;
    int defence = 0;
    int surrenderedGeneral = 0;  // 0 none
    int ownerKept = 0;  // 1 in the attacker's copy; in the owner's 1 while the city still has an owner
    std::string report;
    static constexpr std::string_view kKey = "iijj";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, General(&SiegeReport::general), Num(&SiegeReport::stamina, 3),
                          Num(&SiegeReport::troops, 5), Gold(&SiegeReport::attackerScore), BoardX(&SiegeReport::x),
                          BoardY(&SiegeReport::y), Num(&SiegeReport::defence, 3),
                          Num(&SiegeReport::surrenderedGeneral, 3, kGeneralOrNone), Num(&SiegeReport::ownerKept, 1, kFlag),
                          Free(&SiegeReport::report)};
    }
};

// "iikk": check the code with DecodeItemCode before using it.
struct ItemFound {
    int itemCode = 0;
    static constexpr std::string_view kKey = "iikk";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Plain<ItemFound>{&ItemFound::itemCode, wire::kItemCode}}; }
};

// "iill"
struct TaxIncome {
    int cityCount = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "iill";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&TaxIncome::cityCount, 2), Num(&TaxIncome::gold, 5)};
    }
};

// "iimm": scoreReward and goldReward are the same amount.
struct ArenaReward {
    int tournamentScore = 0;
    int scoreReward = 0;
    int goldReward = 0;
    static constexpr std::string_view kKey = "iimm";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&ArenaReward::tournamentScore, 6), Gold(&ArenaReward::scoreReward),
                          Gold(&ArenaReward::goldReward)};
    }
};

// "iioo"
struct BeastEncounter {
    int beastKind = 0;
    int damage = 0;
    static constexpr std::string_view kKey = "iioo";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{kKey}, Num(&BeastEncounter::beastKind, 2, kBeastKind),
                          Plain<BeastEncounter>{&BeastEncounter::damage, kAnyNumber}};
    }
};

// "iipp"
struct BeastList {
    std::string text;
    static constexpr std::string_view kKey = "iipp";
    static constexpr auto Layout() { return std::tuple{wire::Literal{kKey}, wire::Free(&BeastList::text)}; }
};

// ---- Peer messages, "kk": the server relays them without the peer's index ----

// "kkaa": answered with PeerText.
struct PeerRecordQuery {
    int senderIndex = 0;
    int peerIndex = 0;
    static constexpr std::string_view kKey = "kkaa";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&PeerRecordQuery::senderIndex), PeerNumber<PeerRecordQuery>{&PeerRecordQuery::peerIndex},
                          Literal{"aa"}};
    }
};

// "kkbb": phrase 1-10 a taunt, 11-20 an emoticon.
struct PeerTaunt {
    int senderIndex = 0;
    int peerIndex = 0;
    int general = 0;
    int phrase = 0;
    static constexpr std::string_view kKey = "kkbb";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&PeerTaunt::senderIndex), PeerNumber<PeerTaunt>{&PeerTaunt::peerIndex}, Literal{"bb"},
                          General(&PeerTaunt::general), Plain<PeerTaunt>{&PeerTaunt::phrase, {1, 20}}};
    }
};

// "kkdd": a text for the peer's display box.
struct PeerText {
    int senderIndex = 0;
    int peerIndex = 0;
    std::string text;
    static constexpr std::string_view kKey = "kkdd";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&PeerText::senderIndex), PeerNumber<PeerText>{&PeerText::peerIndex}, Literal{"dd"},
                          Free(&PeerText::text)};
    }
};

// "kkff": the general sent into the duel.
struct FieldGeneral {
    int senderIndex = 0;
    int peerIndex = 0;
    int general = 0;
    static constexpr std::string_view kKey = "kkff";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&FieldGeneral::senderIndex), PeerNumber<FieldGeneral>{&FieldGeneral::peerIndex},
                          Literal{"ff"}, Plain<FieldGeneral>{&FieldGeneral::general, kGeneral}};
    }
};

// "kkgg": action kind 1 move, 2 special skill, 3 item, 4 beast attack.
struct BattleMove {
    int senderIndex = 0;
    int peerIndex = 0;
    int actionKind = 0;
    int actionId = 0;
    int weapon = 0;
    int armour = 0;
    int power = 0;
    static constexpr std::string_view kKey = "kkgg";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&BattleMove::senderIndex), PeerNumber<BattleMove>{&BattleMove::peerIndex},
                          Literal{"gg"}, Num(&BattleMove::actionKind, 1, {1, 4}), Num(&BattleMove::actionId, 3, kActionId),
                          Num(&BattleMove::weapon, 3, kWeaponOrNone), Num(&BattleMove::armour, 3, kArmourOrNone),
                          Plain<BattleMove>{&BattleMove::power, kAnyNumber}};
    }
};

// "kkhh": above 0 the fallen general surrenders (his id), below 0 minus the id of the killed, 0 retreat.
struct GeneralFallen {
    int senderIndex = 0;
    int peerIndex = 0;
    int outcome = 0;
    static constexpr std::string_view kKey = "kkhh";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&GeneralFallen::senderIndex), PeerNumber<GeneralFallen>{&GeneralFallen::peerIndex},
                          Literal{"hh"}, Plain<GeneralFallen>{&GeneralFallen::outcome, kOutcome}};
    }
};

// "kkii": the withdrawing player's gold after the cost.
struct BattleWithdrawal {
    int senderIndex = 0;
    int peerIndex = 0;
    int gold = 0;
    static constexpr std::string_view kKey = "kkii";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&BattleWithdrawal::senderIndex),
                          PeerNumber<BattleWithdrawal>{&BattleWithdrawal::peerIndex}, Literal{"ii"},
                          Plain<BattleWithdrawal>{&BattleWithdrawal::gold, kAnyNumber}};
    }
};

// "kkjj": answered with PeerText.
struct PeerGeneralStatusQuery {
    int senderIndex = 0;
    int peerIndex = 0;
    static constexpr std::string_view kKey = "kkjj";
    static constexpr auto Layout() {
        using namespace wire;
        return std::tuple{Literal{"kk"}, Index(&PeerGeneralStatusQuery::senderIndex),
                          PeerNumber<PeerGeneralStatusQuery>{&PeerGeneralStatusQuery::peerIndex}, Literal{"jj"}};
    }
};

}  // namespace lc

/*
 * Checks the text protocol's message catalogue against exact expected layouts. Each case builds a
 * message, writes it, derives its key from the expected text, and reads that text back to write it
 * again, so one table covers writing, keying and reading at once. Further tests check named
 * fields, the relayed peer form, garrison lists, refusal of malformed texts, NUL-terminated text,
 * keys of short texts, and how the writer keeps overwide fields within their width.
 */
#include <gtest/gtest.h>

#include <functional>

#include "protocol/wire_messages.h"

namespace lc {
namespace {

// One catalogue message: its fields, the exact text they make, and a reader that writes back
// what it read, so the case checks both directions and the key.
struct CatalogueCase {
    // The type's own kKey, which must equal what MessageKey derives from the expected text.
    std::string key;
    // Written when the case is built, so a writer fault shows as a mismatch with expected, not as
    // a thrown error.
    std::string written;
    std::string expected;
    // Reads a text as the case's own type and writes the result again; it gives nullopt when
    // reading fails, so a refused text compares unequal to expected.
    std::function<std::optional<std::string>(std::string_view)> readBack;
};

// M is deduced from the message, so the reader lambda needs no captures: the type is fixed in
// ReadMessage<M>.
template <class M>
CatalogueCase Case(const M& message, std::string expected) {
    return {std::string(M::kKey), WriteMessage(message), std::move(expected), [](std::string_view text) -> std::optional<std::string> {
                auto read = ReadMessage<M>(text);
                // A failed read yields nullopt here; the reason is left to ReadMessage's error
                // member, which the refusal tests use.
                if (!read) return std::nullopt;
                return WriteMessage(*read);
            }};
}

// Every field of a MoveResult is set, so each is checked in place: "ss34     2    30
// 55120曹操_占领" traces as cell 34, then owner 2, toll 30 and value 55 each right-aligned in six
// columns, then defence 120 in three, then the owner text running to the end.
MoveResult OwnedCell() {
    MoveResult m;
    m.cellId = 34;
    m.ownerIndex = 2;
    m.toll = 30;
    m.cellValue = 55;
    m.defence = 120;
    m.ownerText = "曹操_占领";
    return m;
}

// Only the cell and defence are set; the unset fields still take their columns as zeros, and
// defence 5 is padded to three: "tt86     0     0     0  5".
CellView FreeCell() {
    CellView m;
    m.cellId = 86;
    m.defence = 5;
    return m;
}

// Some types appear twice to cover alternative forms: GameOverReport without an opponent drops
// that field, and DuelResultReport's lost city takes two columns, " 0" or "45". ChatPost and
// ChatLine give the same text and key "xx".
std::vector<CatalogueCase> Catalogue() {
    return {
        Case(ClientIdentification{1, "列城烽烟", "(V1.82", "WDC WD10SN1234"}, "bb01  列城烽烟    (V1.82WDC WD10SN1234"),
        Case(ClientIdentification{2, "x", "y", ""}, "bb02         x         y"),
        Case(NicknameRegistration{"张飞"}, "gg张飞"),
        Case(ResumeLogin{"孙策", "", 12}, "nn      孙策              12"),
        Case(ChatPost{"张飞说：你好"}, "xx张飞说：你好"),
        Case(ChallengeRequest{250, "关羽"}, "hh     250关羽"),
        Case(ChallengeAccept{"关羽"}, "jj关羽"),
        Case(RecruitVisit{101, 5000, 12, 3}, "ll101    5000  12   3"),
        Case(OpponentTimeout{3, 14}, "qq     3    14"),
        Case(GameOverReport{3, std::nullopt}, "pp     3"),
        Case(GameOverReport{3, -1}, "pp     3    -1"),
        Case(PlayerListQuery{}, "ffhh"),
        Case(ChallengeRefusal{5, "吕布"}, "ffaa     5吕布"),
        Case(NewsPageQuery{-2}, "ffbb-2"),
        Case(ChatLogPageQuery{0}, "ffll0"),
        Case(CellLookQuery{7, 9, 0}, "ffcc     790"),
        Case(MoveRequest{7, 3, 4, 1, 120}, "ffdd     7341     120"),
        Case(CityAttackRequest{7, 3, 4, 56}, "ffee     734 56"),
        Case(CityDescriptionQuery{8, 6}, "ffff86"),
        Case(TalentListQuery{1, 1}, "ffgg11"),
        Case(OfflineEventsQuery{44}, "ffii44"),
        Case(BattlefieldSearchRequest{2, 5, 5}, "ffjj     255"),
        Case(TournamentEntryRequest{2, 443, 99, 8, 6}, "ffnn     2443      9986"),
        Case(ArenaChallengeRequest{2, 17, 1, 6, 4}, "ffoo     2 17164"),
        Case(BeastHuntRequest{2, 0, 0}, "ffPP     200"),
        Case(WatchRequest{2, 9}, "ffmm     2     9"),
        Case(SetPasswordReport{4, "secret"}, "mm     4aasecret"),
        Case(DuelResultReport{4, 10, 0, 1500, 800, 12000, 0}, "mm     4bb 10  0 1500     800   12000 0"),
        Case(DuelResultReport{4, 10, 35, 0, 0, 0, 45}, "mm     4bb 10 35    0       0       045"),
        Case(GeneralCareReport{4, 10, 100, 2000, 300}, "mm     4cc 10100 2000     300"),
        Case(StanceReport{4, 5}, "mm     4dd5"),
        Case(RiddleRewardReport{4, 200}, "mm     4ee200"),
        Case(CityOwnershipReport{4, 3, 4, "  1  2  3"}, "mm     4ff34  1  2  3"),
        Case(CityOwnershipReport{4, 3, 4, "张飞放弃了许昌"}, "mm     4ff34张飞放弃了许昌"),
        Case(CityDefenceReport{4, 2, 3, 990, 10}, "mm     4hh23990      10"),
        Case(GarrisonReport{4, 10, 0, 0, 50}, "mm     4ii 1000      50"),
        Case(CourtingRequest{4, 10, 200}, "mm     4jj 10200"),
        Case(GoldScoreReport{4, 1, -5}, "mm     4kk       1      -5"),
        Case(EquipmentReport{4, 2, 10, 28, 0}, "mm     4ll2 10 28       0"),
        Case(ChatAcceptReport{4, 1}, "mm     4mm1"),
        Case(TaskRewardReport{4, 100, 20, ""}, "mm     4nn     100      20"),
        Case(HuntResultReport{4, -1, 7, 2, 25}, "mm     4pp-172 25"),
        Case(LostHeartReport{4, 10, 0}, "mm     4oo 10 0"),
        Case(LostHeartReport{4, 10, 45}, "mm     4oo 1045"),
        Case(ErrorNotice{"服务器已满"}, "aa服务器已满"),
        Case(IdentityRequest{}, "bb"),
        Case(DisplayText{"第一行\r\n第二行"}, "cc第一行\r\n第二行"),
        Case(PlayerList{0, {}}, "ee  0"),
        Case(PlayerList{3, {{"张飞@许昌_战斗中", 2}, {"关羽@沙漠", 11}}}, "ee  3张飞@许昌_战斗中\t2\t关羽@沙漠\t11\t"),
        Case(ChallengeNotice{3, 4, 250, "吕布"}, "hh34     250吕布"),
        Case(Proclamation{5}, "rr5"),
        Case(OwnedCell(), "ss34     2    30    55120曹操_占领"),
        Case(FreeCell(), "tt86     0     0     0  5"),
        Case(PlaySound{"drop_w3_1"}, "uudrop_w3_1"),
        Case(TalentList{{{"貂蝉_新人@保护", 77}, {"赵云_张飞", 5}}}, "vv貂蝉_新人@保护\t77\t赵云_张飞\t5\t"),
        Case(CourtingSuccess{77, "貂蝉投奔了你"}, "ww 77貂蝉投奔了你"),
        Case(ChatLine{"张飞说：你好"}, "xx张飞说：你好"),
        Case(ArenaList{{{"密林普通擂台"}, {"密林文官擂台_擂主@荀彧"}, {"密林武将擂台_擂主@吕布_比武中"}, {"密林无差别擂台"}}},
             "yy密林普通擂台\t密林文官擂台_擂主@荀彧\t密林武将擂台_擂主@吕布_比武中\t密林无差别擂台\t"),
        Case(LivenessProbe{}, "test"),
        Case(NicknameTaken{}, "ddname"),
        Case(OpponentGone{}, "ddoff"),
        Case(FallenConfirmation{-77}, "ddbb-77"),
        Case(ChallengeBlocked{2}, "ddcc2"),
        Case(WatchRequestNotice{2}, "dddd     2"),
        Case(IndexAssigned{12}, "iidd12"),
        Case(LordAssigned{1, 5, 3}, "iigg  153"),
        Case(GeneralRecruited{88, 2, 2}, "iicc 8822"),
        Case(ResumeState{500, 0, 1, 1, 0, {}, {}}, "iiff     500       011  0!@"),
        Case(ResumeState{500, 3, 8, 6, 2, {{1, 100, 2000, 5, 3, 0, 0, 0}, {56, 45, 80, 12, 1, 3, 4, 2}}, {{3, 4, 30, 55, 120}}},
             "iiff     500       386  2!  1100 2000  5  300  0\t 56 45   80 12  134  2\t@34    30    55120\t"),
        Case(BattleStart{34, 9, "吕布"}, "iiee34     9吕布"),
        Case(ArenaMatchStart{0, 9, 56, 101, "吕布"}, "iinn 0     9 56101吕布"),
        Case(OccupationConfirmed{3, 4, {1, 2, 3}}, "iihh34  1  2  3"),
        Case(TollReceived{3, 4, 0, "执行任务的新人张飞"}, "iiii34  0执行任务的新人张飞"),
        Case(SiegeReport{56, 40, 900, 0, 3, 4, 100, 0, 1, "城池失守"}, "iijj 56 40  900       034100  01城池失守"),
        Case(ItemFound{13005}, "iikk13005"),
        Case(TaxIncome{3, 450}, "iill 3  450"),
        Case(ArenaReward{4, 400, 400}, "iimm     4     400     400"),
        Case(BeastEncounter{23, 180}, "iioo23180"),
        Case(BeastList{"巨猿在许昌"}, "iipp巨猿在许昌"),
        Case(PeerRecordQuery{3, 9}, "kk     3     9aa"),
        Case(PeerTaunt{3, 9, 56, 12}, "kk     3     9bb 5612"),
        Case(PeerText{3, 9, "战报"}, "kk     3     9dd战报"),
        Case(FieldGeneral{3, 9, 56}, "kk     3     9ff56"),
        Case(BattleMove{3, 9, 2, 110, 0, 28, -3}, "kk     3     9gg2110  0 28-3"),
        Case(GeneralFallen{3, 9, -56}, "kk     3     9hh-56"),
        Case(BattleWithdrawal{3, 9, 0}, "kk     3     9ii0"),
        Case(PeerGeneralStatusQuery{3, 9}, "kk     3     9jj"),
    };
}

// All cases share one test, so SCOPED_TRACE names the failing one. The round trip on the expected
// text shows that reading loses no field the writer puts out.
TEST(WireCatalogue, EveryMessageWritesItsLayoutAndReadsItBack) {
    for (const CatalogueCase& c : Catalogue()) {
        SCOPED_TRACE(c.key + " " + c.expected);
        EXPECT_EQ(c.written, c.expected);
        EXPECT_EQ(MessageKey(c.expected), c.key);
        EXPECT_EQ(c.readBack(c.expected), c.expected);
    }
}

// A round trip can pass even when fields land in the wrong member, so these reads are checked by
// name. For example, "ffdd     7341     120" is index 7 in six columns, x 3, y 4 and the
// cheap-toll flag 1 in one column each, then power 120 in eight.
TEST(WireCatalogue, FieldsComeBackByName) {
    auto move = ReadMessage<MoveRequest>("ffdd     7341     120");
    ASSERT_TRUE(move) << move.error;
    EXPECT_EQ(move->playerIndex, 7);
    EXPECT_EQ(move->x, 3);
    EXPECT_EQ(move->y, 4);
    EXPECT_EQ(move->cheapToll, 1);
    EXPECT_EQ(move->armyPower, 120);

    // Padding is stripped from both text fields, so the nickname and password come back without
    // spaces.
    auto login = ReadMessage<ResumeLogin>("nn  曹操曹操      abcd     7");
    ASSERT_TRUE(login) << login.error;
    EXPECT_EQ(login->nickname, "曹操曹操");
    EXPECT_EQ(login->password, "abcd");
    EXPECT_EQ(login->playerIndex, 7);

    // After the fixed header, "!" opens the TAB-ended general records and "@" the city records.
    // The general count in the header (1 here) must match the records that follow.
    auto resume = ReadMessage<ResumeState>("iiff     500       386  1!  1100 2000  5  300  0\t@34    30    55120\t");
    ASSERT_TRUE(resume) << resume.error;
    ASSERT_EQ(resume->generals.size(), 1u);
    EXPECT_EQ(resume->generals[0].troops, 2000);
    ASSERT_EQ(resume->cities.size(), 1u);
    EXPECT_EQ(resume->cities[0].defence, 120);

    // Each player-list record is a label and an index, each ended by a TAB.
    auto list = ReadMessage<PlayerList>("ee  3张飞@许昌_战斗中\t2\t");
    ASSERT_TRUE(list) << list.error;
    EXPECT_EQ(list->entries[0].label, "张飞@许昌_战斗中");
    EXPECT_EQ(list->entries[0].playerIndex, 2);
}

// The lost-city field reads as 0 whether it is written "00" or " 0", though the writer puts out "
// 0".
TEST(WireCatalogue, NoCityLostReadsZeroInBothForms) {
    for (const char* text : {"mm     4bb 10  0 1500     800   1200000", "mm     4bb 10  0 1500     800   12000 0"}) {
        auto report = ReadMessage<DuelResultReport>(text);
        ASSERT_TRUE(report) << text << ": " << report.error;
        EXPECT_EQ(report->lostCity, 0);
    }
}

// In the relayed form the peer index is gone, and the sub-code follows straight after the
// six-column sender index. That is why MessageKey needs PeerForm::Relayed to find "gg" and give
// "kkgg".
TEST(WireCatalogue, PeerMessagesAreRelayedWithTheSenderIndexAsWritten) {
    const BattleMove move{3, 9, 1, 12, 5, 2, 40};
    EXPECT_EQ(WriteRelayed(move), "kk     3gg1 12  5  240");
    auto relayed = ReadRelayed<BattleMove>(WriteRelayed(move));
    ASSERT_TRUE(relayed) << relayed.error;
    EXPECT_EQ(relayed->senderIndex, 3);
    EXPECT_EQ(relayed->power, 40);
    EXPECT_EQ(MessageKey("kk     3gg1 12  5  240", PeerForm::Relayed), "kkgg");

    // The server forwards the six sender bytes untouched, even an unusual but valid spelling.
    EXPECT_EQ(RelayPeerMessage("kk000003     9ff56"), "kk000003ff56");
    // Relaying drops the six-column peer field and keeps the rest: "kk     3     9aa" becomes "kk
    // 3aa".
    EXPECT_EQ(RelayPeerMessage(WriteMessage(PeerRecordQuery{3, 9})), "kk     3aa");
    // The envelope splits out sender, peer and the two-letter sub-code without reading the body.
    auto envelope = ReadPeerEnvelope("kk     3     9gg1 12  5  240");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->senderIndex, 3);
    EXPECT_EQ(envelope->peerIndex, 9);
    EXPECT_EQ(envelope->subCode, "gg");
    // These are refused by both functions: a missing sub-code, a non-numeric peer, sender 0, and a
    // bare "kk".
    for (const char* bad : {"kk     3     9", "kk     3    x9gg", "kk     0     9gg", "kk"}) {
        EXPECT_FALSE(ReadPeerEnvelope(bad)) << bad;
        EXPECT_FALSE(RelayPeerMessage(bad)) << bad;
    }
}

// A garrison is three to ten numbers of three columns each, and anything else gives no value. This
// lets an ownership report's trailing field be either a garrison or news text, as the catalogue's
// two CityOwnershipReport cases show.
TEST(WireCatalogue, GarrisonOrNewsInAnOwnershipReport) {
    EXPECT_EQ(ReadGarrison("  1  2  3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ReadGarrison("  1  2  3  4  5  6  7  8  9 10")->size(), 10u);
    EXPECT_FALSE(ReadGarrison("  1  2"));                                 // too few
    EXPECT_FALSE(ReadGarrison("  1  2  3  4  5  6  7  8  9 10 11"));      // too many
    EXPECT_FALSE(ReadGarrison("张飞放弃了许昌"));
    EXPECT_FALSE(ReadGarrison("  1  2  3 4"));                            // a torn field
}

// Texts that are not the message they claim to be: each is refused with a reason.
TEST(WireReading, MalformedMessagesAreRefused) {
    // Each case pairs a text with a reader for the type it claims to be, and what labels a
    // failure.
    struct Bad {
        const char* what;
        std::function<std::string(std::string_view)> read;  // the error, empty when it was read
        std::string text;
    };
    // The tag is passed only for its type, so a default-constructed message serves. The reader
    // that comes back gives ReadMessage's error string.
    auto as = [](auto tag) {
        using M = decltype(tag);
        return [](std::string_view text) { return ReadMessage<M>(text).error; };
    };
    // Each text breaks exactly one rule: a field width, the code, an index range (0 or negative),
    // a flag or kind range, a board bound, trailing bytes, a list separator, or a record count.
    const std::vector<Bad> cases = {
        {"short fixed field", as(MoveRequest{}), "ffdd     734"},
        {"empty", as(MoveRequest{}), ""},
        {"wrong code", as(MoveRequest{}), "ffcc     7341     120"},
        {"non-numeric index", as(MoveRequest{}), "ffdd    x7341     120"},
        {"index 0", as(MoveRequest{}), "ffdd     0341     120"},
        {"negative index", as(OpponentTimeout{}), "qq    -3    14"},
        {"cheap-toll flag 2", as(MoveRequest{}), "ffdd     7342     120"},
        {"trailing bytes", as(MoveRequest{}), "ffdd     7341     1205"},
        {"anything after ffhh", as(PlayerListQuery{}), "ffhh "},
        {"x off the board", as(CityAttackRequest{}), "ffee     794 56"},
        {"y off the board", as(CityDescriptionQuery{}), "ffff17"},
        {"roster id 444", as(CityAttackRequest{}), "ffee     734444"},
        {"roster id 0", as(LordAssigned{}), "iigg  011"},
        {"arena kind 5", as(ArenaChallengeRequest{}), "ffoo     2 17165"},
        {"beast kind 26", as(BeastEncounter{}), "iioo260"},
        {"cell id with y 7", as(BattleStart{}), "iiee37     9吕布"},
        {"lost city 19", as(DuelResultReport{}), "mm     4bb 10  0 1500     800   1200019"},
        {"stance 4", as(StanceReport{}), "mm     4dd4"},
        {"plain number with junk", as(IndexAssigned{}), "iidd12a"},
        {"plain number empty", as(IndexAssigned{}), "iidd"},
        {"plain number beyond int", as(NewsPageQuery{}), "ffbb99999999999"},
        {"proclamation 6", as(Proclamation{}), "rr6"},
        {"item code kind 4", as(ItemFound{}), "iikk41001"},
        {"weapon 101 in a move", as(BattleMove{}), "kk     3     9gg1 12101  240"},
        {"action kind 0", as(BattleMove{}), "kk     3     9gg0 12  5  240"},
        {"list record without TAB", as(PlayerList{}), "ee  3张飞@许昌\t2"},
        {"list index not a number", as(PlayerList{}), "ee  3张飞@许昌\tx\t"},
        {"three arenas", as(ArenaList{}), "yya\tb\tc\t"},
        {"general count mismatch", as(ResumeState{}), "iiff     500       386  2!  1100 2000  5  300  0\t@"},
        {"resume without @", as(ResumeState{}), "iiff     500       386  0!"},
        {"torn general record", as(ResumeState{}), "iiff     500       386  1!  1100 2000  5  300\t@"},
        {"garrison too small", as(OccupationConfirmed{}), "iihh34  1  2"},
        {"password field too short", as(ResumeLogin{}), "nn      孙策     7"},
        {"identification kind 03", as(ClientIdentification{}), "bb03  列城烽烟    (V1.82x"},
        {"game over opponent torn", as(GameOverReport{}), "pp     3  -1"},
        {"relayed form read as sent", as(BattleMove{}), "kk     3gg1 12  5  240"},
    };
    // Only refusal is checked, not which reason is given; an empty error means the text was read.
    for (const Bad& c : cases) {
        const std::string error = c.read(c.text);
        EXPECT_FALSE(error.empty()) << c.what << ": \"" << c.text << "\" was read";
    }
}

TEST(WireReading, TextEndsAtTheFirstNul) {
    // The explicit length keeps the embedded NUL in the string. Reading and keying stop there, so
    // "junk" does not count as trailing bytes, unlike the refused "ffhh ".
    const std::string text("ffhh\0junk", 9);
    EXPECT_TRUE(ReadMessage<PlayerListQuery>(text));
    EXPECT_EQ(MessageKey(text), "ffhh");
}

// The key is empty when the text is too short to hold it. The "ff" family needs a sub-code after
// its prefix, and "mm" needs one after the six-column index, which "mm     4" lacks. An unknown
// code such as "zz" still yields its two letters.
TEST(WireReading, KeysOfShortAndFamilyTexts) {
    EXPECT_EQ(MessageKey("f"), "");
    EXPECT_EQ(MessageKey("ff"), "");
    EXPECT_EQ(MessageKey("mm     4"), "");
    EXPECT_EQ(MessageKey("zz123"), "zz");
    EXPECT_EQ(MessageKey("ddbb-77"), "ddbb");
}

// The writer holds each value to its field width: in eight columns, 123456789 becomes 99999999 and
// -99999999 becomes -9999999.
TEST(WireWriting, FieldsThatDoNotFitKeepTheLayout) {
    // Too wide a value or text would shift every later field; the writer holds it to the width.
    EXPECT_EQ(WriteMessage(GoldScoreReport{4, 123456789, -99999999}), "mm     4kk99999999-9999999");
    // A nickname too long for its field is cut to the whole characters that fit, and the later
    // fields stay in their columns.
    EXPECT_EQ(WriteMessage(ResumeLogin{"一二三四五六", "", 1}), "nn一二三四五               1");
    // A TAB inside a label is written as a space, so the record separators stay intact and the
    // text still reads.
    const std::string withTab = WriteMessage(PlayerList{1, {{"a\tb", 2}}});
    EXPECT_EQ(withTab, "ee  1a b\t2\t");
    EXPECT_TRUE(ReadMessage<PlayerList>(withTab));
}

}  // namespace
}  // namespace lc

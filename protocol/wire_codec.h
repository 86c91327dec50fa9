#pragma once
// The wire codec. Every message is a struct (wire_messages.h) with a Layout(): the list of its
// pieces in wire order. That one list drives both WriteMessage and ReadMessage, so a message
// cannot be written one way and read another.
//
// Reading is strict: the text must have exactly the layout's length, every fixed-width and plain
// number must be a number inside its field's range, and a failure is a ReadResult without a
// message and with a reason; nothing is thrown and nothing out of range gets through.
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace lc {

// The values a numeric field accepts: lo..hi, and when valid is set, only those it accepts.
struct FieldRange {
    int lo = INT_MIN;
    int hi = INT_MAX;
    bool (*valid)(int) = nullptr;
};

// What fits a printf "%<width>d" field: -9..99 for width 2, 0..9 for width 1.
constexpr FieldRange Fits(int width) {
    long long hi = 1;
    for (int i = 0; i < width && hi <= INT_MAX; ++i) hi *= 10;
    hi -= 1;
    long long lo = width <= 1 ? 0 : -(hi / 10);
    return {static_cast<int>(lo < INT_MIN ? INT_MIN : lo), static_cast<int>(hi > INT_MAX ? INT_MAX : hi)};
}

bool IsBoardCellId(int cellId);        // x*10+y with x 1..8 and y 1..6
bool IsBoardCellIdOrNone(int cellId);  // the same, or 0
bool IsStanceState(int state);         // 0, 1, 2, 3 or 5

namespace wire {

inline constexpr FieldRange kAnyNumber{};
inline constexpr FieldRange kIndex{1, 999999};          // a player index
inline constexpr FieldRange kIndexOrNone{0, 999999};
inline constexpr FieldRange kBoardX{1, 8};
inline constexpr FieldRange kBoardY{1, 6};
inline constexpr FieldRange kBoardXOrNone{0, 8};        // 0 with y 0: no cell
inline constexpr FieldRange kBoardYOrNone{0, 6};
inline constexpr FieldRange kGeneral{1, 443};           // a roster id
inline constexpr FieldRange kGeneralOrNone{0, 443};
inline constexpr FieldRange kWeaponOrNone{0, 100};
inline constexpr FieldRange kArmourOrNone{0, 28};
inline constexpr FieldRange kEquipment{1, 100};         // a weapon or an armour id
inline constexpr FieldRange kActionId{0, 110};          // the largest action table: special skills
inline constexpr FieldRange kBeastKind{1, 25};
inline constexpr FieldRange kOutcome{-443, 443};        // a roster id, its negative, or 0
inline constexpr FieldRange kFlag{0, 1};
inline constexpr FieldRange kCell{11, 86, IsBoardCellId};
inline constexpr FieldRange kCellOrNone{0, 86, IsBoardCellIdOrNone};
inline constexpr FieldRange kItemCode{10000, 39999};    // kind 1-3; the item code decoder checks the rest

// The pieces of a layout.
struct Literal {  // bytes that must be there: a code, a sub-code, a separator
    std::string_view text;
};
template <class M>
struct Number {  // printf "%<width>d", or "%0<width>d" with zeroPad
    int M::*field;
    int width;
    FieldRange range;
    bool zeroPad = false;
};
template <class M>
struct PeerNumber {  // the peer's "%6d" index of a "kk" message, left out as the server relays it
    int M::*field;
};
template <class M>
struct OptionalNumber {  // a last "%<width>d" field that may be left out
    std::optional<int> M::*field;
    int width;
    FieldRange range;
};
template <class M>
struct PaddedText {  // printf "%<width>s"; read back without its left padding
    std::string M::*field;
    int width;
};
template <class M>
struct Plain {  // a number without padding: the rest of the message, or of a list record
    int M::*field;
    FieldRange range;
};
template <class M>
struct FreeText {  // the rest of the message, or of a list record
    std::string M::*field;
};
template <class M>
struct NumberRun {  // minCount..maxCount "%<width>d" fields up to the end of the message
    std::vector<int> M::*field;
    int width;
    FieldRange range;
    int minCount;
    int maxCount;
};
template <class M, class R>
struct RecordList {  // records of R's layout, each ended by TAB, up to the byte `end` (0: message end)
    std::vector<R> M::*field;
    char end;
    int maxCount;
};

// Layout shorthands for the catalogue.
template <class M> constexpr Number<M> Num(int M::*f, int width, FieldRange r) { return {f, width, r}; }
template <class M> constexpr Number<M> Num(int M::*f, int width) { return {f, width, Fits(width)}; }
template <class M> constexpr Number<M> Index(int M::*f) { return {f, 6, kIndex}; }
template <class M> constexpr Number<M> General(int M::*f) { return {f, 3, kGeneral}; }
template <class M> constexpr Number<M> BoardX(int M::*f) { return {f, 1, kBoardX}; }
template <class M> constexpr Number<M> BoardY(int M::*f) { return {f, 1, kBoardY}; }
template <class M> constexpr Number<M> Gold(int M::*f) { return {f, 8, Fits(8)}; }
template <class M> constexpr PaddedText<M> Text10(std::string M::*f) { return {f, 10}; }
template <class M> constexpr FreeText<M> Free(std::string M::*f) { return {f}; }

// The reading position in one message.
struct Cursor {
    explicit Cursor(std::string_view message) : text(message) {}
    std::string_view text;
    size_t pos = 0;
    bool inRecord = false;  // a plain or free field ends at the next TAB
    bool relayed = false;   // a "kk" message as the server forwards it
    std::string error;      // the first failure
    bool Failed() const { return !error.empty(); }
    void Fail(std::string_view why);
};

struct WriteMode {
    bool relayed = false;
    bool inRecord = false;
};

// Primitives (wire_codec.cpp).
void PutNumber(std::string& out, int value, int width, bool zeroPad);
void PutPaddedText(std::string& out, std::string_view text, int width);
void PutFreeText(std::string& out, std::string_view text, bool inRecord);
void TakeLiteral(Cursor& c, std::string_view text);
int TakeNumber(Cursor& c, int width, const FieldRange& range);
std::string TakePaddedText(Cursor& c, int width);
std::string_view TakeRest(Cursor& c);
int TakePlain(Cursor& c, const FieldRange& range);
bool AtListEnd(const Cursor& c, char end);
std::string_view UpToFirstNul(std::string_view text);

// Writing, piece by piece.
template <class M>
void WritePiece(std::string& out, const M&, const Literal& p, WriteMode) { out += p.text; }
template <class M, class F>
void WritePiece(std::string& out, const M& m, const Number<F>& p, WriteMode) { PutNumber(out, m.*p.field, p.width, p.zeroPad); }
template <class M, class F>
void WritePiece(std::string& out, const M& m, const PeerNumber<F>& p, WriteMode mode) {
    if (!mode.relayed) PutNumber(out, m.*p.field, 6, false);
}
template <class M, class F>
void WritePiece(std::string& out, const M& m, const OptionalNumber<F>& p, WriteMode) {
    if (m.*p.field) PutNumber(out, *(m.*p.field), p.width, false);
}
template <class M, class F>
void WritePiece(std::string& out, const M& m, const PaddedText<F>& p, WriteMode) { PutPaddedText(out, m.*p.field, p.width); }
template <class M, class F>
void WritePiece(std::string& out, const M& m, const Plain<F>& p, WriteMode) { out += std::to_string(m.*p.field); }
template <class M, class F>
void WritePiece(std::string& out, const M& m, const FreeText<F>& p, WriteMode mode) { PutFreeText(out, m.*p.field, mode.inRecord); }
template <class M, class F>
void WritePiece(std::string& out, const M& m, const NumberRun<F>& p, WriteMode) {
    for (int v : m.*p.field) PutNumber(out, v, p.width, false);
}
template <class M, class L>
void WriteLayout(std::string& out, const M& m, const L& layout, WriteMode mode) {
    std::apply([&](const auto&... piece) { (WritePiece(out, m, piece, mode), ...); }, layout);
}
template <class M, class F, class R>
void WritePiece(std::string& out, const M& m, const RecordList<F, R>& p, WriteMode mode) {
    for (const R& record : m.*p.field) {
        WriteLayout(out, record, R::Layout(), WriteMode{mode.relayed, true});
        out += '\t';
    }
}

// Reading, piece by piece; each stops at the first failure.
template <class M>
void ReadPiece(Cursor& c, M&, const Literal& p) { TakeLiteral(c, p.text); }
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const Number<F>& p) { m.*p.field = TakeNumber(c, p.width, p.range); }
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const PeerNumber<F>& p) {
    if (!c.relayed) m.*p.field = TakeNumber(c, 6, kIndex);
}
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const OptionalNumber<F>& p) {
    if (c.pos < c.text.size()) m.*p.field = TakeNumber(c, p.width, p.range);
}
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const PaddedText<F>& p) { m.*p.field = TakePaddedText(c, p.width); }
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const Plain<F>& p) { m.*p.field = TakePlain(c, p.range); }
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const FreeText<F>& p) { m.*p.field = std::string(TakeRest(c)); }
template <class M, class F>
void ReadPiece(Cursor& c, M& m, const NumberRun<F>& p) {
    auto& values = m.*p.field;
    while (!c.Failed() && c.pos < c.text.size() && static_cast<int>(values.size()) < p.maxCount)
        values.push_back(TakeNumber(c, p.width, p.range));
    if (!c.Failed() && static_cast<int>(values.size()) < p.minCount) c.Fail("too few numbers in the run");
}
template <class M, class L>
void ReadLayout(Cursor& c, M& m, const L& layout) {
    // Each piece in turn, stopping at the first that fails.
    std::apply([&](const auto&... piece) { (void)((ReadPiece(c, m, piece), !c.Failed()) && ...); }, layout);
}
template <class M, class F, class R>
void ReadPiece(Cursor& c, M& m, const RecordList<F, R>& p) {
    auto& records = m.*p.field;
    const bool outer = c.inRecord;
    c.inRecord = true;
    while (!c.Failed() && !AtListEnd(c, p.end)) {
        if (static_cast<int>(records.size()) == p.maxCount) {
            c.Fail("too many list records");
            break;
        }
        R record{};
        ReadLayout(c, record, R::Layout());
        TakeLiteral(c, "\t");
        records.push_back(std::move(record));
    }
    c.inRecord = outer;
}

}  // namespace wire

// The outcome of reading one message: the message, or why it was refused.
template <class M>
struct ReadResult {
    std::optional<M> message;
    std::string error;
    explicit operator bool() const { return message.has_value(); }
    const M& operator*() const { return *message; }
    const M* operator->() const { return &*message; }
};

namespace wire {
template <class M>
ReadResult<M> ReadAs(std::string_view text, bool relayed) {
    Cursor c{UpToFirstNul(text)};
    c.relayed = relayed;
    M m{};
    ReadLayout(c, m, M::Layout());
    if (!c.Failed() && c.pos != c.text.size()) c.Fail("bytes after the last field");
    if constexpr (requires(const M& x) { x.Check(); }) {
        if (!c.Failed()) c.Fail(m.Check());
    }
    if (c.Failed()) return {std::nullopt, std::string(M::kKey) + ": " + c.error};
    return {std::move(m), {}};
}
}  // namespace wire

// The text of a message as its author sends it.
template <class M>
std::string WriteMessage(const M& m) {
    std::string out;
    wire::WriteLayout(out, m, M::Layout(), {});
    return out;
}
// A received message of the expected type (the text up to a NUL byte, if any).
template <class M>
ReadResult<M> ReadMessage(std::string_view text) {
    return wire::ReadAs<M>(text, false);
}
// A "kk" peer message as the server forwards it: without the peer's index.
template <class M>
std::string WriteRelayed(const M& m) {
    std::string out;
    wire::WriteLayout(out, m, M::Layout(), {.relayed = true});
    return out;
}
template <class M>
ReadResult<M> ReadRelayed(std::string_view text) {
    return wire::ReadAs<M>(text, true);
}

// Which of the two "kk" forms a text is in: as a client sends it, or as the server forwards it.
enum class PeerForm { Sent, Relayed };

// The catalogue key of a received text, as the messages' kKey: "ffdd", "ddname", "mmbb" (the
// sub-code after the sender's index), "kkgg" (after the indices of the given form), "test",
// else the two-letter code. Empty when the text is too short to hold its key.
std::string MessageKey(std::string_view text, PeerForm form = PeerForm::Sent);

// The head of a "kk" message as a client sends it, for the relay.
struct PeerEnvelope {
    int senderIndex = 0;
    int peerIndex = 0;
    std::string subCode;
    static constexpr std::string_view kKey = "kk";
};
ReadResult<PeerEnvelope> ReadPeerEnvelope(std::string_view text);
// What the server forwards to the peer: "kk", the sender's six bytes as received, the sub-code
// and the body; nullopt when the head does not read.
std::optional<std::string> RelayPeerMessage(std::string_view text);

// The garrison of an occupation in the body of a CityOwnershipReport: 3 to 10 "%3d" roster ids;
// nullopt when the body is anything else (a news text: the city is given up).
std::optional<std::vector<int>> ReadGarrison(std::string_view body);

}  // namespace lc

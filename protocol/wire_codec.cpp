/*
 * Implements the byte-level primitives that the layout-driven writer and reader in wire_codec.h
 * call, plus hand-written readers for texts whose key or head needs special treatment. Writers
 * clamp numbers and cut texts so every fixed field keeps its width. Readers share one Cursor: the
 * first failure is stored in it, and after that each Take call returns zero or empty without
 * moving. MessageKey, ReadPeerEnvelope and RelayPeerMessage look only at a text's code and head,
 * while ReadGarrison reads a whole body through an ordinary layout.
 */
#include "protocol/wire_codec.h"

#include <algorithm>

#include "platform/text.h"

namespace lc {

// Example: 46 gives x 4 and y 6, a cell; 47 fails on y 7 and 90 fails on x 9.
bool IsBoardCellId(int cellId) {
    const int x = cellId / 10;
    const int y = cellId % 10;
    return x >= 1 && x <= 8 && y >= 1 && y <= 6;
}

bool IsBoardCellIdOrNone(int cellId) { return cellId == 0 || IsBoardCellId(cellId); }

bool IsStanceState(int state) { return state >= 0 && state <= 5 && state != 4; }

namespace wire {

void Cursor::Fail(std::string_view why) {
    // Later failures keep the first reason, and the reported position is 1-based.
    if (error.empty() && !why.empty()) error = std::string(why) + " at byte " + std::to_string(pos + 1);
}

// A value too wide for its field would shift every later field; it is held at the widest value
// that fits instead.
void PutNumber(std::string& out, int value, int width, bool zeroPad) {
    const FieldRange fits = Fits(width);
    // Example: width 2 fits -9..99, so 150 is written as "99" and -20 as "-9".
    const long long held = std::clamp(value, fits.lo, fits.hi);
    std::string text = lc::Fixed(held, width);
    if (zeroPad) std::replace(text.begin(), text.end(), ' ', '0');
    out += text;
}

// A text too long for its field is cut at a character boundary for the same reason.
void PutPaddedText(std::string& out, std::string_view text, int width) {
    out += FixedText(GbkCut(text, width), width);
}

// Inside a list record a TAB would end the record early; it travels as a space.
void PutFreeText(std::string& out, std::string_view text, bool inRecord) {
    const size_t start = out.size();
    out += text;
    // Only the bytes just appended are rewritten, so the TABs that ended earlier records stay.
    if (inRecord) std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
}

void TakeLiteral(Cursor& c, std::string_view text) {
    if (c.Failed()) return;
    // If too few bytes are left, substr returns a shorter view, which compares unequal and fails.
    if (c.text.substr(c.pos, text.size()) != text) {
        c.Fail(text == "\t" ? "list record not ended by TAB" : "expected \"" + std::string(text) + "\"");
        return;
    }
    c.pos += text.size();
}

static int CheckRange(Cursor& c, std::optional<int> value, const FieldRange& range) {
    if (!value) {
        c.Fail("not a number");
        return 0;
    }
    // The valid test runs after lo..hi; kCell accepts 47 by range but IsBoardCellId rejects it.
    if (*value < range.lo || *value > range.hi || (range.valid && !range.valid(*value))) {
        c.Fail("number " + std::to_string(*value) + " out of range");
        return 0;
    }
    return *value;
}

int TakeNumber(Cursor& c, int width, const FieldRange& range) {
    if (c.Failed()) return 0;
    if (c.text.size() - c.pos < static_cast<size_t>(width)) {
        c.Fail("message too short");
        return 0;
    }
    const int value = CheckRange(c, ParseNumber(c.text.substr(c.pos, width)), range);
    // On failure pos stays at the field's start, so the error names that byte.
    if (!c.Failed()) c.pos += width;
    return value;
}

std::string TakePaddedText(Cursor& c, int width) {
    if (c.Failed()) return {};
    if (c.text.size() - c.pos < static_cast<size_t>(width)) {
        c.Fail("message too short");
        return {};
    }
    std::string_view field = c.text.substr(c.pos, width);
    c.pos += width;
    // Only left padding goes and trailing spaces stay; an all-space field reads as empty because
    // find returns npos and min clips it.
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    return std::string(field);
}

// TAB never occurs inside a GBK character (second bytes start at 0x40), so a byte search is safe.
std::string_view TakeRest(Cursor& c) {
    if (c.Failed()) return {};
    size_t end = c.text.size();
    // The TAB itself is not consumed; the caller takes it as the record's end.
    if (c.inRecord) end = std::min(c.text.find('\t', c.pos), end);
    std::string_view rest = c.text.substr(c.pos, end - c.pos);
    c.pos = end;
    return rest;
}

int TakePlain(Cursor& c, const FieldRange& range) {
    if (c.Failed()) return 0;
    const size_t start = c.pos;
    const std::string_view field = TakeRest(c);
    const std::optional<int> value = ParseNumber(field);
    // Rewinding first makes a range failure report the field's start; pos moves past the field
    // only on success.
    c.pos = start;
    const int checked = CheckRange(c, value, range);
    if (!c.Failed()) c.pos = start + field.size();
    return checked;
}

bool AtListEnd(const Cursor& c, char end) {
    // With end 0, only the end of the text ends the list.
    return c.pos >= c.text.size() || (end != 0 && c.text[c.pos] == end);
}

std::string_view UpToFirstNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace wire

namespace {
struct GarrisonBody {
    std::vector<int> generals;
    static constexpr std::string_view kKey = "garrison";
    static constexpr auto Layout() {
        return std::tuple{wire::NumberRun<GarrisonBody>{&GarrisonBody::generals, 3, wire::kGeneral, 3, 10}};
    }
};
}  // namespace

std::string MessageKey(std::string_view text, PeerForm form) {
    text = wire::UpToFirstNul(text);
    if (text.size() < 2) return {};
    const std::string_view code = text.substr(0, 2);
    auto keyWithSubCodeAt = [&](size_t at) -> std::string {
        if (text.size() < at + 2) return {};
        return std::string(code) + std::string(text.substr(at, 2));
    };
    // Whole-text keys are tested before the generic rules, which would otherwise turn "ddname"
    // into "ddna".
    if (text == "test") return "test";
    if (code == "dd" && (text == "ddname" || text == "ddoff")) return std::string(text);
    if (code == "ff" || code == "dd" || code == "ii") return keyWithSubCodeAt(2);
    // Example: "mm" plus a six-byte index puts the sub-code at byte 8; a sent "kk" carries two
    // indices (14), a relayed one only one (8).
    if (code == "mm") return keyWithSubCodeAt(8);
    if (code == "kk") return keyWithSubCodeAt(form == PeerForm::Sent ? 14 : 8);
    return std::string(code);
}

ReadResult<PeerEnvelope> ReadPeerEnvelope(std::string_view text) {
    wire::Cursor c{wire::UpToFirstNul(text)};
    PeerEnvelope envelope;
    wire::TakeLiteral(c, "kk");
    envelope.senderIndex = wire::TakeNumber(c, 6, wire::kIndex);
    envelope.peerIndex = wire::TakeNumber(c, 6, wire::kIndex);
    // Only the head is checked; the body after the sub-code is not read.
    if (!c.Failed() && c.text.size() - c.pos < 2) c.Fail("message too short");
    if (c.Failed()) return {std::nullopt, "kk: " + c.error};
    envelope.subCode = std::string(c.text.substr(c.pos, 2));
    return {std::move(envelope), {}};
}

std::optional<std::string> RelayPeerMessage(std::string_view text) {
    if (!ReadPeerEnvelope(text)) return std::nullopt;
    text = wire::UpToFirstNul(text);
    // Bytes 2..7 are the sender's index and 8..13 the peer's, which is dropped; byte 14 onward
    // keeps the sub-code and body. The envelope check guarantees at least 16 bytes.
    return "kk" + std::string(text.substr(2, 6)) + std::string(text.substr(14));
}

std::optional<std::vector<int>> ReadGarrison(std::string_view body) {
    // The run must fill the body exactly: 9 bytes give three ids, while 8 bytes fail with "message
    // too short" on the third.
    ReadResult<GarrisonBody> garrison = ReadMessage<GarrisonBody>(body);
    if (!garrison) return std::nullopt;
    return garrison->generals;
}

}  // namespace lc

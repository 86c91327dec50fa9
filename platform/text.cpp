/*
 * GBK byte-text helpers: conversion to and from UTF-8 through iconv, searching and cutting that
 * step over whole characters with GbkCharLength, 1-based byte slicing, space padding, and two
 * number readers. GbkFind is the core of searching: GbkFindLast, GbkContains and GbkBetween all
 * call it, and GbkBetween hands the positions it finds to Mid.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace lc {
namespace {

std::string Convert(std::string_view input, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    // When this pair of encodings cannot be opened, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // iconv moves in, inLeft and outPtr past what it handled, so bytes written before an error
        // or a full buffer are kept; E2BIG only means the buffer filled.
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or truncated sequence: mark it and go on with the next byte.
            out.push_back('?');
            ++in;
            --inLeft;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK"); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8"); }

int GbkCharLength(std::string_view text, size_t offset) {
    // A lead byte that is the text's last byte counts as one, so offset plus length never passes
    // the end.
    if (offset + 1 < text.size() && IsGbkLead(static_cast<unsigned char>(text[offset]))) return 2;
    return 1;
}

int GbkFind(std::string_view text, std::string_view what, int start) {
    if (start < 1) start = 1;
    // An empty what matches at start itself, up to one past the end: in "abc", start 4 gives 4 and
    // start 5 gives 0.
    if (what.empty()) return start <= static_cast<int>(text.size()) + 1 ? start : 0;
    size_t offset = 0;
    // The walk begins at byte 0 whatever start is, so lead bytes are known; a trail byte is
    // skipped with its lead and never matched.
    while (offset < text.size()) {
        if (static_cast<int>(offset) + 1 >= start && text.compare(offset, what.size(), what) == 0)
            return static_cast<int>(offset) + 1;
        offset += GbkCharLength(text, offset);
    }
    return 0;
}

int GbkFindLast(std::string_view text, std::string_view what) {
    int found = 0;
    // Each search starts one past the last hit, so overlapping hits count: "aa" in "aaa" gives 2.
    for (int at = GbkFind(text, what, 1); at != 0; at = GbkFind(text, what, at + 1)) found = at;
    return found;
}

bool GbkContains(std::string_view text, std::string_view what) { return GbkFind(text, what) != 0; }

std::optional<std::string> GbkBetween(std::string_view text, std::string_view start, std::string_view end) {
    int at = GbkFind(text, start);
    if (at == 0) return std::nullopt;
    // In "x[ab]y" with "[" and "]": at is 2, from is 3, to is 5, and Mid(text, 3, 2) gives "ab".
    int from = at + static_cast<int>(start.size());
    int to = GbkFind(text, end, from);
    if (to == 0) return std::nullopt;
    return Mid(text, from, to - from);
}

std::string Left(std::string_view text, int count) {
    if (count <= 0) return {};
    return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string Right(std::string_view text, int count) {
    if (count <= 0) return {};
    size_t n = std::min(text.size(), static_cast<size_t>(count));
    return std::string(text.substr(text.size() - n));
}

std::string Mid(std::string_view text, int start, int count) {
    if (start < 1) start = 1;
    if (static_cast<size_t>(start) > text.size()) return {};
    // A negative count takes the rest, and substr clips a larger one: Mid("abcdef", 5, 10) gives
    // "ef".
    if (count < 0) return std::string(text.substr(start - 1));
    return std::string(text.substr(start - 1, static_cast<size_t>(count)));
}

std::string GbkCut(std::string_view text, int maxBytes) {
    size_t offset = 0;
    while (offset < text.size()) {
        size_t next = offset + GbkCharLength(text, offset);
        // A negative maxBytes cuts to nothing; the character that would cross the limit is left
        // out whole.
        if (next > static_cast<size_t>(maxBytes < 0 ? 0 : maxBytes)) break;
        offset = next;
    }
    return std::string(text.substr(0, offset));
}

int GbkCharCount(std::string_view text) {
    int count = 0;
    for (size_t offset = 0; offset < text.size(); offset += GbkCharLength(text, offset)) ++count;
    return count;
}

std::string Trim(std::string_view text, std::string_view blanks) {
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string Fixed(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
    return buffer;
}

std::string FixedText(std::string_view text, int width) {
    if (static_cast<int>(text.size()) >= width) return std::string(text);
    return std::string(width - text.size(), ' ') + std::string(text);
}

std::optional<std::string> FixedExact(long long value, int width) {
    std::string text = Fixed(value, width);
    // Fixed(12345, 3) is five bytes long, so the result is nullopt.
    if (static_cast<int>(text.size()) != width) return std::nullopt;
    return text;
}

int ReadNumber(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing and lets "-2147483648"
        // read as INT_MIN; a positive value of INT_MAX + 1 is lowered to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

std::optional<int> ParseNumber(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    // Only a minus is taken, so "+5" fails; a field of spaces only, or a lone minus, fails here.
    if (i == field.size()) return std::nullopt;
    long long value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
        value = value * 10 + (field[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace lc

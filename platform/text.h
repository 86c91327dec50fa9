#pragma once
// GBK text helpers. Game text is GBK bytes; positions are 1-based byte positions, and a
// double-byte character is never split or matched half-way (its second byte may be an
// ASCII letter or one of \ ] @ _).
#include <optional>
#include <string>
#include <string_view>

namespace lc {

// Conversions at the edges (window, clipboard, file names, terminal). Bytes that do not
// convert become '?' rather than being dropped silently.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// True when the byte starts a double-byte GBK character.
inline bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Number of bytes of the character starting at byte offset (0-based): 1 or 2.
int GbkCharLength(std::string_view text, size_t offset);

// 1-based byte position of the first occurrence of what at a character boundary at or after
// byte position start (1-based), or 0 when there is none.
int GbkFind(std::string_view text, std::string_view what, int start = 1);
// The same, searching for the last occurrence.
int GbkFindLast(std::string_view text, std::string_view what);
bool GbkContains(std::string_view text, std::string_view what);

// The text between the first start and the first end after it; nullopt when either is missing.
std::optional<std::string> GbkBetween(std::string_view text, std::string_view start, std::string_view end);

// Byte cuts as the rules count them (1-based start, count in bytes), clipped to the text.
std::string Left(std::string_view text, int count);
std::string Right(std::string_view text, int count);
std::string Mid(std::string_view text, int start, int count = -1);

// A control byte: below 0x20, or DEL. No byte of a GBK character is one, so a text can be
// checked or cleaned of them byte by byte.
inline bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// The longest prefix of at most maxBytes bytes that does not end inside a character.
std::string GbkCut(std::string_view text, int maxBytes);
// Number of characters (not bytes).
int GbkCharCount(std::string_view text);

// Removes the blank characters (spaces unless told) at both ends.
std::string Trim(std::string_view text, std::string_view blanks = " ");

// printf "%<width>d": right-aligned, left-padded with spaces; a wider value is not cut.
std::string Fixed(long long value, int width);
// printf "%<width>s": right-aligned, left-padded with spaces; a longer text is not cut.
std::string FixedText(std::string_view text, int width);
// Fixed() but refusing a value that does not fit the width (nullopt).
std::optional<std::string> FixedExact(long long value, int width);

// The lenient reading of a numeric field: skip leading spaces, optional sign, digits as far
// as they go; anything else reads 0. Out-of-int range values saturate.
int ReadNumber(std::string_view field);
// A strict reading: optional leading spaces, optional minus, then only digits to the end;
// nullopt for anything else, an empty field, or a value outside int.
std::optional<int> ParseNumber(std::string_view field);

// Decimal text of a number, as the rules' plain decimal fields.
inline std::string Dec(long long value) { return std::to_string(value); }

}  // namespace lc

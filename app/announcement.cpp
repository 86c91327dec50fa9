#include "app/announcement.h"

#include "platform/text.h"

namespace lc {
namespace {

// Control bytes would disturb the display box; line breaks and tabs are the page's own layout.
bool IsShownByte(char byte) { return byte == '\r' || byte == '\n' || byte == '\t' || !IsControlByte(byte); }

}  // namespace

std::string ExtractAnnouncement(std::string_view page) {
    // The markers are found as bytes: the page need not be valid GBK before them.
    constexpr std::string_view kStart = "<body>\r\n";
    constexpr std::string_view kEnd = "\r\n</body>";
    const size_t start = page.find(kStart);
    if (start == std::string_view::npos) return {};
    const size_t end = page.find(kEnd, start + kStart.size());
    if (end == std::string_view::npos) return {};
    std::string text;
    for (const char byte : page.substr(start + kStart.size(), end - start - kStart.size()))
        if (IsShownByte(byte)) text += byte;
    return text;
}

}  // namespace lc

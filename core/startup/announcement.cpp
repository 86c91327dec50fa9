#include "core/startup/announcement.h"

#include "platform/text.h"

namespace lc {

std::string ExtractAnnouncement(std::string_view page) {
    constexpr std::string_view kStart = "<body>\r\n";
    constexpr std::string_view kEnd = "\r\n</body>";
    int start = GbkFind(page, kStart);
    if (start == 0) return {};
    int textStart = start + static_cast<int>(kStart.size());
    int end = GbkFind(page, kEnd, textStart);
    if (end == 0) return {};
    return Mid(page, textStart, end - textStart);
}

}  // namespace lc

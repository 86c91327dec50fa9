/*
 * Takes the announcement text out of a page, giving an empty string when it isn't found.
 */
#include "core/startup/announcement.h"

#include "platform/text.h"

namespace lc {

std::string ExtractAnnouncement(std::string_view page) {
    return GbkBetween(page, "<body>\r\n", "\r\n</body>").value_or("");
}

}  // namespace lc

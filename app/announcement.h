#pragma once
#include <string>
#include <string_view>

namespace lc {

// The announcement page's text: the bytes between the first "<body>\r\n" and the first
// "\r\n</body>" after it, without control characters other than CR, LF and TAB. A page
// without both markers in that order gives no announcement.
std::string ExtractAnnouncement(std::string_view page);

}  // namespace lc

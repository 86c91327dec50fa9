#include "server/address_page.h"

#include "platform/http.h"
#include "platform/text.h"

namespace lc {

std::string ExternalAddressFromPage(std::string_view body) {
    const int first = GbkFind(body, "'");
    const int last = GbkFindLast(body, "'");
    if (first == 0 || last <= first) return {};
    return Mid(body, first + 1, last - first - 1);
}

std::string FetchExternalAddress(const Settings& settings) {
    if (settings.addressPage.empty()) return {};
    return ExternalAddressFromPage(HttpGet(settings.addressPage));
}

std::string SiteName(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    return std::string(address.substr(0, address.find('/')));
}

}  // namespace lc

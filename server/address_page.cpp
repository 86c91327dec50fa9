#include "server/address_page.h"

#include "core/game.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace lc {

std::string ExternalAddressFromPage(std::string_view body) {
    const int first = GbkFind(body, "'");
    const int last = GbkFindLast(body, "'");
    if (first == 0 || last <= first) return {};
    return Mid(body, first + 1, last - first - 1);
}

void FetchExternalAddress(Game& game, std::function<void(const std::string& address)> done) {
    const std::string& page = game.platform.settings.addressPage;
    const auto tell = [done = std::move(done)](const HttpPage& fetched) {
        GuardEvent([&] { done(ExternalAddressFromPage(fetched.body)); });
    };
    // A server is built once per run, so the page is never loading already.
    if (page.empty() || !game.pages.Fetch(page, "", tell)) tell({});
}

std::string SiteName(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    return std::string(address.substr(0, address.find('/')));
}

}  // namespace lc

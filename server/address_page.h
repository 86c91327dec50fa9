#pragma once
// The server's address as the internet sees it, read from an outside page that shows the
// caller's address between apostrophes, and the short name of the site where a person can look
// it up by hand.
#include <functional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace lc {

struct Game;

// The text strictly between the first and the last apostrophe; empty with fewer than two.
std::string ExternalAddressFromPage(std::string_view body);
// Fetches the address page of the settings off the window thread, as the community's pages are,
// and hands the address to done, on the window thread: "" where the fetch fails, and at once
// where no page is set.
void FetchExternalAddress(Game& game, std::function<void(const std::string& address)> done);
// The host part of an address ("http://ip.example.com/x" gives "ip.example.com").
std::string SiteName(std::string_view address);

}  // namespace lc

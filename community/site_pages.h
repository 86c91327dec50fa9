#pragma once
// Pages of the community site: the base address of the setting communitySiteAddress + "/" + a path.
#include <functional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace lc {

struct Game;
struct Settings;

// The page's address; empty when no site is set.
std::string SitePageAddress(const Settings& settings, std::string_view path);
// Fetches a page of the site (the member cookie goes along when asked) off the window thread,
// and hands what came to done on the window thread: the body empty on any failure, answered
// false where the site could not be reached; at once, as unanswered, when no site is set.
// False, and done never called, while the same page is still loading.
bool FetchSitePage(Game& game, std::string_view path, std::function<void(const HttpPage& page)> done,
                   bool asMember = false);
// Opens an address in the player's browser. Where nothing opens it (no browser), the player is
// told why with "ban", as soon as that is known: what could not be opened, and where it is
// (shownAt; "网址是：" and the address unless given), so that he can open it by hand.
void OpenInBrowser(Game& game, const std::string& address, const std::string& what, const std::string& shownAt = {});
// The words of that refusal.
std::string NoBrowserText(const std::string& address, const std::string& what, const std::string& shownAt = {});
// The same for a page of the site, whose address is empty without a site: then the refusal names
// the empty setting and what cannot be done.
void OpenSitePage(Game& game, const std::string& address, const std::string& what, const std::string& cannot);

// A refusal told with a text: "ban", and the text in the display box, which takes the focus.
void RefuseOnSite(Game& game, const std::string& text);
// What an item needs is not set: the refusal names it (thing), the empty setting of
// settings.ini, and what cannot be done.
void RefuseUnset(Game& game, const std::string& thing, const std::string& setting, const std::string& cannot);
// The same for the community site's address.
void RefuseWithoutSite(Game& game, const std::string& cannot);
// The site is set but gave no answer: the refusal names it and what cannot be done, so that an
// empty list is never taken for the site's word.
void RefuseUnreachableSite(Game& game, const std::string& cannot);

}  // namespace lc

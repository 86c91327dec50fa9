#include "core/game_profile.h"

#include <utility>

#include "platform/dialogs.h"
#include "platform/runtime_error.h"

namespace lc {

namespace {

// Position 0 stands for 1; anything else outside 1..count is fatal.
int CheckedLinkIndex(int position, int count) {
    if (position == 0) position = 1;
    if (position < 0 || position > count) RaiseIndexError(position, count);
    return position - 1;
}

}  // namespace

std::string GameProfile::GetContactLinkAt(int position) const {
    if (contactLinks_.empty()) return std::string();
    return contactLinks_[CheckedLinkIndex(position, GetContactLinkCount())];
}

void GameProfile::SetContactLinkAt(const std::string& link, int position) {
    if (contactLinks_.empty()) return;
    contactLinks_[CheckedLinkIndex(position, GetContactLinkCount())] = link;
}

void GameProfile::ResizeContactLinks(int count) {
    contactLinks_.assign(count > 0 ? count : 0, std::string());
}

std::string GameProfile::AboutText(const std::string& communitySiteBaseAddress) const {
    // A line whose text is not set is left out rather than shown as a bare label.
    const std::pair<const char*, std::string> lines[] = {
        {"", title_},
        {"版本：", version_},
        {"作者：", author_},
        {"版权所有：", rightsNotice_},
        {"联系方式：", contact_},
        {"声弈网：", HostOfAddress(communitySiteBaseAddress)},
    };
    std::string text;
    for (const auto& [label, value] : lines) {
        if (value.empty()) continue;
        text += (text.empty() ? "" : "\r\n") + std::string(label) + value;
    }
    return text;
}

void GameProfile::ShowAboutText(Dialogs& dialogs, const std::string& communitySiteBaseAddress) const {
    dialogs.ShowMessage(AboutText(communitySiteBaseAddress));
}

std::string HostOfAddress(const std::string& address) {
    std::string host = address;
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos) host.erase(0, scheme + 3);
    const size_t end = host.find_first_of("/?#");
    if (end != std::string::npos) host.erase(end);
    const size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    if (!host.empty() && host.front() == '[') {  // [v6]:port
        const size_t close = host.find(']');
        if (close != std::string::npos) host.erase(close + 1);
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string::npos) host.erase(colon);
    }
    return host;
}

}  // namespace lc

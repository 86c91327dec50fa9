#include "core/game_profile.h"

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
    return title_ + "\r\n版本：" + version_ + "\r\n作者：" + author_ + "\r\n版权所有：" + rightsNotice_ +
           "\r\n联系方式：" + contact_ + "\r\n声弈网：" + HostOfAddress(communitySiteBaseAddress);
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

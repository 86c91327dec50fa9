#pragma once
// Opens links in the user's browser through QDesktopServices (xdg-open).
#include "platform/link_launcher.h"

namespace lc {

class QtLinkLauncher : public LinkLauncher {
public:
    // An address with a scheme ("http://...") opens as it is; anything else is a file name,
    // taken from the run directory.
    void Open(const std::string& address) override;
};

}  // namespace lc

#pragma once
// Opens links in the user's browser through QDesktopServices (xdg-open).
#include <QUrl>

#include <filesystem>
#include <string>

#include "platform/link_launcher.h"

namespace lc {

// What an address opens: one with a scheme ("http://...") as it is; anything else is a file
// name, taken from folder unless it is absolute. Empty for an empty address.
QUrl LinkUrl(const std::string& address, const std::filesystem::path& folder);

class QtLinkLauncher : public LinkLauncher {
public:
    // folder: the program's own folder, where the files it opens by name (the manual) lie,
    // whatever folder the program was started from.
    explicit QtLinkLauncher(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Open(const std::string& address) override;

private:
    std::filesystem::path folder_;
};

}  // namespace lc

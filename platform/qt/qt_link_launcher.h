#pragma once
// Opens links in the user's browser through the desktop's opener (xdg-open), and watches how
// the opener ends: one that cannot start, or that gives up (no browser), is reported.
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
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
    // whatever folder the program was started from. opener: the program that is handed the
    // address. An opener still running after watchFor has found its browser (which it may wait
    // for): its end is no longer looked at.
    explicit QtLinkLauncher(std::filesystem::path folder, QString opener = QStringLiteral("xdg-open"),
                            std::chrono::milliseconds watchFor = std::chrono::seconds(20));
    ~QtLinkLauncher() override;
    void Open(const std::string& address, std::function<void()> notOpened) override;

private:
    void Start(const QUrl& url, std::function<void()> notOpened);

    std::filesystem::path folder_;
    QString opener_;
    std::chrono::milliseconds watchFor_;
    // Lives on the window thread: the openers and what they report belong to it.
    QObject home_;
};

}  // namespace lc

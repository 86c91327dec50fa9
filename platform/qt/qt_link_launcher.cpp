#include "platform/qt/qt_link_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QThread>

#include "platform/qt/qt_text.h"

namespace lc {

QUrl LinkUrl(const std::string& address, const std::filesystem::path& folder) {
    const QString text = ToQt(address).trimmed();
    if (text.isEmpty()) return QUrl();
    if (text.contains(QStringLiteral("://"))) return QUrl(text);
    return QUrl::fromLocalFile(QDir(QString::fromStdString(folder.string())).absoluteFilePath(text));
}

bool QtLinkLauncher::Open(const std::string& address) {
    const QUrl url = LinkUrl(address, folder_);
    if (url.isEmpty() || !url.isValid() || !qApp) return false;
    if (QThread::currentThread() == qApp->thread()) return QDesktopServices::openUrl(url);
    // Off the window thread the outcome is not known yet.
    QMetaObject::invokeMethod(qApp, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    return true;
}

}  // namespace lc

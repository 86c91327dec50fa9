#include "platform/qt/qt_link_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QThread>
#include <QUrl>

#include "platform/qt/qt_text.h"

namespace lc {

void QtLinkLauncher::Open(const std::string& address) {
    const QString text = ToQt(address).trimmed();
    if (text.isEmpty()) return;
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text)
                                                          : QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
    if (!url.isValid() || !qApp) return;
    if (QThread::currentThread() == qApp->thread()) {
        QDesktopServices::openUrl(url);
    } else {
        QMetaObject::invokeMethod(qApp, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    }
}

}  // namespace lc

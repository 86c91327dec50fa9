#include "platform/qt/qt_link_launcher.h"

#include <QDir>
#include <QMetaObject>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <memory>

#include "platform/qt/qt_text.h"

namespace lc {

QUrl LinkUrl(const std::string& address, const std::filesystem::path& folder) {
    const QString text = ToQt(address).trimmed();
    if (text.isEmpty()) return QUrl();
    if (text.contains(QStringLiteral("://"))) return QUrl(text);
    return QUrl::fromLocalFile(QDir(QString::fromStdString(folder.string())).absoluteFilePath(text));
}

QtLinkLauncher::QtLinkLauncher(std::filesystem::path folder, QString opener, std::chrono::milliseconds watchFor)
    : folder_(std::move(folder)), opener_(std::move(opener)), watchFor_(watchFor) {}

QtLinkLauncher::~QtLinkLauncher() {
    // An opener still running is ended with its object, and has nobody left to tell.
    for (QProcess* process : home_.findChildren<QProcess*>()) process->disconnect();
}

void QtLinkLauncher::Open(const std::string& address, std::function<void()> notOpened) {
    const QUrl url = LinkUrl(address, folder_);
    if (url.isEmpty() || !url.isValid()) {
        if (notOpened) notOpened();
        return;
    }
    if (QThread::currentThread() == home_.thread()) {
        Start(url, std::move(notOpened));
        return;
    }
    QMetaObject::invokeMethod(
        &home_, [this, url, notOpened = std::move(notOpened)]() mutable { Start(url, std::move(notOpened)); },
        Qt::QueuedConnection);
}

void QtLinkLauncher::Start(const QUrl& url, std::function<void()> notOpened) {
    auto* process = new QProcess(&home_);
    // Reported once, whichever of a failed start, a failed end or the end of the watch comes first.
    auto report = std::make_shared<std::function<void()>>(std::move(notOpened));
    const auto fail = [report] {
        if (!*report) return;
        std::function<void()> notOpened = std::move(*report);
        *report = nullptr;
        notOpened();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;  // a crash is told by finished
        fail();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, fail](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) fail();
        process->deleteLater();
    });
    QTimer::singleShot(watchFor_, process, [report] { *report = nullptr; });
    process->setProgram(opener_);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
}

}  // namespace lc

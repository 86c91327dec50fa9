#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

#include "platform/qt/qt_text.h"

namespace lc {
namespace {
bool OnWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }
}  // namespace

void QtClipboard::SetText(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        lastSet_ = text;
    }
    if (!qApp) return;
    const QString converted = ToQt(text);
    if (OnWindowThread()) {
        QGuiApplication::clipboard()->setText(converted);
    } else {
        QMetaObject::invokeMethod(qApp, [converted] { QGuiApplication::clipboard()->setText(converted); },
                                  Qt::QueuedConnection);
    }
}

std::string QtClipboard::Text() const {
    if (OnWindowThread()) return FromQt(QGuiApplication::clipboard()->text());
    std::lock_guard lock(mutex_);
    return lastSet_;
}

}  // namespace lc

#include "platform/qt/fatal_error_display.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "platform/qt/qt_text.h"

namespace lc {
namespace {

QString FatalMessage(int code, const std::string& text) {
    return QStringLiteral("程序遇到无法继续的错误，即将关闭。\n错误代码：%1\n错误文本：%2\n以上内容已复制到剪贴板。")
        .arg(code)
        .arg(ToQt(text));
}

}  // namespace

FatalExit MakeQtFatalExit(std::function<void(const QString& message)> showBox, std::function<void()> end, int waitMs) {
    return [showBox = std::move(showBox), end = std::move(end), waitMs](int code, const std::string& text) {
        const QString message = FatalMessage(code, text);
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::fflush(stderr);
        if (!qApp || QThread::currentThread() == qApp->thread()) {
            if (qApp) showBox(message);
            end();
            return;
        }
        auto taken = std::make_shared<std::promise<void>>();
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> takenUp = taken->get_future();
        std::future<void> finished = done->get_future();
        QMetaObject::invokeMethod(
            qApp,
            [taken, done, showBox, end, message] {
                taken->set_value();
                showBox(message);
                end();
                done->set_value();
            },
            Qt::QueuedConnection);
        if (takenUp.wait_for(std::chrono::milliseconds(waitMs)) == std::future_status::timeout) {
            end();
            return;
        }
        finished.wait();
    };
}

FatalExit QtFatalExit() {
    return MakeQtFatalExit([](const QString& message) { QMessageBox::critical(nullptr, QStringLiteral("列城烽烟"), message); },
                           [] { std::_Exit(1); });
}

}  // namespace lc

#include "platform/qt/platform_notice_filter.h"

#include <QString>
#include <QtGlobal>

#include <string_view>

namespace lc {
namespace {

constexpr std::string_view kNotices[] = {
    "This plugin does not support",
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "QStandardPaths: wrong permissions on runtime directory",
};

QtMessageHandler previousHandler = nullptr;

void FilterNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtInfoMsg || type == QtDebugMsg) {
        const QByteArray text = message.toUtf8();
        for (std::string_view notice : kNotices)
            if (std::string_view(text.constData(), text.size()).starts_with(notice)) return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void InstallPlatformNoticeFilter() {
    QtMessageHandler old = qInstallMessageHandler(FilterNotices);
    if (old != FilterNotices) previousHandler = old;
}

}  // namespace lc

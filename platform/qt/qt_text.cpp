#include "platform/qt/qt_text.h"

#include "platform/text.h"

namespace lc {

QString ToQt(std::string_view gbk) {
    QString text = QString::fromStdString(GbkToUtf8(gbk));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string FromQt(const QString& text) {
    QString windows = text;
    windows.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Utf8ToGbk(windows.toStdString());
}

int CaretToQt(const std::string& gbk, int caret) {
    return static_cast<int>(ToQt(std::string_view(gbk).substr(0, std::max(0, caret))).size());
}

int CaretFromQt(const QString& text, int position) {
    return static_cast<int>(FromQt(text.left(position)).size());
}

}  // namespace lc

#pragma once
// Game text (GBK, CR LF line breaks) to Qt text (UTF-16, LF) and back, and caret offsets
// between the two: the model counts GBK bytes, Qt counts UTF-16 units.
#include <QString>

#include <string>
#include <string_view>

namespace lc {

QString ToQt(std::string_view gbk);
std::string FromQt(const QString& text);
int CaretToQt(const std::string& gbk, int caret);
int CaretFromQt(const QString& text, int position);

}  // namespace lc

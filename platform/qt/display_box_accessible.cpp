#include "platform/qt/display_box_accessible.h"

#include <QAccessibleWidget>
#include <QTextCursor>
#include <algorithm>

namespace lc {
namespace {

class DisplayBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayBoxAccessible(DisplayBoxEdit* box) : QAccessibleWidget(box, QAccessible::Terminal) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return Box()->toPlainText();
        return QAccessibleWidget::text(which);
    }

    // ---- QAccessibleTextInterface, over the box's plain text (one character per position).
    QString text(int start, int end) const override {
        const QString all = Box()->toPlainText();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Box()->toPlainText().size()); }

    int cursorPosition() const override { return Box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        Box()->setTextCursor(cursor);
    }

    int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = Box()->textCursor();
        *start = *end = 0;
        if (index != 0 || !cursor.hasSelection()) return;
        *start = cursor.selectionStart();
        *end = cursor.selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0) return;
        QTextCursor cursor = Box()->textCursor();
        cursor.clearSelection();
        Box()->setTextCursor(cursor);
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const int count = characterCount();
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(std::clamp(start, 0, count));
        cursor.setPosition(std::clamp(end, 0, count), QTextCursor::KeepAnchor);
        Box()->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        QRect rect = Box()->cursorRect(cursor);
        rect.setWidth(Box()->fontMetrics().horizontalAdvance(text(offset, offset + 1)));
        return QRect(Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorForPosition(Box()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int end) override {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(std::clamp(end, 0, characterCount()));
        Box()->setTextCursor(cursor);
        Box()->ensureCursorVisible();
        setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    DisplayBoxEdit* Box() const { return static_cast<DisplayBoxEdit*>(widget()); }
};

QAccessibleInterface* DisplayBoxFactory(const QString&, QObject* object) {
    if (auto* box = dynamic_cast<DisplayBoxEdit*>(object)) return new DisplayBoxAccessible(box);
    return nullptr;
}

}  // namespace

void InstallDisplayBoxAccessible() {
    QAccessible::removeFactory(DisplayBoxFactory);
    QAccessible::installFactory(DisplayBoxFactory);
}

}  // namespace lc

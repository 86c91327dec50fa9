#include "platform/qt/qt_dialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/qt_text.h"

namespace lc {
namespace {

struct ButtonRow {
    DialogButton button;
    QMessageBox::StandardButton standard;
    const char* caption;   // UTF-8
};

constexpr ButtonRow kButtons[] = {
    {DialogButton::Ok, QMessageBox::Ok, "确定"},
    {DialogButton::Cancel, QMessageBox::Cancel, "取消"},
    {DialogButton::Yes, QMessageBox::Yes, "是"},
    {DialogButton::No, QMessageBox::No, "否"},
};

// Shows a box with the buttons in the order given; Esc and closing the box choose escape.
DialogButton RunBox(QWidget* parent, const std::string& text, const std::string& caption,
                    std::initializer_list<DialogButton> buttons, DialogButton defaultButton,
                    DialogButton escape) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(ShownCaption(caption)), ToQt(text), QMessageBox::NoButton, parent);
    for (DialogButton wanted : buttons)
        for (const ButtonRow& row : kButtons)
            if (row.button == wanted) box.addButton(row.standard)->setText(QString::fromUtf8(row.caption));
    for (const ButtonRow& row : kButtons) {
        if (row.button == defaultButton) box.setDefaultButton(row.standard);
        if (row.button == escape) box.setEscapeButton(row.standard);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonRow& row : kButtons)
        if (clicked && clicked == box.button(row.standard)) return row.button;
    return escape;
}

}  // namespace

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption) {
    RunBox(parent_, text, caption, {DialogButton::Ok}, DialogButton::Ok, DialogButton::Ok);
}

bool QtDialogs::AskOkCancel(const std::string& text, const std::string& caption) {
    return RunBox(parent_, text, caption, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Ok,
                  DialogButton::Cancel) == DialogButton::Ok;
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) {
    return RunBox(parent_, text, caption, {DialogButton::Yes, DialogButton::No}, defaultButton,
                  DialogButton::No) == DialogButton::Yes;
}

DialogButton QtDialogs::AskYesNoCancel(const std::string& text, const std::string& caption,
                                       DialogButton defaultButton) {
    return RunBox(parent_, text, caption, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel}, defaultButton,
                  DialogButton::Cancel);
}

std::optional<std::string> QtDialogs::AskText(const std::string& prompt, const std::string& caption,
                                              const std::string& defaultText, bool password) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(ToQt(ShownCaption(caption)));
    dialog.setLabelText(ToQt(prompt));
    dialog.setTextValue(ToQt(defaultText));
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(QString::fromUtf8("确定"));
    dialog.setCancelButtonText(QString::fromUtf8("取消"));
    textBoxes_.emplace_back(&dialog);
    const int result = dialog.exec();
    std::erase_if(textBoxes_, [&](const QPointer<QDialog>& box) { return box == &dialog || box.isNull(); });
    if (result != QDialog::Accepted) return std::nullopt;
    return FromQt(dialog.textValue());
}

void QtDialogs::CloseTextBoxes() {
    for (const QPointer<QDialog>& box : textBoxes_)
        if (box) box->reject();
}

}  // namespace lc

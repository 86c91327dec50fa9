#include "platform/qt/qt_dialogs.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <type_traits>
#include <utility>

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

// A box that stays up when it is answered: the answer ends the wait, and the box goes at
// Close. (A box answered with a button, Enter or Esc closes its window; that close is held
// back. One closed by the window system goes at once, as the escape.)
class Answerable {
public:
    virtual ~Answerable() = default;
    virtual void Show() = 0;
    // Runs the box's loop until the person answers.
    virtual void WaitForAnswer() = 0;
    virtual void Close() = 0;
};

template <class Box>
class AnsweredBox : public Box, public Answerable {
public:
    template <class... Args>
    explicit AnsweredBox(Args&&... args) : Box(std::forward<Args>(args)...) {
        QObject::connect(this, &QDialog::finished, [this] {
            answered_ = true;
            loop_.quit();
        });
        if constexpr (std::is_base_of_v<QMessageBox, Box>)
            QObject::connect(this, &QMessageBox::buttonClicked, [this] { answering_ = true; });
    }

    void Show() override {
        this->setWindowModality(Qt::ApplicationModal);
        this->show();
        if (QWindow* window = this->windowHandle()) window->installEventFilter(this);
    }
    void WaitForAnswer() override {
        if (!answered_) loop_.exec(QEventLoop::DialogExec);
    }
    void Close() override {
        closing_ = true;
        this->hide();
    }

protected:
    void done(int result) override {
        answering_ = true;
        Box::done(result);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && answering_ && !closing_) {
            event->ignore();
            return true;
        }
        return Box::eventFilter(watched, event);
    }

private:
    QEventLoop loop_;
    bool answering_ = false;
    bool answered_ = false;
    bool closing_ = false;
};

void CloseBox(QWidget* box) {
    if (auto* answerable = dynamic_cast<Answerable*>(box)) answerable->Close();
    box->deleteLater();
}

}  // namespace

void QtDialogs::Wait(QWidget& box) {
    auto& answerable = dynamic_cast<Answerable&>(box);
    if (watch_) watch_->DialogOpening();
    answerable.Show();
    // A box still standing from the answer before goes once this one has the screen, so that
    // the window behind is not given back between the two.
    if (answered_) CloseBox(answered_);
    answerable.WaitForAnswer();
}

void QtDialogs::Dismiss(QWidget* box, const QString& said) {
    answered_ = box;
    if (!watch_) {
        CloseBox(box);
        return;
    }
    watch_->DialogAnswered(
        [box = QPointer<QWidget>(box)] {
            if (box) CloseBox(box);
        },
        said);
}

DialogButton QtDialogs::RunBox(const std::string& text, const std::string& caption,
                               std::initializer_list<DialogButton> buttons, DialogButton defaultButton,
                               DialogButton escape) {
    auto* box = new AnsweredBox<QMessageBox>(QMessageBox::NoIcon, ToQt(ShownCaption(caption)), ToQt(text),
                                             QMessageBox::NoButton, parent_);
    for (DialogButton wanted : buttons)
        for (const ButtonRow& row : kButtons)
            if (row.button == wanted) box->addButton(row.standard)->setText(QString::fromUtf8(row.caption));
    for (const ButtonRow& row : kButtons) {
        if (row.button == defaultButton) box->setDefaultButton(row.standard);
        if (row.button == escape) box->setEscapeButton(row.standard);
    }
    Wait(*box);
    DialogButton chosen = escape;
    QAbstractButton* clicked = box->clickedButton();
    for (const ButtonRow& row : kButtons)
        if (clicked && clicked == box->button(row.standard)) chosen = row.button;
    Dismiss(box, box->text());
    return chosen;
}

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption) {
    RunBox(text, caption, {DialogButton::Ok}, DialogButton::Ok, DialogButton::Ok);
}

bool QtDialogs::AskOkCancel(const std::string& text, const std::string& caption) {
    return RunBox(text, caption, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Ok, DialogButton::Cancel) ==
           DialogButton::Ok;
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) {
    return RunBox(text, caption, {DialogButton::Yes, DialogButton::No}, defaultButton, DialogButton::No) ==
           DialogButton::Yes;
}

DialogButton QtDialogs::AskYesNoCancel(const std::string& text, const std::string& caption,
                                       DialogButton defaultButton) {
    return RunBox(text, caption, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel}, defaultButton,
                  DialogButton::Cancel);
}

std::optional<std::string> QtDialogs::AskText(const std::string& prompt, const std::string& caption,
                                              const std::string& defaultText, bool password) {
    auto* dialog = new AnsweredBox<QInputDialog>(parent_);
    dialog->setWindowTitle(ToQt(ShownCaption(caption)));
    dialog->setLabelText(ToQt(prompt));
    dialog->setTextValue(ToQt(defaultText));
    dialog->setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setOkButtonText(QString::fromUtf8("确定"));
    dialog->setCancelButtonText(QString::fromUtf8("取消"));
    textBoxes_.emplace_back(dialog);
    Wait(*dialog);
    std::erase_if(textBoxes_, [&](const QPointer<QDialog>& box) { return box == dialog || box.isNull(); });
    std::optional<std::string> typed;
    if (dialog->result() == QDialog::Accepted) typed = FromQt(dialog->textValue());
    Dismiss(dialog, dialog->labelText());
    return typed;
}

void QtDialogs::CloseTextBoxes() {
    for (const QPointer<QDialog>& box : textBoxes_)
        if (box) box->reject();
}

}  // namespace lc

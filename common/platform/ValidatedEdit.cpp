#include "platform/ValidatedEdit.h"

#include <QFocusEvent>
#include <QTimer>

namespace platform {

ValidatedEdit::ValidatedEdit(QWidget* parent) : QLineEdit(parent) {}

void ValidatedEdit::InitializeOrigText() {
    FOrigText = text();
    setModified(false);
}

void ValidatedEdit::PutBack(const QString& Text) {
    setText(Text);
    FOrigText = Text;
    setModified(false);
}

void ValidatedEdit::ShowValidation(const QString& Hint) {
    FValidationText = Hint;
    FValidationShown = true;
    setToolTip(Hint);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid red; }"));
}

void ValidatedEdit::HideValidation() {
    FValidationShown = false;
    FValidationText.clear();
    setToolTip(QString());
    setStyleSheet(QString());
}

bool ValidatedEdit::Validate() {
    if (FValidating) return true; // a message box of the check takes the focus: no second run
    bool Valid = true;
    if (OnValueValidate) {
        FValidating = true;
        try {
            OnValueValidate(this, text(), Valid);
        } catch (...) {
            FValidating = false;
            throw;
        }
        FValidating = false;
    }
    if (Valid) {
        setModified(false);
    } else {
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
    return Valid;
}

void ValidatedEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    if (isModified() && !isReadOnly() && Event->reason() != Qt::PopupFocusReason) Validate();
}

} // namespace platform

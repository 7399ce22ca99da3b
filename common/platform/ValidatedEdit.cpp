/*
 * Adds a leave-check, a typing mask and a validation mark to a line edit. Losing the focus runs
 * Validate only when the text is marked modified, and Validate hands it to the attached check.
 * That modified mark carries the state: accepting, InitializeOrigText and PutBack clear it, while
 * a refusal leaves it set, so the next leave checks again.
 */
#include "platform/ValidatedEdit.h"

#include <QFocusEvent>
#include <QPalette>
#include <QTimer>
#include <QValidator>

namespace platform {

namespace {

// Takes a text made only of the allowed characters (the value itself is the checks' affair).
class CharsValidator : public QValidator {
public:
    CharsValidator(const QString& chars, QObject* parent) : QValidator(parent), m_chars(chars) {}
    State validate(QString& input, int&) const override {
        // An empty text passes too, so the field can be cleared.
        for (const QChar c : input)
            if (!m_chars.contains(c)) return Invalid;
        return Acceptable;
    }

private:
    QString m_chars;
};

} // namespace

ValidatedEdit::ValidatedEdit(QWidget* parent) : QLineEdit(parent) {}

void ValidatedEdit::SetNumberMask(int Decimals, bool Signed, bool Thousands, const QString& ValidChars) {
    FNumber = true;
    FDecimals = Decimals;
    FThousands = Thousands;
    QString chars = QStringLiteral("0123456789");
    if (Decimals > 0) chars += QLatin1Char('.');
    if (Signed) chars += QLatin1Char('-');
    if (Thousands) chars += QLatin1Char(',');
    if (!ValidChars.isEmpty()) {
        // The narrowing keeps only what both sets hold: with 2 decimals, signed and ValidChars
        // "0123456789", neither "." nor "-" can be typed.
        QString narrowed;
        for (const QChar c : chars)
            if (ValidChars.contains(c)) narrowed += c;
        // Thousands separators are still shown in such a field.
        if (Thousands) narrowed += QLatin1Char(',');
        chars = narrowed;
    }
    setValidator(new CharsValidator(chars, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double ValidatedEdit::Value() const {
    QString t = text();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

void ValidatedEdit::SetGreyReadOnly(bool On) {
    setReadOnly(On);
    QPalette p = palette();
    // A default-made palette carries the application's colours, which brings back the ordinary
    // background after the grey one.
    p.setColor(QPalette::Base, On ? palette().color(QPalette::Button) : QPalette().color(QPalette::Base));
    setPalette(p);
}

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
            // Left set, the flag would make every later Validate accept without asking the check.
            FValidating = false;
            throw;
        }
        FValidating = false;
    }
    if (Valid) {
        setModified(false);
    } else {
        // The focus is still moving to another widget while focusOutEvent runs, so it is taken
        // back from the event loop afterwards. With this as context the call is dropped if the
        // field is destroyed first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
    return Valid;
}

void ValidatedEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // Opening a popup, such as the context menu, does not count as leaving.
    if (isModified() && !isReadOnly() && Event->reason() != Qt::PopupFocusReason) Validate();
}

} // namespace platform

#pragma once
// An edit field with a leave-check: when the user leaves the field after changing its text,
// OnValueValidate receives the new text and answers whether it is valid; a refused text keeps
// the user in the field. The field remembers a previous text (set by InitializeOrigText when a
// record is shown, or by a check that puts a text back) that checks compare against, and shows
// a validation hint of its own (ShowValidation / HideValidation) as its tool tip and a red
// frame.
//
// Thread rule: user-interface thread.

#include <QLineEdit>
#include <QString>
#include <functional>

namespace platform {

class ValidatedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ValidatedEdit(QWidget* parent = nullptr);

    // The leave-check; empty when detached (every text is then accepted).
    std::function<void(ValidatedEdit* Sender, const QString& Value, bool& Valid)> OnValueValidate;

    QString OrigText() const { return FOrigText; }
    // The present text becomes the previous text.
    void InitializeOrigText();
    // Puts Text into the field and makes it the previous text.
    void PutBack(const QString& Text);

    void ShowValidation(const QString& Hint);
    void HideValidation();
    bool ValidationShown() const { return FValidationShown; }
    QString ValidationText() const { return FValidationText; }

    // A number field: only digits, "." (with Decimals above 0), "-" (Signed) and "," (Thousands,
    // shown grouped) can be typed; ValidChars, when given, narrows the characters further.
    // Value() reads the text with its commas removed (0 when it is no number).
    void SetNumberMask(int Decimals, bool Signed, bool Thousands, const QString& ValidChars = QString());
    bool IsNumber() const { return FNumber; }
    int Decimals() const { return FDecimals; }
    bool Thousands() const { return FThousands; }
    double Value() const;
    // The largest value the field takes as a whole number and as a floating-point number.
    void SetMaxValue(double Max) { FMaxValue = Max; }
    double MaxValue() const { return FMaxValue; }
    // Read-only and grey (the button face), or back to an ordinary field.
    void SetGreyReadOnly(bool On);

    // Runs the check on the present text (as leaving the field does); True when accepted.
    // A refusal gives the focus back to the field.
    bool Validate();

protected:
    void focusOutEvent(QFocusEvent* Event) override;

private:
    QString FOrigText;
    QString FValidationText;
    bool FValidationShown = false;
    bool FValidating = false;
    bool FNumber = false;
    int FDecimals = 0;
    bool FThousands = false;
    double FMaxValue = 0;
};

} // namespace platform

#pragma once
// "Material Editor Search": the begin and end value of the options' single select-by filter.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFenroOptions;

class TRangePromptFrm : public QDialog {
public:
    explicit TRangePromptFrm(QWidget* AOwner = nullptr);

    TFenroOptions* pEditOptions = nullptr;
    QLabel* lblSelectBy = nullptr;
    QLineEdit* edBegin = nullptr;
    QLineEdit* edEnd = nullptr;
    QPushButton* btnOK = nullptr;

    // The lookup list of a filter name (0: none) and whether it has a search box.
    static int LookupOption(const QString& FilterName, bool& SearchBox);
    // OK: a blank end takes the begin; both values trimmed into the filter.
    void Accept();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Lookup(QLineEdit* Target);
};

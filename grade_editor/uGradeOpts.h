#pragma once
// The field choice of the grade code list: eleven data fields, "select all" and the choice
// between the printer and the spreadsheet program.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class TfGradeOpts : public QDialog {
    Q_OBJECT
public:
    explicit TfGradeOpts(QWidget* owner = nullptr);

    // On OK: aCodes[i] is 1 for a checked field, else 0, and True; otherwise aCodes is left
    // alone and False.
    bool Execute(std::array<int, 11>& aCodes);

    // The eleven choice captions in field order.
    static QStringList FieldCaptions(const QString& weightWord);

    QLabel* lblTitle = nullptr;
    QListWidget* lbFields = nullptr;
    QCheckBox* cbAll = nullptr;
    QButtonGroup* rgDisp = nullptr; // 0 Printer, 1 Load to Excel
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void cbAllClick();
};

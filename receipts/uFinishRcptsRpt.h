#pragma once
// The question before a posting (TFinishRecRprtFrm, "Finish Recording Receipts"): whether the
// inventory files are updated and whether the receipts report is printed. Without
// PrintReportEnable the print group shows "No" and cannot be changed.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TFinishRecRprtFrm : public QDialog {
public:
    explicit TFinishRecRprtFrm(QWidget* parent = nullptr);

    bool UpdateFiles = true;
    bool PrintReport = false;
    bool PrintReportEnable = true;

    // Test hook: called once the window is shown modally.
    static std::function<void(TFinishRecRprtFrm&)> OnShown;

    QGroupBox* gbUpdate = nullptr;
    QRadioButton* rbUpdateYes = nullptr;
    QRadioButton* rbUpdateNo = nullptr;
    QGroupBox* gbPrint = nullptr;
    QRadioButton* rbPrintYes = nullptr;
    QRadioButton* rbPrintNo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void btnOKClick();
};

#pragma once
// The file choice of the receipt window's F2 list (TSelectFileFrm, "Select the File to
// View"): the average file or the window's own material file. It changes the kind of the
// options it is given; Cancel or Esc leaves them alone.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QPushButton;

class TSelectFileFrm : public QDialog {
public:
    explicit TSelectFileFrm(QWidget* parent = nullptr);

    // The options whose kind the buttons set, and the kind the material-file button gives back.
    TFenroOptions* pEditOptions = nullptr;
    TFileType MatlFileType = ftMaterial;

    // The button captions for the site's words ("A&verage File", "&Material File").
    static QString AverageCaption(const QString& FileWord);
    static QString MaterialCaption(const QString& MatWord, const QString& FileWord);

    // Test hook: called once the window is shown modally.
    static std::function<void(TSelectFileFrm&)> OnShown;

    QGroupBox* gbFiles = nullptr;
    QPushButton* btnAverage = nullptr;
    QPushButton* btnMaterial = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnAverageClick();
    void btnMaterialClick();
};

#pragma once
// The material editor's utilities menu (TEditorUtilMenuFrm, command U of the main window):
// the average-chemistry assignment and the five material utilities, chosen by button or by
// letter key in any case. The keys T and F open the two weight transfers although their
// buttons stay greyed. Each utility runs in its own host window (TMatlUtilFrm), made for one
// use and handed the main window's selection object.
//
// Thread rule: user-interface thread.

#include "uMatlUtilSheet.h"

#include <QDialog>
#include <array>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TFenroOptions;

class TEditorUtilMenuFrm : public QDialog {
    Q_OBJECT
public:
    explicit TEditorUtilMenuFrm(QWidget* AOwner = nullptr);
    ~TEditorUtilMenuFrm() override;

    // The main window's selection object, passed on unchanged (not owned).
    TFenroOptions* pEditOptions = nullptr;

    // Registers the menu as the main window's command U.
    static void Register();
    void AssignNewAvgChem();
    void ProcessMatlUtil(TMatlUtilType AType);
    QString StatusText(int panel) const;
    // The letter a typed text chooses (upper-cased); 0 for any other text.
    static QChar KeyLetter(const QString& typed);

    // ---- the window's parts ----
    QMenuBar* MainMenu1;
    QAction* mnuHelp;
    QAction* EscCancel1;
    QAction* Overview1;
    QAction* ReferenceManual1;
    QAction* About1;
    QGroupBox* GroupBox1;
    QWidget* pnlLeft;
    QPushButton* btnA;
    QPushButton* btnS;
    QPushButton* btnR;
    QPushButton* btnM;
    QPushButton* btnT;
    QPushButton* btnF;
    QPushButton* btnClose;
    QStatusBar* SB;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateFormSettings();
    void FormShow();
    bool FShown = false;
};

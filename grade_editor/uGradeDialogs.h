#pragma once
// The small modal windows of the grade editor: the change-all option list (TfGradeChgAll),
// the stage choice (TfAskWhat), the sweep target (TfUtil2), the sweep confirmation
// (TfUtil3), the family prompt (TfAskFam) and the aims-retrieval choice (TfrmPullSpc).
//
// Each has a menu with "About" (the program's help file at the window's topic) and
// "<Esc>-Cancel"; Esc closes it with Cancel. Windows with the "&Proceed"/"Exit" pair lay it
// out with the two-button layout and centre it in their footer. Edits take the highlight
// colour while they have the focus.
//
// The decisions (which stage boxes a plant mask enables, the mask the boxes make, the choices
// of the aims retrieval) are plain functions; the windows bind them.
//
// Thread rule: user-interface thread.

#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <QStringList>
#include <array>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

// The colour of a highlighted edit that has the focus (AAE8EE as the forms store colours:
// red 238, green 232, blue 170).
QColor FocusColour();
// Gives an edit the focus colour while it has the focus and white otherwise.
void HighlightWhileFocused(QWidget* edit);

// A group of radio buttons with an item index, in one or more columns.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int ItemIndex() const;
    void SetItemIndex(int i);
    QList<QAbstractButton*> Buttons() const;
Q_SIGNALS:
    void Changed(int index);

private:
    QButtonGroup* m_group;
    int m_columns;
};

// The frame the small windows share.
class TSmallDialog : public QDialog {
    Q_OBJECT
public:
    TSmallDialog(QWidget* parent, const QString& caption, const QString& topic, int mapId);

    QMenuBar* mnuMain = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuCancel = nullptr;
    // The "&Proceed"/"Exit" footer (only in the windows that have it).
    QWidget* pnlFooter = nullptr;
    QGroupBox* gpbProceed = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    QVBoxLayout* body = nullptr;
    void AddProceedExitFooter();
    void AddOkCancel(const QString& okText = QStringLiteral("OK"));
    void LayoutFooter();
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    QString m_topic;
    int m_mapId;
};

// ---- change-all option list ----

// The 18 change options, in item order.
QStringList ChangeAllOptions();

class TfGradeChgAll : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfGradeChgAll(QWidget* parent = nullptr);
    // Option 0 selected; OK: iChoice := the selected option and true; else iChoice unchanged.
    bool Execute(int& iChoice);
    TRadioGroup* rgChangeOption = nullptr;
};

// ---- stage choice ----

// Which of the charge, intermediate and final boxes a plant mask enables: all three unless
// the mask has exactly three characters; then each only with "C", "I", "F" in its place.
std::array<bool, 3> AskWhatEnabled(const QString& cAims);
// The stage mask after box pos (0 charge, 1 intermediate, 2 final) was checked or cleared.
QString AskWhatToggle(const QString& cResult, int pos, bool checked);

class TfAskWhat : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfAskWhat(QWidget* parent = nullptr);
    // Clears the boxes, enables them by the plant mask; true on Proceed. The stage mask
    // chosen is left in cResult (three characters).
    bool Execute(const QString& cAims);
    // Proceed is refused (and its button disabled) while no box is ticked: the form would
    // open without a tab.
    void accept() override;
    QString cResult;
    QGroupBox* gbValues = nullptr;
    QCheckBox* cbCharge = nullptr;
    QCheckBox* cbInt = nullptr;
    QCheckBox* cbFinal = nullptr;
};

// ---- sweep target ----

class TfUtil2 : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfUtil2(QWidget* parent = nullptr);
    // lAim: the aims wording and choices. iApply (0 all grades, 1 a family) and iWhich (0
    // charge, 1 intermediate, 2 final, 3 all restrictions or company specifications) take
    // the choices whatever the answer; true on OK.
    bool Execute(bool lAim);
    int iApply = 0;
    int iWhich = 0;
    TRadioGroup* rgApplyTo = nullptr;
    TRadioGroup* rgResType = nullptr;
};

// ---- sweep confirmation ----

class TfUtil3 : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfUtil3(QWidget* parent = nullptr);
    // The sweep reads the two item indexes after OK.
    TRadioGroup* rgUpdateFiles = nullptr;
    TRadioGroup* rgVerify = nullptr;
};

// ---- family prompt ----

class TfAskFam : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfAskFam(QWidget* parent = nullptr);
    // OK: cFamily := the family as typed (not trimmed) and true.
    bool Execute(QString& cFamily);
    // F2: the family list, when the family code file exists; a choice goes into the edit.
    void mnuF2Click();
    QLineEdit* eFamily = nullptr;
    QAction* mnuF2 = nullptr;
};

// ---- aims retrieval ----

// The retrieval's choices: the three aims, and the company specifications with ShowComSpec.
QStringList PullSpcChoices(bool ShowComSpec);

class TfrmPullSpc : public TSmallDialog {
    Q_OBJECT
public:
    explicit TfrmPullSpc(QWidget* parent = nullptr);
    // The choices rebuilt for this call, item 0 selected; true on Proceed. The choice is left
    // in iChoice (0 charge, 1 intermediate, 2 final aims, 3 company specifications).
    bool Execute(bool ShowComSpec);
    int iChoice = 0;
    TRadioGroup* rgPullSpc = nullptr;
    QAction* mnuManual = nullptr;
};

// The aims-retrieval window of the running program (made by the program block).
extern QPointer<TfrmPullSpc> frmPullSpc;

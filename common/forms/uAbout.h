#pragma once
// The about box: the program's title, company, copyright and version from its version
// information (TFileInfo), its logo and the version comments. It is made on first use and
// kept until the application ends (global fAbout).
//
// A double-click on the logo opens, in turn, the files "zyn.ini", <program>.ini (the
// window-state file), "ZynUser.ini", <program>.log and <program>.dbg of the current
// directory with the program for text files; a missing file is passed over silently, and
// after the fifth the turn starts again at the first. Each showing starts at the first.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

// The name of file number i (0..4) of the logo's turn for the program name appName.
QString AboutFileName(int i, const QString& appName);
// "Version: " + version + "  (" + date + ")".
QString AboutVersionText(const QString& fileVersion, const QString& fileDate);

class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    // Makes fAbout on first use and shows it modally; the result of the dialog.
    static int Execute();

    void ClearHelpText();
    void AddHelpText(const QString& AStr);
    // Opens the next file of the logo's turn (see above); the name of the file it opened,
    // empty when that file was missing.
    QString ImageDblClick();

    QLabel* lblTitle = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblVer = nullptr;
    QLabel* Image = nullptr;
    QTextEdit* redtHelp = nullptr;
    QPushButton* btnClose = nullptr;
    int iLastFileShown = 0;
    // The program name of the logo's files; the executable's name by default.
    QString AppName;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
};

// The about box once it was made; null before.
extern TfAbout* fAbout;

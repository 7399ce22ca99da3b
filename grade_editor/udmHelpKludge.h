#pragma once
// The grade editor's two kinds of help behind one key press: a topic of the program's help
// file, opened when F1 is pressed on a control that carries a help context number, and a
// numbered help text of the messages database, which a window asks for with Help(n, file).
// The numbered text waits half a second and is dropped when a topic was opened meanwhile, so
// that one key press shows one help.
//
// The help viewer is the program associated with the help file, started through the shell as
// a tracked program: CloseHelpWnd ends that program only, never a window of another program
// found by its class or title. No help file or no associated program: nothing starts and
// nothing is said.
//
// Thread rule: user-interface thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// The help context number of a widget: its own (property "HelpContext") or its nearest
// parent's; 0 when none carries one.
int HelpContextOf(const QWidget* w);
void SetHelpContext(QWidget* w, int n);

class TdmHelpKludge : public QObject {
    Q_OBJECT
public:
    // Installs the application-wide F1 filter.
    explicit TdmHelpKludge(QObject* parent = nullptr);
    // Closes the viewer this program opened.
    ~TdmHelpKludge() override;

    // Queues numbered help text iHlpItem of message file sHlpFile: shown after 500 ms unless
    // a topic was opened meanwhile. A second call within the wait replaces the first.
    void Help(int iHlpItem, const QString& sHlpFile);
    // Ends the help viewer this program opened, if it still runs.
    void CloseHelpWnd();
    // The application's help event (Data: the help context number): closes the viewer left
    // open, opens the topic and tells the caller not to run the platform's own help.
    bool ApplicationEvents1Help(int Command, qint64 Data, bool& CallHelp);

    QTimer tmrHelp;
    bool bPlatformHelp = false;
    QString sHelpFile;
    int iHelpItem = 0;

    // The tracked viewer (0: none).
    qint64 ViewerId() const { return m_viewer; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tmrHelpTimer();

    qint64 m_viewer = 0;
    bool m_f1Pending = false;
};

// The help handler of the running program (made by the program block).
extern QPointer<TdmHelpKludge> dmHelpKludge;

#pragma once
// Every message box, confirmation and Abort/Retry/Ignore question of the suite goes through
// this interface. The Qt implementation shows QMessageBox; tests install ScriptedDialogs,
// which records the texts and gives the answers the test chose, so no test blocks on a
// modal window.
//
// Thread rule: the suite shows messages from the user-interface thread only.

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace platform {

enum class MsgKind { Information, Warning, Error, Confirmation };

enum class Answer { Ok, Yes, No, Cancel, Abort, Retry, Ignore };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message box with an OK button.
    virtual void message(const QString& text, MsgKind kind) = 0;
    // A Yes/No confirmation; true only for Yes.
    virtual bool confirm(const QString& text) = 0;
    // An error box with Abort, Retry and Ignore.
    virtual Answer abortRetryIgnore(const QString& text) = 0;
    // A Yes/No question in a warning box (the warning icon in place of the question mark);
    // true only for Yes. By default a plain confirmation.
    virtual bool warningConfirm(const QString& text);
    // A confirmation with Yes, No and Cancel. By default a Yes/No confirmation (No for No).
    virtual Answer yesNoCancel(const QString& text);
    // The same boxes as task dialogs: a main instruction above the text. By default the
    // instruction and the text are shown as one text (JoinInstruction).
    virtual void taskMessage(const QString& instruction, const QString& text, MsgKind kind);
    virtual Answer taskAbortRetryIgnore(const QString& instruction, const QString& text);
};

// The dialogs in force. Until a program installs another, messages go to QMessageBox when a
// QApplication exists and to standard error otherwise (answers are then No and Ignore).
Dialogs& dialogs();
// Installs d and returns the one it replaces (so a test can put it back).
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d);

// The one text a task dialog without its own layout shows: instruction, an empty line, text.
QString JoinInstruction(const QString& instruction, const QString& text);

// The application's title: the caption of every message box. Until a program sets one it is
// the application name.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Shows a plain message box with OK (the platform's ShowMessage).
void ShowMessage(const QString& text);
void ShowError(const QString& text);

// Shows QMessageBox, or writes to standard error when there is no widget application.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text, MsgKind kind) override;
    bool confirm(const QString& text) override;
    bool warningConfirm(const QString& text) override;
    Answer abortRetryIgnore(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    void taskMessage(const QString& instruction, const QString& text, MsgKind kind) override;
    Answer taskAbortRetryIgnore(const QString& instruction, const QString& text) override;
};

// For tests: records every text and answers from a queue the test fills.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        MsgKind kind;
        QString text;
    };
    std::vector<Shown> shown;
    std::deque<Answer> answers;        // taken front first
    Answer defaultConfirm = Answer::No; // when the queue is empty
    Answer defaultAri = Answer::Ignore;

    void message(const QString& text, MsgKind kind) override;
    bool confirm(const QString& text) override;
    // Recorded as a warning; answered as a confirmation.
    bool warningConfirm(const QString& text) override;
    Answer abortRetryIgnore(const QString& text) override;
    // Recorded as a confirmation; the answer from the queue, else defaultConfirm.
    Answer yesNoCancel(const QString& text) override;

    QStringList texts() const;
    int count() const { return int(shown.size()); }
    void clear() { shown.clear(); }
};

// Installs a ScriptedDialogs for the lifetime of the object and puts the old one back.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;
    ScriptedDialogs* operator->() { return m_d; }
    ScriptedDialogs& operator*() { return *m_d; }

private:
    ScriptedDialogs* m_d;
    std::unique_ptr<Dialogs> m_old;
};

} // namespace platform

/*
 * Shows the suite's messages and questions through one replaceable object and turns the button
 * pressed into an Answer. Callers reach that object through dialogs(), which reads a single owned
 * slot that setDialogs swaps. The Qt version opens a modal box when a widget application exists;
 * otherwise it writes the text to standard error and returns a fixed answer. The scripted version
 * records the text and takes its answer from a queue. Task variants that a class does not override
 * are joined into one text and passed to its simpler methods.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace platform {

namespace {
// Built on first use, so a call made while other statics are still being initialised already finds
// a dialog object.
std::unique_ptr<Dialogs>& slot() {
    static std::unique_ptr<Dialogs> d = std::make_unique<QtDialogs>();
    return d;
}

// False both when no application object exists and when it is a plain QCoreApplication, since a
// QMessageBox needs a QApplication.
bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void toStderr(const char* tag, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", tag, text.toLocal8Bit().constData());
}

// Texts of the suite may break lines the Windows way; a label wants plain line feeds.
QString forDisplay(const QString& text) {
    QString t = text;
    // A carriage return alone breaks the line as well.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the pair replacement: done first, it would turn "a\r\nb" into "a\n\nb" and show
    // an empty line.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox::Icon iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}
QString& titleSlot() {
    static QString t;
    return t;
}
} // namespace

QString applicationTitle() {
    return titleSlot().isEmpty() ? QCoreApplication::applicationName() : titleSlot();
}

void setApplicationTitle(const QString& title) { titleSlot() = title; }

// This default never yields Cancel; a class that offers three choices has to override it.
Answer Dialogs::yesNoCancel(const QString& text) { return confirm(text) ? Answer::Yes : Answer::No; }

QString JoinInstruction(const QString& instruction, const QString& text) {
    return instruction + QStringLiteral("\n\n") + text;
}

// Goes through the virtual message(), so ScriptedDialogs records a task message as one entry: "A"
// and "B" become "A\n\nB".
void Dialogs::taskMessage(const QString& instruction, const QString& text, MsgKind kind) {
    message(JoinInstruction(instruction, text), kind);
}

bool Dialogs::warningConfirm(const QString& text) {
    return confirm(text);
}

Answer Dialogs::taskAbortRetryIgnore(const QString& instruction, const QString& text) {
    return abortRetryIgnore(JoinInstruction(instruction, text));
}

// The reference is good only while that object lives; after setDialogs its lifetime is up to
// whoever holds the returned pointer.
Dialogs& dialogs() { return *slot(); }

// The old object is moved out before the slot is refilled, and the caller then owns it; ignoring
// the result destroys it. A null d installs a fresh QtDialogs, so the slot is not left empty for
// dialogs() to dereference.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d) {
    std::unique_ptr<Dialogs> old = std::move(slot());
    slot() = d ? std::move(d) : std::make_unique<QtDialogs>();
    return old;
}

void ShowMessage(const QString& text) { dialogs().message(text, MsgKind::Information); }
void ShowError(const QString& text) { dialogs().message(text, MsgKind::Error); }

void QtDialogs::message(const QString& text, MsgKind kind) {
    if (!haveWidgets()) {
        toStderr("message", text);
        return;
    }
    const QString title = applicationTitle();
    switch (kind) {
    case MsgKind::Error:
        QMessageBox::critical(nullptr, title, forDisplay(text));
        break;
    case MsgKind::Warning:
        QMessageBox::warning(nullptr, title, forDisplay(text));
        break;
    default:
        QMessageBox::information(nullptr, title, forDisplay(text));
        break;
    }
}

bool QtDialogs::confirm(const QString& text) {
    if (!haveWidgets()) {
        toStderr("confirm, answered No", text);
        return false;
    }
    // The last argument makes No the default button, so pressing Enter at once does not confirm.
    return QMessageBox::question(nullptr, applicationTitle(), forDisplay(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::warningConfirm(const QString& text) {
    if (!haveWidgets()) {
        toStderr("warning, answered No", text);
        return false;
    }
    return QMessageBox::warning(nullptr, applicationTitle(), forDisplay(text), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::abortRetryIgnore(const QString& text) {
    if (!haveWidgets()) {
        toStderr("error, answered Ignore", text);
        return Answer::Ignore;
    }
    const auto b = QMessageBox::critical(nullptr, applicationTitle(), forDisplay(text),
                                         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                                         QMessageBox::Ignore);
    if (b == QMessageBox::Abort) return Answer::Abort;
    if (b == QMessageBox::Retry) return Answer::Retry;
    return Answer::Ignore;
}

Answer QtDialogs::yesNoCancel(const QString& text) {
    if (!haveWidgets()) {
        toStderr("confirm, answered Cancel", text);
        return Answer::Cancel;
    }
    // Cancel is the default button and also the fallback below, the same answer as without
    // widgets.
    const auto b = QMessageBox::question(nullptr, applicationTitle(), forDisplay(text),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Cancel);
    if (b == QMessageBox::Yes) return Answer::Yes;
    if (b == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

void QtDialogs::taskMessage(const QString& instruction, const QString& text, MsgKind kind) {
    if (!haveWidgets()) {
        toStderr("message", JoinInstruction(instruction, text));
        return;
    }
    // The instruction becomes the main text and the text goes below it as informative text; the
    // two are joined only for standard error.
    QMessageBox box(iconOf(kind), applicationTitle(), forDisplay(instruction),
                    QMessageBox::Ok);
    box.setInformativeText(forDisplay(text));
    box.exec();
}

Answer QtDialogs::taskAbortRetryIgnore(const QString& instruction, const QString& text) {
    if (!haveWidgets()) {
        toStderr("error, answered Ignore", JoinInstruction(instruction, text));
        return Answer::Ignore;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), forDisplay(instruction),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.setDefaultButton(QMessageBox::Ignore);
    box.setInformativeText(forDisplay(text));
    // With standard buttons exec() returns the value of the button pressed, so it can be compared
    // with the enum.
    const int b = box.exec();
    if (b == QMessageBox::Abort) return Answer::Abort;
    if (b == QMessageBox::Retry) return Answer::Retry;
    return Answer::Ignore;
}

void ScriptedDialogs::message(const QString& text, MsgKind kind) { shown.push_back({kind, text}); }

// Takes one queued answer per question; anything but Yes counts as false. With No, Yes queued,
// three calls give false, true, then whatever defaultConfirm says.
bool ScriptedDialogs::confirm(const QString& text) {
    shown.push_back({MsgKind::Confirmation, text});
    Answer a = defaultConfirm;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a == Answer::Yes;
}

bool ScriptedDialogs::warningConfirm(const QString& text) {
    const bool yes = confirm(text);
    // confirm() has just appended the entry, so back() exists and is this question.
    shown.back().kind = MsgKind::Warning;
    return yes;
}

// Draws on the same queue as the confirmations, so a test must queue answers in the order the
// questions come. The answer is returned as queued, without a check that it is Abort, Retry or
// Ignore.
Answer ScriptedDialogs::abortRetryIgnore(const QString& text) {
    shown.push_back({MsgKind::Error, text});
    Answer a = defaultAri;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a;
}

Answer ScriptedDialogs::yesNoCancel(const QString& text) {
    shown.push_back({MsgKind::Confirmation, text});
    Answer a = defaultConfirm;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a;
}

QStringList ScriptedDialogs::texts() const {
    QStringList l;
    for (const auto& s : shown) l << s.text;
    return l;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() {
    auto d = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the move empties d; the slot owns the object, so m_d is
    // valid only while it stays installed.
    m_d = d.get();
    m_old = setDialogs(std::move(d));
}

// Putting the old dialogs back discards the returned scripted ones, and their records with them.
// Nested scopes must end in reverse order, as each restores what it found.
ScopedScriptedDialogs::~ScopedScriptedDialogs() { setDialogs(std::move(m_old)); }

} // namespace platform

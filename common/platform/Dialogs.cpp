#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace platform {

namespace {
std::unique_ptr<Dialogs>& slot() {
    static std::unique_ptr<Dialogs> d = std::make_unique<QtDialogs>();
    return d;
}

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void toStderr(const char* tag, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", tag, text.toLocal8Bit().constData());
}
} // namespace

Dialogs& dialogs() { return *slot(); }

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
    const QString title = QCoreApplication::applicationName();
    switch (kind) {
    case MsgKind::Error:
        QMessageBox::critical(nullptr, title, text);
        break;
    case MsgKind::Warning:
        QMessageBox::warning(nullptr, title, text);
        break;
    default:
        QMessageBox::information(nullptr, title, text);
        break;
    }
}

bool QtDialogs::confirm(const QString& text) {
    if (!haveWidgets()) {
        toStderr("confirm, answered No", text);
        return false;
    }
    return QMessageBox::question(nullptr, QCoreApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::abortRetryIgnore(const QString& text) {
    if (!haveWidgets()) {
        toStderr("error, answered Ignore", text);
        return Answer::Ignore;
    }
    const auto b = QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text,
                                         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                                         QMessageBox::Ignore);
    if (b == QMessageBox::Abort) return Answer::Abort;
    if (b == QMessageBox::Retry) return Answer::Retry;
    return Answer::Ignore;
}

void ScriptedDialogs::message(const QString& text, MsgKind kind) { shown.push_back({kind, text}); }

bool ScriptedDialogs::confirm(const QString& text) {
    shown.push_back({MsgKind::Confirmation, text});
    Answer a = defaultConfirm;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a == Answer::Yes;
}

Answer ScriptedDialogs::abortRetryIgnore(const QString& text) {
    shown.push_back({MsgKind::Error, text});
    Answer a = defaultAri;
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
    m_d = d.get();
    m_old = setDialogs(std::move(d));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs() { setDialogs(std::move(m_old)); }

} // namespace platform

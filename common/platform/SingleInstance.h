#pragma once
// One running instance of a program per user: the first start listens on a local socket in
// the user's runtime folder, named by the program and the user; a later start connects to it,
// hands over its command line and is told to end. The running instance brings its main
// window to the front (and may look at the command line it was handed).
//
// A socket left behind by a run that was killed answers no connection: the next start takes
// it over.
//
// Thread rule: user-interface thread (the socket events come through the event loop).

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLocalServer;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // program: the program's name (letter case ignored).
    explicit SingleInstance(const QString& program, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path: the user's runtime folder + "zyn-<program>-<user id>".
    static QString SocketPath(const QString& program);

    // True when this is the first instance (it now listens); false when another instance
    // runs and took the command line (this one is to end).
    bool Claim(const QStringList& args);
    bool IsListening() const;

    // The window a later start brings to the front.
    void SetWindow(QWidget* w) { m_window = w; }
    // Told, after the window has come to the front, of the command line a later start handed
    // over.
    std::function<void(const QStringList& args)> OnHandOver;

    // The longest a later start waits for the running one to answer (milliseconds).
    static constexpr int kTimeoutMs = 3000;

private:
    void acceptConnection();
    bool handOver(const QStringList& args);

    QString m_path;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace platform

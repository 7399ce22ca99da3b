#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kAnswer = 'A';

QString runtimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

} // namespace

SingleInstance::SingleInstance(const QString& program, QObject* parent)
    : QObject(parent), m_path(SocketPath(program)) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
}

QString SingleInstance::SocketPath(const QString& program) {
    return QDir(runtimeFolder())
        .filePath(QStringLiteral("zyn-%1-%2").arg(program.toLower()).arg(uint(getuid())));
}

bool SingleInstance::IsListening() const {
    return m_server && m_server->isListening();
}

bool SingleInstance::handOver(const QStringList& args) {
    QLocalSocket s;
    s.connectToServer(m_path);
    // No connection: nobody listens (no socket, or one left by a killed run).
    if (!s.waitForConnected(kTimeoutMs)) return false;
    QDataStream out(&s);
    out.setVersion(QDataStream::Qt_6_0);
    out << args;
    s.flush();
    // The running one answers once it has brought its window to the front.
    QElapsedTimer t;
    t.start();
    while (s.bytesAvailable() < 1 && t.elapsed() < kTimeoutMs)
        if (!s.waitForReadyRead(int(std::max<qint64>(1, kTimeoutMs - t.elapsed())))) break;
    s.disconnectFromServer();
    return true;
}

bool SingleInstance::Claim(const QStringList& args) {
    if (IsListening()) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (handOver(args)) return false;
        // Nobody listens: a socket left by a killed run is taken over.
        QLocalServer::removeServer(m_path);
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_path)) {
            m_server = server;
            connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
            return true;
        }
        delete server;
        // Another start won the race: hand over to it on the next round.
    }
    // Neither listening nor handed over: go on alone rather than not start at all.
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            QDataStream in(s);
            in.setVersion(QDataStream::Qt_6_0);
            in.startTransaction();
            QStringList args;
            in >> args;
            if (!in.commitTransaction()) return; // wait for the rest
            if (m_window) {
                if (m_window->isMinimized()) m_window->showNormal();
                m_window->show();
                m_window->raise();
                m_window->activateWindow();
            }
            if (OnHandOver) OnHandOver(args);
            s->write(&kAnswer, 1);
            s->flush();
        });
    }
}

} // namespace platform

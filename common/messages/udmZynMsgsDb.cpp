/*
 * Looks up message texts in a read-only SQLite file through a named Qt connection that lives as
 * long as its object. The connection is registered at construction but has to be opened with a
 * file before a lookup can succeed. A lookup picks the table from the message type, binds file,
 * number and language, and joins the rows found into one text. The string variant wraps this in
 * fallbacks, first to language 1 and then to a general message, so that its caller gets a text to
 * show.
 */
#include "messages/udmZynMsgsDb.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "util/uLogFile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

TdmZynMsgsDb* dmZynMsgsDb = nullptr;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Registering a second connection under a name in use would replace the first one, so a further
// object gets "SqlConn#2", then "SqlConn#3".
QString uniqueConnectionName() {
    const QString base = QStringLiteral("SqlConn");
    if (!QSqlDatabase::contains(base)) return base;
    for (int i = 2;; ++i) {
        const QString name = base + QLatin1Char('#') + QString::number(i);
        if (!QSqlDatabase::contains(name)) return name;
    }
}

QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

TdmZynMsgsDb::TdmZynMsgsDb(QObject* parent) : QObject(parent), m_conn(uniqueConnectionName()) {
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conn);
    // The first object becomes the shared one; a later object leaves the pointer alone, and its
    // destructor then does not clear it.
    if (!dmZynMsgsDb) dmZynMsgsDb = this;
}

TdmZynMsgsDb::~TdmZynMsgsDb() {
    if (dmZynMsgsDb == this) dmZynMsgsDb = nullptr;
    // The local handle in closeConnection is gone when it returns; removeDatabase needs that,
    // since a connection must not be removed while handles to it are in use.
    closeConnection();
    QSqlDatabase::removeDatabase(m_conn);
}

void TdmZynMsgsDb::closeConnection() {
    // The false argument keeps Qt from opening the connection just because it is looked up.
    QSqlDatabase db = QSqlDatabase::database(m_conn, false);
    if (db.isOpen()) db.close();
}

QSqlDatabase TdmZynMsgsDb::SQLConn() const {
    return QSqlDatabase::database(m_conn, false);
}

bool TdmZynMsgsDb::Connected() const {
    return SQLConn().isOpen();
}

QString TdmZynMsgsDb::DbFile() const {
    return Connected() ? SQLConn().databaseName() : QString();
}

bool TdmZynMsgsDb::OpenDbConnection(const QString& ADbFile) {
    // The old connection is closed first because name and options take effect at the next open. A
    // failed call therefore leaves the object disconnected, not on its former file.
    closeConnection();
    QSqlDatabase db = SQLConn();
    const QString file = platform::ResolveFileName(ADbFile);
    db.setDatabaseName(file);
    // Read-only, so the file is only read and a missing file is never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    if (!db.open()) {
        LogToFile(QStringLiteral("Messages database %1 not opened (%2)").arg(file, db.lastError().text()));
        return false;
    }
    // SQLite reads the file only at the first statement: make sure it is a database.
    bool ok = false;
    QString why;
    {
        // The query lives in its own block so that it is destroyed before db.close() runs on the
        // failure path.
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!ok) why = q.lastError().text();
    }
    if (!ok) {
        LogToFile(QStringLiteral("Messages database %1 not opened (%2)").arg(file, why));
        db.close();
        return false;
    }
    return db.isOpen();
}

QString TdmZynMsgsDb::TableOf(const QString& sMsgType) {
    // The first letter alone decides, in either case: "h", "H" and "help" all give help_text. An
    // unknown type gives an empty name, which GetMsg answers with an empty text and no dialog.
    const QString t = sMsgType.toLower();
    if (t.isEmpty()) return QString();
    switch (t.at(0).unicode()) {
    case 'd':
        return QStringLiteral("display_text");
    case 'e':
        return QStringLiteral("error_text");
    case 'h':
        return QStringLiteral("help_text");
    case 'i':
        return QStringLiteral("int_error");
    case 's':
        return QStringLiteral("screen_text");
    case 't':
        return QStringLiteral("txt_message");
    default:
        return QString();
    }
}

QString TdmZynMsgsDb::GetMsg(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                             const QString& sLang) {
    QString result;
    if (!Connected()) {
        platform::ShowMessage(QStringLiteral("ZynMsgs database is not connected"));
        return result;
    }
    const QString type = sMsgType.toLower();
    const QString table = TableOf(type);
    if (table.isEmpty()) return result;
    const QString numberColumn =
        type.startsWith(QLatin1Char('s')) ? QStringLiteral("msg_id_num") : QStringLiteral("msg_id");

    bool langOk = false;
    int lang = sLang.trimmed().toInt(&langOk);
    // Blank, non-numeric and zero language codes all fall back to language 1.
    if (!langOk || lang == 0) lang = 1;

    bool idOk = false;
    const int id = sMsgId.trimmed().toInt(&idOk);
    QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE file_id = :fid");
    // Without a positive number the condition is left out, and every message of the file in that
    // language is returned. GetZeroMsg relies on this with its number "0".
    if (idOk && id > 0) sql += QStringLiteral(" AND ") + numberColumn + QStringLiteral(" = :mid");
    sql += QStringLiteral(" AND lang_code = :lang ORDER BY file_id, msg_id, msg_id_num");
    const QString statement =
        sql + QStringLiteral("  [file_id = '%1', number = %2, lang_code = %3]")
                  .arg(sMsgFID, idOk ? QString::number(id) : sMsgId, QString::number(lang));
    auto report = [&](const QString& why) {
        platform::ShowError(QStringLiteral("Error getting ") + quoted(type) +
                            QStringLiteral(" message string") + kCrLf + statement + kCrLf + QLatin1Char('(') +
                            why + QLatin1Char(')'));
    };
    // Checked only after the statement text is built, because report() shows it.
    if (!idOk) {
        report(QStringLiteral("'%1' is not a valid integer value").arg(sMsgId));
        return result;
    }

    QSqlQuery q(SQLConn());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        report(q.lastError().text());
        return result;
    }
    q.bindValue(QStringLiteral(":fid"), sMsgFID);
    // Must match the condition that put :mid into the statement; idOk is known to be true by now.
    if (id > 0) q.bindValue(QStringLiteral(":mid"), id);
    q.bindValue(QStringLiteral(":lang"), lang);
    if (!q.exec()) {
        report(q.lastError().text());
        return result;
    }
    // SELECT * fixes no column order, so the text column is found by name.
    const int col = q.record().indexOf(QStringLiteral("msg_text"));
    if (col < 0) {
        q.finish();
        report(QStringLiteral("no column msg_text in %1").arg(table));
        return result;
    }
    while (q.next()) {
        // The line break is added once there is visible text, so leading empty rows leave no empty
        // lines: "", "A", "B" gives "A\r\nB".
        if (!result.trimmed().isEmpty()) result += kCrLf;
        result += q.value(col).toString();
    }
    // next() returns false both at the end and on an error; the rows read before an error are
    // still returned.
    if (q.lastError().isValid()) report(q.lastError().text());
    q.finish();
    return result;
}

QString TdmZynMsgsDb::GetMsgStr(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                                const QString& sLang) {
    QString result = GetMsg(sMsgType, sMsgFID, sMsgId, sLang);
    // For language "3" the order is 3, then 1, then the general message. The comparison spares a
    // second identical query when "1" was asked for.
    if (result.trimmed().isEmpty() && sLang != QLatin1String("1"))
        result = GetMsg(sMsgType, sMsgFID, sMsgId, QStringLiteral("1"));
    if (result.trimmed().isEmpty()) result = GetZeroMsg(sMsgType, sMsgFID, sMsgId, QStringLiteral("1"));
    return result;
}

QString TdmZynMsgsDb::GetZeroMsg(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                                 const QString& sLang) {
    QString result = GetMsg(sMsgType, QStringLiteral("0"), QStringLiteral("0"), sLang);
    // The last resort names the request, for example type "e", FID "lib", MID "4", so a missing
    // text can be traced to its entry.
    if (result.trimmed().isEmpty())
        result = QStringLiteral("No message available for MsgType ") + quoted(sMsgType) +
                 QStringLiteral(", FID ") + quoted(sMsgFID) + QStringLiteral(", MID ") + quoted(sMsgId);
    return result;
}

#pragma once
// The messages database "ZynMsgsDb.db3": an SQLite file of numbered texts that the programs
// only read. Six tables of one shape (file_id, msg_id, msg_id_num, lang_code, msg_text; a
// message of several lines is several rows), chosen by a type letter:
//
//   "d" display_text   "e" error_text   "h" help_text
//   "i" int_error      "s" screen_text (selected by msg_id_num)   "t" txt_message
//
// The file is opened read-only and never created: a missing file is an error. Each table is
// read with one fixed statement whose file identifier, number and language are bound values,
// so no text of a caller becomes part of the SQL.
//
// Thread rule: user-interface thread (one connection, one query at a time).

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TdmZynMsgsDb : public QObject {
public:
    // The connection starts closed. The first object made becomes the global dmZynMsgsDb.
    explicit TdmZynMsgsDb(QObject* parent = nullptr);
    ~TdmZynMsgsDb() override;
    TdmZynMsgsDb(const TdmZynMsgsDb&) = delete;
    TdmZynMsgsDb& operator=(const TdmZynMsgsDb&) = delete;

    // Closes, then opens ADbFile read-only; True when it is connected. A missing file, a file
    // that is not an SQLite database and a file that cannot be read give False.
    bool OpenDbConnection(const QString& ADbFile);
    bool Connected() const;
    // The file of the open connection (empty when closed).
    QString DbFile() const;

    // The rows of one message joined by CR LF, in file, number and line order. Not connected:
    // shows "ZynMsgs database is not connected" and gives an empty text. An unknown type letter
    // gives an empty text without a query. A language that is not a non-zero integer is read
    // as 1; a number of 0 or below selects every row of the file. A failing query shows
    // "Error getting "<type>" message string" with the statement and the reason, and gives
    // what was gathered.
    QString GetMsg(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                   const QString& sLang);
    // GetMsg; when blank and the language is not "1", GetMsg in language "1"; when still
    // blank, GetZeroMsg. Never empty.
    QString GetMsgStr(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                      const QString& sLang);
    // Every row of message file "0" of the type's table; when there is none, "No message
    // available for MsgType "<type>", FID "<file>", MID "<number>"".
    QString GetZeroMsg(const QString& sMsgType, const QString& sMsgFID, const QString& sMsgId,
                       const QString& sLang);

    // The table of a type letter (first letter, case ignored); empty for an unknown letter.
    static QString TableOf(const QString& sMsgType);
    // The connection, for tests and tools that look at it (read-only like every use here).
    QSqlDatabase SQLConn() const;
    QString ConnectionName() const { return m_conn; }

private:
    void closeConnection();
    QString m_conn;
};

// The messages database of the running program (null until a program makes one).
extern TdmZynMsgsDb* dmZynMsgsDb;

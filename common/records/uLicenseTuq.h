#pragma once
// The licence-plate counter: license.tuq in the home data directory holds the last
// licence-plate number given to a new material or grade (five base-36 digits, "00000" to
// "ZZZZZ") and the date it was given. GetNextLic reloads the file, counts one on, stamps
// today's date and saves the file at once, so that the programs of the suite continue each
// other's count. Custom option 30 "y" switches the counter off: it then gives empty numbers
// and never touches its file.
//
// Two programs drawing at the same moment are kept apart by an advisory lock on the lock
// file "license.tuq.lock" beside the counter (the counter itself is replaced by a rename on
// every save, so it cannot carry the lock). The lock is held from the reload to the save
// only; messages are shown after it is released. Every user of the plant draws numbers, so
// the lock file is made readable and writable by owner and group whatever the creator's
// umask, in the folder's group, and a user who may not write it locks it read-only
// (platform::FileLock).
//
// Thread rule: user-interface thread.

#include "util/uJxStreamableComp.h"
#include "engine/uRecordFile.h"

#include <QString>

// Record 1 of license.tuq (20-byte records; bytes 13 to 19 are zero).
struct TLicTuq1 {
    rec::FixedText<5> Zyn_No;      // the last number given
    rec::FixedText<8> Create_Date; // the date it was given, "mm/dd/yy"

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0);
        v.field("Zyn_No", 0, s.Zyn_No);
        v.field("Create_Date", 5, s.Create_Date);
    }
};

class TLicTuq : public TJxStreamableComp {
    Q_OBJECT
    Q_PROPERTY(QString Zyn_No READ GetZyn_No WRITE SetZyn_No)
    Q_PROPERTY(QString Create_Date READ GetCreate_Date WRITE SetCreate_Date)
    Q_PROPERTY(QString Filename READ Filename STORED false)
    Q_PROPERTY(bool IsLoaded READ IsLoaded STORED false)

public:
    static constexpr int RecordLength = 20;
    // How long a draw waits for another program's draw to end.
    static constexpr int LockTimeoutMs = 10000;

    Q_INVOKABLE explicit TLicTuq(QObject* AOwner = nullptr);

    // From another counter: its Zyn_No and Create_Date as its getters give them.
    void Assign(const TJxStreamableComp& Source) override;

    // Draws the next number: under the lock, reloads the counter file (Filename, or the home
    // data directory's license.tuq before one was found), counts one on, stamps today's date
    // ("mm/dd/yy" in the fixed format settings) and saves the file. Empty when the counter is
    // off, when the file cannot be read or locked, when it holds no valid number (reported)
    // or when the save fails (reported; the file and the values in memory keep the old
    // number, so the number is never handed out twice).
    QString GetNextLic();
    // Draws n numbers at once, as n draws in a row would give them, under one lock and with
    // one save; all of them or, where a single draw gives none, none.
    QStringList GetNextLics(int n);
    // The number after sCurLicNo: its 5th character counted on in base 36 (either letter
    // case; "Z" wraps to "0" and carries), a character that is not a digit passed over by the
    // carry. "ZZZZZ" gives "00000". Characters after the 5th are kept. A range error for a
    // text shorter than five characters.
    static QString CalcNextLicNo(const QString& sCurLicNo);
    // True when s is exactly five base-36 digits (letters in either case).
    static bool IsLicNo(const QString& s);

    // False while the counter is off; else LoadFromDataFile and, on success, Filename.
    bool Execute(const QString& AFileName);
    // False while the counter is off; else LoadFromDataFile(Filename).
    bool Refresh();
    // Forgets the file and the values held: the next draw reads the home data directory's
    // license.tuq (of the installation loaded by then).
    void Forget();
    // Reads record 1 (a blank name is the home data directory's license.tuq). Messages,
    // written to the program log and shown: the name + " does not exist", "Error reading
    // license.tuq." for a file that cannot be opened or is shorter than two records.
    bool LoadFromDataFile(const QString& AFileName);
    // Rewrites the file: header and record 1. The file must exist (the installation provides
    // it): else the name + " does not exist". "Error writing license.tuq." when it cannot be
    // written; the old file is then untouched.
    bool SaveToDataFile(const QString& AFileName);

    // Empty while the counter is off; the setters then do nothing.
    QString GetZyn_No() const;
    void SetZyn_No(const QString& Value);
    QString GetCreate_Date() const;
    void SetCreate_Date(const QString& Value);
    QString Zyn_No() const { return GetZyn_No(); }
    QString Create_Date() const { return GetCreate_Date(); }
    QString Filename() const { return FFilename; }
    bool IsLoaded() const { return FIsLoaded; }

    // Whether custom option 30 switches the counter off.
    static bool IsOff();
    // The home data directory's license.tuq.
    static QString HomeFileName();
    // The lock file of a counter file: the file as found on disk + ".lock".
    static QString LockFileName(const QString& AFileName);

private:
    using Report = std::function<void(const QString&)>;
    bool load(const QString& AFileName, const Report& report);
    bool save(const QString& AFileName, const Report& report);

    QString FZyn_No;
    QString FCreate_Date;
    QString FFilename;
    bool FIsLoaded = false;
};

// The counter of the running program.
extern TLicTuq LicTuq;

#pragma once
// Grade import: the exchange file Grade.exp of the user directory (as the grade export writes
// it) merged into the grade files of the home directory. A grade whose code is in use by a
// live grade is updated in place (its restrictions replaced, aims and company specifications
// matched by element, comment and scrap lines appended), any other grade is added. Each grade
// is built apart and goes into the grade files whole at its end record (the data file and the
// pointer file replaced together), its value changes then written to the grade change log.
// A grade with a damaged line is left out whole and reported with the line's number; the
// import goes on with the next grade. The report goes to the spool buffer and is shown.
//
// Thread rule: user-interface thread.

#include "records/uGrdDatTuq.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TfPleaseWait;

// The site whose charge aims always take recovery and constraint from the file.
constexpr int SiteTakingChargeConstraints = 213;

// Where the import passes its change lines (the grade change log in the program; the tests
// record them).
struct TImportLog {
    // The grade in work: its licence plate and code.
    std::function<void(const QString& lic, const QString& code)> begin;
    // One value change: code 90011..90014 or 90020..90022, stage letter, element, old, new.
    std::function<void(int code, const QString& letter, const QString& element, float oldV, float newV)> value;
    // Writes the lines logged since begin (after the grade files were written).
    std::function<bool()> flush;
    // Drops them (the grade was not written).
    std::function<void()> clear;
};
// The grade change log of the program.
TImportLog GradeChangeLog();

// What the import reads from the environment, so that the tests set it.
struct TImportSetup {
    QString homeDir;      // with a trailing delimiter
    int siteNo = 0;       // the site number
    int today = 0;        // yyyymmdd
    QStringList elements; // the plant's element symbols (trimmed)
    // The next licence plate; empty when the counter is off or fails.
    std::function<QString()> nextLic;
    TImportLog log;
};
TImportSetup DefaultImportSetup();

// The lines of an exchange file: a byte-order mark chooses its encoding, else Windows-1252;
// CR, LF or CR LF end a line.
QStringList ImportFileLines(const QByteArray& bytes);
// The file "Grade.exp" of dir in any letter case; empty when there is none.
QString FindGradeExp(const QString& dir);

class TImport {
public:
    TImport() = default;
    explicit TImport(TImportSetup setup) : m_setup(std::move(setup)) {}

    // The whole import with its report; false when Grade.exp was missing or unreadable or
    // some grade of it was not imported.
    bool Import();
    // Processes the lines of a file into the grades in memory and the grade files of the home
    // directory, writing report lines to the spool buffer. False when some grade was not
    // imported.
    bool ProcessLines(const QStringList& lines);

    QStringList slGradeExp;
    int iNumGrades = 0;
    bool Change = false;
    TfPleaseWait* pw = nullptr;

    // Counts of the last run.
    int Imported = 0;
    int Rejected = 0;

private:
    struct TPendingLog {
        int code;
        QString letter, element;
        float oldV, newV;
    };
    // The grade being read.
    struct TOpenGrade {
        bool open = false;
        bool bad = false;       // a damaged line: the grade is left out
        int firstLine = 0;      // its record 01
        TGrdDatTuq* target = nullptr; // the live grade it updates; null for a new grade
        TGrdDatTuq work;        // the grade as read so far
        QString code, name, plate;
        std::vector<TPendingLog> logs;
        QSet<QString> aimsSeen;  // stage letter and element of each aim record read
        QSet<QString> specsSeen; // element of each specification record read
    };

    void Head(const QString& line, int no);
    void Costs(const QString& line, int no);
    void Comment(const QString& line);
    void Aim(const QString& line, int no);
    void Restriction(const QString& line, int no);
    void CompanySpec(const QString& line, int no);
    void Scrap(const QString& line, int no);
    void End(int no);
    // The grade left out with a report line; false.
    bool Reject(int no, const QString& why);
    // A number field (1-based columns): 0 for a blank field unless strict; false (reported)
    // when it holds anything else than a number.
    bool Num(const QString& line, int no, int col, int len, float& v, bool strict = false);
    void Report(const QString& s);
    // The element symbol of an aim or specification record, upper-cased; empty (the grade
    // rejected) when it is blank or no element of the plant.
    QString Element(const QString& line, int no, int col, int len);
    void LogValue(int code, const QString& letter, const QString& element, float oldV, float newV);

    TImportSetup m_setup = DefaultImportSetup();
    TOpenGrade m_g;
};

// The main window's command "Import" of the utilities menu; also the unattended import of
// the start switches "fu" and "i", which ends the program with code 0 when Grade.exp was
// read and every grade in it imported, else 2.
void RegisterImportHandler();

#pragma once
// The grade change log read back: TAdjustment parses one fixed-layout log line (uGradeLog
// writes them); TGrdAdj selects lines and writes the report lines into the spool buffer
// (Spool): the history report over the yearly logs between two dates, optionally limited to
// a range of grade codes, user numbers or transaction codes, and the change report of one
// grade, which lists every line of its history file.
//
// A damaged line (short, no date, no number as code) never stops a report: a line without a
// date in positions 2 to 9 is skipped (so are the four header lines of each yearly log), a
// short line gives short or empty fields.
//
// Thread rule: user-interface thread (the spool buffer, the messages).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

#include <array>
#include <string>

// One line of a grade change log.
class TAdjustment {
public:
    explicit TAdjustment(const QString& cAdjStr);

    // Positions 2-9 as yyyymmdd; invalid when they hold no such date.
    QDate AdjDate() const;
    // Positions 11-15 as hh:nn; invalid when they hold no time.
    QTime AdjTime() const;
    QString Lic() const { return field(17, 5); }
    // Positions 23-24 as a number (a leading blank allowed); 0 when they hold none.
    int TranCode() const;
    // Positions 26-35 as written (right-aligned).
    QString GCode() const { return field(26, 10); }
    QString User() const { return field(37, 2); }
    // Position 39 in upper case.
    QString MorT() const { return field(39, 1).toUpper(); }
    // Positions 40-100: the message.
    QString SecondPart() const { return field(40, 61); }
    const QString& Text() const { return FAdjStr; }

private:
    QString field(int pos, int len) const { return FAdjStr.mid(pos - 1, len); }
    QString FAdjStr;
    QString sUserDTFormat;
};

// The history files of a grade-log folder, listed once: a report of many grades looks its
// plates up here rather than asking the file system for each (a plate without a file then
// costs nothing).
class THistoryFiles {
public:
    explicit THistoryFiles(const QString& logDir);
    // The name of the plate's history file as the folder spells it (the same spelling, or else
    // the first of the folder's names that differ from it only in letter case); empty when
    // there is none.
    QString Find(const QString& plate) const;

private:
    QHash<QString, QString> m_folded; // case-folded name -> first such name of the folder
    QSet<QString> m_variants;         // the names that share their case-folded name with another
};

// What the report lines need of the installation; Current() reads the loaded configuration.
struct TGrdAdjWords {
    QString grade = QStringLiteral("Grade"); // the plant's word for a grade
    QString company;                         // the plant configuration's company name
    QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    // Site words of the restriction types: a, c, f, m, o, t, v (trimmed), and l the plant's
    // Bin word as stored.
    QString acct, cls, file, bin, matrl, loc, mtype, vendor;
    static TGrdAdjWords Current();
};

class TGrdAdj {
public:
    TGrdAdj();
    explicit TGrdAdj(const TGrdAdjWords& words);

    // Empties Spool and writes the history report of the yearly logs (home + "adjg" + year +
    // ".tuq") of every year from dBeginDate's to dEndDate's, in order: the lines dated within
    // the two dates that pass the filter of cType ("g" grade codes between the two values,
    // letter case ignored; "u" user numbers and "x" transaction codes between the two values
    // as whole numbers; any other type every line). Nothing selected: error 43 of "2" and an
    // empty spool. A "u" or "x" value that is no whole number is named in a message and
    // selects nothing. False when nothing was written.
    bool WriteGradeHistory(QChar cType, const QDate& dBeginDate, const QDate& dEndDate,
                           const QString& cBeginValue, const QString& cEndValue);
    // The same over the logs of homeDir (with its trailing delimiter), for callers that do not
    // use the configured home directory.
    bool WriteGradeHistory(const QString& homeDir, QChar cType, const QDate& dBeginDate,
                           const QDate& dEndDate, const QString& cBeginValue, const QString& cEndValue);
    // Appends to Spool (neither emptied nor shown) the change report of the grade whose
    // licence plate is grdLic: a blank line, the heading, every line of its history file in the
    // grade-log folder, two blank lines. A plate without a history file adds nothing at all.
    // True when the file was there.
    bool WriteGradeChanges(const QString& grdLic);
    // The same from the history file in folder logDir (with its trailing delimiter), the
    // heading at now (an invalid now: the current time).
    bool WriteGradeChangesIn(const QString& logDir, const QString& grdLic, const QDateTime& now = QDateTime());

    // The report line or lines of one log entry (none for a code the report does not know);
    // cReqType "c" gives the change report's form, without the grade code.
    QStringList AdjustmentLines(const TAdjustment& entry) const;
    // Writes them to Spool.
    void WriteAdjustment(const TAdjustment& entry);
    // The four heading lines of the history report with their two blank lines, at now.
    QStringList HistoryHeading(const QDateTime& now) const;
    // The heading of a change report for grade code gcode, at now.
    QStringList ChangesHeading(const QString& gcode, const QDateTime& now) const;
    // The site word of a restriction type letter; empty for other letters.
    QString TermForType(const QString& letter) const;

    QString cFileName;
    QChar cReqType = QLatin1Char('d');

private:
    // The line or lines of AdjustmentLines of the log line into m_line; how many.
    int BuildLines(QStringView line) const;
    // Writes them to Spool.
    void WriteLines(QStringView line);
    TGrdAdjWords m_words;
    mutable std::array<std::u16string, 2> m_line; // the line buffers of BuildLines
    QByteArray m_file;                            // a history file read
    std::u16string m_text;                        // a log line read, as text
    QString m_otherText;                          // the same for a line beyond ASCII
    std::array<QString, 100> m_labels; // CodeLabel of each transaction code
    mutable QDate m_headDay;           // the moment of the last change report heading
    mutable QTime m_headTimeOfDay;
    mutable QString m_headDate, m_headTime;
};

namespace gradeadj {
// The trimmed text lies between low and high inclusive, letter case ignored.
bool InTextRange(const QString& text, const QString& low, const QString& high);
bool InIntRange(int value, int low, int high);
// A whole number (blanks around it allowed).
bool WholeNumber(const QString& text, int& value);
// The label of a transaction code ("ggggg" replaced by the grade word); empty for a code the
// report does not know.
QString CodeLabel(int code, const QString& gradeWord);
} // namespace gradeadj

#pragma once
// The monthly receipt log (TLogReceipt): one fixed-column line per posted receipt, appended
// to "re" + "mmyyyy" + ".tuq" in the home directory. One logger serves one posting: its
// creation fixes the month of the file and the posting date of every line, so a posting that
// runs past midnight at the month's end stays in the month it began.
//
// A line is 262 characters when no value is wider than its field; a wider value widens its
// field and shifts the rest. Numbers are right-aligned with "." and no thousands separators;
// text fields are left-aligned and padded with blanks. Lines are Windows-1252, ended by CR LF,
// appended under the shared logs' lock to a file created without a header.
//
// Thread rule: user-interface thread.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TFenroTuq;

// The values of a receipt line that do not come from the record.
struct TReceiptLineContext {
    QString DateText;   // field 1: the posting date as the logger writes it
    QTime Time;         // field 2
    QString Which;      // the kind letter of the file the record went to ("m", "s", "a", ...)
    float Quantity = 0; // field 6: the weight received
    QString TransType;  // field 14 ("R")
    int SiteNo = 0;     // field 23
    int UserNo = 0;     // field 16
    QString VendorDesc; // field 20
    QString NameDesc;   // field 21 of the older log
    QString DateFormat; // the user's short date format: field 30 of the monthly log
};

class TLogReceipt {
public:
    // Fixes the file name, the full path, the date format and the posting date at Now.
    explicit TLogReceipt(const QDateTime& Now = QDateTime());

    QString FileName() const { return FFileName; }
    QString FullPath() const { return FFullPath; }
    QString DateFormat() const { return FDateFormat; }
    QString DateNow() const { return FDateNow; }

    // The line of one receipt (the time of the moment it is built).
    QString line(const QString& Which, const TFenroTuq& Rec, float Quantity, const QString& TransType,
                 int SiteNo, int UserNo) const;
    // Appends lines made by line() in one append under the shared logs' lock (a posting's
    // lines stay together); False with Error set when the file cannot be written.
    bool Append(const QStringList& Lines, QString* Error = nullptr) const;
    // Appends the line; False with Error set when the file cannot be written.
    bool Save(const QString& Which, const TFenroTuq& Rec, float Quantity, const QString& TransType,
              int SiteNo, int UserNo, QString* Error = nullptr) const;

    // The monthly line from a record and the context (plain; the tests pin it byte by byte).
    static QString ReceiptLine(const TFenroTuq& Rec, const TReceiptLineContext& C);
    // "yyyyddmm" when the short date format begins with "dd", else "yyyymmdd".
    static QString PostingDateFormat(const QString& ShortDateFormat);

private:
    QString FFileName;
    QString FFullPath;
    QString FDateFormat;
    QString FDateNow;
};

// ---- the pieces both receipt logs use ----
namespace receiptlog {
// A number right-aligned: "%<width>.<decimals>f", "." and no thousands separator; a wider
// number widens the field.
QString Num(double Value, int Width, int Decimals);
// Text left-aligned in Width (a longer text stays whole).
QString Left(const QString& Text, int Width);
// The older log's text field: trimmed, padded on the right to Pad, then right-aligned in Width.
QString Padded(const QString& Text, int Pad, int Width);
// A date pattern of the short date form ("mm/dd/yy") as text of that date.
QString DateText(const QDate& d, const QString& Pattern);
// Reads text written in a short date form; invalid when it is no date.
QDate ReadDate(const QString& Text, const QString& Pattern);
} // namespace receiptlog

#pragma once
// The field table of the one-field list editor: for each material field the list editor can
// change, the grid columns after the four fixed ones (headers, widths, alignments, editors,
// the columns fixed on the right), how a record's values are shown, how an entered value is
// checked and which change code it logs, which lookup F2 opens, which help text F1 shows and
// how the grid's values are written back into the record. One table entry per field; the
// window (uMaterialEditorList) only binds the answers to its grid.
//
// Thread rule: user-interface thread.

#include "uFenroOptions.h"

#include "records/uFenroTuq.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TCodeTableList;
class TDM;
class TDirectTuq;

namespace fieldtable {

// The first column of the field's own columns (after record no., name, description, lot).
constexpr int FirstFieldCol = 4;

// The cell editor of a column.
enum class TColKind {
    Text,    // plain editor, limited to the field's edit length
    Float,   // number editor with a button, in the field's float format
    Number,  // whole-number editor
    Spin,    // whole number 0 to 3
    YesNo,   // drop-down "Y-es" / "N-o"
    ReadOnly // a column fixed on the right: shown, never edited
};

struct TFieldColumn {
    QString header; // "\n" breaks it into two lines
    TColKind kind = TColKind::Text;
    Qt::Alignment align = Qt::AlignLeft;
    int width = 0;   // 0: the grid's default
    int helpNo = 0;  // F1 text; 0 none
    int code = 0;    // change code of an accepted entry; 0 none
};

struct TFieldSpec {
    TMaterialField field = mfAll;
    std::vector<TFieldColumn> columns; // from column 4 on
    int fixedRight = 0;                // the last columns that are shown only
    int maxLength = 0;                 // edit length of text columns; 0 none
    QString floatFormat;               // float editors
    int extraWidth = 0;                // the window is wider by this
    QString helpFile = QStringLiteral("c");
    int lookupOption = 0;              // F2; 0 none
    bool lookupDescription = false;    // the lookup's second column goes into the next column
    QString keyFilter;                 // characters the text columns take (empty: any)
    bool numericLog = false;           // fOldVal / fNewVal are logged
};

// The values a check reads: the quantity options, the code tables, the element symbols, the
// classes and the special options that switch the code checks on.
struct TFieldEnv {
    bool floatQty = false;                              // special option 11
    QString qtyFormat = QStringLiteral("#,###,##0");    // display format of quantities
    const TCodeTableList* accounts = nullptr;
    const TCodeTableList* locations = nullptr;
    const TCodeTableList* names = nullptr;
    const TCodeTableList* types = nullptr;
    const TCodeTableList* vendors = nullptr;
    QStringList symbols;                                 // the plant's element symbols
    std::function<bool(QString& code, QString& desc)> findClass;
    bool checkLocation = false; // special option 46
    bool checkName = false;     // special option 63
    bool checkAccount = false;  // special option 64
    bool checkVendor = false;   // special option 65
    bool checkType = false;     // special option 70

    // The environment of the running program: DM's options and tables, the plant
    // configuration's special options.
    static TFieldEnv FromDM(const TDM& dm, const TDirectTuq& dir);
};

// The table entry of a field; a field the list editor never shows (all, analysis, comments)
// has no columns.
TFieldSpec Spec(TMaterialField f, const TFieldEnv& env);
// Whether the list editor handles a field (else the full material edit form does).
bool ListEditorField(TMaterialField f);

// The shown values of the field's columns for one record (the vendor code is trimmed in the
// record itself).
QStringList ShownValues(TMaterialField f, TFenroTuq& rec, const TFieldEnv& env);

// What a check of an entered value answers.
struct TCellCheck {
    enum Outcome { Accepted, Refused, OldBack } outcome = Accepted;
    QString value;           // the cell's text when accepted
    QString title, text;     // the refusal's message
    bool setDescription = false; // the next column takes description
    QString description;
    int code = 0;            // change code to log; 0 none
    QString sOldVal, sNewVal;
    bool numeric = false;
    float fOldVal = 0, fNewVal = 0;
};
// Checks newText entered into column col (4 on) whose text was oldText.
TCellCheck CheckCell(TMaterialField f, int col, const QString& oldText, const QString& newText,
                     const TFieldEnv& env);

// The text F2's choice puts into the cell and its change code; the furnace lookup's four
// letters are joined first by the caller.
int LookupCode(TMaterialField f);

// F1: the help text number and file of a column; 0 when the column has none.
int HelpNo(TMaterialField f, int col, QString& file);

// Writes the grid values of the field (cells from column 4 on) into the record; now gives the
// received time of a changed date. The unit weight is written only when unitWeightEdited: a
// row whose unit weight was 0 shows the available minus reserved quantity, and that shown
// number is no value the user gave.
void LoadSpecificField(TMaterialField f, const QStringList& cells, TFenroTuq& rec, const QDateTime& now,
                       bool unitWeightEdited);

// The yes/no texts of the drop-downs.
inline QString YesText() { return QStringLiteral("Y-es"); }
inline QString NoText() { return QStringLiteral("N-o"); }

} // namespace fieldtable

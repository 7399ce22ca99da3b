#pragma once
// The decisions of the material-change program's small windows as plain functions: the start
// switches, the captions the site's terms give the type-of-change window, the change-options
// list and the sort list, the file kind a choice of file button means, where a chosen field
// is changed (list editor or full edit form) and whether a material file name is configured.
//
// Thread rule: any thread (pure functions over the values given).

#include "uFenroOptions.h"

#include <QString>
#include <QStringList>
#include <array>

class TDirectTuq;
class TZynComTuq;

namespace sovan {

// The start switches: "-x" or "/x", either case. "h" wins over "s".
struct TSwitches {
    bool help = false;
    bool scrap = false;
};
TSwitches ReadSwitches(const QStringList& args);

// The site's words, trimmed: by code with their defaults, and the three positional words
// (empty when the site left them blank).
struct TSiteTerms {
    QString material = QStringLiteral("Material");
    QString file = QStringLiteral("File");
    QString klass = QStringLiteral("Class");
    QString code = QStringLiteral("Code");
    QString account = QStringLiteral("Account");
    QString location; // empty: the caller's default
    QString vendor = QStringLiteral("Vendor");
    QString materialVar; // word 5 (from 0)
    QString codeVar;     // word 7
    QString accountVar;  // word 10
    QString bin = QStringLiteral("Lot");

    // The words of a loaded terminology and the plant configuration's bin word.
    static TSiteTerms From(const TZynComTuq& terms, const TDirectTuq& dir);
};

// ---- the type-of-change window ----
// The three items of "Select Type of Change".
QStringList TypeCaptions(const TSiteTerms& t);
// The file buttons: average, material, dummy.
struct TFileCaptions {
    QString average, material, dummy;
};
TFileCaptions FileCaptions(const TSiteTerms& t, bool scrap);
// Tops of the dummy, average and material buttons inside the group (dummy -1 when hidden).
struct TButtonTops {
    int dummy = -1, average = 0, material = 0;
};
TButtonTops ButtonTops(bool dummyVisible);
// The dummy button is shown for a user number below 1.
inline bool DummyVisible(int userNumber) {
    return userNumber < 1;
}
enum class TFileButton { None, Average, Material, Dummy };
// The kind OK works on; ftUndefined when no file button is chosen.
TFileType AcceptKind(TFileButton b, bool scrap);
// Which dialog a type item (0-based) opens.
enum class TTypeDialog { None, OneMaterial, FileOfMaterials, AllMaterials };
TTypeDialog TypeDialog(int itemIndex);

// ---- the change-options and sort lists ----
// The 28 items as shown.
QStringList ChangeOptionLabels(const TSiteTerms& t);
// The 7 sort items as shown, and the fixed label each passes as the sort.
QStringList SortLabels(const TSiteTerms& t);
QString SortFixedLabel(int itemIndex);
constexpr int SortItemCount = 7;
constexpr int SortDefaultItem = 6;

// What the change-options OK fills in: the field of item itemIndex (0-based) and its shown text.
void ChooseField(TRFieldChange& fc, int itemIndex, const QString& shownText);
// The field is changed in the list editor (else in the full material edit form).
bool GoesToListEditor(const TRFieldChange& fc);

// ---- the selection dialogs ----
// A blank name box becomes this.
inline QString BlankName() {
    return QStringLiteral("   ");
}
// The configured material file name equal to name (trailing blanks and letter case ignored);
// empty when none or name is blank.
QString ConfiguredFileName(const QString& name, const TDirectTuq& dir);

} // namespace sovan

#pragma once
// The cell-editing rules of the grade edit form (uGradeEdit) as plain functions: what happens
// when the user leaves an edited cell (ValidateCell: accept, correct or refuse the text, the
// dependent cells of the row, a pick list to open, a row to empty), after the edit ends
// (EditDone: the pending error, the cells that follow from the new text, a cell to reopen),
// when a Del box is clicked (CheckBoxRule), what a grid key does (GridKeyRule) and which pick
// list "F2 - List" opens (F2ListRule). The form's handlers only apply these outcomes.
//
// Tabs, rows and columns are those of uGradeEditRules: row 0 the titles, column 0 the row
// numbers. A grid is passed as its texts (TCellTable, [row][col]).
//
// Thread rule: any thread (pure functions).

#include "uGridUtils.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace gradeedit {

// What the rules know of the plant and the grade in work.
struct TPlantData {
    QStringList elements;                             // the plant's element symbols
    QString balanceElement;                           // the grade's balance element
    std::vector<std::pair<QString, QString>> classes; // class, control method
    QStringList files;                                // the plant's material file names
    QString editedCode;                               // the edited grade's current code (tab 1)
    // True when a grade that is not deleted holds the code.
    std::function<bool(const QString&)> liveGradeCode;
    QString stdSw9;                                  // standard switch 9: "e", "s" or "r"
    std::function<QString(const QString&)> siteWord; // a site word by name ("vc_loc", ...; "Bin")
    QString word(const QString& name) const { return siteWord ? siteWord(name) : QString(); }
};

// A numbered message of the messages database.
struct TMsgRef {
    int num = 0;
    QString file;
    bool isSet() const { return num != 0; }
    bool operator==(const TMsgRef&) const = default;
};

enum class PickKind {
    None,
    Element,          // the element list
    Class,            // the class list (the control method goes into ctrlCol)
    File,             // the plant's file list (upper-cased)
    RestrictType,     // the restriction-type list (the letter, upper case)
    RestrictTypeWord, // the restriction-type list (the type's description: the sweep grid)
    CtrlMeth,         // the control-method list
    Code,             // a code-file list (codeKind)
    Material,         // the material list of a material file (materialKind, byName)
    CodeMissing       // the family code list is not available: 16 of "2"
};

struct TCellText {
    int col = 0;
    QString text;
    bool operator==(const TCellText&) const = default;
};

// ---- leaving an edited cell ----

struct TValidateIn {
    int tab = 0;
    QString request;
    int row = 0;
    int col = 0;
    QString oldText;                   // the cell's text when editing began
    QString value;                     // the new text
    const TCellTable* cells = nullptr; // the grid's texts (the edited cell still holds oldText)
    QString stage;                     // MorT: "mix", "int", "tap"
    bool sweepStep = false;            // a sweep step is in work (SaveRestriction set)
};

struct TValidateOut {
    bool valid = true;
    QString value;                // the text left in the cell (or in the reopened editor)
    TMsgRef msg;                  // the pending error (reported when the edit is done)
    QString plainError;           // a message shown at once (a text that is no number)
    std::vector<TCellText> cells; // further cells of the row
    PickKind pick = PickKind::None;
    QString pickAt;                  // the list opens at this text
    int pickCtrlCol = 0;             // Class: the column of the control method
    bool validAfterPick = false;     // a picked entry is accepted (else left in the editor)
    int clearFrom = 0, clearTo = -1; // columns of the row to empty (a duplicate name)
    bool markDeleted = false;        // ... and the row's Del box ticked, the row silver
};

TValidateOut ValidateCell(const TValidateIn& in, const TPlantData& plant);

// ---- after an edit ----

struct TEditDoneIn {
    int tab = 0;
    QString request;
    int row = 0;
    int col = 0;
    const TCellTable* cells = nullptr; // after the edit
    QString stage;
    bool pending = false; // a validation error is pending
    TMsgRef pendingMsg;
    bool sweepStep = false; // SaveRestriction or SaveAim set
};

struct TEditDoneOut {
    TMsgRef show; // a message to show now
    bool clearPending = false;
    bool reselect = false; // select the cell and focus the grid again
    bool reopen = false;   // open the cell's editor again
    std::vector<TCellText> cells;
    QChar restrictionType; // tabs 8 to 10: SetRestrictionType and SetRestrictionLimits for this letter
    std::vector<std::pair<int, bool>> readOnly; // column, read-only
    bool markModified = false;
    bool postSweep = false;
    bool setChanged = false;
};

TEditDoneOut EditDone(const TEditDoneIn& in, const TPlantData& plant);

// Whether a restriction type takes numeric limits: charge stage A, C, L, M, O, T, V; other
// stages C and M.
bool NumericLimits(const QString& stage, QChar type);

// ---- a Del box clicked ----

struct TCheckBoxOut {
    int readOnlyFrom = 2, readOnlyTo = -1; // columns made read-only (ticked) or editable
    int clearFrom = 0, clearTo = -1;       // columns emptied (ticked)
    bool refillAim = false;                // refill the row from the grade's aim line
    bool refillRestriction = false;        // refill the row from the grade's restriction (LoadRestrictionRow)
    int deletedDelta = 0;                  // tab 15's deleted counter
};
TCheckBoxOut CheckBoxRule(int tab, int colCount, bool checked);

// ---- grid keys ----

enum class KeyAction { None, ToggleDel, ProceedForward, ProceedBackward, FindNext, FocusSearch };
// key: a Qt::Key; alt: Alt alone held; row: the current row; rowCount with the title row.
KeyAction GridKeyRule(int tab, int key, bool altOnly, int row, int rowCount);

// ---- "F2 - List" ----

struct TF2List {
    PickKind kind = PickKind::None;
    QChar codeKind;         // Code: the code-file kind letter
    QChar materialKind;     // Material: the material file's kind letter
    bool byName = true;     // Material: by name ("m") or by lot ("l")
    bool atCell = true;     // the list opens at the cell's text
    bool upper = false;     // the pick goes in upper case
    bool trim = true;       // the pick goes in trimmed
    int ctrlCol = 0;        // Class: the column of the control method
    bool editAfter = false; // the cell's editor opens after a pick
};
// The list of a restriction name by its type letter (a "Location" word counts as O).
TF2List RestrictionNameList(QChar type, int ctrlCol);
// typeCell: the row's type cell (tabs 8 to 10 column 2, tab 16 column 1); codeAvailable(kind)
// whether a code file exists.
TF2List F2ListRule(int tab, const QString& request, int row, int col, const QString& typeCell,
                   const TPlantData& plant, const std::function<bool(QChar)>& codeAvailable);

// The text "'<text>' is not a valid floating point value".
QString NotAFloatText(const QString& text);

} // namespace gradeedit

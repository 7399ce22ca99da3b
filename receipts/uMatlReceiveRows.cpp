/*
 * Keeps the rows of a material receipt in step across the grid, the list of entries and the list
 * of locks: row r belongs to entry r - 1 and lock r - 1, and row 0 is the heading. A lot typed or
 * picked for a name goes through ProcessMaterial and ValidateMaterial to RetrieveMaterialData,
 * which appends an entry holding its own copy of the record. The row is then locked and a blank
 * row is added below it. Weights, location, availability and cost are edited only after that, and
 * go into the entry and its record. Column totals are worked out again from the entries and the
 * cost cells.
 */
#include "uMatlReceiveRows.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include <QDate>
#include <QRegularExpression>

using namespace receipt;

// ---- plain helpers ----

bool receipt::ScrapModeSwitch(const QStringList& Args) {
    // Only two-character arguments count, so "-s" and "/S" switch the mode on while "-scrap" does
    // not.
    for (const QString& a : Args) {
        if (a.size() != 2) continue;
        if ((a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/')) && a[1].toLower() == QLatin1Char('s'))
            return true;
    }
    return false;
}

// The texts are positional: the first, empty one stands over the row numbers. A unit of "lb" makes
// the last one "Received Cost/lb.".
QStringList receipt::ColumnHeadings(const QString& MatWord, const QString& LocWord, const QString& UnitLbGm) {
    return {QString(),
            MatWord + QStringLiteral(" Name"),
            QStringLiteral("Lot Number"),
            QStringLiteral("Weight\nReceived"),
            QStringLiteral("Total Received"),
            MatWord + QLatin1Char('\n') + LocWord,
            QStringLiteral("Available for Use"),
            QStringLiteral("Received Cost/%1.").arg(UnitLbGm)};
}

// Gives the topic number and the help file letter that Handle_F1_Key hands to ZynHelp. Columns
// without a topic of their own, name and lot among them, fall to the default.
std::pair<int, QString> receipt::HelpFor(int ACol) {
    switch (ACol) {
    case colWeight:
    case colTotal:
        return {52, QStringLiteral("i")};
    case colLocation:
        return {52, QStringLiteral("c")};
    case colAvailable:
        return {32, QStringLiteral("c")};
    case colCost:
        return {53, QStringLiteral("i")};
    default:
        return {3, QStringLiteral("i")};
    }
}

// The minus sign is let through because a weight is added to the row's total when its cell is
// validated, so a negative entry takes an amount off again.
QString receipt::WeightKeys(bool IsFloat) {
    return IsFloat ? QStringLiteral("0123456789-.") : QStringLiteral("0123456789-");
}

// Takes the first line of the clipboard and cuts it to NameLength: "Resin A\r\nLot 7" gives "Resin
// A". Text that is blank, or that starts with a line break, gives an empty name, which
// PasteMaterial refuses.
QString receipt::PasteName(const QString& Clipboard) {
    if (Clipboard.trimmed().isEmpty()) return QString();
    QString first = Clipboard;
    const int eol = first.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (eol >= 0) first.truncate(eol);
    return first.left(NameLength);
}

namespace {

// Name and lot joined by a line feed, each without its trailing blanks and with a-z in upper
// case, written at d; the end of the key.
char* putKey(char* d, const char* name, int nameSize, const char* lot, int lotSize) {
    // Only trailing blanks are dropped; leading ones stay part of the key. The sizes are tested
    // before the last character is read, so an empty or all-blank field ends at size 0.
    while (nameSize > 0 && name[nameSize - 1] == ' ')
        --nameSize;
    while (lotSize > 0 && lot[lotSize - 1] == ' ')
        --lotSize;
    // The lambda moves d itself along, so the two calls below write one after the other and d ends
    // just past the key. Bytes outside a-z are copied unchanged.
    auto put = [&d](const char* p, int n) {
        for (int i = 0; i < n; ++i) {
            const char c = p[i];
            *d++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
    };
    // The line feed keeps the fields apart: name "AB" with lot "C" gives "AB\nC", and name "A"
    // with lot "BC" gives "A\nBC". Without it both would be "ABC".
    put(name, nameSize);
    *d++ = '\n';
    put(lot, lotSize);
    return d;
}

// The key in one allocation.
QByteArray joinKey(const char* name, int nameSize, const char* lot, int lotSize) {
    // Sized for the untrimmed fields plus the line feed, which is the longest the key can get. The
    // bytes are uninitialized, so the truncate below must cut off what putKey did not write.
    QByteArray b(qsizetype(nameSize) + 1 + lotSize, Qt::Uninitialized);
    b.truncate(putKey(b.data(), name, nameSize, lot, lotSize) - b.constData());
    return b;
}

} // namespace

// Converts to ANSI first, so that a key made from typed text can be compared byte for byte with
// one made from a record's stored bytes.
QByteArray receipt::MaterialKey(const QString& Name, const QString& Lot) {
    const QByteArray n = platform::toAnsi(Name), l = platform::toAnsi(Lot);
    return joinKey(n.constData(), int(n.size()), l.constData(), int(l.size()));
}

QByteArray receipt::MaterialKey(const TFenroTuq& Rec) {
    return joinKey(Rec.Name_XBytes().data(), Rec.Name_XBytes().size(), Rec.LotBytes().data(), Rec.LotBytes().size());
}

// Writes the key into the caller's buffer and returns its length. No terminating zero is added, so
// the buffer must be read together with that length; IndexOfLive provides MaterialKeyBytes for it.
int receipt::MaterialKeyInto(const TFenroTuq& Rec, char* Buf) {
    return int(putKey(Buf, Rec.Name_XBytes().data(), Rec.Name_XBytes().size(), Rec.LotBytes().data(),
                      Rec.LotBytes().size()) -
               Buf);
}

int receipt::IndexOfLive(const TFenroTuqs& Mats, const QString& Name, const QString& Lot) {
    // The wanted key is built once. Each live record's key then goes into the same stack buffer,
    // which spares an allocation per record when the list is long.
    const QByteArray key = MaterialKey(Name, Lot);
    char buf[MaterialKeyBytes];
    for (int i = 0; i < Mats.Count(); ++i) {
        const TFenroTuq& m = *Mats.Items(i);
        // Records that are not live are passed over before their key is built. The first match
        // wins, and -1 means there is none.
        if (m.IsLive() && QByteArrayView(buf, MaterialKeyInto(m, buf)) == key) return i;
    }
    return -1;
}

// ---- the plain sheet ----

TReceiptSheet::TReceiptSheet() {
    // One heading row and one blank row to type in, the same size that ClearAll goes back to.
    SetRowCount(2);
    for (int i = 0; i < ColCount; ++i)
        FTotals << QString();
}

// Coordinates outside the sheet read as a null string, and SetCells ignores them, so callers may
// pass a row that has gone without testing it first.
QString TReceiptSheet::Cells(int ACol, int ARow) const {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount) return QString();
    return FCells[size_t(ARow)][size_t(ACol)].text;
}

void TReceiptSheet::SetCells(int ACol, int ARow, const QString& Text) {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount) return;
    FCells[size_t(ARow)][size_t(ACol)].text = Text;
}

bool TReceiptSheet::ReadOnly(int ACol, int ARow) const {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount) return false;
    return FCells[size_t(ARow)][size_t(ACol)].readOnly;
}

void TReceiptSheet::SetReadOnly(int ACol, int ARow, bool On) {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount) return;
    FCells[size_t(ARow)][size_t(ACol)].readOnly = On;
}

void TReceiptSheet::AppendRow() {
    FCells.emplace_back(size_t(ColCount));
}

void TReceiptSheet::RemoveRow(int ARow) {
    // The heading row cannot be removed. When the last row goes, the focus moves up to the new
    // last row; when an earlier one goes, the focus keeps its number and so lands on the row that
    // moved up.
    if (ARow < 1 || ARow >= RowCount()) return;
    FCells.erase(FCells.begin() + ARow);
    if (FRow >= RowCount()) FRow = RowCount() - 1;
}

void TReceiptSheet::SetRowCount(int n) {
    // At least the heading row stays, whatever n is. Rows that survive a resize keep their texts
    // and read-only flags; only added rows start out blank.
    FCells.resize(size_t(std::max(n, 1)), std::vector<Cell>(size_t(ColCount)));
    if (FRow >= RowCount()) FRow = RowCount() - 1;
}

void TReceiptSheet::FocusCell(int ACol, int ARow) {
    // The position is stored unchecked. Reading a cell at a position outside the sheet gives a
    // null string.
    FCol = ACol;
    FRow = ARow;
}

void TReceiptSheet::OpenEditor(int ACol, int ARow, int MaxLength) {
    FocusCell(ACol, ARow);
    EditingText = Cells(ACol, ARow);
    // A cell without text may give a null string. The editor's text is made empty but not null, so
    // that a null text is not mistaken for an open editor on a blank cell.
    if (EditingText.isNull()) EditingText = QLatin1String("");
    EditorMaxLength = MaxLength;
}

void TReceiptSheet::SetInvalidEntry(const QString& Title, const QString& Text) {
    InvalidTitle = Title;
    InvalidText = Text;
}

void TReceiptSheet::SetTotals(int ACol, const QString& Text) {
    if (ACol >= 0 && ACol < FTotals.size()) FTotals[ACol] = Text;
}

QString TReceiptSheet::Totals(int ACol) const {
    return FTotals.value(ACol);
}

// ---- the rows ----

namespace {

// Case and surrounding blanks do not matter, but the option must be the single letter: "yes"
// counts as off.
bool optionIsY(int n) {
    return DirectTuq.Spopt(n).trimmed().toLower() == QLatin1String("y");
}

} // namespace

TReceiptRows::TReceiptRows(TReceiptGrid& Grid, TFenroOptions& EditOptions, TFenroOptions& AvgOptions,
                           TFenroOptions& SearchOptions, TFenroTuqs& MaterialEdTuqs,
                           TFenroTuqs& AverageTemplateEdTuqs)
    : FGrid(Grid), FEditOptions(EditOptions), FAvgOptions(AvgOptions), FSearchOptions(SearchOptions),
      FMaterialEdTuqs(MaterialEdTuqs), FAverageTemplateEdTuqs(AverageTemplateEdTuqs) {}

TReceiptRows::~TReceiptRows() = default;

// Today's date as text in the configured style, the form in which RetrieveMaterialData stores it
// in a record.
QString TReceiptRows::Today() {
    return ZynZyn_Date(QDate::currentDate(), ZynIni.Date_Style());
}

void TReceiptRows::setDirtyFlag(bool Value) {
    // The callback runs on every call, also when the value has not changed. Accepting a row raises
    // it twice, from LockCurrentRow and from AddRow.
    FDirtyFlag = Value;
    if (OnDirtyChanged) OnDirtyChanged(Value);
}

// Takes a list index, not a grid row: callers pass ARow - 1. The blank row at the bottom has no
// entry yet and gives nullptr, which callers must test.
TMaterialItem* TReceiptRows::Entry(int Index) const {
    return (Index >= 0 && Index < Count()) ? FMaterialList[size_t(Index)].get() : nullptr;
}

void TReceiptRows::Setup() {
    renumber();
    FGrid.FocusCell(colName, 1);
}

void TReceiptRows::renumber() {
    // Row numbers are plain cell text, so they have to be written again after a row is removed
    // from the middle.
    for (int r = 1; r < FGrid.RowCount(); ++r)
        FGrid.SetCells(colRowNo, r, QString::number(r));
}

// ---- the grid's events ----

void TReceiptRows::grdMaterialsCanEditCell(int ARow, int ACol, bool& CanEdit) const {
    // CanEdit comes in with the grid's own answer, which stays as it is for the heading row and
    // for columns not handled here, such as the name.
    if (ARow < 1) return;
    switch (ACol) {
    case colLot:
        // A lot can be typed once the row has a name, and until the row is locked; after that the
        // name and lot identify its entry.
        CanEdit = !IsMatlLocked(ARow) &&
                  (!FGrid.Cells(colLot, ARow).isEmpty() || !FGrid.Cells(colName, ARow).trimmed().isEmpty());
        break;
    case colWeight:
    case colLocation:
    case colAvailable:
    case colCost:
        // These cells act on a material entry, so they open only when the row has been accepted.
        // The total is built up from the weights and is not typed at all.
        CanEdit = IsMatlLocked(ARow);
        break;
    case colTotal:
        CanEdit = false;
        break;
    default:
        break;
    }
}

void TReceiptRows::grdMaterialsCellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    // Only the refusals below have a message of the grid's own.
    FGrid.SetInvalidEntry(QString(), QString());
    TMaterialItem* item = Entry(ARow - 1);
    TFenroTuq* rec = item ? item->pMaterialData : nullptr;
    switch (ACol) {
    case colName:
        if (FGrid.ReadOnly(colName, ARow)) break;
        // Not silent, so a refused name also brings up the warning in CheckValidMatlName, besides
        // the grid's own invalid-entry text.
        if (CheckValidMatlName(Value, false)) {
            FGrid.SetValidateAlways(true);
        } else {
            Valid = false;
            FGrid.SetInvalidEntry(QStringLiteral("Enter a valid Material Name"),
                                  QStringLiteral("Invalid Entry"));
        }
        break;
    case colLot: {
        if (FGrid.ReadOnly(colLot, ARow)) break;
        QString name = FGrid.Cells(colName, ARow);
        QString templateName;
        TFenroTuq* tmpl = nullptr;
        // The result is kept in a member because the Return key in grdMaterialsKeyDown passes it
        // on when it looks up an empty lot.
        FFromAverageMatl = FindAverageMatlTemplate(name, templateName, tmpl);
        if (FFromAverageMatl) name = tmpl->Name_X();
        // The typed lot is what the row is looked up with.
        FGrid.SetCells(colLot, ARow, Value);
        QString lot;
        // A row that was not accepted has been cleared, the cursor sent back to its name: the
        // edit is over either way.
        ProcessMaterial(ARow, name, FFromAverageMatl, tmpl, lot);
        // An accepted lot comes back as ValidateMaterial settled it, which may be the spelling of
        // an earlier entry. A refused one comes back empty, so the grid does not put the typed
        // text back into the cleared row.
        Value = lot;
        break;
    }
    case colWeight: {
        float v = 0;
        if (item && DM->ZynStrFloat(Value, v)) {
            // Weights accumulate: typing 100 and then 50 leaves a total of 150. The input is
            // cleared below so that the next number is again an addition. Text that is not a
            // number changes nothing.
            item->totalRecv += v;
            FGrid.SetCells(colTotal, ARow, TDM::ZynFloatStr(DM->InvQtyOpt(), item->totalRecv));
            // For a material being viewed only the received total grows, and the quantities in its
            // record stay as they were. An added or edited one carries the weight in its
            // quantities as well, in both the entry and the record.
            if (item->editMode != emView) {
                item->avail_qty += v;
                item->book_qty += v;
                rec->SetQuant(item->avail_qty);
                rec->SetBquant(item->book_qty);
            }
            Value.clear();
            _refreshTotals();
        }
        break;
    }
    case colLocation: {
        QString loc = Value.trimmed();
        if (DM->LocationList().IsCode(loc)) {
            Value = loc;
            if (rec) rec->SetLoc(loc);
        } else if (optionIsY(46)) {
            Valid = false;
            FGrid.SetInvalidEntry(QStringLiteral("Invalid Data Entered"),
                                  QStringLiteral("<F2> for list of valid entries."));
        } else {
            Value = loc;
            if (rec) rec->SetLoc(loc);
        }
        break;
    }
    case colAvailable:
        if (rec) rec->SetAvailForUse(Value == QLatin1String("Y-es"));
        break;
    case colCost:
        if (rec) rec->SetCost(TDM::ZynStrFloat(Value));
        // The cell has to be written before the totals are refreshed, because _refreshTotals reads
        // the cost from the grid and not from the record.
        FGrid.SetCells(colCost, ARow, Value);
        _refreshTotals();
        break;
    default:
        break;
    }
}

void TReceiptRows::grdMaterialsKeyDown(int& Key) {
    switch (Key) {
    case Qt::Key_F1:
        Handle_F1_Key();
        // A zero key marks the keystroke as used up. Return and Delete keep their value, so the
        // grid still does its own part with them.
        Key = 0;
        break;
    case Qt::Key_F2:
        Handle_F2_Key();
        Key = 0;
        break;
    case Qt::Key_F3:
        Handle_F3_Key();
        Key = 0;
        break;
    case Qt::Key_F4:
        Handle_F4_Key();
        Key = 0;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // An empty lot: the material is looked up under an empty lot. A lot being typed is
        // looked up when its edit ends.
        const int r = FGrid.Row();
        // Only a row that is not yet locked is looked up here; Return on an accepted row must not
        // add its material again.
        if (FGrid.Col() == colLot && r >= 1 && FGrid.Cells(colLot, r).isEmpty() && !IsMatlLocked(r) &&
            (!FGrid.IsEditing() || FGrid.EditorText().trimmed().isEmpty())) {
            QString lot;
            QString name = FGrid.Cells(colName, r);
            ProcessMaterial(r, name, FFromAverageMatl, nullptr, lot);
        }
        break;
    }
    case Qt::Key_Delete:
        // Delete inside an open editor deletes characters.
        if (!FGrid.IsEditing()) Handle_Delete();
        break;
    default:
        break;
    }
}

// ---- keys ----

void TReceiptRows::Handle_F1_Key() {
    const auto [no, file] = HelpFor(FGrid.Col());
    ZynHelp(no, file);
}

void TReceiptRows::Handle_F2_Key() {
    const int r = FGrid.Row();
    if (r < 1) return;
    // A separate options object is used for this search, so the file picked in SelectFile also
    // decides the file type tested below and stored in the lock.
    TFenroOptions options(&FSearchOptions);
    if (FGrid.Col() == colName) {
        if (FGrid.ReadOnly(colName, r)) return;
        // _selectMaterialFile
        if (DM->DirEdSpecialOptionAvgMatl() && SelectFile && !SelectFile(options)) return;
        // lookupSearch
        QString lot;
        const QString name =
            Lookup ? Lookup(11, options.SelectPtrFile(), options.SelectDatFile(), lot) : QString();
        if (name.trimmed().isEmpty()) return;
        FGrid.SetCells(colName, r, name);
        FGrid.SetCells(colLot, r, lot);
        // An average material supplies only the name. Its own lot is wiped, and the row stays
        // unlocked until the lot typed by the user passes through grdMaterialsCellValidate.
        if (options.FileType() == ftAverageMaterial) {
            // The user types the lot of the new receipt; its cell is validated as typed.
            FGrid.SetCells(colLot, r, QString());
            FGrid.SetValidateAlways(true);
            FGrid.FocusCell(colLot, r);
            return;
        }
        int dupRow = -1;
        TFenroTuq* tmpl = nullptr;
        QString nameOut, lotOut;
        // Both FromAverage and CheckExists are false, so the existence test and the question about
        // adding a material are skipped for something picked from the list. The name and lot cells
        // must be filled beforehand, as the lot is read from the grid.
        if (ValidateMaterial(r, FGrid.Cells(colName, r).trimmed(), dupRow, false, tmpl, nameOut, lotOut,
                             false)) {
            LockCurrentRow(r, options.FileType(), false);
            FGrid.JumpToWeightReceiving(r);
            AddRow();
        }
    } else if (FGrid.Col() == colLocation) {
        QString second;
        const QString code = Lookup ? Lookup(9, QString(), QString(), second) : QString();
        if (!code.isEmpty()) FGrid.SetCells(colLocation, r, code);
    }
}

void TReceiptRows::Handle_F3_Key() {
    const int r = FGrid.Row();
    if (r < 1 || FGrid.ReadOnly(colName, r)) return;
    QString second;
    const QString name =
        Lookup ? Lookup(10, FSearchOptions.SelectPtrFile(), FSearchOptions.SelectDatFile(), second)
               : QString();
    if (name.isEmpty()) return;
    FGrid.SetCells(colName, r, name);
    // Picking a name does not accept the row. The lot editor opens at once, and ending that edit
    // starts the lookup.
    FGrid.OpenEditor(colLot, r, LotLength);
}

void TReceiptRows::_loadValues(TMaterialItem& Item, int ARow) {
    TFenroTuq& rec = *Item.pMaterialData;
    // Only a new material takes its quantities from the entry; otherwise the record keeps its own.
    // Location, availability and cost come from the cells in every mode.
    if (Item.editMode == emAdd) {
        rec.SetQuant(Item.avail_qty);
        rec.SetBquant(Item.book_qty);
    }
    rec.SetLoc(FGrid.Cells(colLocation, ARow).trimmed());
    rec.SetAvailForUse(FGrid.Cells(colAvailable, ARow) == QLatin1String("Y-es"));
    rec.SetCost(TDM::ZynStrFloat(FGrid.Cells(colCost, ARow)));
}

void TReceiptRows::Handle_F4_Key(const QString& Name, int Index) {
    const int r = FGrid.Row();
    // Called from the keyboard, both arguments are left at their defaults and the focused row is
    // used. ValidateMaterial passes the name and index of an entry it has just appended.
    QString name = Name.isEmpty() ? FGrid.Cells(colName, r).trimmed() : Name;
    const int idx = Index == -1 ? r - 1 : Index;
    if (name.isEmpty() || idx < 0 || idx >= Count()) return;
    const int row = idx + 1;
    const QString lot = FGrid.Cells(colLot, row).trimmed();
    TMaterialItem& item = *FMaterialList[size_t(idx)];
    // The record is brought up to date from the row first, so that the editor opens with what the
    // grid shows. This happens even when no EditMaterial handler is set.
    _loadValues(item, row);
    if (!EditMaterial) return;
    switch (item.editMode) {
    case emAdd:
    case emEdit:
        if (EditMaterial(FEditOptions, name, lot, *item.pMaterialData, item.editMode)) {
            const TFenroTuq& rec = *item.pMaterialData;
            // The editor changed the record, so the entry and the cells are refilled from it. The
            // book quantity becomes the received total: a record saved with 200 shows 200 as
            // received, whatever had been typed before.
            item.avail_qty = rec.Quant();
            item.book_qty = rec.Bquant();
            item.totalRecv = rec.Bquant();
            _populateLineDetails(row, rec.Name_X(), rec.Lot(), rec.Bquant(), rec.Loc(), rec.AvailForUse(),
                                 rec.Cost());
            _refreshTotals();
        }
        break;
    case emView:
        EditMaterial(FEditOptions, name, lot, *item.pMaterialData, emView);
        break;
    default:
        break;
    }
}

void TReceiptRows::Handle_Delete() {
    const int r = FGrid.Row();
    if (r < 1) return;
    // The focused column decides what is deleted: on name or lot the whole row goes, on weight or
    // total just the amount received. Other columns ignore the key.
    switch (FGrid.Col()) {
    case colName:
    case colLot:
        DeleteEntry(r);
        break;
    case colWeight:
    case colTotal:
        ZeroOutReceiveQty(r);
        break;
    default:
        break;
    }
}

QString TReceiptRows::CopyMaterial() const {
    return FGrid.Cells(colName, FGrid.Row()).trimmed();
}

bool TReceiptRows::PasteMaterial(const QString& Clipboard) {
    const int r = FGrid.Row();
    // An accepted row has a read-only name and takes no paste. Otherwise only the name cell is
    // filled, and the lot is still to be entered.
    if (r < 1 || FGrid.ReadOnly(colName, r)) return false;
    const QString name = PasteName(Clipboard);
    if (name.isEmpty()) return false;
    FGrid.SetCells(colName, r, name);
    return true;
}

// ---- the rows ----

bool TReceiptRows::CheckValidMatlName(QString& MatlName, bool Silent) const {
    // Names are checked against the list only when option 63 is on; otherwise every name passes,
    // an empty one included.
    if (!optionIsY(63)) return true;
    if (DM->MaterialNameList().IsCode(MatlName)) return true;
    if (!Silent)
        platform::dialogs().message(QStringLiteral("Invalid Material Name entered; <F3> - List valid names"),
                                    platform::MsgKind::Warning);
    return false;
}

bool TReceiptRows::FindAverageMatlTemplate(const QString& MatlName, QString& TemplateName,
                                           TFenroTuq*& Template) const {
    const QString name = MatlName.trimmed();
    if (name.isEmpty()) return false;
    // A template is a live record with the same name and the lot AVERAGE. Template then points
    // into the template list rather than at a copy, and both outputs stay untouched when nothing
    // is found.
    for (int i = 0; i < FAverageTemplateEdTuqs.Count(); ++i) {
        TFenroTuq* t = FAverageTemplateEdTuqs.Items(i);
        if (t->IsLive() && IsSameText(TrimRight(t->Name_X()), name) &&
            IsSameText(TrimRight(t->Lot()), QStringLiteral("AVERAGE"))) {
            TemplateName = TrimRight(t->Name_X());
            Template = t;
            return true;
        }
    }
    return false;
}

bool TReceiptRows::MaterialExists(QString& MatlName, QString& LotNo, TMatPtrTuq*& MatPtr, bool& InList) {
    InList = false;
    // The receipt's own rows are searched before the stored materials, since a material just added
    // here may not be stored yet. InList tells the caller which of the two answered; MatPtr is
    // passed on only in the second case.
    if (_checkAlreadyInList(MatlName, LotNo)) {
        InList = true;
        return true;
    }
    return DM->MaterialExists(MatlName, LotNo, MatPtr);
}

bool TReceiptRows::_checkAlreadyInList(QString& MatlName, QString& LotNo, int& Index, TFenroTuq*& Record,
                                       TMaterialItem*& Item) const {
    for (int i = 0; i < Count(); ++i) {
        TMaterialItem* e = FMaterialList[size_t(i)].get();
        if (IsSameText(e->name, MatlName) && IsSameText(e->lot, LotNo)) {
            // Name and lot are replaced by the entry's own spelling, so a second row for the same
            // material reads like the first. The search stops at the earliest entry.
            MatlName = e->name;
            LotNo = e->lot;
            Index = i;
            Record = e->pMaterialData;
            Item = e;
            return true;
        }
    }
    return false;
}

bool TReceiptRows::_checkAlreadyInList(QString& MatlName, QString& LotNo) const {
    int index = -1;
    TFenroTuq* rec = nullptr;
    TMaterialItem* item = nullptr;
    return _checkAlreadyInList(MatlName, LotNo, index, rec, item);
}

bool TReceiptRows::ProcessMaterial(int ARow, const QString& MatlName, bool FromAverage, TFenroTuq* Template,
                                   QString& LotNo) {
    LotNo.clear();
    int dupRow = -1;
    QString nameOut, lotOut;
    if (ValidateMaterial(ARow, MatlName, dupRow, FromAverage, Template, nameOut, lotOut, true)) {
        // The cells are filled before the row is locked, because the lock takes its name from the
        // name cell.
        FGrid.SetCells(colName, ARow, nameOut);
        LotNo = lotOut;
        FGrid.SetCells(colLot, ARow, lotOut);
        // the acceptance steps
        FGrid.SetReadOnly(colWeight, ARow, false);
        FGrid.JumpToWeightReceiving(ARow);
        FGrid.SetValidateAlways(false);
        // A new blank row is added only when a new lock was made, so accepting a row that is
        // already locked does not leave two blank rows at the bottom.
        if (LockCurrentRow(ARow, FSearchOptions.FileType(), false)) AddRow();
        return true;
    }
    // Every refusal ends here, whether the name was blank, the user declined to add the material
    // or it was already listed, so the row is emptied in all these cases.
    ClearMatlRow(ARow);
    FGrid.FocusCell(colName, ARow);
    LotNo.clear();
    return false;
}

bool TReceiptRows::ValidateMaterial(int ARow, const QString& MatlName, int& DuplicateRow, bool FromAverage,
                                    TFenroTuq*& Template, QString& NameOut, QString& LotOut,
                                    bool CheckExists) {
    NameOut.clear();
    LotOut.clear();
    QString lot = FGrid.Cells(colLot, ARow).trimmed();
    QString name = MatlName.trimmed();
    if (name.isEmpty()) return false;
    TMatPtrTuq* ptr = nullptr;
    bool inList = false;
    int index = -1;
    bool isDup = false;
    // A picked material counts as found without a search. A typed lot, or one based on an average
    // template, goes through MaterialExists, which may also correct the spelling of name and lot.
    const bool found = (!FromAverage && !CheckExists) || MaterialExists(name, lot, ptr, inList);
    if (found) {
        NameOut = name;
        LotOut = lot;
        // A found material can still be refused: RetrieveMaterialData returns false when identical
        // receipts are accumulated and the material is already listed.
        return RetrieveMaterialData(ARow, name, lot, inList, Template, index, DuplicateRow, isDup);
    }
    // Declining takes the lock and the read-only marks off the row, so that another name can be
    // typed in it.
    if (!promptToAdd(name, lot)) {
        ClearMatlRow(ARow);
        UnLockCurrentRow(ARow);
        FGrid.SetValidateAlways(false);
        FGrid.FocusCell(colName, ARow);
        if (FromAverage) {
            FGrid.SetCells(colName, ARow, QString());
            FGrid.CloseEditor();
        }
        return false;
    }
    // the new-material steps
    if (!RetrieveMaterialData(ARow, name, lot, false, Template, index, DuplicateRow, isDup)) return false;
    Handle_F4_Key(name, index);
    if (TMaterialItem* item = Entry(index)) {
        // The entry's received total and book quantity are taken from the record whether or not
        // the editor was confirmed.
        item->totalRecv = item->pMaterialData->Bquant();
        item->book_qty = item->pMaterialData->Bquant();
    }
    FGrid.JumpToWeightReceiving(ARow);
    NameOut = name;
    LotOut = lot;
    return true;
}

TMaterialItem* TReceiptRows::appendEntry(const TFenroTuq& Record, TEditMode Mode, const QString& MatlName,
                                         const QString& LotNo) {
    const int n = Count();
    auto item = std::make_unique<TMaterialItem>(nullptr, n);
    // The entry owns its record: the local copy, which pMaterialData points at.
    item->DupLocal();
    // The record is copied, so edits in the row change the entry's copy and not the record it came
    // from.
    item->localCopyMatl()->Assign(Record);
    item->pMaterialData = item->localCopyMatl();
    item->editMode = Mode;
    item->name = MatlName;
    item->lot = LotNo;
    item->accptr = Record.Acct().trimmed();
    item->avail_qty = Record.Quant();
    item->book_qty = Record.Bquant();
    FMaterialList.push_back(std::move(item));
    // The pointer stays good when the list grows, because the vector holds owning pointers and the
    // items themselves do not move. It ends when the entry is deleted.
    return FMaterialList.back().get();
}

void TReceiptRows::fillRow(int ARow, const TMaterialItem& Item) {
    const TFenroTuq& rec = *Item.pMaterialData;
    _populateLineDetails(ARow, Item.name, Item.lot, rec.Bquant(), rec.Loc().trimmed(), rec.AvailForUse(),
                         rec.Cost());
}

bool TReceiptRows::RetrieveMaterialData(int ARow, QString& MatlName, QString& LotNo, bool InList,
                                        TFenroTuq*& Template, int& Index, int& DuplicateRow,
                                        bool& IsDuplicate) {
    Index = ARow - 1;
    DuplicateRow = -1;
    IsDuplicate = false;
    const QString today = Today();
    // The record comes from one of three places: an earlier row of this receipt, the material
    // file, or, for a new material, the average template or the defaults. Only the last gives an
    // entry in add mode; the other two are for viewing.
    if (InList) {
        TFenroTuq rec;
        int found = -1;
        TFenroTuq* first = nullptr;
        TMaterialItem* firstItem = nullptr;
        if (_checkAlreadyInList(MatlName, LotNo, found, first, firstItem)) {
            rec.Assign(*first);
            IsDuplicate = true;
            DuplicateRow = found;
        } else {
            rec.SetDefaults();
        }
        rec.SetDrec(today);
        const TMaterialItem* item = appendEntry(rec, emView, MatlName, LotNo);
        fillRow(ARow, *item);
    } else {
        const int at = IndexOfLive(FMaterialEdTuqs, MatlName, LotNo);
        TFenroTuq* onFile = at >= 0 ? FMaterialEdTuqs.Items(at) : nullptr;
        if (onFile) {
            // Must come before the entry is appended: when the material is already listed, the row
            // has been cleared and no second entry may be made for it.
            if (DuplicateListing(ARow, MatlName, DuplicateRow, Index, LotNo)) {
                _refreshTotals();
                return false;
            }
            const TMaterialItem* item =
                appendEntry(*onFile, emView, MatlName.trimmed(), onFile->Lot().trimmed());
            fillRow(ARow, *item);
        } else {
            TFenroTuq rec;
            QString templateName;
            TFenroTuq* tmpl = nullptr;
            if (FindAverageMatlTemplate(MatlName, templateName, tmpl)) {
                rec.Assign(*tmpl);
                MatlName = TrimRight(tmpl->Name_X());
                Template = tmpl;
            } else {
                rec.SetDefaults();
            }
            // Written after the template is assigned, since the template brings its own name and
            // the lot AVERAGE, which the new material must not keep.
            rec.SetName_X(MatlName);
            rec.SetLot(LotNo.trimmed());
            rec.SetAcct(rec.Acct().trimmed());
            rec.SetDrec(today);
            TMaterialItem* item = appendEntry(rec, emAdd, MatlName.trimmed(), LotNo.trimmed());
            // The opening quantity of a new material counts as received, so a template with a book
            // quantity of 100 starts the row at 100.
            item->totalRecv = rec.Bquant();
            fillRow(ARow, *item);
        }
    }
    // The entry appended is the row's.
    Index = Count() - 1;
    _refreshTotals();
    return true;
}

bool TReceiptRows::DuplicateListing(int ARow, const QString& MatlName, int& DuplicateRow, int& Index,
                                    const QString& LotNo) {
    // With the option off, the same material may stand in several rows, each with an entry of its
    // own.
    if (!DM->DirEdSpecialOptionAccumIdentReceipts()) return false;
    for (int i = 0; i < Count(); ++i) {
        const TMaterialItem* e = FMaterialList[size_t(i)].get();
        // trailing blanks count
        if (IsSameText(e->name, MatlName) && IsSameText(e->lot, LotNo)) {
            ClearMatlRow(ARow);
            Index = i;
            DuplicateRow = i + 1;
            return true;
        }
    }
    return false;
}

bool TReceiptRows::promptToAdd(const QString& MatlName, const QString& LotNo) const {
    return platform::dialogs().confirm(QStringLiteral("Add New Material?\n       Name: ") + MatlName +
                                       QStringLiteral("\n       Lot:      ") + LotNo);
}

bool TReceiptRows::LockCurrentRow(int ARow, TFileType Kind, bool AvgFlag) {
    if (ARow <= 0) return false;
    bool added = false;
    // Locks have no row number; their position in the list is the row. Adding at the end is right
    // only when rows are accepted from top to bottom, which the single blank row at the bottom
    // brings about.
    if (!IsMatlLocked(ARow)) {
        auto lock = std::make_unique<TLockItem>();
        lock->name = FGrid.Cells(colName, ARow);
        lock->avg_template_flag = AvgFlag;
        lock->filetype = Kind;
        FLockedRows.push_back(std::move(lock));
        added = true;
    }
    FGrid.SetCells(colRowNo, ARow, QString::number(ARow));
    FGrid.SetReadOnly(colName, ARow, true);
    // With AvgFlag set the lot stays open for typing while the name is fixed.
    if (!AvgFlag) FGrid.SetReadOnly(colLot, ARow, true);
    setDirtyFlag(true);
    return added;
}

bool TReceiptRows::IsMatlLocked(int ARow) const {
    // A row is locked when the list is long enough to reach it: with three locks, rows 1 to 3 are
    // locked and row 4 is not.
    return ARow - 1 >= 0 && ARow - 1 < int(FLockedRows.size());
}

void TReceiptRows::UnLockCurrentRow(int ARow) {
    // Lifts only the read-only marks. The lock itself is removed by ClearMatlRow, which
    // ValidateMaterial calls just before this.
    FGrid.SetReadOnly(colName, ARow, false);
    FGrid.SetReadOnly(colLot, ARow, false);
}

void TReceiptRows::AddRow() {
    FGrid.AppendRow();
    const int r = FGrid.RowCount() - 1;
    FGrid.SetCells(colRowNo, r, QString::number(r));
    setDirtyFlag(true);
}

void TReceiptRows::ClearMatlRow(int ARow) {
    if (ARow < 1 || ARow >= FGrid.RowCount()) return;
    for (int c = colName; c < ColCount; ++c)
        FGrid.SetCells(c, ARow, QString());
    FGrid.SetCells(colRowNo, ARow, QString::number(ARow));
    // Taking out a lock moves the later ones up by one row. The entry list and the read-only marks
    // are left alone here.
    if (IsMatlLocked(ARow)) FLockedRows.erase(FLockedRows.begin() + (ARow - 1));
}

void TReceiptRows::DeleteEntry(int ARow) {
    const int idx = ARow - 1;
    if (idx >= 0 && idx < Count()) {
        // Entry, lock and grid row must go together, or all rows below would point at the wrong
        // material. Deleting row 2 of 3 removes index 1 from both lists, and the old row 3 becomes
        // row 2.
        FMaterialList.erase(FMaterialList.begin() + idx);
        if (idx < int(FLockedRows.size())) FLockedRows.erase(FLockedRows.begin() + idx);
        FGrid.RemoveRow(ARow);
        renumber();
        _refreshTotals();
    } else {
        // The blank row at the bottom has no entry; it is emptied but stays, so there is still a
        // row to type in.
        ClearMatlRow(ARow);
    }
}

void TReceiptRows::ZeroOutReceiveQty(int ARow) {
    const int c = FGrid.Col();
    if (c != colWeight && c != colTotal) return;
    TMaterialItem* item = Entry(ARow - 1);
    if (!item) return;
    // A new material carries its received weights in its quantities: what is no longer
    // received goes off them too, so that the posting stores what the row shows.
    if (item->editMode == emAdd) {
        // A new material that started at 100 and received 50 more has 150 in all three figures,
        // and both quantities drop to 0. This has to be done before totalRecv is set to 0 below.
        item->avail_qty -= item->totalRecv;
        item->book_qty -= item->totalRecv;
        item->pMaterialData->SetQuant(item->avail_qty);
        item->pMaterialData->SetBquant(item->book_qty);
    }
    item->totalRecv = 0;
    FGrid.SetCells(colWeight, ARow, QString());
    FGrid.SetCells(colTotal, ARow, QString());
    _refreshTotals();
}

void TReceiptRows::_populateLineDetails(int ARow, const QString& MatlName, const QString& LotNo,
                                        float Quantity, const QString& Location, bool Available, float Cost) {
    // A blank name leaves the row as it was instead of wiping it.
    if (MatlName.trimmed().isEmpty()) return;
    FGrid.SetCells(colName, ARow, TrimRight(MatlName));
    FGrid.SetCells(colLot, ARow, TrimRight(LotNo));
    FGrid.SetCells(colTotal, ARow, TDM::ZynFloatStr(DM->InvQtyOpt(), Quantity));
    FGrid.SetCells(colLocation, ARow, TrimRight(Location));
    // The text must be exactly "Y-es", since _loadValues and the cell validation compare with it
    // to turn the cell back into a flag.
    FGrid.SetCells(colAvailable, ARow, Available ? QStringLiteral("Y-es") : QStringLiteral("N-o"));
    FGrid.SetCells(colCost, ARow, TDM::ZynFloatStr(Cost));
}

void TReceiptRows::_refreshTotals() {
    float received = 0;
    float value = 0;
    for (int i = 0; i < Count(); ++i) {
        TMaterialItem& e = *FMaterialList[size_t(i)];
        // Entry i is read against grid row i + 1, so the grid and the list must already be in step
        // when this is called. Cost and value are also stored in each entry: 100 at 2.00 and 50 at
        // 1.50 give 150 received and a value of 275.
        const float cost = TDM::ZynStrFloat(FGrid.Cells(colCost, i + 1));
        e.costper = cost;
        e.receiptValue = e.totalRecv * cost;
        received += e.totalRecv;
        value += e.receiptValue;
    }
    FGrid.SetTotals(totReceived, TDM::ZynFloatStr(DM->InvQtyOpt(), received));
    FGrid.SetTotals(totValue, TDM::ZynFloatStr(QStringLiteral("#,###,##0.00"), value));
}

void TReceiptRows::ClearAll() {
    FMaterialList.clear();
    FLockedRows.clear();
    FGrid.CloseEditor();
    // Row 1 survives the resize with its old texts and read-only marks, which is why the loop
    // below resets each of its cells.
    FGrid.SetRowCount(2);
    for (int c = 0; c < ColCount; ++c) {
        FGrid.SetCells(c, 1, QString());
        FGrid.SetReadOnly(c, 1, false);
    }
    FGrid.SetCells(colRowNo, 1, QStringLiteral("1"));
    FGrid.FocusCell(colName, 1);
    setDirtyFlag(false);
    // With the entry list empty, this sets both totals back to zero.
    _refreshTotals();
}

/*
 * Runs a modal pick list whose content, columns and result depend on an option number. LookupData
 * stores the option, SetFields lays out the grid from SpecOf, GetData fills it through LoadOption,
 * and exec then waits for the user. Handle_Enter_Key copies the chosen key into sLookupItem, or
 * the checked rows into the selection list, before the window closes, and LookupData returns the
 * trimmed key. The material lists and the existence checks share one collection, and the code
 * tables share TEditTuqs, so each load replaces what the previous one left there.
 */
#include "uLookupList.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "messages/uZynUtils.h"
#include "platform/FormatSettings.h"
#include "platform/GridRules.h"
#include "records/uFenroTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uMatPtrTuq.h"
#include "records/uTeditTuq.h"
#include "uGlobal.h"
#include "uUnFormat.h"
#include "uWhichDatFilename.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

std::function<void(TfLookupList&)> TfLookupList::OnShown;

namespace {

// The material file every material list and existence check reads (unit state).
TFenroTuqs& FSearchFenroTuqs() {
    // Built on first use and kept for the whole run. The window and the static checks refill the
    // same collection, so values needed later must be copied out before the next load.
    static TFenroTuqs mats;
    return mats;
}

const QString CRLF = QStringLiteral("\r\n");

QString lib(int n) { return TxtMsg(QStringLiteral("lib"), n); }

QString trimRight(const QString& s) { return TrimRight(s); }

// Loads a material data file; a missing file counts as loaded and empty.
bool loadMaterials(const QString& file, TFenroTuqs& mats) {
    if (!rec::DataFileExists(file)) {
        mats.Clear();
        return true;
    }
    return mats.LoadFromDataFile(file, true);
}

} // namespace

namespace lookup {

// ---- the option table ----

OptionSpec SpecOf(int option, const QString& lotWord, int gridWidth) {
    OptionSpec s;
    const auto col = [](int w, const QString& title) { return Column{w, title, false}; };
    // A hidden column keeps the grid at four columns for options with fewer fields, so the
    // four-cell rows of the loaders fit without special cases.
    const Column hidden{0, QString(), true};
    const QString grade = Trim(DirectTuq.GetSysDef(16));
    const QString melt = Trim(DirectTuq.Def_melt_dev());
    // Sets up the common layout of the code-file lists: key, description and two hidden columns.
    // It leaves the help fields alone, so each case sets its own; option 12 sets none and keeps
    // helpNo 0, which makes F1 do nothing there.
    const auto codeTable = [&](const QString& what1, const QString& what2, int w2, int caption,
                               const QString& name, const QString& lot) {
        s.columns = {col(110, what1), col(w2, what2), hidden, hidden};
        s.caption = lib(caption);
        s.nameCaption = name;
        s.lotCaption = lot;
    };
    const QString code = QStringLiteral("Code"), desc = QStringLiteral("Description");
    switch (option) {
    case 1:
        s.columns = {col(75, melt + CRLF + QStringLiteral("Id")), col(80, melt + CRLF + QStringLiteral("Type")),
                     col(80, melt + CRLF + QStringLiteral("Capacity")), col(100, QStringLiteral("Codes"))};
        s.caption = QStringLiteral("Select a Valid ") + melt;
        s.helpNo = 2, s.helpFile = QStringLiteral("c");
        break;
    case 2:
        s.columns = {col(170, grade + CRLF + code), col(170, grade + CRLF + QStringLiteral("Name")), hidden, hidden};
        s.caption = QStringLiteral("Select a Valid ") + grade;
        s.nameCaption = code;
        s.lotCaption = QStringLiteral("Name");
        s.searchBox = true;
        s.helpNo = 8, s.helpFile = QStringLiteral("c");
        break;
    case 3:
        s.columns = {col(110, QStringLiteral("Class") + CRLF + code),
                     col(120, QStringLiteral("Shop Name /") + CRLF + desc),
                     col(110, QStringLiteral("Control") + CRLF + QStringLiteral("Method")), hidden};
        s.caption = lib(64);
        s.nameCaption = code;
        s.lotCaption = desc;
        s.helpNo = 23, s.helpFile = QStringLiteral("c");
        break;
    case 4:
        s.columns = {col(gridWidth, lib(72) + CRLF + lib(73)), hidden, hidden, hidden};
        s.caption = lib(71);
        s.helpNo = 5, s.helpFile = QStringLiteral("a");
        break;
    case 5:
        codeTable(QStringLiteral("Vendor") + CRLF + code, QStringLiteral("Vendor") + CRLF + desc, 120, 113, code, desc);
        s.helpNo = 73, s.helpFile = QStringLiteral("c");
        break;
    case 6:
        s.columns = {col(110, QStringLiteral("Material") + CRLF + QStringLiteral("File Name")), hidden, hidden, hidden};
        s.caption = lib(140);
        s.helpNo = 17, s.helpFile = QStringLiteral("c");
        break;
    case 7:
        codeTable(QStringLiteral("Account") + CRLF + code, QStringLiteral("Account") + CRLF + desc, 120, 311, code,
                  desc);
        s.helpNo = 24, s.helpFile = QStringLiteral("a");
        break;
    case 8:
        codeTable(QStringLiteral("Material") + CRLF + QStringLiteral("Type"),
                  QStringLiteral("Material") + CRLF + desc, 120, 411, QStringLiteral("Type"), desc);
        s.helpNo = 5, s.helpFile = QStringLiteral("m");
        break;
    case 9:
        codeTable(QStringLiteral("Location") + CRLF + code, QStringLiteral("Location") + CRLF + desc, 120, 511, code,
                  desc);
        s.helpNo = 5, s.helpFile = QStringLiteral("o");
        break;
    case 10:
        codeTable(QStringLiteral("Material") + CRLF + QStringLiteral("Name"),
                  QStringLiteral("Material") + CRLF + desc, 200, 611, QStringLiteral("Name"), desc);
        s.helpNo = 5, s.helpFile = QStringLiteral("m");
        break;
    case 11:
        s.columns = {col(95, QStringLiteral("Material") + CRLF + QStringLiteral("Name")), col(93, lotWord + CRLF),
                     col(105, desc), col(70, QStringLiteral("Book") + CRLF + QStringLiteral("Quantity"))};
        s.caption = lib(611);
        s.lotCaption = lotWord;
        s.helpNo = 5, s.helpFile = QStringLiteral("m");
        break;
    case 12:
        codeTable(QStringLiteral("Reason") + CRLF + code, QStringLiteral("Reason") + CRLF + desc, 120, 611, code,
                  desc);
        break;
    case 13:
        // The cell order here must match the rows GetMaterials builds for option 13: name, lot,
        // quantity. Handle_Enter_Key returns the second column for this option, so the lot has to
        // stay there.
        s.columns = {col(95, QStringLiteral("Material") + CRLF + QStringLiteral("Name")),
                     col(120, QStringLiteral("Lot") + CRLF), col(70, QString()), hidden};
        s.caption = lib(611);
        s.keyCol = colSearchCol2_Index;
        s.helpNo = 5, s.helpFile = QStringLiteral("m");
        break;
    case 14:
        // The untitled first column is for the check boxes and moves every material field one
        // place to the right. extraWidth equals its width of 30, so the other columns keep their
        // room. SearchColumn and _captureSelectionList rely on the same shift.
        s.columns = {col(30, QString()), col(95, QStringLiteral("Material") + CRLF + QStringLiteral("Name")),
                     col(93, lotWord + CRLF), col(105, desc),
                     col(70, QStringLiteral("Book") + CRLF + QStringLiteral("Quantity"))};
        s.caption = lib(611);
        s.lotCaption = lotWord;
        s.keyCol = -1;
        s.extraWidth = 30;
        s.helpNo = 5, s.helpFile = QStringLiteral("m");
        break;
    default:
        s.columns = {col(64, QString()), col(64, QString()), col(64, QString()), col(64, QString())};
        break;
    }
    return s;
}

Qt::Alignment AlignmentOf(int option, int col, int row) {
    // The title row is settled before the options are looked at, so the right-aligned number
    // columns still get centred titles. Only the element list has its title on the left.
    if (row == 0) return option == 4 ? Qt::AlignLeft : Qt::AlignHCenter;
    switch (option) {
    case 1:
        if (col == colSearchCol1_Index) return Qt::AlignHCenter;
        if (col == colSearchCol3_Index) return Qt::AlignRight;
        break;
    case 3:
        if (col == colSearchCol3_Index) return Qt::AlignHCenter;
        break;
    case 11:
        if (col == colSearchCol4_Index) return Qt::AlignRight;
        break;
    case 13:
        if (col == colSearchCol3_Index) return Qt::AlignRight;
        break;
    case 14:
        if (col == colSearchCol1_Index) return Qt::AlignHCenter;
        if (col == colSearchCol5_Index) return Qt::AlignRight;
        break;
    default:
        break;
    }
    return Qt::AlignLeft;
}

// ---- loaders ----

namespace {
QStringList row4(const QString& a, const QString& b = QString(), const QString& c = QString(),
                 const QString& d = QString()) {
    // Always gives four cells, the missing ones empty, to match the four columns of the layouts.
    return {a, b, c, d};
}
} // namespace

Load GetFurnaceData() {
    Load l;
    const int n = DirectTuq.Nfur();
    try {
        for (int i = 1; i <= n; ++i) {
            QString codes;
            // The four codes are joined in the order 1 to 4 because the LookupData overload with
            // C1 to C4 takes them apart again by position.
            for (int k = 1; k <= 4; ++k)
                codes += DirectTuq.Fa(i, k);
            l.rows.push_back(row4(DirectTuq.FurnaceId(i),
                                  QStringLiteral("- ") + GetFurnaceDesc(DirectTuq.Furn_type(i)),
                                  PrtSngl(DirectTuq.Fcap(i), 0), codes));
        }
    } catch (const ERangeError&) {
        // A count above the configuration's slots: the furnaces there are listed.
    }
    l.countSet = true;
    // The count comes from the rows gathered and not from n, so it still agrees with the list when
    // the loop was cut short by the exception.
    l.countLine = QStringLiteral("%1 - Total %2 Records").arg(l.rows.size()).arg(Trim(DirectTuq.Def_melt_dev()));
    return l;
}

Load GetGradeData(bool codeFirst) {
    Load l;
    const QString file = ZynDat() + QStringLiteral("grdptr.tuq");
    if (!rec::DataFileExists(file)) {
        // No grade pointer file: an empty list.
        l.designed = true;
        // ok stays true here, so the window opens with one empty row and Select disabled. The
        // unreadable file below clears ok instead, which leads to error 16 and no window.
        return l;
    }
    GrdPtrTuqs.LoadFromDataFile(file, true);
    if (!GrdPtrTuqs.IsLoaded) {
        l.ok = false;
        l.designed = true;
        return l;
    }
    const QString fmt = QStringLiteral("%-50s%-50s");
    QStringList lines;
    for (int i = 0; i < GrdPtrTuqs.Count(); ++i) {
        const TGrdPtrTuq& e = *GrdPtrTuqs.Items(i);
        if (Trim(e.grd_ptr_code()).isEmpty()) continue; // deleted grades are listed like any other
        const QString code = Trim(e.grd_ptr_code()), name = Trim(e.grd_ptr_name());
        const QString first = codeFirst ? code : name, second = codeFirst ? name : code;
        // Padding both fields to 50 makes one string comparison order the lines by the first field
        // and then by the second. codeFirst decides which field leads; GetData sorts again by code
        // afterwards, so this order remains visible only among codes that compare equal there.
        lines << first.leftJustified(50) + second.leftJustified(50);
    }
    StrictAsciiSortList(lines);
    int n = 0;
    for (const QString& line : lines) {
        QStringList vals;
        UnFormat(fmt, line, vals);
        QString a, b;
        // section(0, -2) keeps everything before the last "=", so a code that itself contains one
        // is not cut short: "A=1=s" gives "A=1". A missing entry becomes an empty string through
        // value().
        UnfConvert(vals.value(0).section(QLatin1Char('='), 0, -2), QStringLiteral("s"), a);
        UnfConvert(vals.value(1).section(QLatin1Char('='), 0, -2), QStringLiteral("s"), b);
        const QString code = Trim(codeFirst ? a : b), name = Trim(codeFirst ? b : a);
        // a and b follow the order of the sorted line, so they are swapped back here: the code is
        // in the first column whichever field led the sort. The running number goes into a column
        // that option 2 hides.
        l.rows.push_back(row4(code, name, QString::number(++n)));
    }
    l.countSet = true;
    l.countLine = QStringLiteral("%1 - Total %2 Records").arg(lines.size()).arg(Trim(DirectTuq.Aorg()));
    return l;
}

Load GetClassCodes() {
    Load l;
    // At most 15 entries are read whatever the configuration's count says: a count of 20 lists 15
    // and the line below reports 15. A count of 0 or less gives no rows. The element and material
    // file loaders work the same way with their limits of 60 and 25.
    const int n = std::min(DirectTuq.Ncl(), 15);
    for (int i = 1; i <= n; ++i)
        l.rows.push_back(row4(Trim(DirectTuq.Clas(i)), Trim(DirectTuq.Shop(i)), DirectTuq.Porlb(i)));
    l.countSet = true;
    l.countLine = QStringLiteral("Total %1 Records").arg(l.rows.size());
    return l;
}

Load GetElements() {
    Load l;
    const int n = std::min(DirectTuq.Nelmts(), 60);
    for (int i = 1; i <= n; ++i)
        l.rows.push_back(row4(DirectTuq.Vele(i)));
    l.countSet = true;
    l.countLine = QStringLiteral("%1 - Elements Validated").arg(l.rows.size());
    return l;
}

Load GetMaterialFiles() {
    Load l;
    const int n = std::min(DirectTuq.Nf(), 25);
    for (int i = 1; i <= n; ++i)
        l.rows.push_back(row4(DirectTuq.Fname(i)));
    l.countSet = true;
    l.countLine = QStringLiteral("%1 - Valid Material Files").arg(l.rows.size());
    return l;
}

Load GetCodeTable(const QString& file, CodeKey key) {
    Load l;
    const QString path = ZynDat() + file;
    const bool found = rec::DataFileExists(path);
    const bool loaded = TEditTuqs.Execute(path, true);
    // TEditTuqs is shared by all code tables, so it is emptied when the file is missing; entries
    // of a table read earlier must not appear under this option.
    if (!found) TEditTuqs.Clear();
    if (found && !loaded) {
        // A file that cannot be read: the window as designed.
        l.designed = true;
        // ok is left true, so no error is shown: the window opens empty and GetData disables
        // Select because there are no rows.
        return l;
    }
    // Every entry in file order, whatever its status.
    for (int i = 0; i < TEditTuqs.Count(); ++i) {
        const TTEditTuq& e = *TEditTuqs.Items(i);
        // The key field depends on the file: names.tuq uses the name, location.tuq the location
        // and the other code files the number. The description is the second cell for all of them.
        const QString k = key == CodeKey::Name ? e.Acct_Name() : key == CodeKey::Location ? e.Acct_Location() : e.Acct_No();
        l.rows.push_back(row4(Trim(k), Trim(e.Acct_Desc())));
    }
    l.countSet = true;
    l.countLine = QStringLiteral("%1 Total Records").arg(TEditTuqs.Count());
    return l;
}

Load GetMaterials(int option, const QString& dataFile, TFenroTuqs& mats) {
    Load l;
    if (!loadMaterials(ZynDat() + dataFile, mats)) {
        l.ok = false;
        l.designed = true;
        return l;
    }
    const QString qtyFormat = QStringLiteral("#,###,###,##0.0");
    for (int i = 0; i < mats.Count(); ++i) {
        const TFenroTuq& m = *mats.Items(i);
        // Only entries with Nptr 1 and a name that is not blank are listed, so the count line can
        // be lower than mats.Count().
        if (m.Nptr() != 1 || Trim(m.Name_X()).isEmpty()) continue;
        const QString name = trimRight(m.Name_X()), lot = trimRight(m.Lot());
        const QString qty = platform::FormatFloatPattern(qtyFormat, m.Bquant());
        // Each branch must put its cells in the column order SpecOf gives for that option. Option
        // 14 starts with an empty cell for the check box, and option 13 leaves out the
        // description.
        if (option == 13)
            l.rows.push_back({name, lot, qty, QString()});
        else if (option == SelectSeveral)
            l.rows.push_back({QString(), name, lot, trimRight(m.Lname()), qty});
        else
            l.rows.push_back({name, lot, trimRight(m.Lname()), qty});
    }
    l.countSet = true;
    l.countLine = QStringLiteral("%1 Total Records").arg(l.rows.size());
    return l;
}

// dataFile and mats matter only to options 11, 13 and 14, and codeFirst only to option 2. The
// other loaders have fixed sources.
Load LoadOption(int option, const QString& dataFile, bool codeFirst, TFenroTuqs& mats) {
    switch (option) {
    case 1:
        return GetFurnaceData();
    case 2:
        return GetGradeData(codeFirst);
    case 3:
        return GetClassCodes();
    case 4:
        return GetElements();
    case 5:
        return GetCodeTable(QStringLiteral("vendor.tuq"), CodeKey::No);
    case 6:
        return GetMaterialFiles();
    case 7:
        return GetCodeTable(QStringLiteral("account.tuq"), CodeKey::No);
    case 8:
        return GetCodeTable(QStringLiteral("mtypes.tuq"), CodeKey::No);
    case 9:
        return GetCodeTable(QStringLiteral("location.tuq"), CodeKey::Location);
    case 10:
        return GetCodeTable(QStringLiteral("names.tuq"), CodeKey::Name);
    case 11:
    case 13:
    case 14:
        return GetMaterials(option, dataFile, mats);
    case 12:
        return GetCodeTable(QStringLiteral("reason.tuq"), CodeKey::No);
    default: {
        Load l;
        l.designed = true;
        return l;
    }
    }
}

void SortRows(std::vector<QStringList>& rows, int col) {
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        // value() gives an empty string when a row has no such column, so short rows sort as blank
        // instead of being read out of range.
        return platform::grid::CompareCells(a.value(col), b.value(col), platform::grid::SortStyle::AlphaNoCase) < 0;
    });
}

// ---- searching ----

bool Matches(const QString& cell, const QString& text) {
    const QString t = TrimRight(text);
    const QString c = TrimRight(cell);
    // A cell shorter than the text cannot begin with it. For example, "al " is reduced to "al" and
    // matches "ALUM", while "ALUM" does not match the cell "ALU".
    if (c.size() < t.size()) return false;
    return QStringView(c).left(t.size()).compare(t, Qt::CaseInsensitive) == 0;
}

int FindMatch(const CellText& cell, int lastRow, const QString& text) {
    for (int r = 1; r <= lastRow; ++r)
        if (Matches(cell(r), text)) return r;
    return -1;
}

int FindNext(const CellText& cell, int lastRow, int current, const QString& text) {
    // With current 3 and lastRow 5 the rows are tried in the order 4, 5, 1, 2, 3. The current row
    // comes last, so it is returned when it is the only match. The min() below keeps the second
    // pass inside the list if current lies beyond its end.
    for (int r = current + 1; r <= lastRow; ++r)
        if (Matches(cell(r), text)) return r;
    for (int r = 1; r <= std::min(current, lastRow); ++r)
        if (Matches(cell(r), text)) return r;
    return -1;
}

int SearchColumn(int option, bool lotChecked) {
    // In option 14 the check boxes take column index 0, so the lot button searches index 1 + 1 = 2
    // there and index 1 in the other options.
    const int shift = option == SelectSeveral ? 1 : 0;
    return (lotChecked ? colSearchCol2_Index : colSearchCol1_Index) + shift;
}

} // namespace lookup

// ---- the window ----

using namespace lookup;

TfLookupList::TfLookupList(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QStringLiteral("View / Search"));
    resize(436, 556);
    setMinimumSize(430, 515);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    mmMain = new QMenuBar(this);
    mnuHelp = mmMain->addAction(QStringLiteral("F1-&Help"));
    mnuEscCancel = mmMain->addAction(QStringLiteral("<Esc>-&Return"));
    outer->setMenuBar(mmMain);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    gbSearch = new QGroupBox(QStringLiteral("Search (Alt+F3)"), pnlTop);
    auto* gb = new QHBoxLayout(gbSearch);
    edtSearch = new QLineEdit(gbSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    rbName = new QRadioButton(QStringLiteral("Name"), gbSearch);
    rbLot = new QRadioButton(QStringLiteral("Lot"), gbSearch);
    btnNext = new QPushButton(QStringLiteral("Next"), gbSearch);
    btnNext->setAutoDefault(false);
    gb->addWidget(edtSearch, 1);
    gb->addWidget(rbName);
    gb->addWidget(rbLot);
    gb->addWidget(btnNext);
    top->addWidget(gbSearch);
    outer->addWidget(pnlTop);

    pnlField = new QWidget(this);
    auto* field = new QVBoxLayout(pnlField);
    field->setContentsMargins(4, 0, 4, 0);
    grdLookup = new platform::DataGrid(pnlField);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    field->addWidget(grdLookup);
    outer->addWidget(pnlField, 1);

    pnlBottom = new QWidget(this);
    auto* bottom = new QVBoxLayout(pnlBottom);
    lblTotalRecords = new QLabel(pnlBottom);
    lblTotalRecords->setAlignment(Qt::AlignHCenter);
    bottom->addWidget(lblTotalRecords);
    auto* buttons = new QHBoxLayout();
    btnSelect = new QPushButton(QStringLiteral("&Select"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlBottom);
    // Neither button may become the dialog's default, because Enter has to go through FormKeyDown,
    // which decides between choosing a row and searching for the next match.
    for (QPushButton* b : {btnSelect, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    bottom->addLayout(buttons);
    outer->addWidget(pnlBottom);

    connect(mnuHelp, &QAction::triggered, this, [this] { Handle_F1_Key(); });
    connect(mnuEscCancel, &QAction::triggered, this, [this] { reject(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { Handle_Enter_Key(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { FindNext(); });
    // Each change of the text searches again from the first row, so the focus follows the typing.
    // The radio buttons below use clicked, which is not emitted by setChecked, so setting the
    // initial button in FormCreate starts no search.
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { FindMatch(); });
    connect(rbName, &QRadioButton::clicked, this, [this] { FindMatch(); });
    connect(rbLot, &QRadioButton::clicked, this, [this] { FindMatch(); });
    edtSearch->installEventFilter(this);

    // Must come last: it uses the radio buttons, the search group and the top panel created above.
    FormCreate();
}

TfLookupList::~TfLookupList() = default;

void TfLookupList::FormCreate() {
    FFileScrOption = QStringLiteral("Fenro.tuq");
    FLotBinCaption = QStringLiteral("Lot");
    // The name button is the starting state. It makes FindMatch search the key column, and GetData
    // reads the same buttons to choose the leading field of the grade sort.
    rbName->setChecked(true);
    setSearchBox(false);
    FSelectionList.clear();
}

void TfLookupList::setSearchBox(bool Value) {
    // The flag is kept apart from the group's visibility because Alt+F3 and showEvent read it to
    // decide where the focus goes. The panel height follows it, so a hidden box leaves only a
    // narrow strip.
    FSearchBox = Value;
    gbSearch->setVisible(Value);
    pnlTop->setFixedHeight(Value ? 91 : 17);
}

// Needs the option and the column count already set, since the sort styles are given column by
// column. The handlers below copy the option, so SetFields calls this again for every look-up and
// they match the list on show.
void TfLookupList::bindGrid() {
    platform::DataGrid* g = grdLookup;
    const int option = FLookUpOption;
    g->SetEditing(false);
    g->SetRowSelect(true);
    g->SetRangeSelect(option == SelectSeveral);
    g->SetScrollBars(platform::DataGrid::ScrollBars::Vertical);
    g->SetSorting(true, false, true);
    // The furnace capacity is compared as a number; as text, "100" would come before "20".
    for (int c = 0; c < g->ColCount(); ++c)
        g->SetColumnSortStyle(c, option == 1 && c == colSearchCol3_Index ? platform::grid::SortStyle::Numeric
                                                                           : platform::grid::SortStyle::AlphaNoCase);
    g->CanEditCell = [option](int, int ACol, bool& CanEdit) {
        CanEdit = option == SelectSeveral && ACol == colSearchCol1_Index;
    };
    g->GetAlignment = [option](int ARow, int ACol, Qt::Alignment& HAlign) { HAlign = AlignmentOf(option, ACol, ARow); };
    // In option 14 the checked rows get their own background, so they stay recognisable wherever
    // the focus is. The title row has no check box and is left out.
    g->GetCellColor = [this, option](int ARow, int, bool, platform::CellLook& Look) {
        if (option != SelectSeveral || ARow < 1) return;
        bool checked = false;
        if (grdLookup->GetCheckBoxState(colSearchCol1_Index, ARow, checked) && checked)
            Look.Brush = platform::GridColors::InactiveCaption();
    };
    g->SelectCell = [this](int ACol, int, bool& CanSelect) {
        iSelectedCol = ACol;
        CanSelect = true;
    };
    g->ClickCell = [this](int, int ACol) { iSelectedCol = ACol; };
    g->DblClick = [this](int ARow, int) {
        // In option 14 a double click does not choose, because the selection is made by the check
        // boxes; a double click on the title row is ignored as well.
        if (FLookUpOption == SelectSeveral || ARow < 1) return;
        Handle_Enter_Key();
    };
    g->KeyDown = [this](int& Key, Qt::KeyboardModifiers Shift) {
        // Zeroing the key leaves the grid nothing to act on after the window has used it, so Enter
        // or Esc does not take effect twice.
        if (FormKeyDown(Key, Shift)) Key = 0;
    };
}

void TfLookupList::SetFields() {
    // The viewport width can still be small before the window has been laid out, so the element
    // column gets at least 380.
    const OptionSpec s = SpecOf(FLookUpOption, FLotBinCaption, std::max(grdLookup->viewport()->width(), 380));
    if (!s.caption.isEmpty()) setWindowTitle(s.caption);
    rbName->setText(s.nameCaption);
    rbLot->setText(s.lotCaption);
    // An option can only turn the search box on. A box switched on by the caller before the
    // look-up therefore stays, even for options that do not ask for it.
    if (s.searchBox) setSearchBox(true);
    if (s.extraWidth) resize(width() + s.extraWidth, height());

    platform::DataGrid* g = grdLookup;
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    g->SetColCount(int(s.columns.size()));
    g->SetRowCount(2);
    g->SetHeaderHeight(40);
    QStringList titles;
    for (const Column& c : s.columns)
        titles << c.title;
    g->SetColumnHeaders(titles);
    for (int c = 0; c < int(s.columns.size()); ++c) {
        g->SetColWidths(c, s.columns[size_t(c)].width);
        // Columns are also shown again explicitly, since the same window can be used for another
        // option after one that hid them.
        if (s.columns[size_t(c)].hidden) g->HideColumn(c);
        else g->UnHideColumn(c);
    }
    bindGrid();
}

bool TfLookupList::GetData() {
    TFenroTuqs& mats = FSearchFenroTuqs();
    Load l = LoadOption(FLookUpOption, FFileScrOption, !rbLot->isChecked(), mats);
    if (!l.ok) {
        // Reports the error and returns false, which makes LookupData return an empty string
        // without opening the window.
        NoRecordsFoundMsg();
        return false;
    }
    platform::DataGrid* g = grdLookup;
    // Every list is sorted by its first column. In option 14 that column is empty in all rows, so
    // they compare equal and the stable sort keeps the file order.
    SortRows(l.rows, colSearchCol1_Index);
    g->BeginUpdate();
    if (FLookUpOption == SelectSeveral) g->AddCheckBoxColumn(colSearchCol1_Index, false);
    // One title row plus at least one data row: 5 entries give 6 rows, and an empty list gives 2,
    // so a blank row is shown.
    g->SetRowCount(int(std::max<size_t>(l.rows.size(), 1)) + 1);
    for (size_t r = 0; r < l.rows.size(); ++r)
        for (int c = 0; c < l.rows[r].size() && c < g->ColCount(); ++c)
            g->SetCells(c, int(r) + 1, l.rows[r][c]);
    g->EndUpdate();
    if (l.countSet) lblTotalRecords->setText(l.countLine);
    if (l.rows.empty()) DisableSelect();
    // In option 14 the focus goes to the name, past the check box column.
    if (!l.rows.empty()) g->FocusCell(FLookUpOption == SelectSeveral ? colSearchCol2_Index : colSearchCol1_Index, 1);
    return true;
}

void TfLookupList::DisableSelect() {
    // Handle_Enter_Key tests this button, so disabling it also blocks the Enter key, not only the
    // mouse click. The double-click handler is removed as well.
    btnSelect->setEnabled(false);
    grdLookup->DblClick = nullptr;
}

void TfLookupList::NoRecordsFoundMsg() {
    DisableSelect();
    ZynErr(16, QStringLiteral("2"));
}

QString TfLookupList::LookupData(int AOption, const QString& ARequest) {
    FLookUpOption = AOption;
    FLookUpRequest = ARequest;
    nFirstItemRec = -1;
    // Cleared first, so that an old choice cannot be returned. An empty result can mean that the
    // user cancelled, that the load failed or that no key was taken; option 14 never sets a key,
    // and its callers read SelectionList.
    sLookupItem.clear();
    SetFields();
    if (!GetData()) return QString();
    if (OnShown) {
        // Queued before exec, so it fires inside the modal event loop, when the window is already
        // running. The hook is tested again because it may have been cleared in between.
        QTimer::singleShot(0, this, [this] {
            if (OnShown) OnShown(*this);
        });
    }
    return exec() == QDialog::Accepted ? Trim(sLookupItem) : QString();
}

QString TfLookupList::LookupData(int AOption, const QString& ARequest, QString& Result2) {
    const QString result = LookupData(AOption, ARequest);
    // The grid belongs to this object and still holds its rows and focus after the window has
    // closed. Result2 keeps its old value when nothing was chosen.
    if (!result.isEmpty()) Result2 = grdLookup->Cells(colSearchCol2_Index, grdLookup->Row());
    return result;
}

QString TfLookupList::LookupData(int AOption, const QString& ARequest, const QString& FilePtrOption,
                                 const QString& FileSrcOption, QString& Result2) {
    FFilePtrOption = FilePtrOption;
    FFileScrOption = FileSrcOption;
    // The wording must be set before the look-up starts, because SetFields passes it to SpecOf for
    // the column title and the radio button. With "Avgptr.tuq" the second column of option 11 is
    // titled "Bin".
    if (AOption == 11 && FilePtrOption == QLatin1String("Avgptr.tuq")) {
        FLotBinCaption = QStringLiteral("Bin");
        rbLot->setText(FLotBinCaption);
    }
    return LookupData(AOption, ARequest, Result2);
}

QString TfLookupList::LookupData(int AOption, const QString& ARequest, QString& Result2, QChar& C1, QChar& C2,
                                 QChar& C3, QChar& C4) {
    const QString result = LookupData(AOption, ARequest, Result2);
    if (!result.isEmpty()) {
        const QString codes = grdLookup->Cells(colSearchCol4_Index, grdLookup->Row());
        // Positions beyond the text give a blank: "AB" sets C1 to "A", C2 to "B" and both C3 and
        // C4 to a space. When nothing was chosen, the four keep their values.
        const auto at = [&](int i) { return i < codes.size() ? codes.at(i) : QLatin1Char(' '); };
        C1 = at(0), C2 = at(1), C3 = at(2), C4 = at(3);
    }
    return result;
}

bool TfLookupList::LookupData(int AOption, const QString& FilePtrOption, const QString& FileSrcOption,
                              const QString& Key1, const QString& Key2, const QString&) {
    FFilePtrOption = FilePtrOption;
    FFileScrOption = FileSrcOption;
    if (AOption != 11) return false;
    const QString name = TrimRight(Key1), lot = TrimRight(Key2);
    // The pointer file goes into a collection of its own: the program's MatPtrTuqs keeps
    // describing the file it was loaded from.
    TMatPtrTuqs ptrs;
    ptrs.LoadFromDataFile(ZynDat() + FilePtrOption, false);
    TFenroTuqs& mats = FSearchFenroTuqs();
    if (!loadMaterials(ZynDat() + FileSrcOption, mats)) return false;
    // The two files are matched by position: pointer entry i belongs to material i, so the loop
    // ends with the shorter one. An entry counts only when its pointer is not blank and the
    // material has Nptr 1.
    for (int i = 0; i < ptrs.Count() && i < mats.Count(); ++i) {
        const TMatPtrTuq& e = *ptrs.Items(i);
        if (e.IsBlank() || mats.Items(i)->Nptr() != 1) continue;
        if (TDM::IsSame(e.Mat(), name) && TDM::IsSame(e.Lot(), lot)) return true;
    }
    return false;
}

bool TfLookupList::MaterialExists(const QString& Which, QString& Name) {
    if (Trim(Name).isEmpty()) return false;
    // The trimmed name is written back to the caller even when the material is not found; a blank
    // name returns earlier and stays untouched. The file is read again on each call.
    Name = TrimRight(Name);
    TFenroTuqs& mats = FSearchFenroTuqs();
    if (!loadMaterials(WhichDatFilename(Which, QStringLiteral("d"), QString()), mats)) return false;
    const TFenroTuq* m = mats.GetItemsByName(Name);
    if (!m) return false;
    Name = TrimRight(m->Name_X());
    return true;
}

bool TfLookupList::MaterialExists(const QString& Which, QString& Name, QString& Lot) {
    if (Trim(Name).isEmpty()) return false;
    Name = TrimRight(Name);
    Lot = TrimRight(Lot);
    TFenroTuqs& mats = FSearchFenroTuqs();
    if (!loadMaterials(WhichDatFilename(Which, QStringLiteral("d"), QString()), mats)) return false;
    const TFenroTuq* m = mats.GetItemsByNameLot(Name, Lot);
    if (!m) return false;
    Name = m->Name_X();
    Lot = m->Lot();
    return true;
}

// ---- choosing ----

void TfLookupList::Handle_Enter_Key() {
    // Enter reaches this method without going through the button, so the disabled state of an
    // empty list has to be checked here.
    if (!btnSelect->isEnabled()) return;
    platform::DataGrid* g = grdLookup;
    const int row = g->Row();
    switch (FLookUpOption) {
    case SelectSeveral:
        _captureSelectionList();
        break;
    case 13:
        sLookupItem = g->Cells(colSearchCol2_Index, row < 1 ? 1 : row);
        break;
    default:
        // Without a focused data row, options 1, 3, 4 and 5 fall back to the first entry. The
        // others leave the key empty; the window is still accepted, and the caller gets an empty
        // string.
        if (row < 1) {
            if (FLookUpOption == 1 || FLookUpOption == 3 || FLookUpOption == 4 || FLookUpOption == 5)
                sLookupItem = g->Cells(colSearchCol1_Index, 1);
        } else {
            sLookupItem = g->Cells(colSearchCol1_Index, row);
        }
        break;
    }
    accept();
}

void TfLookupList::_captureSelectionList() {
    platform::DataGrid* g = grdLookup;
    // Copies columns 2 to 5, since the first one holds only the check box. The texts are taken as
    // displayed, so the quantity is the formatted one.
    const auto take = [&](int r) {
        auto item = std::make_unique<TSelectItem>();
        item->str1 = g->Cells(colSearchCol2_Index, r);
        item->str2 = g->Cells(colSearchCol3_Index, r);
        item->str3 = g->Cells(colSearchCol4_Index, r);
        item->str4 = g->Cells(colSearchCol5_Index, r);
        FSelectionList.push_back(std::move(item));
    };
    bool any = false;
    for (int r = 1; r < g->RowCount(); ++r) {
        bool checked = false;
        if (g->GetCheckBoxState(colSearchCol1_Index, r, checked) && checked) {
            take(r);
            any = true;
        }
    }
    // The focused row counts only when nothing is checked. With rows 2 and 5 checked and the focus
    // on 7, the list gets 2 and 5; with no checks it gets 7.
    if (!any && g->Row() >= 1 && g->Row() < g->RowCount()) take(g->Row());
}

// ---- searching ----

void TfLookupList::FindMatch() {
    platform::DataGrid* g = grdLookup;
    const int col = SearchColumn(FLookUpOption, rbLot->isChecked());
    // The lookup:: prefix is needed because the member of the same name hides the free function.
    // Row 0 is the title, so RowCount() - 1 is the last data row; with no match the focus stays
    // where it is.
    const int r = lookup::FindMatch([&](int row) { return g->Cells(col, row); }, g->RowCount() - 1,
                                    edtSearch->text());
    if (r > 0) g->FocusCell(g->Col(), r);
}

void TfLookupList::FindNext() {
    platform::DataGrid* g = grdLookup;
    const int col = SearchColumn(FLookUpOption, rbLot->isChecked());
    // Starts after the focused row, so repeated calls walk through all matches and wrap round at
    // the end.
    const int r = lookup::FindNext([&](int row) { return g->Cells(col, row); }, g->RowCount() - 1, g->Row(),
                                   edtSearch->text());
    if (r > 0) g->FocusCell(g->Col(), r);
}

// ---- keys and help ----

void TfLookupList::Handle_F1_Key() {
    // Only the help fields are used here, so the width passed can be 0.
    const OptionSpec s = SpecOf(FLookUpOption, FLotBinCaption, 0);
    if (s.helpNo > 0) ZynHelp(s.helpNo, s.helpFile);
}

bool TfLookupList::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next match while the search edit has the focus and chooses the row
        // otherwise. Either way it counts as handled, even when Select is disabled, so QDialog
        // does not process it again.
        if (FNextIsDefault) FindNext();
        else Handle_Enter_Key();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        Handle_F1_Key();
        return true;
    case Qt::Key_F3:
        if ((Shift & Qt::AltModifier) && FSearchBox) {
            edtSearch->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TfLookupList::keyPressEvent(QKeyEvent* e) {
    // The window's keys are tried first; the rest go on to QDialog. The grid calls FormKeyDown
    // through its own handler, so keys act the same wherever the focus is.
    if (FormKeyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfLookupList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtSearch) {
        // While the search edit has the focus, "Next" is the default button.
        if (event->type() == QEvent::FocusIn) FNextIsDefault = true;
        else if (event->type() == QEvent::FocusOut) FNextIsDefault = false;
    }
    // The focus events are only observed and passed on, so the edit still handles them itself.
    return QDialog::eventFilter(watched, event);
}

void TfLookupList::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focusing the edit also sets FNextIsDefault through the event filter, so in a list with a
    // search box the first Enter searches for the next match instead of choosing.
    if (FSearchBox && edtSearch->isEnabled()) edtSearch->setFocus();
    else grdLookup->setFocus();
}

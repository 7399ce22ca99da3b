/*
 * Lets the user change one material field for many records in a grid and writes the changes back
 * to the material file. On first show the dialog takes the field's column description, loads the
 * material list and fills the grid; row 0 holds the headings, so grid row r belongs to list entry
 * r - 1. Typed, pasted and looked-up values stay in the grid and only mark their entry dirty. On
 * OK the file is reloaded, the entries are matched again to the reloaded records by name and lot,
 * and the dirty ones are written. Record pointers in the list therefore hold only until the next
 * reload.
 */
#include "uMaterialEditorList.h"
#include "platform/WindowFit.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "forms/uFormUtils.h"
#include "engine/uFileUpdate.h"
#include "iMatLog.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "records/uDfpTuq.h"
#include "uDfpCmp.h"
#include "uLookupList.h"
#include "uMatLog.h"
#include "ugtsort.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <unordered_map>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace fieldtable;

// ---- plain routines ----

namespace listedit {

namespace {

// A name and lot as stored (trailing blanks left out), compared without regard to the letter
// case of ASCII letters; it points into the record or the entry's text and owns nothing.
struct KeyView {
    const char* name;
    // Length without the trailing blanks. The bytes after it may be blanks rather than a
    // terminator, so name and lot must be read by length and not as C strings.
    int nameLen;
    const char* lot;
    int lotLen;
};

int trimmedLength(const char* p, int n) {
    return int(::rec::TrimmedRightLength(p, n));
}

// Bytes above 0x7F come back unchanged, so accented letters match here only when their case is the
// same. ReSyncMaterials has a slower second comparison for those.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Must fold case exactly as KeyEqual does: two keys that compare equal have to give the same hash,
// or the map would miss a record that is there.
struct KeyHash {
    size_t operator()(const KeyView& k) const {
        size_t h = 1469598103934665603ull;
        for (int i = 0; i < k.nameLen; ++i)
            h = (h ^ quint8(upper(k.name[i]))) * 1099511628211ull;
        // A tab byte between name and lot keeps the split visible: "AB" with lot "C" and "A" with
        // lot "BC" feed different bytes into the hash.
        h = (h ^ 0x09) * 1099511628211ull;
        for (int i = 0; i < k.lotLen; ++i)
            h = (h ^ quint8(upper(k.lot[i]))) * 1099511628211ull;
        return h;
    }
};

// Both texts must have at least n bytes; KeyEqual compares the lengths before it calls this.
bool sameBytes(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

struct KeyEqual {
    bool operator()(const KeyView& a, const KeyView& b) const {
        return a.nameLen == b.nameLen && a.lotLen == b.lotLen && sameBytes(a.name, b.name, a.nameLen) &&
               sameBytes(a.lot, b.lot, a.lotLen);
    }
};

// The code-page bytes of a text (plain ASCII without the codec).
QByteArray ansi(const QString& s) {
    // One character outside ASCII sends the whole text through the code page, so the bytes can be
    // compared with those stored in a record.
    for (QChar c : s)
        if (c.unicode() > 0x7F) return platform::toAnsi(s);
    return s.toLatin1();
}

// The code-page bytes of a name or lot: kept in the object when they are short ASCII (a row's
// key is made without a heap allocation), else converted through the code page.
class AnsiKey {
public:
    explicit AnsiKey(const QString& s) {
        // Up to 32 characters fit into the buffer. A short text with a character above 0x7F stops
        // the loop early, and the half-filled buffer is then left aside for the converted bytes.
        if (s.size() <= qsizetype(sizeof(m_buf))) {
            qsizetype i = 0;
            for (; i < s.size() && s[i].unicode() <= 0x7F; ++i)
                m_buf[i] = char(s[i].unicode());
            if (i == s.size()) {
                m_data = m_buf;
                m_len = int(i);
                return;
            }
        }
        m_spill = ansi(s);
        m_data = m_spill.constData();
        m_len = int(m_spill.size());
    }
    // m_data may point into this object's own m_buf, and a copied pointer would still refer to the
    // source object. Copying is therefore ruled out.
    AnsiKey(const AnsiKey&) = delete;
    AnsiKey& operator=(const AnsiKey&) = delete;
    const char* data() const { return m_data; }
    int size() const { return m_len; }

private:
    char m_buf[32];
    QByteArray m_spill;
    const char* m_data = nullptr;
    int m_len = 0;
};

} // namespace

// The cells come in the order of the first four headings. Search and F4 rely on name being column
// 1 and lot column 3. The index is zero-based, so entry 0 shows record number 1.
QStringList FixedCells(int i, const TFenroTuq& rec) {
    return {QString::number(i + 1), ::rec::TrimmedText(rec.Name_XBytes()), ::rec::TrimmedRightText(rec.LnameBytes()),
            ::rec::TrimmedText(rec.LotBytes())};
}

// Sets each entry's pMaterialData again after the collection was reloaded, or to null when no live
// record has its name and lot. It has to run after every reload and before a record pointer is
// used, since the old pointers may refer to records that are gone.
void ReSyncMaterials(TMaterialList& list, TFenroTuqs& coll) {
    const auto keyOf = [](const TFenroTuq* m) {
        const rec::TextBytes n = m->Name_XBytes();
        const rec::TextBytes l = m->LotBytes();
        return KeyView{n.data(), trimmedLength(n.data(), n.size()), l.data(), trimmedLength(l.data(), l.size())};
    };
    // One lookup of the live records (the first of equal keys wins), built when a row's record
    // is no longer where the row was listed from; its keys point into the records, which stay
    // where they are while it is used.
    std::unordered_map<KeyView, TFenroTuq*, KeyHash, KeyEqual> live;
    bool built = false;
    for (int i = 0; i < list.Count(); ++i) {
        TMaterialItem* e = list.Items(i);
        // These two own the bytes that key points to and must live as long as key is used in this
        // pass of the loop.
        const AnsiKey n(e->name), l(e->lot);
        const KeyView key{n.data(), trimmedLength(n.data(), n.size()), l.data(), trimmedLength(l.data(), l.size())};
        // Most often the file is as the list was made from, or changed after the row's place.
        TFenroTuq* m = e->Index >= 0 && e->Index < coll.Count() ? coll.Items(e->Index) : nullptr;
        // The place alone proves nothing, because another record may have moved there; it counts
        // only if the record is live and has the same key. With duplicate keys this also keeps the
        // entry on its own record instead of the first one.
        if (m && m->IsLive() && KeyEqual()(keyOf(m), key)) {
            e->pMaterialData = m;
            continue;
        }
        if (!built) {
            live.reserve(size_t(coll.Count()));
            // emplace leaves an existing key alone, which is what makes the first of several equal
            // records win. Deleted records are left out, so a row can't be tied to one.
            for (int k = 0; k < coll.Count(); ++k)
                if (TFenroTuq* r = coll.Items(k); r->IsLive()) live.emplace(keyOf(r), r);
            built = true;
        }
        const auto it = live.find(key);
        e->pMaterialData = it == live.end() ? nullptr : it->second;
        // Rows without edits may stay at null, as ApplyEdits passes over them anyway. Only a dirty
        // row is worth a scan of the whole collection.
        if (e->pMaterialData || !e->DirtyFlag) continue;
        // A row to save whose name or lot differs in the letter case of a letter outside
        // ASCII: the slow comparison.
        for (int k = 0; k < coll.Count() && !e->pMaterialData; ++k) {
            TFenroTuq* r = coll.Items(k);
            if (r->IsLive() && IsSameText(r->Name_X(), e->name) && IsSameText(r->Lot(), e->lot)) e->pMaterialData = r;
        }
    }
}

// Expects ReSyncMaterials to have run on the same collection. Returns name and lot of the dirty
// entries that have no record any more; nothing is written for those.
QStringList ApplyEdits(TMaterialList& list, TMaterialField f, const std::function<QStringList(int)>& fieldCells,
                       const std::vector<char>& unitWeightEdited, const QDateTime& now) {
    QStringList skipped;
    std::vector<TFenroTuq*> written;
    for (int i = 0; i < list.Count(); ++i) {
        TMaterialItem* e = list.Items(i);
        if (!e->DirtyFlag) continue;
        if (!e->pMaterialData) {
            skipped << TrimRight(e->name) + QLatin1Char(' ') + TrimRight(e->lot);
            continue;
        }
        TFenroTuq& rec = *e->pMaterialData;
        // The copy from the F4 form replaces the whole record first and the grid's values go on
        // top. In the other order the copy would undo a value typed into the grid after the form
        // was closed.
        if (e->localCopyMatl()) rec.Assign(*e->localCopyMatl());
        // An index past the end of the flags counts as not edited, so the unit weight shown in
        // that row is not taken as the user's value.
        const bool unitEdited = i < int(unitWeightEdited.size()) && unitWeightEdited[size_t(i)];
        LoadSpecificField(f, fieldCells(i), rec, now, unitEdited);
        written.push_back(&rec);
    }
    // The formulas on every written record (their operands worked out once).
    DfpCmp(DfpDatTuqs, written, DirectTuq);
    return skipped;
}

QString SkippedMessage(const QStringList& skipped) {
    if (skipped.isEmpty()) return QString();
    return QStringLiteral("These materials were deleted or renamed by another program and were not saved:\n") +
           skipped.join(QLatin1Char('\n'));
}

// Keeps the first line only and cuts it to maxLength; 0 means no limit. With a limit of 4,
// "abcdef" followed by a line break and "xy" gives "abcd". Text that starts with a line break
// gives an empty string.
QString PasteText(const QString& clip, int maxLength) {
    QString s = clip;
    const int nl = s.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (nl >= 0) s.truncate(nl);
    if (maxLength > 0) s.truncate(maxLength);
    return s;
}

void FillChangeLog(const TFenroTuq& rec, const QString& sOldVal, const QString& sNewVal, bool numeric,
                   float fOldVal, float fNewVal) {
    // matlg is shared by all logging, so it is cleared first; otherwise values of an earlier
    // change could remain in the members not set below. The callers fill it immediately before
    // materialChange.
    ClearMatLg();
    matlg.sOldVal = sOldVal;
    matlg.sNewVal = sNewVal;
    matlg.sZynLicNo = TrimRight(rec.Zyn_Lic_No());
    matlg.master_name = TrimRight(rec.Name_X());
    matlg.master_lot = TrimRight(rec.Lot());
    matlg.hold_name = matlg.master_name;
    matlg.hold_lot = matlg.master_lot;
    matlg.hold_file = TrimRight(rec.File_X());
    // For text fields the two numbers stay as ClearMatLg left them.
    if (numeric) {
        matlg.fOldVal = fOldVal;
        matlg.fNewVal = fNewVal;
    }
}

} // namespace listedit

// ---- the window ----

namespace {

// ReadOnly ends up at None, so the grid opens no editor in the columns fixed on the right.
platform::EditorType editorOf(TColKind k) {
    switch (k) {
    case TColKind::Text:
        return platform::EditorType::Normal;
    case TColKind::Float:
        return platform::EditorType::Float;
    case TColKind::Number:
        return platform::EditorType::Number;
    case TColKind::Spin:
        return platform::EditorType::Spin;
    case TColKind::YesNo:
        return platform::EditorType::ComboList;
    case TColKind::ReadOnly:
        break;
    }
    return platform::EditorType::None;
}

QAction* menuAction(QMenuBar* bar, QWidget* owner, const QString& text, const QKeySequence& key) {
    QAction* a = bar->addAction(text);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // The action is attached to the dialog as well as to the menu bar, so its key is handled for
    // the whole window and not only through the menu.
    owner->addAction(a);
    return a;
}

} // namespace

// Builds and connects the controls but loads no data; that waits for Prepare. The options are kept
// as a plain pointer and read again up to the save, so they must be non-null and outlive the
// window.
TMaterialEditorListFrm::TMaterialEditorListFrm(TFenroOptions* options, QWidget* parent)
    : TSovanDialog(parent), pEditOptions(options) {
    setObjectName(QStringLiteral("MaterialEditorListFrm"));
    setWindowTitle(QStringLiteral("Edit Material Value"));
    platform::FitWindow(this, QSize(760, 480));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    mnuHelp = menuAction(bar, this, QStringLiteral("F1-Help"), QKeySequence(Qt::Key_F1));
    mnuList = menuAction(bar, this, QStringLiteral("F2-List"), QKeySequence(Qt::Key_F2));
    mnuEdit = menuAction(bar, this, QStringLiteral("F4-Edit"), QKeySequence(Qt::Key_F4));
    mnuEdit->setToolTip(QStringLiteral("Edit Details"));
    mnuCopy = menuAction(bar, this, QStringLiteral("F9-Copy"), QKeySequence(Qt::Key_F9));
    mnuPaste = menuAction(bar, this, QStringLiteral("F10-Paste"), QKeySequence(Qt::Key_F10));
    QMenu* about = bar->addMenu(QStringLiteral("About"));
    mnuReferenceManual = about->addAction(QStringLiteral("Reference Manual"));
    // In no menu, so it is reached by its key alone. The first Alt+F3 moves to the search field, a
    // further one from there goes to the next match.
    mnuSearch = new QAction(this);
    mnuSearch->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
    addAction(mnuSearch);
    v->setMenuBar(bar);

    auto* top = new QHBoxLayout;
    auto* gbSearch = new QGroupBox(QStringLiteral("Search (Alt+F3)"), this);
    auto* sh = new QHBoxLayout(gbSearch);
    edtSearch = new QLineEdit(gbSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    rbName = new QRadioButton(QStringLiteral("Name"), gbSearch);
    // Checked before the toggled signals are connected, so no search runs during construction;
    // Prepare sets the matching column.
    rbName->setChecked(true);
    rbLot = new QRadioButton(QStringLiteral("Lot"), gbSearch);
    btnNext = new QPushButton(QStringLiteral("Next"), gbSearch);
    btnNext->setAutoDefault(false);
    sh->addWidget(edtSearch);
    sh->addWidget(rbName);
    sh->addWidget(rbLot);
    sh->addWidget(btnNext);
    top->addWidget(gbSearch);
    auto* labels = new QVBoxLayout;
    lblNRecords = new QLabel(this);
    lblNRecords->setObjectName(QStringLiteral("lblNRecords"));
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    labels->addWidget(lblNRecords);
    labels->addWidget(lblFileName);
    top->addLayout(labels);
    v->addLayout(top);

    grdEditMaterials = new platform::DataGrid(this);
    grdEditMaterials->setObjectName(QStringLiteral("grdEditMaterials"));
    v->addWidget(grdEditMaterials, 1);

    AddOkCancel(v);
    // Enter belongs to the grid's editor here, so neither button is the default.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, &TMaterialEditorListFrm::bttnOKClick);
    connect(mnuHelp, &QAction::triggered, this, &TMaterialEditorListFrm::Handle_F1_Key);
    connect(mnuList, &QAction::triggered, this, &TMaterialEditorListFrm::Handle_F2_Key);
    connect(mnuEdit, &QAction::triggered, this, &TMaterialEditorListFrm::Handle_F4_Key);
    connect(mnuCopy, &QAction::triggered, this, &TMaterialEditorListFrm::Handle_F9_Key);
    connect(mnuPaste, &QAction::triggered, this, &TMaterialEditorListFrm::Handle_F10_Key);
    connect(mnuReferenceManual, &QAction::triggered, this,
            [] { ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir); });
    connect(mnuSearch, &QAction::triggered, this, [this] {
        if (edtSearch->hasFocus())
            Next(edtSearch->text());
        else
            edtSearch->setFocus();
    });
    // textEdited fires for the user's typing only, not when a program sets the text.
    connect(edtSearch, &QLineEdit::textEdited, this, [this](const QString& t) { Filter(t); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { Next(edtSearch->text()); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Next(edtSearch->text()); });
    connect(rbName, &QRadioButton::toggled, this, [this](bool on) {
        // A switch between the two buttons signals both of them; only the one turned on may set
        // the column and search again.
        if (!on) return;
        FSearchCol = 1;
        Filter(edtSearch->text());
    });
    connect(rbLot, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        FSearchCol = 3;
        Filter(edtSearch->text());
    });

    // The reason window of the change log exists before the first change.
    TfMatLog::Instance();
}

TMaterialEditorListFrm::~TMaterialEditorListFrm() = default;

void TMaterialEditorListFrm::showEvent(QShowEvent* e) {
    if (!FPrepared) Prepare();
    TSovanDialog::showEvent(e);
}

void TMaterialEditorListFrm::Prepare() {
    // A second call must do nothing: showing the window again would otherwise reload the list over
    // unsaved edits and append the field name to the title once more.
    if (FPrepared) return;
    FPrepared = true;
    // The order matters: Setup fixes the field and its columns, LoadMaterials fills the list, and
    // PopulateData needs both.
    Setup();
    LoadMaterials();
    PopulateData();
    grdEditMaterials->setFocus();
    FSearchCol = 1;
    const bool any = FMaterialList.Count() > 0;
    btnOK->setEnabled(any);
    // An empty list still shows one blank row, which has no entry behind it and so must not be
    // editable.
    grdEditMaterials->SetEditing(any);
    if (any) grdEditMaterials->FocusCell(FirstFieldCol, 1);
}

void TMaterialEditorListFrm::Setup() {
    // A kind whose data file is missing or unreadable: the record file's own message says so
    // (the list then stays empty).
    if (DM && !DM->GetData(*pEditOptions)) FenroTuqs.LoadFromDataFile(DM->DatFile(), false);
    FField = pEditOptions->FieldChange.theMatlField;
    if (DM) FEnv = TFieldEnv::FromDM(*DM, DirectTuq);
    // Spec reads FEnv, for instance for the quantity format, so the environment must be complete
    // before this call.
    FSpec = Spec(FField, FEnv);
    setWindowTitle(windowTitle() + QStringLiteral(" : ") + pEditOptions->FieldChange.fieldName);
    if (FSpec.extraWidth) platform::FitWindow(this, QSize(760 + FSpec.extraWidth, 480));

    platform::DataGrid* g = grdEditMaterials;
    g->SetFixedRows(1);
    g->SetColCount(FirstFieldCol + int(FSpec.columns.size()));
    g->SetFixedCols(FirstFieldCol);
    g->SetFixedRightCols(FSpec.fixedRight);
    g->SetColumnHeaders(ColumnHeaders());
    g->SetHeaderHeight(34);
    g->SetColWidths(0, 50);
    // Every column gets 120 first; the loop after it replaces that only where the field gives a
    // width, as 0 stands for the default.
    for (int c = 1; c < g->ColCount(); ++c)
        g->SetColWidths(c, 120);
    for (int i = 0; i < int(FSpec.columns.size()); ++i)
        if (FSpec.columns[size_t(i)].width) g->SetColWidths(FirstFieldCol + i, FSpec.columns[size_t(i)].width);
    g->SetTabCells(true);
    g->SetEnterAdvance(platform::grid::EnterAdvance::Down);
    g->SetComboDownMovesDown(true);
    g->SetMaxEditLength(FSpec.maxLength);
    if (!FSpec.keyFilter.isEmpty())
        for (int i = 0; i < int(FSpec.columns.size()); ++i)
            if (FSpec.columns[size_t(i)].kind == TColKind::Text) g->SetColumnKeyFilter(FirstFieldCol + i, FSpec.keyFilter);
    bindGrid();
}

void TMaterialEditorListFrm::bindGrid() {
    platform::DataGrid* g = grdEditMaterials;
    // The callbacks read FSpec each time the grid asks. A grid column maps to the field's columns
    // by subtracting 4, so column 5 is entry 1; the range check leaves the four fixed columns to
    // the grid's own defaults.
    g->GetAlignment = [this](int, int ACol, Qt::Alignment& a) {
        if (ACol == 0) a = Qt::AlignHCenter;
        const int i = ACol - FirstFieldCol;
        if (i >= 0 && i < int(FSpec.columns.size())) a = FSpec.columns[size_t(i)].align;
    };
    g->GetEditorType = [this](int ACol, int, platform::EditorType& t) {
        const int i = ACol - FirstFieldCol;
        if (i >= 0 && i < int(FSpec.columns.size())) t = editorOf(FSpec.columns[size_t(i)].kind);
    };
    g->GetEditorProp = [this](int ACol, int, platform::EditorProps& p) {
        const int i = ACol - FirstFieldCol;
        if (i < 0 || i >= int(FSpec.columns.size())) return;
        switch (FSpec.columns[size_t(i)].kind) {
        case TColKind::Text:
            p.MaxLength = FSpec.maxLength;
            break;
        case TColKind::Spin:
            p.SpinMin = 0;
            p.SpinMax = 3;
            break;
        case TColKind::YesNo:
            p.Items = QStringList{YesText(), NoText()};
            break;
        case TColKind::Float:
            p.FloatButton = true;
            break;
        default:
            break;
        }
    };
    g->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) { cellValidate(ACol, ARow, Value, Valid); };
    g->HeaderClick = [](int ACol) {
        if (ACol == 6) ZynHelp(42, QStringLiteral("c"));
    };
}

void TMaterialEditorListFrm::LoadMaterials() {
    FMaterialList.Clear();
    if (DM) {
        if (!pEditOptions->FilterByMatlFileName().isEmpty())
            DM->LoadMaterial(*pEditOptions, pEditOptions->FilterByMatlFileName(), FMaterialList);
        else
            DM->LoadMaterial(*pEditOptions, true, FMaterialList);
    }
    // One flag per list entry, addressed by the same index. It must be sized anew whenever the
    // list is loaded, because markRow and F4 index it without a check of its own size.
    FUnitWeightEdited.assign(size_t(FMaterialList.Count()), 0);
}

void TMaterialEditorListFrm::populateRow(int i) {
    TMaterialItem* e = FMaterialList.Items(i);
    // An entry without a record leaves its row blank, yet keeps it, so that rows and entries stay
    // in step.
    if (!e->pMaterialData) return;
    platform::DataGrid* g = grdEditMaterials;
    const int row = i + 1;
    const QStringList fixed = listedit::FixedCells(i, *e->pMaterialData);
    for (int c = 0; c < fixed.size(); ++c)
        g->SetCells(c, row, fixed.at(c));
    const QStringList shown = ShownValues(FField, *e->pMaterialData, FEnv);
    for (int c = 0; c < shown.size(); ++c)
        g->SetCells(FirstFieldCol + c, row, shown.at(c));
}

void TMaterialEditorListFrm::PopulateData() {
    const QString filter = pEditOptions->FilterByMatlFileName();
    if (!filter.isEmpty()) lblFileName->setText(QStringLiteral("Material File Name: %1").arg(filter));
    platform::DataGrid* g = grdEditMaterials;
    g->BeginUpdate();
    // One heading row and at least one data row, so an empty list gives 2 rows and three materials
    // give 4.
    g->SetRowCount(1 + std::max(1, FMaterialList.Count()));
    for (int i = 0; i < FMaterialList.Count(); ++i)
        populateRow(i);
    // The headings once the rows exist.
    g->SetColumnHeaders(ColumnHeaders());
    g->EndUpdate();
    lblNRecords->setText(QStringLiteral("%1 Material(s)").arg(FMaterialList.Count()));
}

QStringList TMaterialEditorListFrm::ColumnHeaders() const {
    QStringList headers{QStringLiteral("Record No."), QStringLiteral("Material Name"),
                        QStringLiteral("Description"), QStringLiteral("Lot Number")};
    for (const TFieldColumn& c : FSpec.columns)
        headers << c.header;
    return headers;
}

// Returns the field's cells in column order, the read-only ones included. LoadSpecificField takes
// them by position, so none may be left out.
QStringList TMaterialEditorListFrm::FieldCells(int row) const {
    QStringList cells;
    for (int c = FirstFieldCol; c < grdEditMaterials->ColCount(); ++c)
        cells << grdEditMaterials->Cells(c, row);
    return cells;
}

// Null for the heading row, for the blank row of an empty list and for an entry whose record was
// not found again; callers have to check.
TFenroTuq* TMaterialEditorListFrm::recordOfRow(int row) const {
    const int i = row - 1;
    if (i < 0 || i >= FMaterialList.Count()) return nullptr;
    return FMaterialList.Items(i)->pMaterialData;
}

void TMaterialEditorListFrm::markRow(int row, int col) {
    const int i = row - 1;
    if (i < 0 || i >= FMaterialList.Count()) return;
    FMaterialList.Items(i)->DirtyFlag = true;
    // Only an edit of the unit weight's own column sets this flag. A dirty row without it is saved
    // with its unit weight left alone, since the number shown may be a calculated quantity.
    if (FField == mfUnitW && col == FirstFieldCol) FUnitWeightEdited[size_t(i)] = 1;
}

void TMaterialEditorListFrm::materialChange(int code, TFenroTuq* rec) {
    if (!rec || code == 0) return;
    TfMatLog::Instance()->MatLog(code, rec, QString());
}

// The grid calls this for an entered value. A refusal passes the message on and reports the value
// as invalid; OldBack restores the previous text and neither marks nor logs the row. An accepted
// text may differ from what was typed, as CheckCell can replace it. The material record itself is
// not changed here.
void TMaterialEditorListFrm::cellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    const QString old = grdEditMaterials->Cells(ACol, ARow);
    const TCellCheck c = CheckCell(FField, ACol, old, Value, FEnv);
    switch (c.outcome) {
    case TCellCheck::Refused:
        grdEditMaterials->InvalidEntryTitle = c.title;
        grdEditMaterials->InvalidEntryText = c.text;
        Valid = false;
        return;
    case TCellCheck::OldBack:
        Value = old;
        Valid = true;
        return;
    case TCellCheck::Accepted:
        break;
    }
    Value = c.value;
    Valid = true;
    // The description belongs to the entered code and goes into the cell to its right, as with the
    // F2 lookup.
    if (c.setDescription) grdEditMaterials->SetCells(ACol + 1, ARow, c.description);
    markRow(ARow, ACol);
    TFenroTuq* rec = recordOfRow(ARow);
    if (rec && c.code) {
        listedit::FillChangeLog(*rec, c.sOldVal, c.sNewVal, c.numeric, c.fOldVal, c.fNewVal);
        materialChange(c.code, rec);
    }
}

// ---- search ----

void TMaterialEditorListFrm::Filter(const QString& text) {
    // Hides no rows: it moves the focus to the row that FindMatch gives and keeps the current
    // column. The row is remembered so that Next can go on from it.
    const QString t = TrimRight(text);
    if (t.isEmpty() || FMaterialList.Count() == 0) return;
    const auto cell = [this](int row) { return grdEditMaterials->Cells(FSearchCol, row); };
    const int row = lookup::FindMatch(cell, FMaterialList.Count(), t);
    if (row < 0) return;
    FMatchRow = row;
    grdEditMaterials->FocusCell(grdEditMaterials->Col(), row);
}

void TMaterialEditorListFrm::Next(const QString& text) {
    const QString t = TrimRight(text);
    if (t.isEmpty() || FMaterialList.Count() == 0) return;
    const auto cell = [this](int row) { return grdEditMaterials->Cells(FSearchCol, row); };
    // Continues after the last match, even if the user has since moved to another row. Before any
    // match it starts from the grid's current row.
    const int from = FMatchRow > 0 ? FMatchRow : grdEditMaterials->Row();
    const int row = lookup::FindNext(cell, FMaterialList.Count(), from, t);
    if (row < 0) return;
    FMatchRow = row;
    grdEditMaterials->FocusCell(grdEditMaterials->Col(), row);
}

// ---- keys ----

void TMaterialEditorListFrm::Handle_F1_Key() {
    QString file;
    const int no = HelpNo(FField, grdEditMaterials->Col(), file);
    if (no) ZynHelp(no, file);
}

void TMaterialEditorListFrm::Handle_F2_Key() {
    if (!FSpec.lookupOption || FMaterialList.Count() == 0) return;
    platform::DataGrid* g = grdEditMaterials;
    // The lookup fills only the field's first column, so F2 does nothing elsewhere.
    if (g->Col() != FirstFieldCol) return;
    // Closed before the cell is written, so an open editor can't later put its own text over the
    // chosen value.
    g->HideInplaceEdit(false);
    const int row = g->Row();
    TfLookupList list(this);
    QString value, second;
    if (FSpec.lookupOption == 1) {
        QChar c1, c2, c3, c4;
        list.LookupData(1, QString(), second, c1, c2, c3, c4);
        // This lookup answers in up to four separate letters. Unset ones are skipped, so A, B and
        // two null characters give "AB". Nothing chosen leaves the cell as it was.
        for (QChar ch : {c1, c2, c3, c4})
            if (!ch.isNull()) value += ch;
        value = TrimRight(value);
        if (value.isEmpty()) return;
    } else {
        value = list.LookupData(FSpec.lookupOption, QString(), second);
        if (value.isEmpty()) return;
    }
    // Read before the cell is overwritten, because the log needs the old text. SetCells is a
    // direct write here, so marking the row and logging the change are done by hand below.
    const QString old = g->Cells(FirstFieldCol, row);
    g->SetCells(FirstFieldCol, row, value);
    if (FSpec.lookupDescription) g->SetCells(FirstFieldCol + 1, row, second);
    markRow(row, FirstFieldCol);
    if (TFenroTuq* rec = recordOfRow(row)) {
        listedit::FillChangeLog(*rec, old, value, false, 0, 0);
        materialChange(LookupCode(FField), rec);
    }
}

void TMaterialEditorListFrm::Handle_F4_Key() {
    if (FMaterialList.Count() == 0) return;
    platform::DataGrid* g = grdEditMaterials;
    g->HideInplaceEdit(true);
    const int row = g->Row();
    const int i = row - 1;
    if (i < 0 || i >= FMaterialList.Count()) return;
    TMaterialItem* e = FMaterialList.Items(i);
    if (!e->pMaterialData) return;
    // The form works on a copy of the row's material (its earlier detail edit, else the
    // record) with the grid's value of the field: it loads the material file into the
    // program's collection itself, which the records of this list live in.
    TFenroTuq work = e->localCopyMatl() ? *e->localCopyMatl() : *e->pMaterialData;
    LoadSpecificField(FField, FieldCells(row), work, QDateTime::currentDateTime(), FUnitWeightEdited[size_t(i)] != 0);
    TEditFormCall call;
    call.kind = TEditFormCall::AlreadyLoaded;
    call.name = g->Cells(1, row);
    call.lot = g->Cells(3, row);
    // Points to the local copy, so the form may use it only during the call. The collection's
    // record is not touched by the edit.
    call.record = &work;
    const bool ok = OpenMaterialEditForm(this, *pEditOptions, call);
    // The rows refer to the collection as it is now.
    listedit::ReSyncMaterials(FMaterialList, FenroTuqs);
    if (!ok) return;
    e->DirtyFlag = true;
    // Must come before the assignment, which needs a local copy to write into. ApplyEdits later
    // puts that copy into the record. The entry's own name and lot are not set here, so the record
    // is still looked up under the key it was listed with.
    e->DupLocal();
    *e->localCopyMatl() = work;
    const QStringList fixed = listedit::FixedCells(i, work);
    g->SetCells(1, row, fixed.at(1));
    g->SetCells(3, row, fixed.at(3));
    const QStringList shown = ShownValues(FField, work, FEnv);
    for (int c = 0; c < shown.size(); ++c)
        g->SetCells(FirstFieldCol + c, row, shown.at(c));
}

void TMaterialEditorListFrm::Handle_F9_Key() {
    platform::DataGrid* g = grdEditMaterials;
    // While a cell is being edited its text is not yet in the grid, so the editor's text is taken
    // instead.
    QApplication::clipboard()->setText(g->IsEditing() ? g->EditorText() : g->Cells(g->Col(), g->Row()));
}

void TMaterialEditorListFrm::Handle_F10_Key() {
    if (FMaterialList.Count() == 0) return;
    platform::DataGrid* g = grdEditMaterials;
    g->HideInplaceEdit(false);
    const int col = g->Col(), row = g->Row();
    const int i = col - FirstFieldCol;
    if (i < 0 || i >= int(FSpec.columns.size()) || FSpec.columns[size_t(i)].kind == TColKind::ReadOnly) return;
    // Only text columns are cut to the edit length; 0 lets the other kinds through whole, since a
    // shortened number would be a different number.
    const int len = FSpec.columns[size_t(i)].kind == TColKind::Text ? FSpec.maxLength : 0;
    g->SetCellValidated(col, row, listedit::PasteText(QApplication::clipboard()->text(), len));
    // Moves down so that repeated F10 fills a column. With three materials the data rows are 1 to
    // 3, so a paste into row 3 stays there.
    if (row < FMaterialList.Count()) g->FocusCell(col, row + 1);
}

// ---- saving ----

bool TMaterialEditorListFrm::SaveEdits(QStringList& skipped) {
    skipped.clear();
    if (FMaterialList.Count() == 0 || !DM) return false;
    // Taken once, so all rows of one save get the same received time.
    const QDateTime now = QDateTime::currentDateTime();
    // One update of the file: reloaded under its lock (other programs' changes to other
    // records are kept), the edits put into the records found again, saved.
    const rec::UpdateResult r = rec::UpdateFile(
        DM->DatFile(),
        [&] {
            // The reload replaces the records that the list points to, so the entries are matched
            // again before the result is returned, even after a failed load.
            const bool loaded = FenroTuqs.LoadFromDataFile(DM->DatFile());
            // The entries refer to the reloaded records from here on (to none when it failed).
            listedit::ReSyncMaterials(FMaterialList, FenroTuqs);
            return loaded;
        },
        [&] {
            skipped = listedit::ApplyEdits(
                FMaterialList, FField, [this](int i) { return FieldCells(i + 1); }, FUnitWeightEdited, now);
            return true;
        },
        [&] { return FenroTuqs.SaveToDataAndPtrFile(DM->DatFile(), DM->PtrFile()); });
    return r == rec::UpdateResult::Saved;
}

void TMaterialEditorListFrm::bttnOKClick() {
    if (FMaterialList.Count() == 0 || !DM) return;
    platform::DataGrid* g = grdEditMaterials;
    // The open editor's value is taken over first. If it is refused, the window stays open and
    // nothing is saved.
    if (g->IsEditing() && !g->HideInplaceEdit(true)) return;
    QStringList skipped;
    bool saved = false;
    {
        // The block ends the wait cursor before the message box below appears.
        WaitCursor wait;
        saved = SaveEdits(skipped);
        // Sorting follows only a successful save. Which() must not be empty, as its first
        // character is taken.
        if (saved) TGTSORT::gtSort(QLatin1Char('o'), pEditOptions->Which().at(0), QLatin1Char('n'));
    }
    // Shown even when the rest was saved, because the skipped rows are in no file and the window
    // is about to close.
    if (!skipped.isEmpty()) platform::dialogs().message(listedit::SkippedMessage(skipped), platform::MsgKind::Warning);
    // After a failed save the window stays open with the dirty flags and grid values in place, so
    // OK can be tried again.
    if (saved) accept();
}

/*
 * Builds the search dialog from a fixed table of filter rows, turns the state of its controls into
 * one TFenroOptions, and hands that with the chemistry criteria to DM for printing or export.
 * Control runs from OkClicked to ExportData or ProcessSearch, and both rebuild the options through
 * SetOptions just before the output, so the controls are the source and FSearchOptions a snapshot
 * of them. The options are also refreshed when the dialog is shown and when a file kind is
 * clicked, because F2 reads its lookup files from them. Rows are addressed by their position in
 * the table throughout, so the table, the control list and the row numbers in the code must agree.
 */
#include "uSearchMaterial.h"

#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "forms/uAbout.h"
#include "forms/uFormUtils.h"
#include "messages/uZynUtils.h"
#include "uChemSelectionCriteria.h"
#include "uLookupList.h"
#include "uMain.h"
#include "uSelectFieldsExport.h"
#include "util/uJxUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Runs parallel to rbFile and to the captions in the constructor: radio button i selects
// kKinds[i]. Reordering one means reordering all three, and the fixed indexes 1, 2 and 3 used for
// the average and expired kinds as well.
const TFileType kKinds[6] = {ftMaterial,     ftAverageMaterial, ftExpiredMaterial,
                             ftScrapAverage, ftScrapMaterial,   ftScrapChemistry};

// The caption is what the user sees, while filterName is what goes into the search filter. They
// are separate because they can differ: "Available for Use" on screen is passed on as "Available
// for use".
struct FilterRow {
    const char* caption;
    const char* filterName;
    TFilterRangeType kind;
    int lookup;
};

// The position of a row is significant: kAnalysisRow, the Tag of the ending boxes and the tests
// for rows 0 and 1 in Handle_F2_Key all count from the top. Inserting a row shifts them, and the
// loop bound of 21 in _setupFilters must follow the table.
const FilterRow kFilterRows[21] = {
    {"Material Name", "Material Name", frtString, 11},
    {"Lot Number", "Lot Number", frtString, 13},
    {"Account Number", "Account Number", frtString, 7},
    {"Class Code", "Class Code", frtString, 3},
    {"File Name", "File Name", frtString, 6},
    {"% of Analysis", "% of Analysis", frtReal, 0},
    {"Material Type", "Material Type", frtString, 8},
    {"Vendor Code", "Vendor Code", frtString, 5},
    {"Purchase Order No.", "Purchase Order No.", frtString, 0},
    {"Material Recovery%", "Material Recovery%", frtReal, 0},
    {"Actual Cost", "Actual Cost", frtReal, 0},
    {"Optimizing Cost", "Optimizing Cost", frtReal, 0},
    {"Standard Cost", "Standard Cost", frtReal, 0},
    {"Available Quantity", "Available Quantity", frtReal, 0},
    {"Book Quantity", "Book Quantity", frtReal, 0},
    {"Reserved Quantity", "Reserved Quantity", frtReal, 0},
    {"Location", "Location", frtString, 9},
    {"Tag / Tally Number", "Tag / Tally Number", frtString, 0},
    {"Available for Use", "Available for use", frtCheckOnly, 0},
    {"Unavailable for Use", "Unavailable for use", frtCheckOnly, 0},
    {"Below Reorder Point", "Below Reorder Point", frtCheckOnly, 0},
};

// The "% of Analysis" row, whose values come from the chemistry dialog instead of the keyboard.
constexpr int kAnalysisRow = 5;

// Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
// keeps them matched on every way out, early returns included.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// The dialog lives for one run of the command, so ticks, values and chemistry criteria start
// afresh the next time it is opened.
void TSearchMaterialFileFrm::Register() {
    TFenroMainFrm::SetCommandHandler(TFenroCommand::S, [](TFenroMainFrm& owner, TFenroOptions*) {
        TSearchMaterialFileFrm dlg(&owner);
        dlg.exec();
    });
}

TSearchMaterialFileFrm::TSearchMaterialFileFrm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("SearchMaterialFileFrm"));
    setWindowTitle(QStringLiteral("Search the Material File"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->addAction(QStringLiteral("F2-List"), this, [this] { Handle_F2_Key(); });
    QMenu* help = menu->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Reference Manual"), this, [] {
        BusyCursor busy;
        ExeNonZyn(QStringLiteral("ZORORU.RAV"), QString(), Zyn_Hlp_Dir);
    });
    help->addAction(QStringLiteral("About"), this, [] { TfAbout::Execute(); });
    outer->setMenuBar(menu);

    // The file kinds and the years.
    auto* gbFile = new QGroupBox(QStringLiteral("Select File to Search"), this);
    auto* gf = new QGridLayout(gbFile);
    const char* kindCaptions[6] = {"Material File",       "Average Material File", "Expired Material File",
                                   "Scrap Average File", "Scrap Material File",   "Scrap Chemistry File"};
    auto* kinds = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        rbFile[i] = new QRadioButton(QString::fromLatin1(kindCaptions[i]), gbFile);
        kinds->addButton(rbFile[i]);
        gf->addWidget(rbFile[i], i / 2, i % 2);
        // clicked is sent for user actions and not for setChecked, so checking the first button
        // below does not run SetOptions while the dialog is half built.
        connect(rbFile[i], &QRadioButton::clicked, this, [this] { RefreshSelectFileToSearch(); });
    }
    rbFile[0]->setChecked(true);
    nbBeginYear = new QSpinBox(gbFile);
    nbEndYear = new QSpinBox(gbFile);
    for (QSpinBox* nb : {nbBeginYear, nbEndYear}) {
        // The boxes accept numbers below 1900; VerifyDates corrects them when editing finishes or
        // the focus moves.
        nb->setRange(0, 2999);
        nb->setEnabled(false);
        nb->installEventFilter(this);
        connect(nb, &QSpinBox::editingFinished, this, [this] { VerifyDates(); });
    }
    gf->addWidget(new QLabel(QStringLiteral("Range"), gbFile), 3, 0);
    gf->addWidget(new QLabel(QStringLiteral("Begin"), gbFile), 4, 0);
    gf->addWidget(nbBeginYear, 4, 1);
    gf->addWidget(new QLabel(QStringLiteral("End"), gbFile), 5, 0);
    gf->addWidget(nbEndYear, 5, 1);
    outer->addWidget(gbFile);

    auto* sel = new QHBoxLayout;
    auto* selGroup = new QButtonGroup(this);
    rbSelectAll = new QRadioButton(QStringLiteral("Select All Records"), this);
    rbSelectBy = new QRadioButton(QStringLiteral("Select Records by:"), this);
    selGroup->addButton(rbSelectAll);
    selGroup->addButton(rbSelectBy);
    rbSelectAll->setChecked(true);
    sel->addWidget(rbSelectAll);
    sel->addWidget(rbSelectBy);
    outer->addLayout(sel);
    // The two buttons exclude each other, so this one signal reports a change in either direction.
    connect(rbSelectAll, &QRadioButton::toggled, this, [this] { EnableFilters(); });

    gbFilter = new QGroupBox(QStringLiteral("Filter"), this);
    _setupFilters(gbFilter);
    outer->addWidget(gbFilter);

    auto* gbOut = new QGroupBox(this);
    auto* go = new QHBoxLayout(gbOut);
    auto* outGroup = new QButtonGroup(this);
    rbPrint = new QRadioButton(QStringLiteral("Print Report"), gbOut);
    rbExport = new QRadioButton(QStringLiteral("Export Data to Excel"), gbOut);
    outGroup->addButton(rbPrint);
    outGroup->addButton(rbExport);
    rbPrint->setChecked(true);
    gbAnalysis = new QGroupBox(QStringLiteral("Display Material Analysis"), gbOut);
    auto* ga = new QHBoxLayout(gbAnalysis);
    rbAnalysisYes = new QRadioButton(QStringLiteral("Yes"), gbAnalysis);
    rbAnalysisNo = new QRadioButton(QStringLiteral("No"), gbAnalysis);
    rbAnalysisNo->setChecked(true);
    ga->addWidget(rbAnalysisYes);
    ga->addWidget(rbAnalysisNo);
    go->addWidget(rbPrint);
    go->addWidget(rbExport);
    go->addWidget(gbAnalysis);
    outer->addWidget(gbOut);
    // The analysis choice applies to the printed report, so it is disabled while the export is
    // chosen.
    connect(rbPrint, &QRadioButton::toggled, this, [this](bool on) { gbAnalysis->setEnabled(on); });

    const TOkCancelRow row = MakeOkCancelRow(this);
    btnOK = row.ok;
    QPushButton* cancel = row.cancel;
    outer->addLayout(row.layout);
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Created once and owned by this dialog, so criteria entered earlier are still there when the
    // row is ticked again. EnableFilters comes last because it needs the filter rows and the radio
    // buttons.
    FFilterChemDlg = new TChemSelectionCriteriaFrm(this);
    EnableFilters();
}

TSearchMaterialFileFrm::~TSearchMaterialFileFrm() = default;

void TSearchMaterialFileFrm::_setupFilters(QGroupBox* Group) {
    // Two columns of filters, so that the dialog fits the screen: the first eleven down the
    // left, the rest down the right (the order of the tab key stays the list's order).
    constexpr int kPerColumn = 11;
    auto* g = new QGridLayout(Group);
    for (int side = 0; side < 2; ++side) {
        g->addWidget(new QLabel(QStringLiteral("Beginning"), Group), 0, 4 * side + 1);
        g->addWidget(new QLabel(QStringLiteral("Ending values"), Group), 0, 4 * side + 2);
    }
    g->setColumnMinimumWidth(3, 12);
    for (int i = 0; i < 21; ++i) {
        const FilterRow& r = kFilterRows[i];
        auto* cb = new QCheckBox(QString::fromLatin1(r.caption), Group);
        QLineEdit* b = nullptr;
        QLineEdit* e = nullptr;
        // Each side takes four grid columns: check box, begin, end and a gap. Location, at i = 16,
        // lands in row 16 % 11 + 1 = 6 and column 4 * (16 / 11) = 4, with its boxes in columns 5
        // and 6; row 0 holds the headings.
        const int row = i % kPerColumn + 1;
        const int col = 4 * (i / kPerColumn);
        g->addWidget(cb, row, col);
        if (r.kind != frtCheckOnly) {
            b = new QLineEdit(Group);
            e = new QLineEdit(Group);
            b->setEnabled(false);
            e->setEnabled(false);
            // Only ending boxes carry a Tag. The event filter uses it to tell them from beginning
            // boxes and to find their row.
            e->setProperty("Tag", i);
            e->installEventFilter(this);
            b->installEventFilter(this);
            g->addWidget(b, row, col + 1);
            g->addWidget(e, row, col + 2);
            // These boxes are never typed into: ticking the row opens the chemistry dialog, which
            // supplies both texts.
            if (i == kAnalysisRow) {
                b->setReadOnly(true);
                e->setReadOnly(true);
                connect(cb, &QCheckBox::toggled, this, [this](bool on) { AnalysisClicked(on); });
            } else {
                // Unticking also passes through here, so it too switches to "Select Records by:";
                // it disables the boxes but keeps their text for a later tick.
                connect(cb, &QCheckBox::toggled, this, [this, b, e](bool on) {
                    rbSelectBy->setChecked(true);
                    b->setEnabled(on);
                    e->setEnabled(on);
                });
            }
        }
        cb->installEventFilter(this);
        // Appended for every row, check-only ones included, so that FFilterList[i] matches
        // kFilterRows[i]. The entry only points to the widgets; Group owns and deletes them.
        FFilterList.push_back(std::make_unique<TFilterControl>(cb, b, e, r.kind, QString::fromLatin1(r.filterName),
                                                               r.lookup));
    }
    lblShowFilteredSymbols = new QLabel(Group);
    g->addWidget(lblShowFilteredSymbols, kPerColumn + 1, 0, 1, 7);
}

// Changes only the background colour, white when filters apply and button-coloured when all
// records are selected. Whether a box can be edited depends on its row's check box. Check-only
// rows have null boxes and are skipped.
void TSearchMaterialFileFrm::EnableFilters() {
    const bool by = rbSelectBy->isChecked();
    for (const auto& f : FFilterList)
        for (QLineEdit* ed : {f->edBegin, f->edEnd})
            if (ed) {
                QPalette p = ed->palette();
                p.setColor(QPalette::Base, by ? QColor(Qt::white) : palette().color(QPalette::Button));
                ed->setPalette(p);
            }
}

void TSearchMaterialFileFrm::AnalysisClicked(bool Ticked) {
    if (!Ticked) return;
    rbSelectBy->setChecked(true);
    if (FFilterChemDlg->exec() != QDialog::Accepted) return;
    TFilterControl& f = *FFilterList[kAnalysisRow];
    f.edBegin->setEnabled(false);
    f.edEnd->setEnabled(false);
    if (!FFilterChemDlg->FilterChemistries().empty()) {
        lblShowFilteredSymbols->setText(FFilterChemDlg->Symbols());
        f.edBegin->setText(FFilterChemDlg->MinVals());
        f.edEnd->setText(FFilterChemDlg->MaxVals());
    }
}

// Years matter only for the expired kind, index 2 in kKinds. The options are refreshed at once so
// that an F2 lookup made before OK uses those of the newly chosen kind.
void TSearchMaterialFileFrm::RefreshSelectFileToSearch() {
    const bool expired = rbFile[2]->isChecked();
    nbBeginYear->setEnabled(expired);
    nbEndYear->setEnabled(expired);
    SetOptions();
}

// Both years are raised first and compared afterwards, so the order counts: begin 2020 with end
// 1850 becomes 1900, then 2020. setValue does not send editingFinished, so the corrections do not
// call this method again.
void TSearchMaterialFileFrm::VerifyDates() {
    if (nbBeginYear->value() < 1900) nbBeginYear->setValue(1900);
    if (nbEndYear->value() < 1900) nbEndYear->setValue(1900);
    if (nbEndYear->value() < nbBeginYear->value()) nbEndYear->setValue(nbBeginYear->value());
}

bool TSearchMaterialFileFrm::SetOptions() {
    // Starting from ftUndefined is what lets the test below detect that no button was checked.
    FSearchOptions.SetFileType(ftUndefined);
    for (int i = 0; i < 6; ++i)
        if (rbFile[i]->isChecked()) {
            FSearchOptions.SetFileType(kKinds[i]);
            if (kKinds[i] == ftExpiredMaterial) FSearchOptions.SetExpiredFiles(nbBeginYear->value(), nbEndYear->value());
            break;
        }
    FSearchOptions.SetSort(QStringLiteral("Material Name"));
    if (FSearchOptions.FileType() == ftUndefined) return false;
    FSearchOptions.DisplayMaterialAnalysis = rbAnalysisYes->isChecked();
    // The list is rebuilt on every call; without the clear, a second OK would add the same filters
    // again.
    FSearchOptions.SearchFilterList().clear();
    FSearchOptions.SetSelectAllRecords(rbSelectAll->isChecked());
    // Ticks left on the rows are ignored while all records are selected. Ticked check-only rows
    // pass two empty strings, their presence in the list being the whole condition.
    if (rbSelectBy->isChecked())
        for (const auto& f : FFilterList)
            if (f->cb->isChecked())
                FSearchOptions.SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(
                    f->FilterName, f->filterRangeType, f->edBegin ? f->edBegin->text() : QString(),
                    f->edEnd ? f->edEnd->text() : QString()));
    return true;
}

// The field dialog works on the same FSearchOptions. SetOptions runs after it is accepted,
// refilling the kind, years and filters from the controls just before the output. False, whether
// from a cancel, a null DM or a failed output, keeps the search dialog open.
bool TSearchMaterialFileFrm::ExportData() {
    TSelectFieldsExportFrm dlg(this, &FSearchOptions, DM ? DM->ChemSymbolList() : QStringList());
    if (dlg.exec() != QDialog::Accepted || !SetOptions()) return false;
    if (!DM) return false;
    BusyCursor busy;
    return DM->OutputSearchResults(FSearchOptions, FFilterChemDlg->FilterChemistries());
}

void TSearchMaterialFileFrm::ProcessSearch() {
    if (!SetOptions()) return;
    // FSearchOptions outlives a single search and SetOptions does not set this flag, so it is
    // cleared here before printing.
    FSearchOptions.SetExportFlag(false);
    if (!DM) return;
    BusyCursor busy;
    DM->OutputSearchResults(FSearchOptions, FFilterChemDlg->FilterChemistries());
}

void TSearchMaterialFileFrm::OkClicked() {
    if (rbExport->isChecked()) {
        if (ExportData()) accept();
    } else {
        ProcessSearch();
    }
}

// A focused check box counts as its beginning box, so F2 works on a row before either box is
// entered. Check-only rows yield no target, and rows whose Lookup is 0 end the search without
// opening a list.
void TSearchMaterialFileFrm::Handle_F2_Key() {
    QWidget* w = focusWidget();
    for (int i = 0; i < int(FFilterList.size()); ++i) {
        TFilterControl& f = *FFilterList[size_t(i)];
        QLineEdit* target = nullptr;
        if (w == f.cb || (w && w == f.edBegin)) target = f.edBegin;
        else if (w && w == f.edEnd) target = f.edEnd;
        if (!target) continue;
        if (f.Lookup == 0) return;
        TfLookupList list(this);
        // Only Material Name and Lot Number, rows 0 and 1, get the search box.
        list.SetSearchBox(i <= 1);
        // The lot row names its file pair outright; the other rows take the pair from the options.
        const QString ptr = i == 1 ? QStringLiteral("Matptr.tuq") : FSearchOptions.SelectPtrFile();
        const QString dat = i == 1 ? QStringLiteral("Fenro.tuq") : FSearchOptions.SelectDatFile();
        QString r2;
        const QString r = Trim(list.LookupData(f.Lookup, QString(), ptr, dat, r2));
        if (!r.isEmpty()) target->setText(r);
        return;
    }
}

// Runs on every show and puts both years back to the current one. The two average kinds can be
// chosen only when DM exists and reports the option. SetOptions comes last so that the options
// hold these years if the expired kind is checked.
void TSearchMaterialFileFrm::showEvent(QShowEvent* e) {
    const int year = QDate::currentDate().year();
    nbBeginYear->setValue(year);
    nbEndYear->setValue(year);
    lblShowFilteredSymbols->clear();
    const bool avg = DM && DM->DirEdSpecialOptionAvgMatl();
    rbFile[1]->setEnabled(avg);
    rbFile[3]->setEnabled(avg);
    SetOptions();
    QDialog::showEvent(e);
}

// Moving the focus into a filter box or check box is enough to switch to "Select Records by:".
// Events are observed and then passed on, so the widgets still handle them.
bool TSearchMaterialFileFrm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (o == nbBeginYear || o == nbEndYear) {
            VerifyDates();
        } else if (auto* ed = qobject_cast<QLineEdit*>(o)) {
            rbSelectBy->setChecked(true);
            const QVariant tag = ed->property("Tag");
            if (tag.isValid()) {
                const TFilterControl& f = *FFilterList[size_t(tag.toInt())];
                // A blank ending box takes the beginning text, selected so that typing replaces
                // it: begin "A100" followed by Tab gives end "A100", a range of one value. Text
                // already present is left alone.
                if (Trim(ed->text()).isEmpty() && f.edBegin) {
                    ed->setText(f.edBegin->text());
                    ed->selectAll();
                }
            }
        } else if (qobject_cast<QCheckBox*>(o)) {
            rbSelectBy->setChecked(true);
        }
    } else if (e->type() == QEvent::FocusOut && (o == nbBeginYear || o == nbEndYear)) {
        VerifyDates();
    }
    return QDialog::eventFilter(o, e);
}

void TSearchMaterialFileFrm::keyPressEvent(QKeyEvent* e) {
    // Alt combinations go to the base class first, so Alt+F2 does not open a lookup.
    if (e->modifiers() & Qt::AltModifier) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F1:
        ZynHelp(5, QStringLiteral("p"));
        return;
    case Qt::Key_F2:
        Handle_F2_Key();
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

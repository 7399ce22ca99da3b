/*
 * Drives the tabbed window in which grades are added, changed and deleted. PrepareExecute picks
 * the grade in work and the visible tabs, LoadTab fills the active grid from EditGrade or from the
 * sorted list, and the grid handlers pass an edit to rule functions and apply their answer.
 * Leaving a changed tab goes through SaveTab, which tries the change on copies and then repeats it
 * on the grades read under the file lock. iTabIdx selects the grid, the rules and the captions, so
 * it must be set before a loader or handler runs. RegisterGradeEditHandlers ties the window to the
 * main window's commands.
 */
#include "uGradeEdit.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "forms/uFormUtils.h"
#include "platform/WindowFit.h"
#include "forms/uZynUtilsLite.h"
#include "forms/udmSettings.h"
#include "iLodrex.h"
#include "messages/iProgData.h"
#include "messages/uZynUtils.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "uGetClass.h"
#include "uGetCtrlMeth.h"
#include "uGetElement.h"
#include "uGetFile.h"
#include "uGetGrade.h"
#include "uGetMaterialLot.h"
#include "uGetRestrictCode.h"
#include "uGetTEditCode.h"
#include "uGradeDialogs.h"
#include "uGradeLog.h"
#include "uGradeSave.h"
#include "uGradeSweep.h"
#include "uGradeUpdate.h"
#include "udmHelpKludge.h"
#include "uMain.h"
#include "uPageControl.h"
#include "util/uJxUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using platform::DataGrid;
using namespace gradeedit;

namespace {

// Texts written with the ggggg mark go through here before they are shown; a new caption or
// message that uses the mark needs the same call.
QString fix(const QString& s) {
    return FixMsg(s, true);
}

// The comment, aims and restriction tabs repeat the stages in one order, so the distance from
// tabChgCom modulo 3 picks the word: tab 6 gives (6 - 2) % 3 = 1, "Intermediate". A tab before
// tabChgCom would give a negative index, so callers pass tabs 2 to 10.
QString stageTitle(int tab) {
    static const char* const titles[] = {"Charge", "Intermediate", "Final"};
    return QString::fromLatin1(titles[(tab - tabChgCom) % 3]);
}

// A float held by a grade, as a cell stores it (the grid shows it in the row's format).
QString numberText(double X) {
    return FloatToStr(X);
}

// The user's colours exist once ZynIni is loaded; until then the fallback is returned, so a grid
// still gets a readable selection.
QColor colourOf(quint32 bgr, const QColor& fallback) {
    return ZynIni.IsLoaded() ? platform::GridColors::FromWindowsColour(bgr) : fallback;
}

} // namespace

// ---- the sorted grade list ----

QString GradeListField(const TSortedGrades& sortedGrades, int Line, int Field) {
    // A line outside the list reads as an empty text, so loaders can ask for fields without
    // checking the range themselves.
    if (Line < 0 || Line >= sortedGrades.size()) return QString();
    return sortedGrades.at(Line).Field(Field);
}

TGrdDatTuq* GradeOfListLine(const TSortedGrades& sortedGrades, int Line) {
    if (Line < 0 || Line >= sortedGrades.size()) return nullptr;
    const int idx = sortedGrades.at(Line).index;
    if (idx < 0 || idx >= GrdDatTuqs.Count()) return nullptr;
    return GrdDatTuqs.Items(idx);
}

// The inverse of GradeOfListLine. The grade is matched by its address, not by its code, so a copy
// or a pointer from before the collection was read again gives -1. The collection index is found
// first and then looked up among the sorted lines; a grade the list does not show also gives -1.
int ListLineOfGrade(const TSortedGrades& sortedGrades, const TGrdDatTuq* grade) {
    if (!grade) return -1;
    int idx = -1;
    for (int i = 0; i < GrdDatTuqs.Count(); ++i)
        if (GrdDatTuqs.Items(i) == grade) {
            idx = i;
            break;
        }
    if (idx < 0) return -1;
    for (int line = 0; line < sortedGrades.size(); ++line)
        if (sortedGrades.at(line).index == idx) return line;
    return -1;
}

// ---- creation ----

TfrmGradeEdit::TfrmGradeEdit(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmGradeEdit"));
    setWindowTitle(QStringLiteral("Grade Editor"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setMinimumSize(770, 670);
    // The controls come first because the settings, the status bar and the connections below work
    // on them.
    BuildControls();
    platform::FitWindow(this, QSize(835, 670));

    // 1: program record, the user's settings, unchanged.
    bStartup = true;
    Prog.SysFrm = QStringLiteral("grdedit");
    if (dmSettings) {
        dmSettings->LoadSettings(QString());
        dmSettings->ApplySettings(this);
    }
    SetChanged(false);

    // 2: the grades, when nobody loaded them.
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    if (!GrdDatTuqs.IsLoaded) GrdDatTuqs.Execute(home + QStringLiteral("grddat.tuq"), false);

    // 3: the element list, a blank first.
    EleSL.clear();
    if (DirectTuq.IsLoaded()) {
        for (int i = 1; i <= std::min(DirectTuq.Nelmts(), 60); ++i) {
            const QString e = DirectTuq.Vele(i).trimmed();
            if (!e.isEmpty()) EleSL << e;
        }
        DefBal = DirectTuq.Def_bal();
    }
    // std::unique drops only neighbouring duplicates, so the sort has to run before it and with
    // the same case-blind comparison: "NI" and "Ni" then stand side by side and one of them goes.
    // The blank entry is put in front afterwards, so it stays first and is not part of the
    // comparison.
    std::sort(EleSL.begin(), EleSL.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EleSL.erase(std::unique(EleSL.begin(), EleSL.end(),
                            [](const QString& a, const QString& b) {
                                return a.compare(b, Qt::CaseInsensitive) == 0;
                            }),
                EleSL.end());
    EleSL.prepend(QStringLiteral(" "));

    // 4: no function yet.
    GradeEditMode = QStringLiteral(" ");
    cUtilFamily.clear();
    // A null SaveRestriction together with a null SaveAim tells the cell rules that no sweep step
    // is under way; CellState and the edit handlers test the two pointers.
    SaveRestriction = nullptr;
    switch (ZynIni.Date_Style()) {
    case 2:
        sUserDTFormat = QStringLiteral("yyyy/MM/dd");
        break;
    case 3:
        sUserDTFormat = QStringLiteral("dd/MM/yyyy");
        break;
    default:
        sUserDTFormat = QStringLiteral("MM/dd/yyyy");
        break;
    }

    // 5: the status bar of the main window, this form's name in panel 0.
    if (fMain) CopyStatusBar(fMain->statusBar(), SB);
    UpdateStatusBar(SB, 0, Prog.SysPgm, QStringLiteral("grdedit"));
    SetUniformForm(this);
    for (int t = 1; t <= TabCount; ++t)
        SetUniformGrid(asg[size_t(t)]);

    // The interval is set here, but the clock is started by FirstActivation and stopped in done.
    tmrClock.setInterval(1000);
    connect(&tmrClock, &QTimer::timeout, this, &TfrmGradeEdit::tmrClockTimer);
    connect(btnOk, &QPushButton::clicked, this, [this] { MovePage(true); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGradeEdit::CloseEditor);
    // The two hooks are what GridKeyDn calls for its page and search keys, so a key and its button
    // run the same code. They hold a bare pointer to this form and must not outlive it.
    MovePageStep = [this](bool Forward) { MovePage(Forward); };
    FindNextDelete = [this] { SearchDeleteNext(); };
    connect(mnuF1, &QAction::triggered, this, &TfrmGradeEdit::mnuF1Click);
    connect(mnuPgUp, &QAction::triggered, this, [this] { mnuPgKey(false); });
    connect(mnuPgDn, &QAction::triggered, this, [this] { mnuPgKey(true); });
    connect(mnuF4Oeach, &QAction::triggered, this, &TfrmGradeEdit::mnuF4OeachClick);
    connect(mnuAbtOverview, &QAction::triggered, this, &TfrmGradeEdit::mnuAbtOverviewClick);
    connect(mnuF10, &QAction::triggered, this, &TfrmGradeEdit::mnuF10Click);
    connect(mnuF6LoadAims, &QAction::triggered, this, &TfrmGradeEdit::mnuF6LoadAimsClick);
    connect(bSearch, &QPushButton::clicked, this, &TfrmGradeEdit::SearchDelete);
    connect(eDeleteSearch, &QLineEdit::returnPressed, this, &TfrmGradeEdit::SearchDelete);
}

// The topic depends on the tab, the cell under the cursor and the stage in MorT. A result of 0 or
// less means the place has no topic, and nothing is opened.
void TfrmGradeEdit::mnuF1Click() {
    const DataGrid* g = ActiveGrid();
    if (!g || !dmHelpKludge) return;
    const int topic = HelpTopicOf(iTabIdx, g->Col(), g->Row(), MorT);
    if (topic > 0) dmHelpKludge->Help(topic, QStringLiteral("b"));
}

// The menu item does not move the page itself: it posts the key to the grid, so the click takes
// the same way as a typed PgUp or PgDn. The event must be made with new, because Qt's event queue
// takes it over and deletes it. Tabs 12 to 14 and the two sweep tabs are left out.
void TfrmGradeEdit::mnuPgKey(bool Down) {
    if (!((iTabIdx >= tabGeneral && iTabIdx <= tabCompanySpecs) || iTabIdx == tabDelete)) return;
    DataGrid* g = ActiveGrid();
    if (!g) return;
    const int key = Down ? Qt::Key_PageDown : Qt::Key_PageUp;
    QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

// Opens the limit under the cursor: the minimum becomes "*", and the maximum gets the text
// OpenMaxText derives from the minimum of the same row. On tab 17 with the cursor in column 3,
// shift 1 gives col 4, so the maximum is written to column 3 and the minimum is read from column 3
// - 1 = 2. In other columns nothing is written and the tab is not marked as changed.
void TfrmGradeEdit::mnuF4OeachClick() {
    DataGrid* g = ActiveGrid();
    if (!g || !(IsAimsTab(iTabIdx) || iTabIdx == tabAddDelAim)) return;
    // Tab 17's columns are one less than the aims grids'.
    const int shift = iTabIdx == tabAddDelAim ? 1 : 0;
    const int col = g->Col() + shift;
    const int row = g->Row();
    if (col == 3) {
        g->SetCells(g->Col(), row, QStringLiteral("*"));
    } else if (col == 4) {
        g->SetCells(g->Col(), row, OpenMaxText(g->Cells(3 - shift, row)));
    } else {
        return;
    }
    SetChanged(true);
    g->FocusCell(g->Col(), row);
    g->ShowInplaceEdit();
}

void TfrmGradeEdit::mnuAbtOverviewClick() {
    const TOverviewTopic t = OverviewTopicOf(iTabIdx);
    if (!t.topic.isEmpty()) ShowHlp(Prog.HelpFile, t.topic, t.mapId);
}

// bQuit is raised before the question, so that a close arriving while the program quits passes
// CloseQuery without a second question. The answer is read from the exit counter: the same count
// before and after means that no exit was requested, and the flag is taken back.
void TfrmGradeEdit::mnuF10Click() {
    bQuit = true;
    const int ends = ZynExitRequests();
    ConfirmQuit();
    // No: the form goes on, and so does its closing question.
    if (ZynExitRequests() == ends) bQuit = false;
}

// Fills an aims or specification grid from another set of the same grade. It works on an empty
// grid: rows already entered are refused with an error instead of being overwritten. The company
// specifications are offered as a source on the aims tabs but not on their own tab, hence
// Execute(!spec).
void TfrmGradeEdit::mnuF6LoadAimsClick() {
    DataGrid* g = ActiveGrid();
    const bool spec = iTabIdx == tabCompanySpecs;
    if (!g || !(IsAimsTab(iTabIdx) || spec)) return;
    const TCellTable cells = GridTexts();
    if ((spec ? CountSpecRows(cells) : CountAimRows(cells)) > 0) {
        ZynErr(2, QStringLiteral("5"));
        return;
    }
    if (!frmPullSpc || !frmPullSpc->Execute(!spec)) return;
    const QString cif = DirectTuq.Cif_aims();
    const TGrdDatTuq* gr = EditGrade;
    QString source;
    bool exists = false;
    // A stage counts as present when the plant mask has its letter in its fixed place and the
    // grade has aims for it. With the mask "C F", choice 1 compares the blank at position 1 with
    // "I" and fails, even if the grade holds intermediate aims. The specifications do not depend
    // on the mask.
    switch (frmPullSpc->iChoice) {
    case 0:
        source = QStringLiteral("mix");
        exists = cif.mid(0, 1) == QLatin1String("C") && gr && gr->C_Na() > 0;
        break;
    case 1:
        source = QStringLiteral("int");
        exists = cif.mid(1, 1) == QLatin1String("I") && gr && gr->I_Na() > 0;
        break;
    case 2:
        source = QStringLiteral("tap");
        exists = cif.mid(2, 1) == QLatin1String("F") && gr && gr->F_Na() > 0;
        break;
    default:
        source = QStringLiteral("spc");
        exists = gr && gr->Nspc() > 0;
        break;
    }
    // With nothing to load the grid goes back to one empty row and its count to 0. The Del box is
    // added on the aims tabs alone, because column 1 of the specification grid holds the element.
    if (!exists) {
        ZynErr(1, QStringLiteral("5"));
        PrepareGrid(g);
        if (!spec) g->AddCheckBox(1, 1, false);
        FinishGrid(g);
        if (QLabel* l = CountLabel(iTabIdx)) l->setText(QStringLiteral("0"));
        return;
    }
    if (spec)
        LoadSpecsFromAims(source);
    else
        CountLabel(iTabIdx)->setText(QString::number(LoadAimsGrid(g, source)));
    SetChanged(true);
}

// Copies the aims of a stage into the specification grid: element, minimum and maximum, with the
// aim column starting at zero. The row count is the number of aims plus the header row, so 3 aims
// give 4 rows. Without aims the empty row left by PrepareGrid remains.
void TfrmGradeEdit::LoadSpecsFromAims(const QString& source) {
    DataGrid* g = asg[tabCompanySpecs];
    PrepareGrid(g);
    int n = 0;
    if (EditGrade) {
        const QString stage = EditGrade->MorT();
        // Na, El, Amin and Amax read the stage set by SetMorT, so the grade is switched to the
        // source stage for the loop. The former stage is put back below, since other code goes on
        // reading the grade by it.
        EditGrade->SetMorT(source);
        n = TGrdDatTuq::Bounded(EditGrade->Na(), TGrdDatTuq::MaxAims);
        if (n > 0) g->SetRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            g->SetCells(0, i, QString::number(i));
            g->SetCells(1, i, EditGrade->El(i).trimmed());
            g->SetCells(2, i, Fixed5Text(EditGrade->Amin(i)));
            g->SetCells(3, i, Fixed5Text(EditGrade->Amax(i)));
            g->SetCells(4, i, QStringLiteral("0.00000"));
        }
        if (!stage.isEmpty()) EditGrade->SetMorT(stage);
    }
    lblRecords[tabCompanySpecs]->setText(QString::number(n));
    FinishGrid(g);
}

// Looks from the top of the delete list, and FindNext moves col and row to the hit. An empty
// search text counts as not found and gives the message; SearchDeleteNext starts at the cursor
// instead and stays silent when there is no further hit.
void TfrmGradeEdit::SearchDelete() {
    DataGrid* g = asgDeleteGrade();
    const QString text = eDeleteSearch->text();
    int col = 0;
    int row = 0; // above the data rows: from the top
    if (!text.isEmpty() && g->FindNext(text, col, row)) {
        g->FocusCell(col, row);
        g->setFocus();
    } else {
        platform::ShowMessage(text + QStringLiteral(" not found"));
    }
}

void TfrmGradeEdit::SearchDeleteNext() {
    DataGrid* g = asgDeleteGrade();
    const QString text = eDeleteSearch->text();
    int col = g->Col();
    int row = g->Row();
    if (!text.isEmpty() && g->FindNext(text, col, row)) g->FocusCell(col, row);
}

// Covers a window prepared with PrepareExecute but not run to its end by Execute. After an
// ordinary Execute m_appendedGrade is already false and the call does nothing.
TfrmGradeEdit::~TfrmGradeEdit() {
    GiveUpUnsavedAdd();
}

void TfrmGradeEdit::BuildControls() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // Main menu: the items and their keys (their commands belong to the form's command unit).
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    auto item = [&](const QString& text, QKeySequence key = QKeySequence()) {
        QAction* a = MainMenu->addAction(text);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    mnuF1 = item(QStringLiteral("F1-&Help"), QKeySequence(Qt::Key_F1));
    // PgUp and PgDn get no shortcut, so the typed keys are left to the grid; the menu items reach
    // it through mnuPgKey.
    mnuPgUp = item(QStringLiteral("PgUp"));
    mnuPgDn = item(QStringLiteral("PgDn"));
    mnuF2List = item(QStringLiteral("F2 - List"), QKeySequence(Qt::Key_F2));
    mnuF4Oeach = item(QStringLiteral("F4-O&each"), QKeySequence(Qt::Key_F4));
    mnuF6LoadAims = item(QStringLiteral("F6-L&oad Aims"), QKeySequence(Qt::Key_F6));
    mnuAbout = MainMenu->addMenu(QStringLiteral("&About"));
    mnuAbtOverview = mnuAbout->addAction(QStringLiteral("&Overview"));
    mnuAbtManual = mnuAbout->addAction(QStringLiteral("&Reference Manual"));
    mnuAbtAbout = mnuAbout->addAction(QStringLiteral("&About"));
    mnuAbout->addSeparator();
    mnuAbtUserSetup = mnuAbout->addAction(QStringLiteral("User &Setup"));
    mnuF10 = item(QStringLiteral("F10-&Quit"), QKeySequence(Qt::Key_F10));
    mnuEsc = item(QStringLiteral("<Esc>-Cancel"));
    connect(mnuEsc, &QAction::triggered, this, &TfrmGradeEdit::reject);
    connect(mnuF2List, &QAction::triggered, this, &TfrmGradeEdit::mnuF2ListClick);
    v->setMenuBar(MainMenu);

    // Header (in a box of its own so that the uniform dressing keeps its bold font).
    auto* headerBox = new QWidget(this);
    auto* hb = new QVBoxLayout(headerBox);
    hb->setContentsMargins(0, 0, 0, 0);
    pnlHeader = new QLabel(headerBox);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    QFont bold = font();
    bold.setBold(true);
    pnlHeader->setFont(bold);
    pnlHeader->setAlignment(Qt::AlignCenter);
    pnlHeader->setFrameShape(QFrame::Panel);
    pnlHeader->setFrameShadow(QFrame::Raised);
    pnlHeader->setFixedHeight(38);
    hb->addWidget(pnlHeader);
    v->addWidget(headerBox);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* mv = new QVBoxLayout(pnlMain);
    mv->setContentsMargins(0, 0, 0, 0);
    pcGradeEditing = new TPageControl(pnlMain);
    pcGradeEditing->setObjectName(QStringLiteral("pcGradeEditing"));
    mv->addWidget(pcGradeEditing);
    v->addWidget(pnlMain, 1);

    // The panel that moves onto tabs 2 to 12, and the balance element of the aims tabs.
    pnlTabTop = new QFrame(this);
    pnlTabTop->setObjectName(QStringLiteral("pnlTabTop"));
    pnlTabTop->setFixedHeight(57);
    {
        auto* h = new QHBoxLayout(pnlTabTop);
        auto* codeL = new QLabel(QStringLiteral("Grade Code: "), pnlTabTop);
        lblGradeCode = new QLabel(QStringLiteral("N/A"), pnlTabTop);
        lblGradeCode->setObjectName(QStringLiteral("lblGradeCode"));
        auto* nameL = new QLabel(QStringLiteral("Grade Name: "), pnlTabTop);
        lblGradeName = new QLabel(QStringLiteral("N/A"), pnlTabTop);
        lblGradeName->setObjectName(QStringLiteral("lblGradeName"));
        lblRecordNum = new QLabel(QStringLiteral("Record ### of ###"), pnlTabTop);
        lblRecordNum->setObjectName(QStringLiteral("lblRecordNum"));
        lblRecordNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblRecordNum->setVisible(false);
        h->addWidget(codeL);
        h->addWidget(lblGradeCode);
        h->addSpacing(30);
        h->addWidget(nameL);
        h->addWidget(lblGradeName);
        h->addStretch();
        h->addWidget(lblRecordNum);
    }
    pnlBalEle = new QWidget(this);
    {
        auto* h = new QHBoxLayout(pnlBalEle);
        h->setContentsMargins(0, 0, 0, 0);
        lblBalEleLabel = new QLabel(QStringLiteral("Balance Element:"), pnlBalEle);
        lblBalEle = new QLabel(pnlBalEle);
        lblBalEle->setObjectName(QStringLiteral("lblBalEle"));
        h->addWidget(lblBalEleLabel);
        h->addWidget(lblBalEle);
    }

    // Indexed by tab number, so entry 0 stands empty. These are the captions until LoadTab writes
    // the titles of TabTable over them.
    static const char* const captions[] = {"",
                                           "Grade Information",
                                           "Charge - Comments",
                                           "Intermediate - Comments",
                                           "Final - Comments",
                                           "Charge - Aims",
                                           "Intermediate - Aims",
                                           "Final - Aims",
                                           "Charge - Restrictions",
                                           "Intermediate - Restrictions",
                                           "Final - Restrictions",
                                           "Company Spec's",
                                           "Scrap - Profile",
                                           "Code Name",
                                           "Change Function",
                                           "Delete Grade",
                                           "AddDelRes",
                                           "AddDelAim"};
    // The sheets are added in tab order because the rest of the form takes page t - 1 for tab t. A
    // new tab in the middle would shift that mapping and the name tables in BuildSheet with it.
    for (int t = 1; t <= TabCount; ++t)
        BuildSheet(t, QString::fromLatin1(captions[t]));
    pnlTabTop->setParent(ts[2]);
    m_topSlot[2]->addWidget(pnlTabTop);
    pnlBalEle->setParent(ts[5]);
    m_bottomRow[5]->addWidget(pnlBalEle);

    // Footer.
    pnlFooter = new QWidget(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(55);
    gpbProceed = new QGroupBox(pnlFooter);
    gpbProceed->setObjectName(QStringLiteral("gpbProceed"));
    btnCancel = new QPushButton(QStringLiteral("Exit"), gpbProceed);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk = new QPushButton(QStringLiteral("&Proceed"), gpbProceed);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a grid could press one of
    // them. Turning this off leaves Enter to the grid.
    btnCancel->setAutoDefault(false);
    btnOk->setAutoDefault(false);
    v->addWidget(pnlFooter);

    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    TStatusPanels::Add(SB, 7);
    v->addWidget(SB);

    // The hooks are set after the sheets have been added, so adding a page cannot run a loader.
    // While bStartup holds, a page change is refused before LeaveActiveTab looks at a grid that is
    // not loaded yet. Afterwards the change is allowed when the tab could be left, which includes
    // saving it.
    pcGradeEditing->Changing = [this](int NewPage, bool& Allow) {
        Q_UNUSED(NewPage);
        Allow = !bStartup && LeaveActiveTab();
    };
    // Runs once the page has changed. Page 0 is tab 1, hence the + 1, and iTabIdx must be right
    // before LoadTab, which picks its loader by it.
    pcGradeEditing->Changed = [this] {
        iTabIdx = pcGradeEditing->ActivePage() + 1;
        LoadTab();
        FocusTabGrid();
    };
}

// Builds one page from top to bottom: a slot for the shared grade panel, the search line on the
// delete tab, the grid, and a bottom row. The slot and the bottom row are kept by tab number,
// because PlaceTabTop later hangs the two travelling panels into them.
void TfrmGradeEdit::BuildSheet(int tab, const QString& caption) {
    auto* sheet = new QWidget;
    ts[size_t(tab)] = sheet;
    auto* v = new QVBoxLayout(sheet);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_topSlot[size_t(tab)] = top;
    v->addLayout(top);

    if (tab == tabDelete) {
        auto* h = new QHBoxLayout;
        lblSearchLabel = new QLabel(QStringLiteral("Search (Alt-F3)"), sheet);
        eDeleteSearch = new QLineEdit(sheet);
        eDeleteSearch->setObjectName(QStringLiteral("eDeleteSearch"));
        bSearch = new QPushButton(QStringLiteral("Go"), sheet);
        bSearch->setObjectName(QStringLiteral("bSearch"));
        bSearch->setAutoDefault(false);
        h->addWidget(lblSearchLabel);
        h->addWidget(eDeleteSearch);
        h->addWidget(bSearch);
        h->addStretch();
        v->addLayout(h);
    }

    auto* g = new DataGrid(sheet);
    static const char* const names[] = {"",
                                        "asgGradeInfo",
                                        "asgChgCom",
                                        "asgIntCom",
                                        "asgFinCom",
                                        "asgChargeAims",
                                        "asgIntAims",
                                        "asgFinalAims",
                                        "asgChargeRes",
                                        "asgIntRes",
                                        "asgFinalRes",
                                        "asgCompanySpecs",
                                        "asgScrapProfile",
                                        "asgCodeName",
                                        "asgChgFunction",
                                        "asgDeleteGrade",
                                        "asgAddDelRes",
                                        "asgAddDelAim"};
    g->setObjectName(QString::fromLatin1(names[tab]));
    asg[size_t(tab)] = g;
    BindGrid(g, tab);

    if (tab == tabGeneral) {
        // Grid at the left, the change dates at the right.
        auto* h = new QHBoxLayout;
        h->addWidget(g, 1);
        pnlGradeChangeDates = new QWidget(sheet);
        pnlGradeChangeDates->setObjectName(QStringLiteral("pnlGradeChangeDates"));
        auto* d = new QVBoxLayout(pnlGradeChangeDates);
        // Adds a caption with its value label beneath and hands the label back through the
        // reference, so the member is set in the same call.
        auto pair = [&](const QString& caption, QLabel*& value, const char* name) {
            d->addWidget(new QLabel(caption, pnlGradeChangeDates));
            value = new QLabel(pnlGradeChangeDates);
            value->setObjectName(QString::fromLatin1(name));
            d->addWidget(value);
        };
        pair(QStringLiteral("Date Created"), lblDateCreated, "lblDateCreated");
        lblDateStyle = new QLabel(pnlGradeChangeDates);
        lblDateStyle->setObjectName(QStringLiteral("lblDateStyle"));
        d->addWidget(lblDateStyle);
        pair(QStringLiteral("Date Last Changed"), lblDateLastChanged, "lblDateLastChanged");
        pair(QStringLiteral("Times Changed"), lblTimesChanged, "lblTimesChanged");
        d->addStretch();
        // The dates stay hidden until LoadGeneral has an existing grade to show; a grade being
        // added has none worth showing.
        pnlGradeChangeDates->setVisible(false);
        h->addWidget(pnlGradeChangeDates);
        v->addLayout(h, 1);
        lblGenRecordNum = new QLabel(QStringLiteral("Record ### of ###"), sheet);
        lblGenRecordNum->setObjectName(QStringLiteral("lblGenRecordNum"));
        lblGenRecordNum->setVisible(false);
        v->addWidget(lblGenRecordNum);
    } else {
        v->addWidget(g, 1);
    }

    auto* bottom = new QHBoxLayout;
    m_bottomRow[size_t(tab)] = bottom;
    // Tabs 2 to 15 get a record count. Tab 1 and the two sweep tabs get none, so CountLabel can
    // return null for them and its callers must allow for that.
    if (tab >= tabChgCom && tab <= tabDelete) {
        bottom->addWidget(new QLabel(QStringLiteral("Total Records: "), sheet));
        auto* count = new QLabel(QStringLiteral("0"), sheet);
        lblRecords[size_t(tab)] = count;
        bottom->addWidget(count);
        if (tab == tabDelete) {
            bottom->addSpacing(30);
            bottom->addWidget(new QLabel(QStringLiteral("Total Records Deleted: "), sheet));
            lblTotalRecsDeleted = new QLabel(QStringLiteral("0"), sheet);
            lblTotalRecsDeleted->setObjectName(QStringLiteral("lblTotalRecsDeleted"));
            bottom->addWidget(lblTotalRecsDeleted);
        }
        bottom->addStretch();
    } else if (tab == tabAddDelRes) {
        lblTotalRes = new QLabel(QStringLiteral("Total Restrictions Saved: 0"), sheet);
        lblTotalRes->setVisible(false);
        bottom->addWidget(lblTotalRes);
    } else if (tab == tabAddDelAim) {
        lblTotalAim = new QLabel(QStringLiteral("Total Aims Saved: 0"), sheet);
        lblTotalAim->setVisible(false);
        bottom->addWidget(lblTotalAim);
    }
    v->addLayout(bottom);
    static const char* const countNames[] = {"",
                                             "",
                                             "lblChgComRecords",
                                             "lblIntComRecords",
                                             "lblFinComRecords",
                                             "lblChgAimRecords",
                                             "lblIntAimRecords",
                                             "lblFinAimRecords",
                                             "lblChgResRecords",
                                             "lblIntResRecords",
                                             "lblFinResRecords",
                                             "lblCompSpecRecords",
                                             "lblScrapRecords",
                                             "lblCodeNameRecords",
                                             "lblChgFunc1Records",
                                             "lblDelGradeRecs"};
    // countNames ends with tab 15. The test for a count label also keeps tabs 16 and 17 from
    // reading past its end.
    if (lblRecords[size_t(tab)]) lblRecords[size_t(tab)]->setObjectName(QString::fromLatin1(countNames[tab]));
    pcGradeEditing->AddPage(sheet, caption);
}

// Sets the fixed behaviour of one tab's grid and ties its callbacks to this form. The tab number
// decides here which callbacks are set, but the handlers themselves go by iTabIdx and
// ActiveGrid(). They therefore answer rightly only for the grid of the active tab.
void TfrmGradeEdit::BindGrid(DataGrid* g, int tab) {
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowCount(2);
    // Column 0 is fixed for the row numbers, so at least two columns are needed to leave one for
    // data.
    g->SetColCount(std::max(2, TabTable()[size_t(tab)].iGrdCols));
    g->SetDefaultAlignment(DefaultAlignment(tab));
    // Navigation of each tab's grid.
    g->SetEnterAdvance(tab == tabGeneral ? platform::grid::EnterAdvance::Down
                                         : platform::grid::EnterAdvance::Right);
    // Rows can grow where the user enters a list: tabs 2 to 12 and the two sweep tabs. The general
    // tab has its set rows, and tabs 13 to 15 have one row for each line of the grade list.
    g->SetAutoAddRow((tab >= tabChgCom && tab <= tabScrap) || tab == tabAddDelRes || tab == tabAddDelAim);
    g->SetRowDeleteKey(IsCommentTab(tab));
    g->SetAutoAdvance(tab == tabIntAims || tab == tabFinAims || IsRestrictionTab(tab) ||
                      tab == tabAddDelRes || tab == tabAddDelAim);
    // On the tabs that list all grades, the cursor jumps over the read-only code and name cells,
    // and Tab at the end leaves the grid.
    const bool passOn = tab >= tabCodeName && tab <= tabDelete;
    g->SetSkipReadOnly(passOn);
    g->SetTabLeavesAtEnd(passOn);
    if ((tab >= tabChgAims && tab <= tabCompanySpecs) || tab == tabAddDelRes || tab == tabAddDelAim)
        g->SetScrollBars(DataGrid::ScrollBars::None);
    else if (tab == tabDelete)
        g->SetScrollBars(DataGrid::ScrollBars::Vertical);
    // The form's check reports its refusals itself, after the edit.
    g->SetEditDoneAfterRefusal(true);
    g->InvalidEntryTitle.clear();
    g->InvalidEntryText.clear();

    g->GetAlignment = [this](int ARow, int ACol, Qt::Alignment& A) { GridGetAlignment(ARow, ACol, A); };
    g->GetEditorType = [this](int ACol, int ARow, platform::EditorType& E) {
        GridGetEditorType(ACol, ARow, E);
    };
    g->GetEditorProp = [this](int ACol, int ARow, platform::EditorProps& P) {
        GridGetEditorProp(ACol, ARow, P);
    };
    g->GetFloatFormat = [this](int ACol, int ARow, bool& IsFloat, QString& F) {
        GridGetFloatFormat(ACol, ARow, IsFloat, F);
    };
    g->GetCellColor = [this](int ARow, int ACol, bool Selected, platform::CellLook& L) {
        GridGetCellColor(ARow, ACol, Selected, L);
    };
    g->CanEditCell = [this](int ARow, int ACol, bool& CanEdit) { GridCanEditCell(ARow, ACol, CanEdit); };
    g->CanAddRow = [this](bool& CanAdd) { GridCanAddRow(CanAdd); };
    g->AutoAddRow = [this](int ARow) { GridAutoAddRow(ARow); };
    g->SelectCell = [this](int ACol, int ARow, bool& CanSelect) { GridSelectCell(ACol, ARow, CanSelect); };
    g->CellsChanged = [this](const QRect& R) { GridCellsChanged(R); };
    // The delete tab has no cell check and no edit-done handler, since LoadDelete makes its text
    // cells read-only and the Del box reports through its own callback.
    if (tab != tabDelete)
        g->CellValidate = [this](int ACol, int ARow, QString& Value, bool& Valid) {
            GridCellValidate(ACol, ARow, Value, Valid);
        };
    if (tab == tabGeneral || tab >= tabChgAims)
        if (tab != tabDelete) g->EditCellDone = [this](int ACol, int ARow) { GridEditCellDone(ACol, ARow); };
    if (IsAimsTab(tab) || IsRestrictionTab(tab) || tab == tabDelete)
        g->CheckBoxChange = [this](int ACol, int ARow, bool State) { GridCheckBoxChange(ACol, ARow, State); };
    // The sweep tabs get no key handler, so the page, delete and search keys of GridKeyDn do not
    // apply there.
    if (tab != tabAddDelRes && tab != tabAddDelAim)
        g->KeyDown = [this](int& Key, Qt::KeyboardModifiers Shift) { GridKeyDn(Key, Shift); };
}

// ---- opening ----

bool TfrmGradeEdit::PrepareExecute(int GradeIdx, const QString& Mode, const QString& What,
                                   const QString& CIF) {
    // A request the form does not know has no page to open.
    if (!IsKnownRequest(What)) return false;
    // The index is a line of the sorted list, not of the collection. A line inside the list that
    // leads to no grade is refused with a message. An index outside the list passes and leaves
    // EditGrade null, which the loaders accept by showing an empty grid; that is how an empty list
    // opens.
    const TSortedGrades sorted = SortedGrades();
    if (Mode == QLatin1String("c") || Mode == QLatin1String("d")) {
        // A list line that names no grade of the collection opens nothing.
        if (GradeIdx >= 0 && GradeIdx < sorted.size() && !GradeOfListLine(sorted, GradeIdx)) {
            platform::dialogs().message(
                fix(QStringLiteral("The ggggg of list line %1 is not in the ggggg file.")).arg(GradeIdx + 1),
                platform::MsgKind::Error);
            return false;
        }
    }
    bQuit = false;
    m_mode = Mode;
    GradeEditMode = Mode;
    cChgRequest = What;
    if (Mode == QLatin1String("a")) {
        pnlHeader->setText(fix(QStringLiteral("ggggg Add")));
        // The new grade joins the shared collection at once, before anything is typed.
        // m_appendedGrade remembers this, so GiveUpUnsavedAdd can take it out again unless a save
        // sets bAddedGradeSaved.
        EditGrade = GrdDatTuqs.Add();
        m_appendedGrade = true;
        bAddedGradeSaved = false;
        EditGrade->SetMorT(QStringLiteral("mix"));
        EditGrade->SetDcr(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt());
        if (LicTuq.Execute(IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("license.tuq")))
            EditGrade->SetGrd_License(LicTuq.GetNextLic());
    } else if (Mode == QLatin1String("c")) {
        pnlHeader->setText(fix(QStringLiteral("ggggg Change")));
        CurrentListIdx = GradeIdx;
        EditGrade = GradeOfListLine(sorted, GradeIdx);
        if (EditGrade) {
            // The change log takes its grade from these globals. GradeLogAskReason makes the first
            // logged change ask for a reason, and SaveTab watches the flag to learn whether the
            // question was put.
            GradeLogCode = EditGrade->Gcode();
            GradeLogLic = EditGrade->Grd_License();
            GradeLogAskReason = true;
        }
        // The "Record x of y" labels matter where the user walks from grade to grade; with the
        // request "one" MoveGrade stays on the same grade.
        if (What != QLatin1String("one")) {
            lblGenRecordNum->setVisible(true);
            lblRecordNum->setVisible(true);
        }
    } else if (Mode == QLatin1String("d")) {
        pnlHeader->setText(fix(QStringLiteral("ggggg Delete Function")));
        CurrentListIdx = GradeIdx;
        EditGrade = GradeOfListLine(sorted, GradeIdx);
    }
    // Choosing the tabs sets iTabIdx, so it has to come before the page is activated. The grid
    // itself is filled later, by FirstActivation.
    SetTabsForRequest(What, CIF);
    pcGradeEditing->SetActivePage(iTabIdx - 1);
    return true;
}

// True means that the window ended through its buttons: Proceed on a one-page request, or Exit.
// Esc ends in reject and gives false, as does a request PrepareExecute turned down. An add that
// was not saved is withdrawn before the result is returned.
bool TfrmGradeEdit::Execute(int GradeIdx, const QString& Mode, const QString& What, const QString& CIF) {
    if (!PrepareExecute(GradeIdx, Mode, What, CIF)) return false;
    const int r = exec();
    GiveUpUnsavedAdd();
    return r == QDialog::Accepted;
}

void TfrmGradeEdit::GiveUpUnsavedAdd() {
    // The empty grade of an add that was never saved must not reach the files with the next
    // save of another grade.
    if (!m_appendedGrade) return;
    // Clearing the flag first makes repeated calls harmless; CloseEditor, Execute and the
    // destructor may all come through here.
    m_appendedGrade = false;
    if (bAddedGradeSaved) return;
    // The collection may have changed since the add, so the last grade is removed only if it is
    // still the one this form appended. Otherwise a grade from the files would be dropped.
    if (GrdDatTuqs.Count() > 0 && GrdDatTuqs.Items(GrdDatTuqs.Count() - 1) == EditGrade)
        GrdDatTuqs.DeleteLast();
    EditGrade = nullptr;
}

void TfrmGradeEdit::SetTabsForRequest(const QString& What, const QString& CIF) {
    const TTabChoice c = TabsForRequest(What, CIF);
    for (int t = 1; t <= TabCount; ++t)
        pcGradeEditing->SetTabVisible(t - 1, c.visible[size_t(t)]);
    // A choice without a first tab leaves iTabIdx as it was.
    if (c.first > 0) iTabIdx = c.first;
}

QString TfrmGradeEdit::CaptionText() const {
    const QString sub =
        GradeEditMode != QLatin1String("a") ? QStringLiteral("ggggg Edit") : QStringLiteral("ggggg Add");
    return Prog.FormCaption(fix(sub), DirectTuq.Cname());
}

void TfrmGradeEdit::showEvent(QShowEvent* e) {
    setWindowTitle(CaptionText());
    QDialog::showEvent(e);
    // The first load waits for the event loop, so that it runs after the window has been shown and
    // laid out. The event can come again when the window is hidden and shown; bStartup keeps the
    // load from being repeated.
    if (bStartup) QTimer::singleShot(0, this, &TfrmGradeEdit::FirstActivation);
}

// Lays out the footer, starts the clock and fills the first tab. bStartup falls at the very end,
// so the page hook refuses a change of page while the first tab is still loading.
void TfrmGradeEdit::FirstActivation() {
    if (!bStartup) return;
    FormResize();
    tmrClockTimer();
    tmrClock.start();
    if (iTabIdx >= 1 && iTabIdx <= TabCount) {
        LoadTab();
        FocusTabGrid();
    }
    bStartup = false;
}

void TfrmGradeEdit::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormResize();
}

// Sizes the button pair and then centres its box in the footer: a footer 800 wide with a box of
// 200 puts it at 300. The pair comes first because the centring uses the width it has set.
// SetMenusForTab calls this too, since another button text or a hidden Exit changes that width.
void TfrmGradeEdit::FormResize() {
    LayoutButtonPair(btnCancel, btnOk, gpbProceed);
    const int border = 0;
    gpbProceed->move((pnlFooter->width() - gpbProceed->width() - 2 * border) / 2,
                     (pnlFooter->height() - gpbProceed->height()) / 2);
    EqualizeStatusbarPanels(SB);
}

// Writes to panel 6, the last of the seven made in BuildControls. The C locale keeps the am/pm
// form the same whatever language the system uses.
void TfrmGradeEdit::tmrClockTimer() {
    UpdateStatusBar(SB, 6,
                    QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("h:mm:ss ap   ")), 0);
}

// ---- closing ----

bool TfrmGradeEdit::CloseQuery() {
    // bQuit stands for a decision already taken, by a finished one-page request, by Exit or by the
    // program's quit, and skips the question. Otherwise the wording depends on whether the active
    // tab has unsaved edits.
    if (bQuit) return true;
    const QString q = bChanged ? QStringLiteral("Do you want to LOSE the changes?")
                               : QStringLiteral("Do you want to EXIT?");
    return FormMessageDlg(this, q, platform::MsgKind::Confirmation, 0, TMsgDlgButtons::YesNo) == mrYes;
}

// QDialog sends both Esc and the window's close box here. m_closing blocks a second request while
// the question is still open, so it cannot be asked twice at once.
void TfrmGradeEdit::reject() {
    if (m_closing) return;
    m_closing = true;
    const bool ok = CloseQuery();
    m_closing = false;
    if (ok) done(QDialog::Rejected);
}

// The ways of ending the dialog meet here, which makes it the place to stop the clock.
void TfrmGradeEdit::done(int r) {
    tmrClock.stop();
    QDialog::done(r);
}

// ---- pages ----

DataGrid* TfrmGradeEdit::Grid(int tab) const {
    return (tab >= 1 && tab <= TabCount) ? asg[size_t(tab)] : nullptr;
}
QWidget* TfrmGradeEdit::Sheet(int tab) const {
    return (tab >= 1 && tab <= TabCount) ? ts[size_t(tab)] : nullptr;
}
QLabel* TfrmGradeEdit::CountLabel(int tab) const {
    return (tab >= 1 && tab <= TabCount) ? lblRecords[size_t(tab)] : nullptr;
}

// Asks the main window for the list on each call, so code that has just saved gets the present
// order by calling again. Without a main window the list is empty.
TSortedGrades TfrmGradeEdit::SortedGrades() const {
    return fMain ? fMain->SortedGrades() : TSortedGrades();
}

QString TfrmGradeEdit::SiteWord(const QString& name) const {
    return ZynComTuq.GetVarByVarName(name).trimmed();
}

// iTabIdx is set before LoadTab because the loader and the menus go by it. Unsaved edits are not
// looked at here, so the caller has to settle them first.
void TfrmGradeEdit::ShowTab(int tab) {
    if (tab < 1 || tab > TabCount) return;
    iTabIdx = tab;
    pcGradeEditing->SetActivePage(tab - 1);
    LoadTab();
}

namespace {

// Copies the texts with the same row numbers as the grid, the header in row 0. SaveTab applies the
// tab twice, and the copy makes both passes work from the same texts.
TCellTable textsOf(const DataGrid* g) {
    TCellTable t;
    if (!g) return t;
    t.resize(size_t(g->RowCount()));
    for (int r = 0; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            t[size_t(r)] << g->Cells(c, r);
    return t;
}

// The Del boxes (column 1) of a grid, by row.
std::vector<bool> delBoxesOf(const DataGrid* g) {
    std::vector<bool> d;
    if (!g) return d;
    d.resize(size_t(g->RowCount()), false);
    // Starts below the header. A row without a box stays false, so grids without a Del column
    // simply have nothing marked.
    for (int r = 1; r < g->RowCount(); ++r) {
        bool state = false;
        if (g->GetCheckBoxState(1, r, state)) d[size_t(r)] = state;
    }
    return d;
}

} // namespace

// Writes one tab in three steps: find the grades concerned, try the change on copies to learn
// whether anything differs and to ask for the reason, then repeat it on the grades on file under
// their lock. True means the form may move on, also when nothing had to be written. False means
// the save was refused or failed; the edits and the changed mark stay, and the callers keep the
// user on the tab.
bool TfrmGradeEdit::SaveTab(int TabNo) {
    if (TabNo < 1 || TabNo > TabCount) return true;
    const QString logCode = GradeLogCode;
    const QString logLic = GradeLogLic;
    const bool askReason = GradeLogAskReason;
    const qsizetype logLines = GradeLogLines.size();
    const qsizetype histLines = GradeHistLines.size();
    // Cuts both log buffers back to their length on entry. With 4 lines on entry and 3 more from
    // the trial pass, the first 4 remain, so lines buffered by earlier work are not lost.
    const auto dropNewLines = [&] {
        GradeLogLines = GradeLogLines.mid(0, logLines);
        GradeHistLines = GradeHistLines.mid(0, histLines);
    };
    const DataGrid* g = Grid(TabNo);
    const TCellTable cells = textsOf(g);
    const std::vector<bool> del = delBoxesOf(g);
    const gradesave::TSiteWords words{SiteWord(QStringLiteral("vc_no")), SiteWord(QStringLiteral("vc_yes"))};
    const bool altName = DirectTuq.IsCustOpt(34, QStringLiteral("y"));
    // A grade added in this form that is not on file yet.
    const bool adding = GradeEditMode == QLatin1String("a") && !bAddedGradeSaved;

    // The tab's values copied into one grade (row: its row of tabs 13 and 14; entry: its
    // pointer entry for a deletion); its change lines are buffered. True when it changed.
    const auto applyTab = [&](TGrdDatTuq& gr, int row, TGrdPtrTuq* entry) -> bool {
        switch (TabNo) {
        case tabGeneral:
            return gradesave::SaveGeneral(gr, cells, altName, words);
        case tabChgCom:
        case tabIntCom:
        case tabFinCom:
            return gradesave::SaveComments(gr, StageOfTab(TabNo), cells);
        case tabChgAims:
        case tabIntAims:
        case tabFinAims:
            return gradesave::SaveAims(gr, StageOfTab(TabNo), cells, del);
        case tabChgRes:
        case tabIntRes:
        case tabFinRes:
            return gradesave::SaveRestrictions(gr, StageOfTab(TabNo), cells, del);
        case tabCompanySpecs:
            return gradesave::SaveCompanySpecs(gr, cells);
        case tabScrap:
            return gradesave::SaveScrap(gr, cells);
        case tabCodeName:
            return gradesave::SaveCodeNameRow(gr, cells[size_t(row)], cChgRequest, altName);
        case tabChgFunction:
            return gradesave::SaveFunctionRow(gr, cells[size_t(row)], cChgRequest, words);
        case tabDelete:
            // The pointer file is written with the data file by the pair save, so that the two
            // never disagree about a deletion.
            gradesave::DeleteGrade(gr, entry);
            return true;
        default:
            return false;
        }
    };

    // The grades the tab changes, by their codes as this form holds them: the grade in work,
    // or the grade of each changed (ticked) row of tabs 13 to 15 (column 0 holds its list
    // line + 1).
    struct TTarget {
        int row;
        QString code;
    };
    // The targets are kept as codes, not pointers, because the grades are looked up again in the
    // collection read under the lock.
    std::vector<TTarget> targets;
    if (TabNo < tabCodeName) {
        if (EditGrade) targets.push_back({0, EditGrade->Gcode()});
    } else if (TabNo == tabCodeName || TabNo == tabChgFunction || TabNo == tabDelete) {
        std::vector<int> rows;
        if (TabNo == tabDelete) {
            for (int row = 1; row < int(cells.size()); ++row)
                if (del[size_t(row)]) rows.push_back(row);
        } else {
            // Rows outside the copied table and the header row are dropped, since the set of
            // changed rows is kept apart from the grid.
            for (int row : ModifiedRows)
                if (row >= 1 && size_t(row) < cells.size()) rows.push_back(row);
        }
        const TSortedGrades sorted = SortedGrades();
        for (int row : rows) {
            bool ok = false;
            const int line = cells[size_t(row)].value(0).trimmed().toInt(&ok) - 1;
            const TGrdDatTuq* gr = ok ? GradeOfListLine(sorted, line) : nullptr;
            if (gr) targets.push_back({row, gr->Gcode()});
        }
    } else if (TabNo == tabAddDelRes || TabNo == tabAddDelAim) {
        // Finished on a sweep tab starts the sweep, which writes its own files: nothing is
        // written here for it.
        if (StartSweep) StartSweep(TabNo);
    }

    // The change tried on copies of the grades as held: a reason the change log asks for is
    // asked now, before the grade files are locked; no value changed, nothing is written.
    bool anyChange = false;
    for (const TTarget& t : targets) {
        // On tabs before tabCodeName the grade in work is tried directly, which also covers an
        // added grade that is not on file. On the list tabs the grade is found by its code, and
        // one already deleted is skipped.
        const TGrdDatTuq* held =
            TabNo < tabCodeName ? EditGrade : GrdDatTuqs.GetGrdDatByCode(t.code, TGrdCodeLookup::SkipDeleted);
        if (!held) continue;
        TGrdDatTuq copy(*held);
        TGrdPtrTuq entry;
        // The log lines take their grade from these globals, so on the list tabs they have to be
        // set before each row is applied.
        if (TabNo >= tabCodeName) {
            GradeLogCode = held->Gcode();
            GradeLogLic = held->Grd_License();
        }
        if (applyTab(copy, t.row, TabNo == tabDelete ? &entry : nullptr)) anyChange = true;
    }
    // The flag was up on entry, is down now, and lines were added: then the question was put
    // during the trial, and its line is the first new one. With 4 lines on entry it stands at
    // index 4. It is saved here because dropNewLines removes it with the rest, and the real pass
    // does not ask again.
    const bool reasonAsked = askReason && !GradeLogAskReason && GradeLogLines.size() > logLines;
    const QString reasonLine = reasonAsked ? GradeLogLines.at(logLines) : QString();
    const QString reasonHist = reasonAsked && GradeHistLines.size() > histLines ? GradeHistLines.at(histLines) : QString();
    if (!targets.empty()) { // (a sweep started above keeps the grade it logs)
        dropNewLines();
        GradeLogCode = logCode;
        GradeLogLic = logLic;
    }

    if (anyChange) {
        // The change made again to the grades on file, under their lock: the grades found by
        // code, a grade deleted meanwhile named and passed over, a code taken meanwhile refused.
        const int today = ZynY2k_Date(QDate::currentDate().toString(QStringLiteral("MM/dd/yy")));
        QString workCode;
        // The callback does its work while the files are locked and answers with what should
        // happen to them: write, nothing, or refuse. Messages about missing or taken codes are
        // shown from inside it, before the answer is returned.
        const auto outcome = gradeupdate::UpdateGrades(ZynIni.HomeDir(), [&](gradeupdate::TGradeFiles& files) {
            dropNewLines();
            std::vector<TGrdDatTuq*> changed;
            QStringList gone;
            for (const TTarget& t : targets) {
                TGrdDatTuq* gr = nullptr;
                // The first save of an added grade appends a grade to the file's collection and
                // copies into it what the form has gathered so far. After that bAddedGradeSaved is
                // set, and later tabs find the grade by its code like any other.
                if (adding) {
                    gr = files.grades.Add();
                    gr->Assign(*EditGrade);
                } else {
                    gr = files.grades.GetGrdDatByCode(t.code, TGrdCodeLookup::SkipDeleted);
                    if (!gr) {
                        gone << t.code.trimmed();
                        continue;
                    }
                }
                if (TabNo >= tabCodeName) {
                    GradeLogCode = gr->Gcode();
                    GradeLogLic = gr->Grd_License();
                }
                // An added grade has an empty old code, so its new code is compared with the
                // others on file. An existing grade is checked when its code really changes; "A1"
                // to "a1" counts as the same code and skips the check.
                const QString oldCode = adding ? QString() : gr->Gcode();
                TGrdPtrTuq* entry = TabNo == tabDelete ? files.ptrs.ItemsByGrade(gr->Gcode()) : nullptr;
                const bool m = applyTab(*gr, t.row, entry);
                workCode = gr->Gcode();
                // A grade that already holds the entered values is not dated as changed and does
                // not cause a write.
                if (!m) continue;
                if (Trim(gr->Gcode()).compare(Trim(oldCode), Qt::CaseInsensitive) != 0 &&
                    gradeupdate::CodeTakenByAnother(files.grades, *gr)) {
                    platform::dialogs().message(gradeupdate::GradeCodeTakenMessage(gr->Gcode()),
                                                platform::MsgKind::Warning);
                    return gradeupdate::TApplied::Refuse;
                }
                changed.push_back(gr);
                if (TabNo == tabDelete) files.deletedNow.push_back(gr);
            }
            if (!gone.isEmpty())
                platform::dialogs().message(gradeupdate::GradesGoneMessage(gone), platform::MsgKind::Warning);
            // With a single grade in work there is nothing left to save once it is gone, so the
            // save is refused. On the list tabs the other rows still go through after the message.
            if (!gone.isEmpty() && TabNo < tabCodeName) return gradeupdate::TApplied::Refuse;
            if (changed.empty()) return gradeupdate::TApplied::Nothing;
            for (TGrdDatTuq* gr : changed) {
                gr->SetDch(today);
                if (GradeEditMode == QLatin1String("a")) gr->SetDcr(today);
            }
            return gradeupdate::TApplied::Write;
        });
        // Besides the log lines, the reason flag is put back, so the next attempt asks again. The
        // return comes before the changed mark is cleared, which keeps the tab marked.
        if (outcome != gradeupdate::TOutcome::Saved && outcome != gradeupdate::TOutcome::Nothing) {
            // The change never reached the files: the grades held, the log and the form stay.
            dropNewLines();
            GradeLogAskReason = askReason;
            GradeLogCode = logCode;
            GradeLogLic = logLic;
            return false;
        }
        if (outcome == gradeupdate::TOutcome::Nothing) {
            dropNewLines();
            GradeLogCode = logCode;
            GradeLogLic = logLic;
        } else {
            // The reason goes before the lines of the change it explains.
            if (!reasonLine.isEmpty() && GradeLogLines.size() > logLines) {
                GradeLogLines.insert(logLines, reasonLine);
                if (!reasonHist.isEmpty()) GradeHistLines.insert(histLines, reasonHist);
            }
            if (adding) bAddedGradeSaved = true;
            // The grades held were read again: the grade in work is found by its code.
            EditGrade = GrdDatTuqs.GetGrdDatByCode(
                workCode, TabNo == tabDelete ? TGrdCodeLookup::AnyGrade : TGrdCodeLookup::SkipDeleted);
            // The buffered lines go out now that the files are written; a log entry for a change
            // that failed is thus avoided.
            FlushGradeLog();
            // A new code can move the grade in work to another line of the list; the next
            // grade is the one after it there.
            if (fMain && EditGrade && TabNo < tabCodeName) {
                const int line = ListLineOfGrade(SortedGrades(), EditGrade);
                if (line >= 0) CurrentListIdx = line;
            }
        }
    }
    // The rows have been dealt with; left in the set, they would be saved again with the next
    // change.
    ModifiedRows.clear();
    const int active = iTabIdx;
    iTabIdx = TabNo;
    SetChanged(false);
    iTabIdx = active;
    pcGradeEditing->SetCaption(TabNo - 1,
                               QString::number(TabNo) + QStringLiteral(" - ") + fix(TabTable()[size_t(TabNo)].sTitle));
    return true;
}

// The gate before a tab is left. An empty grade code keeps the user on the general tab, even
// without edits. An unchanged tab passes without a save; a changed one passes when SaveTab says
// so.
bool TfrmGradeEdit::LeaveActiveTab() {
    if (iTabIdx == tabGeneral && asgGradeInfo()->Cells(1, 1).trimmed().isEmpty()) {
        platform::ShowMessage(QStringLiteral("A valid Grade Code must be entered in order to proceed"));
        return false;
    }
    return !bChanged || SaveTab(iTabIdx);
}

void TfrmGradeEdit::MovePage(bool Forward) {
    static const QStringList onePage{QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("del"), QStringLiteral("u")};
    // These requests have a single page, so Proceed saves instead of moving on. They then close
    // the window, with bQuit set to skip the question. The request "u" saves too but leaves the
    // window open.
    if (onePage.contains(cChgRequest)) {
        if (bChanged && !SaveTab(iTabIdx)) return;
        if (cChgRequest != QLatin1String("u")) {
            bQuit = true;
            done(QDialog::Accepted);
        }
        return;
    }
    const int n = pcGradeEditing->PageCount();
    const int cur = pcGradeEditing->ActivePage();
    int next = -1;
    // Walks round the pages as a ring until a visible one is found. The extra + n keeps the index
    // from going negative: with 17 pages, one step back from page 0 gives (-1 + 17) % 17 = 16.
    // Since k runs up to n, a lone visible page finds itself.
    for (int k = 1; k <= n; ++k) {
        const int i = ((cur + (Forward ? k : -k)) % n + n) % n;
        if (pcGradeEditing->TabVisible(i)) {
            next = i;
            break;
        }
    }
    if (next < 0) return;
    // The tab is saved before MoveGrade runs, because that call changes EditGrade and the edits
    // belong to the old one.
    if (!LeaveActiveTab()) return;
    // Going past the end of the ring means going on to the neighbouring grade. Forward from page
    // 11 to page 0 has next < cur and therefore wraps, as does returning to the same page when it
    // is the only one.
    const bool wraps = next == cur || (Forward ? next < cur : next > cur);
    if (wraps && !MoveGrade(Forward)) return;
    pcGradeEditing->SetActivePage(next);
    iTabIdx = next + 1;
    LoadTab();
    FocusTabGrid();
}

// Steps through the sorted list as a ring: after line n - 1 comes 0, and before 0 comes (-1 + n) %
// n = n - 1. The list is fetched after the save, since a new code may have moved the lines. The
// request "one" stays on its grade, so its tabs simply go round. The log globals follow the new
// grade.
bool TfrmGradeEdit::MoveGrade(bool Forward) {
    if (bChanged && !SaveTab(iTabIdx)) return false;
    if (cChgRequest == QLatin1String("one")) return true;
    const TSortedGrades sorted = SortedGrades();
    if (sorted.isEmpty()) return true;
    const int n = int(sorted.size());
    CurrentListIdx = ((CurrentListIdx + (Forward ? 1 : -1)) % n + n) % n;
    EditGrade = GradeOfListLine(sorted, CurrentListIdx);
    if (EditGrade) {
        GradeLogCode = EditGrade->Gcode();
        GradeLogLic = EditGrade->Grd_License();
    }
    return true;
}

// The Exit button. It saves nothing and asks nothing: buffered log lines are discarded and the
// window closes with Accepted. The list pointers are set to null once the sweep is gone, so no
// handler takes them for a running step.
void TfrmGradeEdit::CloseEditor() {
    ClearGradeLog();
    // A running sweep stops here; its lists go.
    Sweep.reset();
    SaveAim = nullptr;
    SaveRestriction = nullptr;
    aAims = nullptr;
    aRestrictions = nullptr;
    // An add never saved leaves the collection before it is read again (EditGrade would no
    // longer name a grade of it).
    GiveUpUnsavedAdd();
    if (fMain) {
        fMain->LoadLodrexTuq();
        // The reload replaces the grades, so the old pointer must not be used again.
        EditGrade = nullptr;
    }
    bQuit = true;
    done(QDialog::Accepted);
}

// Raising the flag puts a star on the active tab's caption, once however many edits follow.
// Lowering it leaves the caption alone; SaveTab and LoadTab rewrite the caption themselves to
// remove the star.
void TfrmGradeEdit::SetChanged(bool flag) {
    bChanged = flag;
    if (!flag || iTabIdx < 1 || iTabIdx > TabCount) return;
    const QString c = pcGradeEditing->Caption(iTabIdx - 1);
    if (!c.contains(QLatin1Char('*'))) pcGradeEditing->SetCaption(iTabIdx - 1, c + QStringLiteral(" *"));
}

// Restores the titles of tabs 1 to 14. The delete and sweep tabs are not in this range and get
// theirs from LoadTab when they are active.
void TfrmGradeEdit::SetTabCaptions() {
    for (int t = 1; t <= tabChgFunction; ++t)
        pcGradeEditing->SetCaption(t - 1, fix(TabTable()[size_t(t)].sTitle));
}

void TfrmGradeEdit::SetMenusForTab() {
    const TTabMenus m = MenusForTab(iTabIdx);
    mnuF2List->setVisible(m.f2Visible);
    // F2 starts disabled on a fresh tab; GridSelectCell enables it when the cursor reaches a cell
    // with a list.
    mnuF2List->setEnabled(false);
    mnuF4Oeach->setVisible(m.oeachVisible);
    mnuF6LoadAims->setVisible(m.loadAimsVisible);
    mnuF10->setVisible(m.quitVisible);
    mnuEsc->setVisible(m.escVisible);
    btnCancel->setVisible(m.exitVisible);
    btnOk->setVisible(true);
    btnOk->setText(m.proceedCaption);
    FormResize();
}

void TfrmGradeEdit::FocusTabGrid() {
    DataGrid* g = ActiveGrid();
    if (!g) return;
    g->setFocus();
    // The grids of all grades start in the column their loader chose: column 1 there is a
    // read-only code or the Del box.
    const int col = iTabIdx >= tabCodeName && iTabIdx <= tabDelete ? std::max(g->Col(), 1) : 1;
    if (g->RowCount() > 1 && g->ColCount() > col) g->FocusCell(col, 1);
}

// Brings a grid to its starting state: one empty data row, the columns of the tab and its headers.
// The layout comes from iTabIdx, not from the grid, so the grid passed in has to be that of the
// active tab. With a tab number out of range a message appears and the grid stays as it is.
void TfrmGradeEdit::PrepareGrid(DataGrid* grid) {
    if (!grid) return;
    if (iTabIdx < 1 || iTabIdx > 19) {
        platform::dialogs().message(QStringLiteral("No grid for tab %1.").arg(iTabIdx),
                                    platform::MsgKind::Error);
        return;
    }
    const auto& table = TabTable();
    grid->BeginUpdate();
    if (grid->RowCount() > 1) grid->ClearRows(1, grid->RowCount() - 1);
    grid->SetRowCount(2);
    grid->SetColCount(table[size_t(iTabIdx)].iGrdCols);
    // Row 1 outlives the reset, so read-only marks and boxes the last load left on it are taken
    // off by hand.
    for (int c = 0; c < grid->ColCount(); ++c) {
        grid->SetReadOnly(c, 1, false);
        if (grid->HasCheckBox(c, 1)) grid->RemoveCheckBox(c, 1);
    }
    grid->SetCells(0, 1, QStringLiteral("1"));
    // The header texts depend on the request as well as the tab, since one tab can serve several
    // requests with different columns.
    QStringList headers = CommaTextToList(table[size_t(HeaderEntry(iTabIdx, cChgRequest))].sColHdrs);
    for (QString& h : headers)
        h = fix(h);
    grid->SetColumnHeaders(headers);
    grid->EndUpdate();
}

// Comes after the cells are filled, because the column widths and row heights are taken from their
// texts. It leaves the cursor in column 1; loaders that want another column move it afterwards, as
// LoadCodeName does with column 3.
void TfrmGradeEdit::FinishGrid(DataGrid* grid) {
    if (!grid) return;
    grid->SetStretchLastColumn(true);
    grid->AutoSizeColumns(true, 4);
    grid->AutoSizeRows();
    if (grid->RowCount() > 1 && grid->ColCount() > 1) grid->FocusCell(1, 1);
}

// There is one grade panel and one balance element for the tabs that show them, and they move to
// the page on view. Qt hides a widget when its parent changes, hence the call to show after the
// move. Tabs outside 2 to 12 leave both where they are.
void TfrmGradeEdit::PlaceTabTop() {
    if (iTabIdx < tabChgCom || iTabIdx > tabScrap) return;
    QWidget* sheet = ts[size_t(iTabIdx)];
    if (pnlTabTop->parentWidget() != sheet) {
        pnlTabTop->setParent(sheet);
        m_topSlot[size_t(iTabIdx)]->addWidget(pnlTabTop);
        pnlTabTop->show();
    }
    if (IsAimsTab(iTabIdx) && pnlBalEle->parentWidget() != sheet) {
        pnlBalEle->setParent(sheet);
        m_bottomRow[size_t(iTabIdx)]->addWidget(pnlBalEle);
        pnlBalEle->show();
    }
}

// Shows the active tab: menus and captions, the grade labels, the shared panels, then the loader
// for the tab between BeginUpdate and EndUpdate. It overwrites the grid without asking, so a
// caller must have saved or given up the edits before.
void TfrmGradeEdit::LoadTab() {
    if (iTabIdx < 1 || iTabIdx > TabCount) return;
    SetMenusForTab();
    SetTabCaptions();
    if (GradeEditMode != QLatin1String("a") && cChgRequest != QLatin1String("u")) {
        const QString rec =
            QStringLiteral("Record %1 of %2").arg(CurrentListIdx + 1).arg(SortedGrades().size());
        lblGenRecordNum->setText(rec);
        lblRecordNum->setText(rec);
        if (EditGrade) {
            lblBalEle->setText(EditGrade->Balel());
            lblGradeName->setText(DirectTuq.IsCustOpt(34, QStringLiteral("y")) ? EditGrade->Vesk_Grade_Name()
                                                                               : EditGrade->Grname());
            lblGradeCode->setText(EditGrade->Gcode());
        }
    }
    PlaceTabTop();
    ModifiedRows.clear();
    DataGrid* g = ActiveGrid();
    g->BeginUpdate();
    switch (iTabIdx) {
    case tabGeneral:
        LoadGeneral();
        break;
    case tabChgCom:
    case tabIntCom:
    case tabFinCom:
        LoadComments();
        break;
    case tabChgAims:
    case tabIntAims:
    case tabFinAims:
        LoadAims();
        break;
    case tabChgRes:
    case tabIntRes:
    case tabFinRes:
        LoadRestrictions();
        break;
    case tabCompanySpecs:
        LoadCompanySpecs();
        break;
    case tabScrap:
        LoadScrap();
        break;
    case tabCodeName:
        LoadCodeName();
        break;
    case tabChgFunction:
        LoadChgFunction();
        break;
    case tabDelete:
        LoadDelete();
        break;
    default:
        LoadSweep();
        break;
    }
    g->SetSelectionColors(colourOf(ZynIni.High_Bkg(), QColor(Qt::cyan)),
                          colourOf(ZynIni.High_Chr(), QColor(Qt::black)));
    g->EndUpdate();
    // Filling a grid can report changed cells, which would raise the flag and put a star on the
    // caption. Both are therefore reset as the last step, after EndUpdate.
    SetChanged(false);
    pcGradeEditing->SetCaption(iTabIdx - 1, fix(TabTable()[size_t(iTabIdx)].sTitle));
}

// Here a row is a field: 14 rows are the header and 13 captions, with the values in column 1. The
// row numbers are fixed; the cell rules use them too, for instance row 12 for the balance element
// in GridGetEditorProp.
void TfrmGradeEdit::LoadGeneral() {
    DataGrid* g = asg[tabGeneral];
    MorT = QStringLiteral("mix");
    pnlHeader->setText(fix(QStringLiteral("ggggg Information")));
    const bool adding = GradeEditMode == QLatin1String("a");
    TGrdDatTuq* gr = EditGrade;
    if (!adding && gr) {
        lblDateCreated->setText(YmdText(gr->Dcr()));
        lblDateLastChanged->setText(YmdText(gr->Dch()));
        lblDateStyle->setText(sUserDTFormat);
        lblTimesChanged->setText(QString::number(gr->Chg_Count()));
        pnlGradeChangeDates->setVisible(true);
    }
    PrepareGrid(g);
    g->SetRowCount(14);
    const QString akg = DirectTuq.Akg().trimmed();
    const QString captions[] = {QString(),
                                fix(QStringLiteral("ggggg Code")),
                                fix(QStringLiteral("ggggg Name")),
                                QStringLiteral("Standard Base Weight"),
                                QStringLiteral("Standard Cost Per/") + akg,
                                QStringLiteral("Charge Variance %"),
                                QStringLiteral("Standard Yield %"),
                                QStringLiteral("Scrap Remelt Value Per/") + akg,
                                fix(QStringLiteral("ggggg (Family) Name")),
                                QStringLiteral("Master Alloy"),
                                QStringLiteral("Evaluation Weight"),
                                fix(QStringLiteral("ggggg Account")),
                                fix(QStringLiteral("ggggg Balance Element")),
                                QStringLiteral("ZYN License Plate")};
    for (int r = 1; r <= 13; ++r)
        g->SetCells(0, r, captions[r]);
    if (!adding && gr) {
        gr->SetMorT(QStringLiteral("mix"));
        // Plant option 34 decides which of the two names of a grade is shown; SaveTab hands the
        // same option to the save, so what is shown is what is written.
        const bool alt = DirectTuq.IsCustOpt(34, QStringLiteral("y"));
        g->SetCells(1, 1, gr->Gcode().trimmed());
        g->SetCells(1, 2, (alt ? gr->Vesk_Grade_Name() : gr->Grname()).trimmed());
        g->SetCells(1, 3, numberText(gr->Stdhs()));
        g->SetCells(1, 4, numberText(gr->Stdc()));
        g->SetCells(1, 5, numberText(gr->Charge_Var()));
        g->SetCells(1, 6, numberText(gr->Stdy()));
        g->SetCells(1, 7, numberText(gr->Grv()));
        g->SetCells(1, 8, gr->Gg().trimmed());
        // Whatever is not exactly "n" shows the word for yes, so an empty entry also reads as yes.
        g->SetCells(1, 9,
                    SiteWord(gr->Malloy() != QLatin1String("n") ? QStringLiteral("vc_yes")
                                                                : QStringLiteral("vc_no")));
        g->SetCells(1, 10, numberText(gr->Grd_Def_Weight()));
        g->SetCells(1, 11, gr->Grd_Acct().trimmed());
        g->SetCells(1, 12, gr->Balel().trimmed());
        g->SetCells(1, 13, gr->Grd_License());
    } else if (adding) {
        // A new grade starts with the word for no as master alloy and with the plant's default
        // balance element.
        g->SetCells(1, 9, SiteWord(QStringLiteral("vc_no")));
        g->SetCells(1, 12, DefBal.trimmed());
    }
    g->SetReadOnly(1, 13, true);
    FinishGrid(g);
}

// The stage has to be set on the grade before Nl and Line are read, since both follow it. Rows
// stop at MaxLines, while the label shows the stored count, so the two can differ. Without
// comments the empty row from PrepareGrid stays for typing.
void TfrmGradeEdit::LoadComments() {
    DataGrid* g = ActiveGrid();
    MorT = StageOfTab(iTabIdx);
    pnlHeader->setText(stageTitle(iTabIdx) + QStringLiteral(" Comments"));
    PrepareGrid(g);
    if (EditGrade) {
        EditGrade->SetMorT(MorT);
        const int n = TGrdDatTuq::Bounded(EditGrade->Nl(), TGrdDatTuq::MaxLines);
        if (n > 0) g->SetRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            g->SetCells(0, i, QString::number(i));
            g->SetCells(1, i, EditGrade->Line(i).trimmed());
        }
        lblRecords[size_t(iTabIdx)]->setText(QString::number(EditGrade->Nl()));
    }
    FinishGrid(g);
}

void TfrmGradeEdit::LoadAims() {
    MorT = StageOfTab(iTabIdx);
    pnlHeader->setText(stageTitle(iTabIdx) + QStringLiteral(" Aims"));
    lblRecords[size_t(iTabIdx)]->setText(QString::number(LoadAimsGrid(ActiveGrid(), MorT)));
}

// Shared by the aims tabs and the F6 retrieval. The source is a stage of the grade or "spc" for
// its company specifications. Returned is the stored count, which may be more than the rows shown.
// The grade is left on the source stage, which after F6 can differ from the form's MorT;
// GridCheckBoxChange therefore sets the stage again before it refills a row.
int TfrmGradeEdit::LoadAimsGrid(DataGrid* grid, const QString& source) {
    PrepareGrid(grid);
    int count = 0;
    if (EditGrade) {
        const bool spc = source == QLatin1String("spc");
        if (!spc) EditGrade->SetMorT(source);
        count = spc ? EditGrade->Nspc() : EditGrade->Na();
        const int rows = TGrdDatTuq::Bounded(count, TGrdDatTuq::MaxAims);
        // An empty grid still needs the Del box in its one row, as the rows added later get one.
        if (rows == 0) {
            grid->AddCheckBox(1, 1, false);
        } else {
            grid->SetRowCount(rows + 1);
            for (int i = 1; i <= rows; ++i) {
                grid->SetCells(0, i, QString::number(i));
                grid->AddCheckBox(1, i, false);
                if (spc) {
                    grid->SetCells(2, i, EditGrade->Sel(i).trimmed());
                    grid->SetCells(3, i, Fixed5Text(EditGrade->Smin(i)));
                    grid->SetCells(4, i, Fixed5Text(EditGrade->Smax(i)));
                    // Specifications carry no values for the last two columns, so defaults are
                    // filled in: "100" in column 5, and in column 6 "100" when the minimum is not
                    // zero, else "9.99". A minimum of 0.5 thus gives 100 and 100, and a minimum of
                    // 0 gives 100 and 9.99.
                    grid->SetCells(5, i, QStringLiteral("100"));
                    grid->SetCells(6, i,
                                   EditGrade->Smin(i) != 0 ? QStringLiteral("100") : QStringLiteral("9.99"));
                } else {
                    grid->SetCells(2, i, EditGrade->El(i).trimmed());
                    grid->SetCells(3, i, AimLimitText(EditGrade->Amin(i)));
                    grid->SetCells(4, i, AimLimitText(EditGrade->Amax(i)));
                    grid->SetCells(5, i, DecimalsText(EditGrade->Rec(i), 2));
                    grid->SetCells(6, i, DecimalsText(EditGrade->Con(i), 2));
                }
            }
        }
    } else {
        grid->AddCheckBox(1, 1, false);
    }
    FinishGrid(grid);
    return count;
}

void TfrmGradeEdit::LoadRestrictions() {
    DataGrid* g = ActiveGrid();
    MorT = StageOfTab(iTabIdx);
    pnlHeader->setText(stageTitle(iTabIdx) + QStringLiteral(" Restrictions"));
    PrepareGrid(g);
    if (EditGrade) {
        EditGrade->SetMorT(MorT);
        // The charge stage has its own upper limit of restrictions; reading with the wrong bound
        // would cut off rows or run past the stored ones.
        const int bound =
            MorT == QLatin1String("mix") ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions;
        const int n = TGrdDatTuq::Bounded(EditGrade->Nr(), bound);
        if (n == 0) {
            g->AddCheckBox(1, 1, false);
        } else {
            g->SetRowCount(n + 1);
            for (int i = 1; i <= n; ++i) {
                g->SetCells(0, i, QString::number(i));
                LoadRestrictionRow(i);
                // The description in column 3 follows from the type letter and is not typed, so it
                // stays locked.
                g->SetReadOnly(3, i, true);
                g->AddCheckBox(1, i, false);
            }
        }
        const int stored = MorT == QLatin1String("mix")   ? EditGrade->C_Nr()
                           : MorT == QLatin1String("int") ? EditGrade->I_Nr()
                                                          : EditGrade->F_Nr();
        lblRecords[size_t(iTabIdx)]->setText(QString::number(stored));
    } else {
        g->AddCheckBox(1, 1, false);
    }
    FinishGrid(g);
}

// Writes one stored restriction into its row; the loader uses it, and so does clearing a Del box.
// The type is the first letter of the code in upper case, so "c12" gives "C". The target grid is
// chosen by MorT, which must match the active tab, and the grade must already stand on that stage.
void TfrmGradeEdit::LoadRestrictionRow(int i) {
    if (!EditGrade) return;
    const QString code = EditGrade->Rcode(i);
    const QString letter = code.trimmed().toUpper().left(1);
    SetRestrictionType(i, letter.isEmpty() ? QChar() : letter.at(0));
    DataGrid* g = Grid(MorT == QLatin1String("mix")   ? tabChgRes
                       : MorT == QLatin1String("int") ? tabIntRes
                                                      : tabFinRes);
    g->SetCells(4, i, EditGrade->Rmat(i).trimmed());
    SetRestrictionLimits(i, EditGrade->Rmin(i), EditGrade->Rmax(i), code);
    // Comes after SetRestrictionLimits, which writes a default control method into column 7 for
    // numeric types. In the other order the default would hide the stored value.
    g->SetCells(7, i, EditGrade->Polb(i));
}

// Sets the type letter and its description. A null letter empties column 2, and a letter without a
// word leaves the description as it was. The word for "Bin" comes from the plant data, the others
// from the site's own words.
void TfrmGradeEdit::SetRestrictionType(int row, QChar letter) {
    DataGrid* g = Grid(MorT == QLatin1String("mix")   ? tabChgRes
                       : MorT == QLatin1String("int") ? tabIntRes
                                                      : tabFinRes);
    g->SetCells(2, row, letter.isNull() ? QString() : QString(letter));
    const QString word = RestrictionWordName(letter);
    if (word.isEmpty()) return;
    g->SetCells(3, row, word == QLatin1String("Bin") ? DirectTuq.Bin().trimmed() : SiteWord(word));
}

void TfrmGradeEdit::SetRestrictionLimits(int row, float rmin, float rmax, const QString& code) {
    DataGrid* g = Grid(MorT == QLatin1String("mix")   ? tabChgRes
                       : MorT == QLatin1String("int") ? tabIntRes
                                                      : tabFinRes);
    // No break on purpose of the order: when more than one of the switches is set, the last in the
    // row e, s, r counts, the same as in PlantData.
    QString sw9;
    for (const char* s : {"e", "s", "r"})
        if (DirectTuq.IsStdSw(9, QString::fromLatin1(s))) sw9 = QString::fromLatin1(s);
    const TRestrictionLimits l = RestrictionLimits(
        MorT, code, rmin, rmax, sw9, SiteWord(QStringLiteral("vc_inc")), SiteWord(QStringLiteral("vc_exc")));
    // A numeric type fills the limits and the default control method. Other types may put one text
    // in column 5 and leave the rest. The loop below then opens columns 5 to 7 for numeric types
    // and locks them for the others, so a change of type also changes what can be typed.
    if (l.numeric) {
        g->SetCells(5, row, l.minText);
        g->SetCells(6, row, l.maxText);
        g->SetCells(7, row, l.ctrlDefault);
    } else if (l.minSet) {
        g->SetCells(5, row, l.minText);
    }
    for (int c = 5; c <= 7; ++c)
        g->SetReadOnly(c, row, !l.numeric);
}

// This grid has no Del column, so the element stands in column 1 and the limits in 2 and 3, one
// place to the left of the aims grids. Code shared with the aims tabs has to allow for that.
void TfrmGradeEdit::LoadCompanySpecs() {
    DataGrid* g = asg[tabCompanySpecs];
    pnlHeader->setText(QStringLiteral("Company Specifications"));
    PrepareGrid(g);
    if (EditGrade) {
        EditGrade->SetMorT(QStringLiteral("mix"));
        const int n = TGrdDatTuq::Bounded(EditGrade->Nspc(), TGrdDatTuq::MaxAims);
        if (n > 0) g->SetRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            g->SetCells(0, i, QString::number(i));
            g->SetCells(1, i, EditGrade->Sel(i).trimmed());
            g->SetCells(2, i, DecimalsText(EditGrade->Smin(i), 5));
            g->SetCells(3, i, DecimalsText(EditGrade->Smax(i), 5));
            g->SetCells(4, i, DecimalsText(EditGrade->Saim(i), 5));
        }
        lblRecords[tabCompanySpecs]->setText(QString::number(EditGrade->Nspc()));
    }
    FinishGrid(g);
}

void TfrmGradeEdit::LoadScrap() {
    DataGrid* g = asg[tabScrap];
    pnlHeader->setText(QStringLiteral("Scrap Profiles"));
    PrepareGrid(g);
    if (EditGrade) {
        EditGrade->SetMorT(QStringLiteral("mix"));
        // The rows stop at MaxScraps, while the label below shows the stored number.
        const int n = TGrdDatTuq::Bounded(EditGrade->No_Scraps(), TGrdDatTuq::MaxScraps);
        if (n > 0) g->SetRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            g->SetCells(0, i, QString::number(i));
            g->SetCells(1, i, EditGrade->Scrap_Name(i).trimmed());
            g->SetCells(2, i, EditGrade->Scrap_Class(i).trimmed());
            g->SetCells(3, i, DecimalsText(EditGrade->Scrap_Pct(i), 2));
            g->SetCells(4, i, QString::number(EditGrade->Scrap_Days(i)));
        }
        lblRecords[tabScrap]->setText(QString::number(EditGrade->No_Scraps()));
    }
    FinishGrid(g);
}

// One row for each line of the sorted list. Columns 1 and 2 show the present code and name and are
// locked; columns 3 and 4 are the ones to edit. They start with the same code and name, or with
// fields 10 and 11 for request "3". Column 0 holds the list line + 1, which SaveTab turns back
// into the grade, so it must stay as written.
void TfrmGradeEdit::LoadCodeName() {
    DataGrid* g = asg[tabCodeName];
    PrepareGrid(g);
    const TSortedGrades sorted = SortedGrades();
    const bool weight = cChgRequest == QLatin1String("3");
    if (!sorted.isEmpty()) g->SetRowCount(int(sorted.size()) + 1);
    for (int line = 0; line < sorted.size(); ++line) {
        const int r = line + 1;
        g->SetCells(0, r, QString::number(r));
        g->SetCells(1, r, GradeListField(sorted, line, 0));
        g->SetCells(2, r, GradeListField(sorted, line, 1));
        g->SetReadOnly(1, r, true);
        g->SetReadOnly(2, r, true);
        g->SetCells(3, r, GradeListField(sorted, line, weight ? 10 : 0));
        g->SetCells(4, r, GradeListField(sorted, line, weight ? 11 : 1));
    }
    lblRecords[tabCodeName]->setText(QString::number(sorted.size()));
    FinishGrid(g);
    if (!sorted.isEmpty()) g->FocusCell(3, 1);
}

void TfrmGradeEdit::LoadChgFunction() {
    DataGrid* g = asg[tabChgFunction];
    PrepareGrid(g);
    const TSortedGrades sorted = SortedGrades();
    // Four neighbouring list fields fill columns 3 to 6: request "1" shows fields 2 to 5, the
    // other requests fields 6 to 9.
    const int first = cChgRequest == QLatin1String("1") ? 2 : 6;
    if (!sorted.isEmpty()) g->SetRowCount(int(sorted.size()) + 1);
    for (int line = 0; line < sorted.size(); ++line) {
        const int r = line + 1;
        g->SetCells(0, r, QString::number(r));
        g->SetCells(1, r, GradeListField(sorted, line, 0));
        g->SetCells(2, r, GradeListField(sorted, line, 1));
        g->SetReadOnly(1, r, true);
        g->SetReadOnly(2, r, true);
        for (int k = 0; k < 4; ++k)
            g->SetCells(3 + k, r, GradeListField(sorted, line, first + k));
    }
    lblRecords[tabChgFunction]->setText(QString::number(sorted.size()));
    FinishGrid(g);
    if (!sorted.isEmpty()) g->FocusCell(3, 1);
}

void TfrmGradeEdit::LoadDelete() {
    DataGrid* g = asg[tabDelete];
    PrepareGrid(g);
    const TSortedGrades sorted = SortedGrades();
    // Pairs of grid column and list field; the order of the columns is not that of the fields.
    static const std::pair<int, int> fields[] = {{2, 0}, {3, 1}, {4, 4}, {5, 9}, {6, 2}};
    if (!sorted.isEmpty()) g->SetRowCount(int(sorted.size()) + 1);
    for (int line = 0; line < sorted.size(); ++line) {
        const int r = line + 1;
        g->SetCells(0, r, QString::number(r));
        for (const auto& [col, field] : fields)
            g->SetCells(col, r, GradeListField(sorted, line, field));
        // Each row's grade becomes the grade in work in turn.
        if (TGrdDatTuq* gr = GradeOfListLine(sorted, line)) {
            EditGrade = gr;
            g->SetCells(7, r, YmdText(gr->Dcr()));
            g->SetCells(8, r, YmdText(gr->Dch()));
        }
        g->AddCheckBox(1, r, false);
        // With the texts locked, the Del box is what the user can change here, and SaveTab takes
        // its targets from those boxes.
        for (int c = 2; c <= 8; ++c)
            g->SetReadOnly(c, r, true);
    }
    if (sorted.isEmpty()) g->AddCheckBox(1, 1, false);
    lblRecords[tabDelete]->setText(QString::number(sorted.size()));
    FinishGrid(g);
    if (!sorted.isEmpty()) g->FocusCell(2, 1);
}

void TfrmGradeEdit::LoadSweep() {
    DataGrid* g = ActiveGrid();
    PrepareGrid(g);
    // An aims sweep over the company specifications: the fifth column carries the aim value.
    if (iTabIdx == tabAddDelAim && AddDelReq == QLatin1String("all") && res_request == QLatin1String("a")) {
        // The headers are built again from the table and replace those PrepareGrid has just set;
        // the size test guards the index if the table has fewer columns.
        QStringList h = CommaTextToList(TabTable()[tabAddDelAim].sColHdrs);
        for (QString& t : h)
            t = fix(t);
        if (h.size() > 5) h[5] = QStringLiteral("Aim\r\nValue");
        g->SetColumnHeaders(h);
    }
    FinishGrid(g);
    g->FocusCell(1, 1);
}

// ---- grid handlers ----

gradeedit::TCellState TfrmGradeEdit::CellState(int col, int row) const {
    // Collects what the cell rules need besides tab and position, anew for each question, so it
    // reflects the box as it stands. A row counts as checked when it has a box and the box is
    // ticked; rows without a box count as unticked.
    TCellState st;
    const DataGrid* g = ActiveGrid();
    if (g) {
        bool checked = false;
        st.rowChecked = g->GetCheckBoxState(1, row, checked) && checked;
        st.readOnly = g->ReadOnly(col, row);
    }
    st.sweepStep = SaveRestriction != nullptr || SaveAim != nullptr;
    st.altName = DirectTuq.IsCustOpt(34, QStringLiteral("y"));
    return st;
}

// The grid's callbacks do not agree on the order of row and column: alignment, colour and the edit
// permission get the row first, the others the column. Both are plain integers, so the compiler
// does not notice a swap.
void TfrmGradeEdit::GridGetAlignment(int ARow, int ACol, Qt::Alignment& HAlign) {
    HAlign = CellAlignment(iTabIdx, cChgRequest, ARow, ACol);
}

void TfrmGradeEdit::GridGetEditorType(int ACol, int ARow, platform::EditorType& AEditor) {
    AEditor = CellEditorType(iTabIdx, cChgRequest, ARow, ACol, CellState(ACol, ARow));
}

void TfrmGradeEdit::GridGetEditorProp(int ACol, int ARow, platform::EditorProps& Props) {
    TCellState st = CellState(ACol, ARow);
    // The element list is handed over just for the balance element row, the one cell here that
    // offers it.
    if (iTabIdx == tabGeneral && ARow == 12) st.elements = EleSL;
    Props = CellEditorProps(iTabIdx, cChgRequest, ARow, ACol, st);
}

void TfrmGradeEdit::GridGetFloatFormat(int ACol, int ARow, bool& IsFloat, QString& FloatFormat) {
    // The verification grid of an aims sweep shows grade codes and answers as they are.
    if (iTabIdx == tabAddDelAim && aAims) {
        IsFloat = false;
        return;
    }
    const auto f = CellFloatFormat(iTabIdx, cChgRequest, ARow, ACol);
    IsFloat = f.has_value();
    FloatFormat = f.value_or(QString());
}

void TfrmGradeEdit::GridGetCellColor(int ARow, int ACol, bool Selected, platform::CellLook& Look) {
    // The header row and the number column keep the grid's own look. A selected cell turns silver
    // when its row is marked as the rule requires, and the grey of locked places is used for cells
    // that are not selected.
    if (ARow < 1 || ACol < 1) return;
    if (Selected) {
        const TCellState st = CellState(ACol, ARow);
        if (SelectedIsSilver(iTabIdx, ACol, st.rowChecked)) Look.Brush = platform::GridColors::Silver();
    } else if (CellIsGrey(iTabIdx, ARow, ACol)) {
        Look.Brush = platform::GridColors::LightGrey();
    }
}

void TfrmGradeEdit::GridCanEditCell(int ARow, int ACol, bool& CanEdit) {
    CanEdit = CanEditCell(iTabIdx, ACol, CellState(ACol, ARow));
}

// Decides whether leaving the last row may add another. A row whose key column is still blank
// blocks it, so empty rows do not pile up; a key of 0 or less means the tab has no such column.
// The row count is passed without the header and weighed against the plant's limit. On the sweep
// tabs a filled list means a verification step is running.
void TfrmGradeEdit::GridCanAddRow(bool& CanAdd) {
    const DataGrid* g = ActiveGrid();
    const int key = AddRowKeyColumn(iTabIdx);
    const bool keyBlank = key > 0 && g->Cells(key, g->Row()).trimmed().isEmpty();
    const bool sweep = IsAimsTab(iTabIdx) || IsRestrictionTab(iTabIdx)
                           ? false
                           : (iTabIdx == tabAddDelRes ? aRestrictions != nullptr : aAims != nullptr);
    CanAdd = CanAddRow(iTabIdx, g->RowCount() - 1, keyBlank, DirectTuq.Maxopt(), sweep);
}

// Gives a new row its starting texts, its Del box and its locked columns, so it behaves like a
// loaded one. A negative cursor column leaves the cursor where the grid put it.
void TfrmGradeEdit::GridAutoAddRow(int ARow) {
    DataGrid* g = ActiveGrid();
    const TNewRow r = NewRowContents(iTabIdx, ARow);
    for (const auto& [col, text] : r.texts)
        g->SetCells(col, ARow, text);
    if (r.delBox) g->AddCheckBox(1, ARow, false);
    for (int c : r.readOnlyCols)
        g->SetReadOnly(c, ARow, true);
    if (r.cursorCol >= 0) g->FocusCell(r.cursorCol, ARow);
}

void TfrmGradeEdit::GridSelectCell(int ACol, int ARow, bool& CanSelect) {
    Q_UNUSED(CanSelect);
    // An empty answer means the rule has no say for this cell, and F2 keeps its state.
    if (const auto f2 = F2Available(iTabIdx, cChgRequest, ARow, ACol)) mnuF2List->setEnabled(*f2);
}

void TfrmGradeEdit::GridCellsChanged(const QRect& R) {
    // The area does not matter: one changed cell marks the whole tab, since a tab is saved as a
    // whole.
    Q_UNUSED(R);
    SetChanged(true);
    if (DataGrid* g = ActiveGrid()) g->AutoSizeColumns(true, 4);
}

// ---- cell editing ----

TValErr ValErr;

// Keeps a refusal for later instead of showing it: GridCellValidate runs while the edit is still
// ending, and GridEditCellDone shows the message afterwards. There is one place for it, so a
// second refusal replaces the first.
void SetValErr(int ErrMsg, const QString& ErrFile) {
    ValErr.trigger = true;
    ValErr.ErrMsg = ErrMsg;
    ValErr.ErrFile = ErrFile;
}

TCellTable TfrmGradeEdit::GridTexts() const {
    TCellTable t;
    const DataGrid* g = ActiveGrid();
    if (!g) return t;
    t.resize(size_t(g->RowCount()));
    for (int r = 0; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            t[size_t(r)] << g->Cells(c, r);
    return t;
}

// Gathers what the cell checks need from the plant file and the grade in work, made afresh for
// each check. The counts are capped at 60 elements, 15 classes and 25 files. The two functions
// inside hold this form and the present EditGrade by pointer, so the result is for immediate use
// and not to be stored.
gradeedit::TPlantData TfrmGradeEdit::PlantData() const {
    TPlantData p;
    if (DirectTuq.IsLoaded()) {
        for (int i = 1; i <= std::min(DirectTuq.Nelmts(), 60); ++i)
            if (!DirectTuq.Vele(i).trimmed().isEmpty()) p.elements << DirectTuq.Vele(i).trimmed();
        for (int k = 1; k <= std::min(DirectTuq.Ncl(), 15); ++k)
            p.classes.emplace_back(DirectTuq.Clas(k), ClassControlMethod(DirectTuq.Porlb(k)));
        for (int k = 1; k <= std::min(DirectTuq.Nf(), 25); ++k)
            p.files << DirectTuq.Fname(k);
        for (const char* sw : {"e", "s", "r"})
            if (DirectTuq.IsStdSw(9, QString::fromLatin1(sw))) p.stdSw9 = QString::fromLatin1(sw);
    }
    if (EditGrade) {
        p.balanceElement = EditGrade->Balel();
        p.editedCode = EditGrade->Gcode();
    }
    // Another grade than the one in work, not deleted, holds the code.
    p.liveGradeCode = [edited = EditGrade](const QString& code) {
        for (int i = 0; i < GrdDatTuqs.Count(); ++i) {
            const TGrdDatTuq* g = GrdDatTuqs.Items(i);
            // The grade in work may keep its own code, and a deleted grade, flagged "y", no longer
            // blocks the code it had.
            if (g == edited || g->Grd_Rec_flag() == QLatin1String("y")) continue;
            if (IsSameText(g->Gcode().trimmed(), code.trimmed())) return true;
        }
        return false;
    };
    p.siteWord = [this](const QString& name) {
        return name == QLatin1String("Bin") ? DirectTuq.Bin().trimmed() : SiteWord(name);
    };
    return p;
}

namespace {

// Paints the data cells of a row (silver for a row marked for deletion, else the grid's own).
void paintRow(DataGrid* g, int row, bool silver) {
    for (int c = 1; c < g->ColCount(); ++c) {
        if (silver) {
            platform::CellLook look;
            look.Brush = platform::GridColors::Silver();
            look.FontColor = QColor(Qt::black);
            look.Font = g->font();
            g->SetCellLook(c, row, look);
        } else {
            g->ClearCellLook(c, row);
        }
    }
}

} // namespace

// Hands the rule a copy of the grid, the old text and the new one, and then carries out its
// answer: the corrected value, other cells of the row, a deletion mark, or a list to pick from.
// The rule itself touches no control, so effects on the window belong here. Value and Valid go
// back to the grid, which decides by them whether the edit stands.
void TfrmGradeEdit::GridCellValidate(int ACol, int ARow, QString& Value, bool& Valid) {
    DataGrid* g = ActiveGrid();
    if (!g) return;
    const TCellTable cells = GridTexts();
    TValidateIn in;
    in.tab = iTabIdx;
    in.request = cChgRequest;
    in.row = ARow;
    in.col = ACol;
    in.oldText = g->Cells(ACol, ARow);
    in.value = Value;
    in.cells = &cells;
    in.stage = MorT;
    in.sweepStep = SaveRestriction != nullptr || SaveAim != nullptr;
    const TPlantData plant = PlantData();
    const TValidateOut o = ValidateCell(in, plant);

    Value = o.value;
    Valid = o.valid;
    if (o.msg.isSet()) SetValErr(o.msg.num, o.msg.file);
    if (!o.plainError.isEmpty()) platform::dialogs().message(o.plainError, platform::MsgKind::Error);
    for (const TCellText& c : o.cells)
        g->SetCells(c.col, ARow, c.text);
    // An empty range has its end before its start, so nothing is cleared then.
    if (o.clearTo >= o.clearFrom)
        for (int c = o.clearFrom; c <= o.clearTo; ++c)
            g->SetCells(c, ARow, QString());
    if (o.markDeleted) {
        // The row is locked from column 2 on; the box in column 1 stays free, so that the deletion
        // can be taken back.
        if (!g->HasCheckBox(1, ARow)) g->AddCheckBox(1, ARow, true);
        g->SetCheckBoxState(1, ARow, true);
        for (int c = 2; c < g->ColCount(); ++c)
            g->SetReadOnly(c, ARow, true);
        paintRow(g, ARow, true);
        SetChanged(true);
    }

    if (o.pick == PickKind::None) return;
    // A list opens at the text; a pick goes into the cell (the control method of a class into
    // its column).
    bool picked = false;
    QString pick;
    switch (o.pick) {
    case PickKind::Element:
        picked = GetElement(QStringLiteral("d"), o.pickAt);
        pick = GetElementResult.Selected.trimmed();
        break;
    case PickKind::Class:
        picked = GetClass(QStringLiteral("d"), o.pickAt) && !GetClassResult.Selected.isEmpty();
        pick = GetClassResult.Selected.trimmed();
        if (picked && o.pickCtrlCol > 0)
            g->SetCells(o.pickCtrlCol, ARow, ClassControlMethod(GetClassResult.Result.value(2)));
        break;
    case PickKind::File:
        picked = GetFile(QStringLiteral("d"), o.pickAt);
        pick = GetFileResult.Selected.trimmed().toUpper();
        break;
    default:
        break;
    }
    // A pick replaces the typed text, and the rule has already said whether it then counts as
    // valid. Closing the list without a choice, or with a blank one, leaves the edit refused.
    if (picked && !pick.isEmpty()) {
        Value = pick;
        Valid = o.validAfterPick;
    } else {
        Valid = false;
    }
}

// Runs when an edit has ended, also after a refusal, because BindGrid asked for that. A refusal
// kept by SetValErr goes into the rule as pending and is shown here. The rule's answer is applied
// in order: cells and locks, the restriction type, the change marks, and finally the message and
// the cursor.
void TfrmGradeEdit::GridEditCellDone(int ACol, int ARow) {
    DataGrid* g = ActiveGrid();
    if (!g) return;
    const TCellTable cells = GridTexts();
    TEditDoneIn in;
    in.tab = iTabIdx;
    in.request = cChgRequest;
    in.row = ARow;
    in.col = ACol;
    in.cells = &cells;
    in.stage = MorT;
    in.pending = ValErr.trigger;
    in.pendingMsg = {ValErr.ErrMsg, ValErr.ErrFile};
    in.sweepStep = SaveRestriction != nullptr || SaveAim != nullptr;
    const TEditDoneOut o = EditDone(in, PlantData());

    if (o.clearPending) ValErr.trigger = false;
    for (const TCellText& c : o.cells)
        g->SetCells(c.col, ARow, c.text);
    for (const auto& [col, on] : o.readOnly)
        g->SetReadOnly(col, ARow, on);
    // A new type brings its description and its default limits. The limits start from 0 and 0 with
    // the letter itself as the code, so values of the former type do not remain in the row.
    if (!o.restrictionType.isNull()) {
        SetRestrictionType(ARow, o.restrictionType);
        SetRestrictionLimits(ARow, 0, 0, QString(o.restrictionType.toLower()));
    }
    // On the list tabs this set decides which grades SaveTab touches; a changed row that is not in
    // it would not be saved.
    if (o.markModified) ModifiedRows.insert(ARow);
    if (o.setChanged) SetChanged(true);
    if (o.show.isSet()) {
        ZynErr(o.show.num, o.show.file);
        if (o.reselect) {
            // The refused cell stays the current one, its editor open: after the grid has
            // finished the key that ended the edit (Enter would move on otherwise).
            QPointer<DataGrid> gp(g);
            QTimer::singleShot(0, this, [gp, ACol, ARow] {
                if (!gp) return;
                // The grid may already have opened the right editor again; opening it once more
                // would discard what the user has begun to type.
                if (gp->IsEditing() && gp->Col() == ACol && gp->Row() == ARow) return;
                if (gp->IsEditing()) gp->HideInplaceEdit(false);
                gp->setFocus();
                gp->FocusCell(ACol, ARow);
                gp->ShowInplaceEdit();
            });
        } else if (o.reopen) {
            g->FocusCell(ACol, ARow);
            g->setFocus();
        }
        if (o.reopen) {
            // The editor opens again once the grid has finished the edit that ended.
            QPointer<DataGrid> gp(g);
            QTimer::singleShot(0, this, [gp, ACol, ARow] {
                if (!gp) return;
                gp->FocusCell(ACol, ARow);
                gp->ShowInplaceEdit();
            });
        }
    }
    // The sweep step comes last, when the row's cells, marks and messages are settled.
    if (o.postSweep && PostSweepStep) PostSweepStep();
}

// Ticking the Del box locks and empties the ranges the rule names; clearing it unlocks them and
// brings the stored values back from the grade. Edits made in the row before it was ticked are
// therefore not restored.
void TfrmGradeEdit::GridCheckBoxChange(int ACol, int ARow, bool State) {
    DataGrid* g = ActiveGrid();
    if (!g || ACol != 1) return;
    const TCheckBoxOut o = CheckBoxRule(iTabIdx, g->ColCount(), State);
    for (int c = o.readOnlyFrom; c <= o.readOnlyTo; ++c)
        g->SetReadOnly(c, ARow, State);
    for (int c = o.clearFrom; c <= o.clearTo; ++c)
        g->SetCells(c, ARow, QString());
    if (o.refillAim && EditGrade) {
        // The stage is set first, as the getters follow it. A row beyond the stored count was
        // added in the grid and has nothing to bring back, so it stays empty: with 5 stored aims,
        // row 6 is not refilled.
        EditGrade->SetMorT(MorT);
        if (ARow <= TGrdDatTuq::Bounded(EditGrade->Na(), TGrdDatTuq::MaxAims)) {
            g->SetCells(2, ARow, EditGrade->El(ARow).trimmed());
            // the texts the loader writes, so that the row reads as it was loaded
            g->SetCells(3, ARow, AimLimitText(EditGrade->Amin(ARow)));
            g->SetCells(4, ARow, AimLimitText(EditGrade->Amax(ARow)));
            g->SetCells(5, ARow, DecimalsText(EditGrade->Rec(ARow), 2));
            g->SetCells(6, ARow, DecimalsText(EditGrade->Con(ARow), 2));
        }
    }
    if (o.refillRestriction && EditGrade) {
        EditGrade->SetMorT(MorT);
        const int bound =
            MorT == QLatin1String("mix") ? TGrdDatTuq::MaxChargeRestrictions : TGrdDatTuq::MaxRestrictions;
        if (ARow <= TGrdDatTuq::Bounded(EditGrade->Nr(), bound)) LoadRestrictionRow(ARow);
    }
    if (IsRestrictionTab(iTabIdx)) {
        // The description stays read-only whatever the box says.
        g->SetReadOnly(3, ARow, true);
        if (!State) paintRow(g, ARow, false);
    }
    if (o.deletedDelta != 0 && lblTotalRecsDeleted)
        lblTotalRecsDeleted->setText(QString::number(lblTotalRecsDeleted->text().toInt() + o.deletedDelta));
    SetChanged(true);
}

// Asks the key rule what a key means on this tab and carries it out. Setting Key to 0 tells the
// grid that the key has been used; left as it is, the grid goes on with its own handling.
void TfrmGradeEdit::GridKeyDn(int& Key, Qt::KeyboardModifiers Shift) {
    DataGrid* g = ActiveGrid();
    if (!g) return;
    const bool altOnly =
        (Shift & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) == Qt::AltModifier;
    const int row = g->Row();
    const KeyAction action = GridKeyRule(iTabIdx, Key, altOnly, row, g->RowCount());
    switch (action) {
    case KeyAction::ToggleDel: {
        if (g->IsEditing()) return; // Delete inside an editor deletes text
        // Comment rows are loaded without a box, so the first Delete adds an empty one and then
        // ticks it, and the row turns silver. A second Delete clears the box and the grid's own
        // look returns.
        bool state = false;
        if (!g->HasCheckBox(1, row)) g->AddCheckBox(1, row, false);
        g->GetCheckBoxState(1, row, state);
        g->SetCheckBoxState(1, row, !state);
        paintRow(g, row, !state);
        g->FocusCell(1, row);
        SetChanged(true);
        Key = 0;
        break;
    }
    case KeyAction::ProceedForward:
    case KeyAction::ProceedBackward:
        // Without a hook the key is left to the grid instead of being swallowed.
        if (MovePageStep) {
            Key = 0;
            MovePageStep(action == KeyAction::ProceedForward);
        }
        break;
    case KeyAction::FindNext:
        if (FindNextDelete) FindNextDelete();
        Key = 0;
        break;
    case KeyAction::FocusSearch:
        if (eDeleteSearch) eDeleteSearch->setFocus();
        Key = 0;
        break;
    case KeyAction::None:
        break;
    }
}

// Lets the user pick the name that belongs to a restriction type and writes it into nameCol. The
// type decides which list opens; for a code list the "i" call asks first whether it can be used. A
// chosen class also fills its control method when ctrlCol is above 0. False means that no name was
// written, and callers mark the tab as changed on true alone.
bool TfrmGradeEdit::PickRestrictionName(int row, int nameCol, int ctrlCol, QChar type) {
    DataGrid* g = ActiveGrid();
    if (!g) return false;
    const TF2List l = RestrictionNameList(type, ctrlCol);
    const QString at = g->Cells(nameCol, row);
    bool picked = false;
    QString pick;
    switch (l.kind) {
    case PickKind::Code: {
        const QString kind(l.codeKind);
        if (!GetTEditCode(QStringLiteral("i"), QString(), kind)) return false;
        picked = GetTEditCode(QStringLiteral("d"), at, kind);
        pick = GetTEditCodeResult.Selected;
        break;
    }
    case PickKind::Class:
        picked = GetClass(QStringLiteral("d"), at) && !GetClassResult.Selected.isEmpty();
        pick = GetClassResult.Selected;
        if (picked && ctrlCol > 0) g->SetCells(ctrlCol, row, ClassControlMethod(GetClassResult.Result.value(2)));
        break;
    case PickKind::File:
        picked = GetFile(QStringLiteral("d"), at);
        pick = GetFileResult.Selected;
        break;
    case PickKind::Material:
        picked = GetMaterialLot(QStringLiteral("d"), at, l.byName ? QStringLiteral("m") : QStringLiteral("l"),
                                QString(l.materialKind));
        pick = GetMaterialLotResult.Selected;
        break;
    default:
        return false;
    }
    if (!picked) return false;
    pick = pick.trimmed();
    if (l.upper) pick = pick.toUpper();
    g->SetCells(nameCol, row, pick);
    g->FocusCell(nameCol, row);
    g->ShowInplaceEdit();
    return true;
}

// Opens the list that fits the cell under the cursor. An open editor is closed first, so that the
// text the list starts from is the grid's. The restriction type is needed for name cells and
// stands in column 1 on tab 16 but in column 2 on the restriction tabs.
void TfrmGradeEdit::mnuF2ListClick() {
    DataGrid* g = ActiveGrid();
    if (!g || !mnuF2List->isEnabled()) return;
    if (g->IsEditing()) g->HideInplaceEdit(false);
    const int row = g->Row(), col = g->Col();
    const QString typeCell = iTabIdx == tabAddDelRes
                                 ? g->Cells(1, row)
                                 : (IsRestrictionTab(iTabIdx) ? g->Cells(2, row) : QString());
    const auto available = [](QChar kind) {
        return GetTEditCode(QStringLiteral("i"), QString(), QString(kind));
    };
    const TPlantData plant = PlantData();
    const TF2List l = F2ListRule(iTabIdx, cChgRequest, row, col, typeCell, plant, available);
    const QString at = l.atCell ? g->Cells(col, row) : QString();
    // Writes a pick the way the rule wants it, trimmed or in upper case. No edit takes place in
    // the cell, so the changed mark and, on tabs 13 and 14, the row for SaveTab are set here.
    auto put = [&](QString text) {
        if (l.trim) text = text.trimmed();
        if (l.upper) text = text.toUpper();
        g->SetCells(col, row, text);
        SetChanged(true);
        if (iTabIdx == tabCodeName || iTabIdx == tabChgFunction) ModifiedRows.insert(row);
    };
    switch (l.kind) {
    case PickKind::None:
        return;
    case PickKind::CodeMissing:
        ZynErr(16, QStringLiteral("2"));
        return;
    case PickKind::Code:
        if (GetTEditCode(QStringLiteral("d"), at, QString(l.codeKind))) put(GetTEditCodeResult.Selected);
        return;
    case PickKind::Element:
        if (GetElement(QStringLiteral("d"), at)) put(GetElementResult.Selected);
        return;
    case PickKind::RestrictType:
        if (GetRestrictCode(QStringLiteral("d"), at)) {
            // The cell holds the type as one letter, whereas the sweep's restriction tab shows the
            // word for it and takes the second result column.
            put(GetRestrictCodeResult.Selected.trimmed().left(1));
            GridEditCellDone(col, row); // the description and limits of the type
        }
        return;
    case PickKind::RestrictTypeWord:
        if (GetRestrictCode(QStringLiteral("d"), at)) {
            put(GetRestrictCodeResult.Result.value(1));
            GridEditCellDone(col, row);
        }
        return;
    case PickKind::CtrlMeth:
        if (GetCtrlMeth(QStringLiteral("d"), at)) put(GetCtrlMethResult.Selected.left(1));
        return;
    case PickKind::Class:
        if (IsRestrictionTab(iTabIdx) || iTabIdx == tabAddDelRes) {
            if (PickRestrictionName(row, col, l.ctrlCol, QLatin1Char('C'))) SetChanged(true);
        } else if (GetClass(QStringLiteral("d"), at) && !GetClassResult.Selected.isEmpty()) {
            put(GetClassResult.Selected);
        }
        return;
    case PickKind::File:
    case PickKind::Material:
        if (IsRestrictionTab(iTabIdx) || iTabIdx == tabAddDelRes) {
            const QString t = typeCell.trimmed();
            QChar letter = t.isEmpty() ? QChar() : t.at(0).toUpper();
            // On the sweep tab the type is a word of the site, and its first letter normally gives
            // the type. The words of vc_loc and vc_mtype are the exceptions and are matched whole,
            // giving O and T whatever letter they begin with.
            if (iTabIdx == tabAddDelRes) {
                if (t.compare(plant.word(QStringLiteral("vc_loc")), Qt::CaseInsensitive) == 0)
                    letter = QLatin1Char('O');
                else if (t.compare(plant.word(QStringLiteral("vc_mtype")), Qt::CaseInsensitive) == 0)
                    letter = QLatin1Char('T');
            }
            if (PickRestrictionName(row, col, l.ctrlCol, letter)) SetChanged(true);
        } else if (GetMaterialLot(QStringLiteral("d"), at,
                                  l.byName ? QStringLiteral("m") : QStringLiteral("l"),
                                  QString(l.materialKind))) {
            put(GetMaterialLotResult.Selected);
        }
        return;
    }
}

// ---- the main window's commands ----

TChangeAllRequest ChangeAllRequest(int iChoice) {
    using M = TChangeAllRequest::Mask;
    // Turns the chosen option into the request and the way to its stage mask: the plant's own, one
    // the user is asked for, or a blank one. Option 1 gives "aim" with a question, option 3 "spe"
    // with a blank mask. Several options share a request, such as 5 and 10 with "n". An unknown
    // option gives an empty request, which PrepareExecute puts to its test for known requests.
    switch (iChoice) {
    case 0:
        return {QStringLiteral("all"), M::Plant};
    case 1:
        return {QStringLiteral("aim"), M::Ask};
    case 2:
        return {QStringLiteral("res"), M::Ask};
    case 3:
        return {QStringLiteral("spe"), M::Blank};
    case 4:
        return {QStringLiteral("co"), M::Ask};
    case 5:
    case 10:
        return {QStringLiteral("n"), M::Plant};
    case 7:
    case 9:
    case 12:
    case 14:
        return {QStringLiteral("1"), M::Plant};
    case 8:
        return {QStringLiteral("gen"), M::Plant};
    case 16:
        return {QStringLiteral("srp"), M::Plant};
    case 17:
        return {QStringLiteral("3"), M::Plant};
    case 6:
    case 11:
    case 13:
    case 15:
        return {QStringLiteral("2"), M::Plant};
    default:
        return {QString(), M::Plant};
    }
}

// Connects the main window's commands with this editor. The form lives on the stack for one modal
// run, so its destructor withdraws an unsaved add at the latest when the handler ends. When
// Execute returns false the menu level is shown again.
void RegisterGradeEditHandlers() {
    TfMain::SetTargetHandler(TCommandTarget::AddGrade, [](TfMain& main) {
        // An add has no list line, hence the index -1; the grade is made in PrepareExecute.
        TfrmGradeEdit f(&main);
        if (!f.Execute(-1, QStringLiteral("a"), QStringLiteral("one"), DirectTuq.Cif_aims()))
            main.ShowMenuLevel(main.MenuLevel());
    });
    TfMain::SetTargetHandler(TCommandTarget::DeleteGrade, [](TfMain& main) {
        TfrmGradeEdit f(&main);
        if (!f.Execute(0, QStringLiteral("d"), QStringLiteral("del"), DirectTuq.Cif_aims()))
            main.ShowMenuLevel(main.MenuLevel());
    });
    TfMain::SetTargetHandler(TCommandTarget::ChangeOne, [](TfMain& main) {
        if (!GetGrade(QStringLiteral("d"), QString())) {
            main.ShowMenuLevel(main.MenuLevel());
            return;
        }
        // The picked code is turned into a line of the sorted list, because that is the numbering
        // PrepareExecute expects.
        const int idx = main.FindGradeListIndex(GetGradeResult.Selected);
        TfrmGradeEdit f(&main);
        if (!f.Execute(idx, QStringLiteral("c"), QStringLiteral("one"), DirectTuq.Cif_aims()))
            main.ShowMenuLevel(main.MenuLevel());
    });
    TfMain::SetTargetHandler(TCommandTarget::ChangeAll, [](TfMain& main) {
        int iChoice = 0;
        {
            TfGradeChgAll chg(&main);
            if (!chg.Execute(iChoice)) return;
        }
        const TChangeAllRequest req = ChangeAllRequest(iChoice);
        QString cif = DirectTuq.Cif_aims();
        if (req.mask == TChangeAllRequest::Mask::Blank) {
            cif = QStringLiteral("   ");
        } else if (req.mask == TChangeAllRequest::Mask::Ask) {
            TfAskWhat ask(&main);
            if (!ask.Execute(DirectTuq.Cif_aims())) return;
            cif = ask.cResult;
        }
        TfrmGradeEdit f(&main);
        if (!f.Execute(0, QStringLiteral("c"), req.What, cif)) main.ShowMenuLevel(main.MenuLevel());
    });
}

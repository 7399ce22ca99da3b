/*
 * Runs the main window of a menu-driven grade editor, along with the free functions behind it for
 * start switches, the sorted grade list and the menu tables. Button clicks, Return, letter keys
 * and the start command meet in RunMenuCommand, which asks CommandStep what a number means at the
 * current level, then redraws the menu or runs the handler registered for the target. The
 * constructor loads configuration, settings and grades in a fixed order and may ask for the
 * program's end; the rest of the start waits in FirstActivation until the window is shown. iMnuLvl
 * holds the current menu level, and m_endRequested, once set, stops the remaining start and the
 * saving of the window state.
 */
#include "uMain.h"

#include "engine/uRecordFile.h"

#include "iLodrex.h"
#include "udmHelpKludge.h"
#include "messages/iProgData.h"
#include "platform/CrashHandler.h"
#include "platform/Dialogs.h"
#include "config/uDirectTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"
#include "messages/uLogStartup.h"
#include "messages/uShop.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "messages/uZynLogging.h"
#include "config/uZynSite.h"
#include "messages/uZynUtils.h"
#include "forms/udmSettings.h"
#include "messages/udmZynMsgsDb.h"
#include "forms/uFormUtils.h"
#include "platform/WindowFit.h"
#include "forms/uZynUtilsLite.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

// The constructor points this at the newest window; as a QPointer it reads null once that window
// is destroyed.
QPointer<TfMain> fMain;

// ---- start switches ----

TStartSwitches ParseStartSwitches(const QStringList& args) {
    TStartSwitches s;
    s.help = FindSwitch(args, QStringLiteral("h"));
    s.debug = FindSwitch(args, QStringLiteral("debug"));
    s.keepOnTop = FindSwitch(args, QStringLiteral("KeepOnTop"));
    // Later switches of this order win.
    const std::pair<const char*, int> commands[] = {{"fa", 1}, {"fc", 2}, {"fd", 3}, {"fh", 4}, {"fm", 5}, {"fv", 7}};
    // The loop does not stop at the first match, so "fa" together with "fv" gives 7. Number 6 is
    // missing from the table because it depends on two switches and is set below.
    for (const auto& [name, idx] : commands)
        if (FindSwitch(args, QLatin1String(name))) s.cmdIdx = idx;
    s.update = FindSwitch(args, QStringLiteral("fu"));
    // "i" counts only together with "fu". The pair asks for the unattended import and leaves
    // cmdIdx as the table set it; "fu" alone overrides the table with 6, the utilities entry of
    // the main menu.
    s.import = s.update && FindSwitch(args, QStringLiteral("i"));
    if (s.update && !s.import) s.cmdIdx = 6;
    return s;
}

// ---- the sorted grade list ----

QString TGradeListLine::Field(int f) const {
    // The field number one past the last stands for the grade's position, given as text, so a
    // caller can treat it as a further column. Other numbers outside the range give an empty
    // string.
    if (f >= 0 && f < FieldCount) return fields[size_t(f)];
    if (f == FieldCount) return QString::number(index);
    return QString();
}

// Each field is followed by a bar, the last one too, so the position always stands after the final
// bar. This text is what the list is sorted by.
QString TGradeListLine::Text() const {
    QString s;
    for (const QString& f : fields) s += f + QLatin1Char('|');
    return s + QString::number(index);
}

// The order of the fields decides the sort order, and FindGradeListIndex relies on the code being
// field 0. The alloy column shows the "no" word only for exactly "n"; an empty or other value
// gives the "yes" word.
TGradeListLine SortedGradeLine(const TGrdDatTuq& g, int index, const TGradeListWords& words) {
    const QString name = words.useAltName ? g.Vesk_Grade_Name().trimmed() : g.Grname().trimmed();
    const QString alloy = g.Malloy() != QLatin1String("n") ? words.yes.trimmed() : words.no.trimmed();
    TGradeListLine line;
    line.index = index;
    line.fields = {
        g.Gcode(),
        name,
        g.Balel().trimmed(),
        FloatToStr(double(g.Stdhs())),
        g.Gg().trimmed(),
        alloy,
        FloatToStr(double(g.Stdc())),
        FloatToStr(double(g.Grv())),
        FloatToStr(double(g.Stdy())),
        g.Grd_Acct(),
        FloatToStr(double(g.Grd_Def_Weight())),
        FloatToStr(double(g.Charge_Var())),
    };
    return line;
}

namespace {
// Sort class of a character: marks and separators (the field separator "|" among them) before
// digits, digits before letters; letters without regard to case.
int sortClass(QChar c) {
    if (c.isLetter()) return 2;
    if (c.isDigit()) return 1;
    return 0;
}
} // namespace

// The first differing character decides, by class and then by case-folded value; if one text is
// the start of the other, the shorter comes first. Because a bar sorts before a digit, code "A"
// ("A|...") comes before "A1". Digits compare one by one, not as numbers, so "10" comes before
// "9".
int CompareGradeLines(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i), cb = b.at(i);
        const int ka = sortClass(ca), kb = sortClass(cb);
        if (ka != kb) return ka < kb ? -1 : 1;
        const QChar la = ca.toCaseFolded(), lb = cb.toCaseFolded();
        if (la != lb) return la.unicode() < lb.unicode() ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Packs the order of CompareGradeLines into one string, so that sorting needs no class lookup or
// case folding per comparison. The class sits above the low 16 bits and the folded character in
// them: "a" becomes 0x20061, "1" becomes 0x10031 and "|" becomes 0x7C. A change to either function
// must be made in both, or the two orders drift apart.
std::u32string GradeLineSortKey(const QString& line) {
    std::u32string key;
    key.reserve(size_t(line.size()));
    for (const QChar c : line)
        key.push_back(char32_t(sortClass(c)) << 16 | char32_t(c.toCaseFolded().unicode()));
    return key;
}

TSortedGrades BuildSortedGrades(const TGrdDatTuqs& grades, const TGradeListWords& words) {
    std::vector<std::pair<std::u32string, TGradeListLine>> keyed;
    for (int i = 0; i < grades.Count(); ++i) {
        const TGrdDatTuq& g = *grades.Items(i);
        // Flagged records are left out, but the others keep their position in grades: with three
        // records and the second flagged, the lines carry 0 and 2. The index of a line is
        // therefore not its place in the sorted list.
        if (g.Grd_Rec_flag() == QLatin1String("y")) continue;
        TGradeListLine line = SortedGradeLine(g, i, words);
        // std::move is only a cast here; the line is emptied when the pair is constructed, by
        // which time the key has been made from its text.
        keyed.emplace_back(GradeLineSortKey(line.Text()), std::move(line));
    }
    // Lines with equal fields are still told apart by the position at their end, compared as text,
    // so position 10 comes before position 9.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TSortedGrades l;
    l.reserve(qsizetype(keyed.size()));
    for (auto& k : keyed) l << std::move(k.second);
    return l;
}

// Returns a place in sortedGrades, not a position in the grade records; use the index of the line
// found for that. The search runs to the end, so the last of several equal codes wins, and -1
// means none matched.
int FindGradeListIndex(const TSortedGrades& sortedGrades, const QString& Code) {
    int found = -1;
    const QString want = Code.trimmed();
    for (int i = 0; i < sortedGrades.size(); ++i) {
        if (IsSameText(sortedGrades.at(i).fields[0], want)) found = i;
    }
    return found;
}

// ---- menus ----

namespace {

// A level without a case of its own gets the main table, as MenuTitle does for the title.
const std::vector<TGradd>& MenuTable(int level) {
    switch (level) {
    case MenuChange:
        return ChangeMenuTable();
    case MenuHistory:
        return HistoryMenuTable();
    case MenuUtil:
        return UtilMenuTable();
    default:
        return MainMenuTable();
    }
}

} // namespace

QStringList MenuCaptions(int level) {
    QStringList l;
    const auto& t = MenuTable(level);
    // Entry 0 of a table is not a command. Skipping it makes caption 0 belong to command 1, the
    // offset that RunMenuCommand adds back.
    for (size_t i = 1; i < t.size(); ++i) {
        const QString title = FixMsg(t[i].sTitle, true);
        l << (level == MenuMain ? t[i].sShortCut + QStringLiteral(" - ") + title : title);
    }
    return l;
}

// A submenu takes its title from the main menu entry that opens it. Entries 2, 4 and 6 must stay
// in step with the same numbers in CommandStep.
QString MenuTitle(int level, const QString& programTitle) {
    switch (level) {
    case MenuChange:
        return FixMsg(MainMenuTable()[2].sTitle, true);
    case MenuHistory:
        return FixMsg(MainMenuTable()[4].sTitle, true);
    case MenuUtil:
        return FixMsg(MainMenuTable()[6].sTitle, true);
    default:
        return FixMsg(programTitle, true);
    }
}

// Returns a button index from 0, or -1 when the key means nothing at this level. The order of the
// letters is the order of the main menu: "d" is found at 2, which RunMenuCommand turns into
// command 3, deleting a grade. Inserting a menu entry means changing this string as well.
int KeyCommand(int level, QChar key) {
    const QChar k = key.toUpper();
    if (level == MenuMain) {
        const QString keys = QStringLiteral("ACDHMUV");
        return int(keys.indexOf(k));
    }
    if (level == MenuChange) {
        if (k == QLatin1Char('O')) return 0;
        if (k == QLatin1Char('A')) return 1;
    }
    return -1;
}

// Only describes a command and changes nothing itself; RunMenuCommand acts on the answer. A step
// can ask for the user test, name a level to switch to and name a target to run. Numbers outside
// the cases leave the step as it was constructed.
TCommandStep CommandStep(int level, int no) {
    using T = TCommandTarget;
    TCommandStep s;
    switch (level) {
    case MenuMain:
        switch (no) {
        case 1: s = {true, std::nullopt, T::AddGrade}; break;
        case 2: s = {true, MenuChange, T::None}; break;
        case 3: s = {true, MenuMain, T::DeleteGrade}; break;
        case 4: s = {true, MenuHistory, T::None}; break;
        case 5: s = {false, std::nullopt, T::CopyGrade}; break;
        case 6: s = {true, MenuUtil, T::None}; break;
        case 7: s = {false, std::nullopt, T::ViewSpecs}; break;
        }
        break;
    case MenuChange:
        if (no == 1) s.target = T::ChangeOne;
        if (no == 2) s.target = T::ChangeAll;
        break;
    case MenuHistory: {
        const T t[] = {T::HistoryByDate, T::HistoryByGrade, T::HistoryByCode, T::HistoryByUser};
        if (no >= 1 && no <= 4) s.target = t[no - 1];
        break;
    }
    case MenuUtil: {
        const T t[] = {T::AddRestriction, T::DeleteRestriction, T::AddAim, T::DeleteAim, T::ExportGrades, T::ImportGrades};
        if (no >= 1 && no <= 6) s.target = t[no - 1];
        // A sweep starts from the main menu.
        if (no >= 1 && no <= 4) s.showLevel = MenuMain;
        break;
    }
    }
    return s;
}

QString TargetName(TCommandTarget t) {
    // There is no default label, so a compiler that checks enum switches can report a new target
    // that has no name here.
    switch (t) {
    case TCommandTarget::AddGrade: return QStringLiteral("Adding a grade");
    case TCommandTarget::DeleteGrade: return QStringLiteral("Deleting a grade");
    case TCommandTarget::ChangeOne: return QStringLiteral("Changing one grade");
    case TCommandTarget::ChangeAll: return QStringLiteral("Changing all grades");
    case TCommandTarget::CopyGrade: return QStringLiteral("Copying a grade");
    case TCommandTarget::ViewSpecs: return QStringLiteral("The specification reports");
    case TCommandTarget::HistoryByDate:
    case TCommandTarget::HistoryByGrade:
    case TCommandTarget::HistoryByCode:
    case TCommandTarget::HistoryByUser: return QStringLiteral("The change history reports");
    case TCommandTarget::AddRestriction:
    case TCommandTarget::DeleteRestriction:
    case TCommandTarget::AddAim:
    case TCommandTarget::DeleteAim: return QStringLiteral("The sweeping changes");
    case TCommandTarget::ExportGrades: return QStringLiteral("The grade export");
    case TCommandTarget::ImportGrades: return QStringLiteral("The grade import");
    case TCommandTarget::None: break;
    }
    return QString();
}

namespace {

std::map<TCommandTarget, TfMain::TTargetHandler>& targetHandlers() {
    // A static inside the function is built on first use, so handlers can be registered even while
    // other static objects are still being set up.
    static std::map<TCommandTarget, TfMain::TTargetHandler> m;
    return m;
}

} // namespace

// A second handler for the same target replaces the first. An empty handler counts as none, since
// RunTarget tests it before the call.
void TfMain::SetTargetHandler(TCommandTarget t, TTargetHandler h) { targetHandlers()[t] = std::move(h); }

// ---- the window ----

TfMain::TfMain(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
    fMain = this;
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Grade Editor"));
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);

    // Controls.
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    pnlTop = new QLabel(central);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setFrameShape(QFrame::Panel);
    pnlTop->setFrameShadow(QFrame::Raised);
    pnlTop->setMinimumHeight(30);
    v->addWidget(pnlTop);
    pnlMenu = new QWidget(central);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    btgLayout = new QVBoxLayout(pnlMenu);
    btgLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    btgTOC = new QButtonGroup(this);
    connect(btgTOC, &QButtonGroup::idClicked, this, &TfMain::btgTOCButtonClicked);
    v->addWidget(pnlMenu, 1);
    auto* pnlBtm = new QWidget(central);
    auto* h = new QHBoxLayout(pnlBtm);
    gpbProceed = new QGroupBox(pnlBtm);
    auto* gh = new QHBoxLayout(gpbProceed);
    btnCancel = new QPushButton(QStringLiteral("Exit"), gpbProceed);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk = new QPushButton(QStringLiteral("&Proceed"), gpbProceed);
    btnOk->setVisible(false);
    gh->addWidget(btnCancel);
    gh->addWidget(btnOk);
    h->addStretch();
    h->addWidget(gpbProceed);
    h->addStretch();
    v->addWidget(pnlBtm);
    setCentralWidget(central);
    connect(btnCancel, &QPushButton::clicked, this, &TfMain::btnCancelClick);

    mnuAbout = menuBar()->addAction(QStringLiteral("&About"), this, &TfMain::mnuAbtAboutClick);
    mnuAbtManual = menuBar()->addAction(QStringLiteral("&Reference Manual"), this, &TfMain::mnuAbtManualClick);
    mnuF10 = menuBar()->addAction(QStringLiteral("<Esc>-Cancel"), this, &TfMain::btnCancelClick);
    // Escape itself is handled in keyPressEvent; this shortcut gives F10 the same effect.
    mnuF10->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(mnuF10);

    const QList<QLabel*> panels = TStatusPanels::Add(statusBar(), 7);
    for (int i = 0; i < 7; ++i) {
        SB[size_t(i)] = panels.at(i);
        SB[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    statusBar()->setSizeGripEnabled(false);
    // Must come before RestoreWindowState, which holds the stored size to this minimum. It is
    // repeated after the user settings, which may change the font and so the height of the menu
    // bar.
    UpdateMinimumSize();
    tmrClock.setInterval(1000);
    connect(&tmrClock, &QTimer::timeout, this, &TfMain::tmrClockTimer);

    // 1-3: program record, window state.
    bStartup = true;
    GradeLogAskReason = false;
    const QString exe = QCoreApplication::applicationFilePath();
    Prog.AppName = QFileInfo(exe).completeBaseName();
    Prog.PgmVal = 0;
    Prog.Pgm = QStringLiteral("b");
    Prog.SysPgm = QStringLiteral("Lodrex");
    Prog.SysFrm = QStringLiteral("Main");
    Prog.SysNam = QStringLiteral("Grade Editor");
    // This is the directory the program was started in, not the one the executable lies in. The
    // ini file, the program log and the crash reports all go by it.
    Prog.UserDir = IncludeTrailingPathDelimiter(QDir::currentPath());
    Prog.IniFile = QFileInfo(exe).completeBaseName() + QStringLiteral(".ini");
    Prog.FullIniFile = Prog.UserDir + Prog.IniFile;
    pnlTop->setText(Prog.SysNam);
    // Needs FullIniFile and the object name, both set above: the name is the group in the ini
    // file.
    RestoreWindowState();

    // 4: the program log lies in the start folder, one file a year, no date in its name.
    LogFileDir = Prog.UserDir;
    LogFileChg = fcYearly;
    LogDateApp = daNone;

    // 5: the shared state; a failed load ends the program at the first activation.
    const bool shopLoaded = LoadShop(QStringLiteral("mix"));

    // 6-7: crash reports, site number, messages database.
    platform::InstallCrashHandler(Prog.UserDir, Prog.AppName, Prog.FileVer);
    Prog.CompNoStr = ZynSite.CompNoStr();
    Prog.HelpDbFile = Shop.ZynMsgsDbFile;

    // 8: messages database and user settings.
    // The main window makes both data modules and they live as long as it does.
    if (!dmZynMsgsDb) new TdmZynMsgsDb(this);
    new TdmSettings(this);
    ApplyUserSettings();

    UpdateMinimumSize();

    // 9: caption.
    setWindowTitle(Prog.FormCaption(QString(), DirectTuq.Cname()));

    // 10-11: help file and manual.
    QString found;
    // The second name is tried only when the first is not found, so a .chm file is preferred to a
    // .hlp file.
    if (Prog.FindHelpFile(QStringLiteral("wlodrex.chm"), ZynIni.HelpDir(), found) ||
        Prog.FindHelpFile(QStringLiteral("wlodrex.hlp"), ZynIni.HelpDir(), found)) {
        Prog.HelpFile = found;
        Prog.HelpFileTitle = QStringLiteral("Grade Editor");
    } else {
        mnuAbout->setVisible(false);
    }
    if (Prog.FindHelpFile(QStringLiteral("wlodrex.pdf"), ZynIni.HelpDir(), found)) {
        FHelpPdf = found;
        mnuAbtManual->setToolTip(found);
    } else {
        mnuAbtManual->setVisible(false);
    }

    // 12-14: switches, debug file, help switch.
    m_switches = ParseStartSwitches(args);
    Prog.LogIt(m_switches.debug, true);
    if (m_switches.help) {
        ZynHelp(3, QStringLiteral("p"), false, QString());
        // Setting the flag keeps FirstActivation from running and SaveWindowState from writing.
        // Menus and grade lists are not built on this path.
        m_endRequested = true;
        ZynExit(1);
        return;
    }

    // 15: the start command.
    iMnuIdx = 0;
    iMnuLvl = 0;
    iCmdIdx = m_switches.cmdIdx;

    // 16: the user test.
    if (!UserMayChangeGrades()) {
        // Abort already ends the program with 93; any other answer ends it here.
        if (ZynErr(55, QStringLiteral("3")) == mrAbort)
            m_endRequested = true;
        else
            RequestEnd(0);
        return;
    }

    // 17: menus, grade files, sorted grade list.
    ShowMenuLevel(0);
    // Without the configuration there is no home directory to read grades from; the first
    // activation says so and ends the program.
    if (shopLoaded) {
        // The order matters: the sorted list is built from the records that this call reads into
        // GrdDatTuqs.
        LoadLodrexTuq();
        LoadSortedGrades();
    }
    SetUniformAllForms();

    // 18: unattended import.
    if (m_switches.import) {
        // The handler runs inside the constructor, before the window is shown, and the exit code
        // is read only after it has returned.
        RunTarget(TCommandTarget::ImportGrades);
        RequestEnd(m_unattendedExit);
        return;
    }
}

TfMain::~TfMain() {
    if (dmHelpKludge) dmHelpKludge->CloseHelpWnd();
    // Covers a window destroyed without having been closed; after a normal close it writes the
    // state a second time.
    SaveWindowState();
    FreeShop();
    GrdPtrTuqs.Clear();
    // A newer window may have taken over the pointer, which must then be left alone.
    if (fMain == this) fMain = nullptr;
}

// Qt ignores exit() while no event loop is running. The queued call waits for the loop, so the
// request also works from the constructor. The flag is set at once, so that nothing else of the
// start runs in the meantime.
void TfMain::RequestEnd(int code) {
    m_endRequested = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Queued on the window: an end asked by a window that is gone by then ends nothing.
    QMetaObject::invokeMethod(this, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

bool TfMain::LoadLodrexTuq() {
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    // Both files of one commit: another grade editor's save lands before or after, never between.
    rec::PairLoad one(home + QStringLiteral("grdptr.tuq"));
    // If the first file fails, the second is not read and GrdDatTuqs keeps what it held.
    if (!GrdPtrTuqs.Execute(home + QStringLiteral("grdptr.tuq"), false)) return false;
    return GrdDatTuqs.Execute(home + QStringLiteral("grddat.tuq"), false);
}

// Replaces the whole list. Its lines hold positions in GrdDatTuqs, so it has to be called again
// whenever records are added, removed or reordered there, or the positions point at other grades.
void TfMain::LoadSortedGrades() {
    const QString key = IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("grddat.key");
    // A key file found here is deleted without being read; the list comes from the records in
    // memory.
    if (QFileInfo::exists(key)) QFile::remove(key);
    TGradeListWords w;
    w.useAltName = DirectTuq.IsCustOpt(34, QStringLiteral("y"));
    w.yes = ZynComTuq.GetVarByVarName(QStringLiteral("vc_yes"));
    w.no = ZynComTuq.GetVarByVarName(QStringLiteral("vc_no"));
    m_sortedGrades = BuildSortedGrades(GrdDatTuqs, w);
}

// The leading :: is needed: without it the lookup stops at this one-argument member and the call
// does not compile.
int TfMain::FindGradeListIndex(const QString& Code) const { return ::FindGradeListIndex(m_sortedGrades, Code); }

void TfMain::ApplyUserSettings() {
    if (!dmSettings) return;
    dmSettings->LoadSettings(QString());
    dmSettings->ApplySettings(this);
}

void TfMain::ShowMenuLevel(int Level) {
    // A level may be rebuilt from its own button's click: the old buttons go once the event
    // that is using them is done.
    for (QAbstractButton* b : btgTOC->buttons()) {
        // Leaving the group frees the ids for the new buttons, so that button(0) finds the new
        // first one. The loop runs over a copy of the list, so removing from the group is harmless
        // to it.
        btgTOC->removeButton(b);
        btgLayout->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    // Only the main level sets iMnuLvl here. For a submenu the caller must have set it already, or
    // keys and clicks would be read for the wrong level.
    if (Level == MenuMain) {
        iBtnCnt = 7;
        iMnuIdx = 0;
        iMnuLvl = 0;
    }
    const QStringList captions = MenuCaptions(Level);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], pnlMenu);
        b->setFixedSize(438, 30);
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
        // The id is the caption's index, which the group passes to btgTOCButtonClicked: id 0 is
        // command 1.
        btgTOC->addButton(b, i);
        btgLayout->addWidget(b);
    }
    pnlTop->setText(MenuTitle(Level, Prog.SysNam));
    FocusMenu();
}

void TfMain::UpdateMinimumSize() {
    // The minimum is the client area's: below the menu bar, whose height follows the font.
    setMinimumSize(MinClientWidth, MinClientHeight + menuBar()->sizeHint().height());
}

void TfMain::FocusMenu() {
    if (QAbstractButton* first = btgTOC->button(0)) first->setFocus(Qt::OtherFocusReason);
}

QWidget* TfMain::FocusedMenuButton() const {
    QWidget* f = QApplication::focusWidget();
    // The application has no focus widget while none of its windows is active; the window still
    // knows which of its children would get the focus.
    if (!f) f = focusWidget();
    for (QAbstractButton* b : btgTOC->buttons())
        if (b == f) return b;
    return nullptr;
}

bool TfMain::eventFilter(QObject* watched, QEvent* e) {
    // Return and Enter run the focused menu button as Space does.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (auto* b = qobject_cast<QAbstractButton*>(watched); b && btgTOC->buttons().contains(b)) {
                // The click may rebuild the menu and so discard this very button. ShowMenuLevel
                // defers the deletion, and the event ends here without reaching the button.
                b->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

QStringList TfMain::ButtonCaptions() const {
    QStringList l;
    for (QAbstractButton* b : btgTOC->buttons()) l << b->text();
    return l;
}

QString TfMain::TopTitle() const { return pnlTop->text(); }
QString TfMain::StatusText(int panel) const { return (panel >= 0 && panel < 7) ? SB[size_t(panel)]->text() : QString(); }
bool TfMain::HelpMenuVisible() const { return mnuAbout->isVisible(); }
bool TfMain::ManualMenuVisible() const { return mnuAbtManual->isVisible(); }

void TfMain::RunMenuCommand(int Index) {
    // Buttons count from 0 and commands from 1. On the main menu, index 1 becomes command 2, whose
    // step names the change menu and no target, so that menu is drawn and nothing is run.
    iMnuIdx = Index + 1;
    const TCommandStep step = CommandStep(iMnuLvl, iMnuIdx);
    // The right is tested again for each command that asks for it, and before the level changes,
    // so a refusal leaves the menu as it was.
    if (step.userTest && !UserMayChangeGrades()) {
        ZynErr(55, QStringLiteral("3"));
        return;
    }
    if (step.showLevel) {
        iMnuLvl = *step.showLevel;
        // With a target, only the number of the level changes here and the buttons stay. RunTarget
        // redraws them itself when the target has no handler.
        if (step.target == TCommandTarget::None) {
            ShowMenuLevel(iMnuLvl);
            return;
        }
    }
    if (step.target != TCommandTarget::None) RunTarget(step.target);
}

void TfMain::RunTarget(TCommandTarget t) {
    auto it = targetHandlers().find(t);
    if (it != targetHandlers().end() && it->second) {
        // The handler may destroy the window. The guarded pointer shows this, and no member may be
        // touched afterwards.
        QPointer<TfMain> self(this);
        it->second(*this);
        if (!self) return;
        // The menu column has the focus again once the command's windows are gone (also after
        // a level rebuilt while they were open, whose old buttons go with the next events).
        FocusMenu();
        QTimer::singleShot(0, this, [this] {
            if (!FocusedMenuButton()) FocusMenu();
        });
        return;
    }
    platform::dialogs().message(QStringLiteral("%1 is not available in this version of the Grade Editor.").arg(TargetName(t)),
                                platform::MsgKind::Information);
    // The step may have changed iMnuLvl without drawing the new level, so the buttons are brought
    // into line with it.
    ShowMenuLevel(iMnuLvl);
}

void TfMain::btgTOCButtonClicked(int index) { RunMenuCommand(index); }

void TfMain::btnCancelClick() {
    // Submenus are one level deep, so going back always means the main menu; from there the window
    // closes.
    if (iMnuLvl == MenuMain) {
        close();
        return;
    }
    iMnuLvl = MenuMain;
    ShowMenuLevel(MenuMain);
}

void TfMain::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    const QString t = e->text();
    // Only a single letter is looked up. One without a meaning at this level goes on to the base
    // class, like the other keys.
    if (t.size() == 1 && t.at(0).isLetter()) {
        const int cmd = KeyCommand(iMnuLvl, t.at(0));
        if (cmd >= 0) {
            RunMenuCommand(cmd);
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void TfMain::mnuAbtAboutClick() {
    // The topic of the menu level shown.
    static const std::pair<const char*, int> topics[] = {
        {"Running_Lodrex", 190}, {"Change_Grade", 270}, {"Change_History", 290}, {"Utilities", 310}};
    // Entry i belongs to menu level i, so the table must keep the order of the level numbers. The
    // clamp keeps the index inside the table.
    const auto& t = topics[std::clamp(iMnuLvl, 0, 3)];
    // Saved before the help opens; changeEvent puts the style back when this window becomes active
    // again.
    SaveFormStyle(this);
    ShowHlp(Prog.HelpFile, QString::fromLatin1(t.first), t.second);
}

void TfMain::mnuAbtManualClick() {
    SaveFormStyle(this);
    ShowHlp(FHelpPdf, QString(), 0);
}

void TfMain::tmrClockTimer() {
    // The C locale keeps the am and pm marks the same whatever the system language: 15:04:05 shows
    // as "3:04:05 pm".
    UpdateStatusBar(statusBar(), 6, QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("h:mm:ss ap   ")), 0);
}

void TfMain::FirstActivation() {
    if (!bStartup || m_endRequested) return;
    // Cleared before anything else, because showEvent can queue this method more than once; later
    // calls then return at the test above.
    bStartup = false;
    LogDbg(m_switches.debug, QStringLiteral("fMain.Activate"), false);
    if (m_switches.keepOnTop) SetFormStyle(this, TFormStyle::fsStayOnTop);
    // The count is compared before and after because LogStartup's own result is not used: a
    // difference means that an exit was asked for during the call.
    const int exitsBefore = ZynExitRequests();
    LogStartup();
    if (ZynExitRequests() != exitsBefore) {
        // The start-up check ended the program (93 or 94): nothing more runs.
        m_endRequested = true;
        return;
    }
    UpdateStatusBar(statusBar(), 0, Prog.SysPgm, QString());
    UpdateStatusBar(statusBar(), 1, ZynIni.User_Name().trimmed(), ZynIni.User_Number());
    UpdateStatusBar(statusBar(), 2, Prog.ProdVer, 0);
    UpdateStatusBar(statusBar(), 3, QString(), 0);
    UpdateStatusBar(statusBar(), 4, Prog.FileVer, 0);
    UpdateStatusBar(statusBar(), 5, QString(), ZynSite.SerialNo);
    tmrClockTimer();
    EqualizeStatusbarPanels(statusBar());
    // The size the user left stays; the window grows when its panels need more.
    platform::FitWindow(this, QSize(900, 480));
    tmrClock.start();
    FocusMenu();
    // The start command takes the same path as a click, user test included. The switch "fu" alone
    // gives 6, so index 5 is run and the utilities menu opens.
    if (iCmdIdx > 0) RunMenuCommand(iCmdIdx - 1);
}

void TfMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The first activation runs once the window is on the screen.
    if (bStartup) QTimer::singleShot(0, this, &TfMain::FirstActivation);
}

void TfMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) UpdateMinimumSize();
    // Every activation puts back the style a help request saved.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !bStartup) RestoreFormStyle(this);
}

void TfMain::closeEvent(QCloseEvent* e) {
    tmrClock.stop();
    SaveWindowState();
    QMainWindow::closeEvent(e);
}

void TfMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // During the start the panels have no text yet; FirstActivation evens them out once it has
    // filled them.
    if (!bStartup) EqualizeStatusbarPanels(statusBar());
}

void TfMain::RestoreWindowState() {
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    s.beginGroup(objectName());
    const int w = s.value(QStringLiteral("Width"), 0).toInt();
    const int h = s.value(QStringLiteral("Height"), 0).toInt();
    // A missing file or value reads as 0, so a size with only one of its two numbers is treated as
    // a first start.
    if (w > 0 && h > 0) {
        resize(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
        // The keys are tested for being present, not for their value, because 0 and negative
        // positions are valid, as on a screen to the left of the main one.
        if (s.contains(QStringLiteral("Left")) && s.contains(QStringLiteral("Top")))
            move(s.value(QStringLiteral("Left")).toInt(), s.value(QStringLiteral("Top")).toInt());
    } else {
        // The first start: centred on the screen.
        resize(900, 480);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // On a free area of 1920 by 1040 at the origin the centre is (959, 519); a window of
            // 900 by 480 then goes to (509, 279).
            move(avail.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void TfMain::SaveWindowState() {
    // A program that is being ended on request keeps the stored state, so a refused start or an
    // unattended import does not overwrite the user's window size.
    if (Prog.FullIniFile.isEmpty() || m_endRequested) return;
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    s.beginGroup(objectName());
    // x() and y() include the window frame, as move() expects, while width() and height() leave it
    // out, as resize() does. Mixing in other geometry calls would make the window drift from start
    // to start.
    s.setValue(QStringLiteral("Left"), x());
    s.setValue(QStringLiteral("Top"), y());
    s.setValue(QStringLiteral("Width"), width());
    s.setValue(QStringLiteral("Height"), height());
}

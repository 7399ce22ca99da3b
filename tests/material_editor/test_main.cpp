// The material editor's main window and the starting of other programs: the decisions as
// plain functions, the window on a fresh sample installation (program record, first show,
// keys, the handler table, closing), TSpawnPgm over a recording shell and ShellExec with a
// real process.
#include "StartupTestEnv.h"
#include "platform/WindowFit.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/FileNames.h"
#include "platform/Shell.h"
#include "uMain.h"
#include "uMatStartup.h"
#include "uSpawnFuncs.h"
#include "uSpawnPgm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <memory>

using namespace testing_support;
using C = TFenroCommand;

namespace {

// An ASSERT in a helper returns from the helper alone, so the calling test goes on after a failure
// here. The execute bit is set on request, which lets the same helper make a file that exists but
// cannot be run.
void touch(const QString& path, bool executable = false) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// The key code is 0, so the text of the event is all that can select a command; an empty text
// gives a press that means nothing. sendEvent delivers before it returns, so the effect can be
// checked on the next line.
void typeChar(QWidget* w, const QString& ch) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
    QApplication::sendEvent(w, &press);
}

} // namespace

// ---- decisions ----

TEST(FenroDecisions, LettersInEitherCaseRunTheirCommand) {
    // The letters stand in the order of FenroCommands(), where V comes before U, because the index
    // pairs letter and command: i = 7 compares "V" with the eighth entry. A command inserted or
    // moved in that table needs the same change here.
    const QString letters = QStringLiteral("ACDEIMSVUZ");
    for (int i = 0; i < letters.size(); ++i) {
        const C c = FenroCommands()[size_t(i)];
        EXPECT_EQ(KeyCommand(letters.mid(i, 1)), c);
        EXPECT_EQ(KeyCommand(letters.mid(i, 1).toLower()), c);
        EXPECT_TRUE(CommandCaption(c).startsWith(letters.mid(i, 1) + QStringLiteral(" - ")));
    }
    // "AC" is made of two valid letters and is still refused: a command needs exactly one
    // character. The empty text is the other edge of that rule.
    for (const char* other : {"B", "b", "1", "x", " ", "", "AC"})
        EXPECT_FALSE(KeyCommand(QString::fromLatin1(other))) << other;
    EXPECT_EQ(CommandCaption(C::V), QStringLiteral("V - View Material(s)"));
}

TEST(FenroDecisions, WhatEachCommandStartsOrOpens) {
    struct Row {
        C c;
        const char* first;
        const char* second;
        const char* params;
    };
    // The first name is preferred and the second is the fallback. Of the four, A alone passes
    // parameters.
    const Row starts[] = {{C::A, "trelmar.exe", "wrelmar.exe", "-a"},
                          {C::C, "tsovan.exe", "wsovan.exe", ""},
                          {C::E, "tkolvex.exe", "kolvex.exe", ""},
                          {C::I, "tkolvim.exe", "kolvim.exe", ""}};
    // The target is optional, so it is asserted before it is dereferenced. A command either starts
    // a program or opens a window: those with a target have an empty window caption, and the six
    // in the next loop have a caption and no target.
    for (const Row& r : starts) {
        const auto t = StartTarget(r.c);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->First, QString::fromLatin1(r.first));
        EXPECT_EQ(t->Second, QString::fromLatin1(r.second));
        EXPECT_EQ(t->Params, QString::fromLatin1(r.params));
        EXPECT_TRUE(CommandWindowCaption(r.c).isEmpty());
    }
    for (C c : {C::D, C::M, C::S, C::V, C::U, C::Z}) {
        EXPECT_FALSE(StartTarget(c));
        EXPECT_FALSE(CommandWindowCaption(c).isEmpty());
    }
    // the delete, view, utilities and zero-balance windows share the selection object
    for (C c : FenroCommands())
        EXPECT_EQ(CommandTakesOptions(c), c == C::D || c == C::V || c == C::U || c == C::Z);
    // The message carries the button caption without its leading "Z - ".
    EXPECT_EQ(NotAvailableText(C::Z),
              QStringLiteral(
                  "Delete Zero Balance Materials is not available in this version of the Material Editor."));
}

TEST(FenroDecisions, StatusPanelTexts) {
    // The arguments fill the first, second, fifth and sixth texts; the third and fourth take
    // nothing from them. The position in the list is the panel number that StatusText() takes in
    // the window tests.
    const QStringList t =
        MainStatusTexts(QStringLiteral("TFenro"), QStringLiteral("Pat"), 7, QStringLiteral("1.0.0"), 42);
    EXPECT_EQ(t, (QStringList{QStringLiteral("Pgm: TFenro."), QStringLiteral("User: Pat (7)"),
                              QStringLiteral("ZYN ver. 12.9"), QStringLiteral("Brixwell Ind"),
                              QStringLiteral("File Ver. 1.0.0"), QStringLiteral("S/N: 42")}));
}

// ---- finding and starting programs ----

class SpawnTest : public TempDirTest {};

TEST_F(SpawnTest, ProgramNamesAreFoundWithoutExtensionAndLetterCase) {
    touch(path(QStringLiteral("TRelmar")), true);
    const QString dir = tmp.path() + QLatin1Char('/');
    // The result has the spelling found on disk, not the one asked for, so it can be opened on a
    // file system that tells upper from lower case.
    EXPECT_EQ(ProgramFile(dir + QStringLiteral("trelmar.exe")), dir + QStringLiteral("TRelmar"));
    EXPECT_EQ(ProgramFile(dir + QStringLiteral("TRELMAR.EXE")), dir + QStringLiteral("TRelmar"));
    EXPECT_TRUE(ProgramFileExists(dir + QStringLiteral("trelmar.exe")));
    EXPECT_FALSE(ProgramFileExists(dir + QStringLiteral("tsovan.exe")));
    // A blank name counts as no program instead of being resolved to some folder.
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("  ")));

    // ProgramToStart gives back the configured name, "trelmar.exe", although the file is called
    // TRelmar. Finding the real file is left to the start itself.
    const TStartTarget a = *StartTarget(C::A);
    EXPECT_EQ(ProgramToStart(a, dir), dir + QStringLiteral("trelmar.exe"));
    // the second name is not tested
    const TStartTarget c = *StartTarget(C::C);
    // Neither tsovan nor wsovan is in the folder, yet wsovan.exe comes back, so a missing program
    // shows itself when it is started and not here.
    EXPECT_EQ(ProgramToStart(c, dir), dir + QStringLiteral("wsovan.exe"));
    // links are followed: a link to nothing is no program
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("tkolvex"))));
    // The link tkolvex exists but its target does not, so the choice falls to the second name.
    EXPECT_EQ(ProgramToStart(*StartTarget(C::E), dir), dir + QStringLiteral("kolvex.exe"));
    // Creating the target makes the unchanged link count as a program, and the next call sees it:
    // no earlier answer is kept.
    touch(path(QStringLiteral("gone")), true);
    EXPECT_EQ(ProgramToStart(*StartTarget(C::E), dir), dir + QStringLiteral("tkolvex.exe"));
}

TEST_F(SpawnTest, ExecuteStartsProgramsAndOpensDocuments) {
    platform::ScopedRecordingShell sh;
    using K = platform::RecordingShell::Kind;
    // Kept for comparison with the folder recorded for the started program.
    const QString cwd = QDir::currentPath();
    touch(path(QStringLiteral("TRelmar")), true);

    // a blank name starts nothing
    EXPECT_FALSE(TSpawnPgm::Execute(QStringLiteral("   "), QStringLiteral("-a")));
    EXPECT_TRUE(sh->calls.empty());

    // a program (".exe" in any case) with its tail as one argument, in the current folder
    EXPECT_TRUE(TSpawnPgm::Execute(path(QStringLiteral("trelmar.EXE")), QStringLiteral("-a")));
    // One call in all: a program is started without first asking the shell which program opens it.
    // The assertion also protects the indexing below.
    ASSERT_EQ(sh->calls.size(), 1u);
    EXPECT_EQ(sh->calls[0].kind, K::Start);
    EXPECT_EQ(sh->calls[0].program, path(QStringLiteral("TRelmar")));
    EXPECT_EQ(sh->calls[0].args, QStringList{QStringLiteral("-a")});
    EXPECT_EQ(sh->calls[0].workDir, cwd);
    sh->calls.clear();

    // a document goes, as the one argument, to its program; the tail is dropped
    sh->associations = {{QStringLiteral("txt"), QStringLiteral("/usr/bin/editor")},
                        {QStringLiteral("ini"), QStringLiteral("/usr/bin/inieditor")}};
    // The association is stored under "txt" and found for "README.TXT", so the extension is
    // matched without regard to letter case. The document name itself is handed on as it was
    // given.
    EXPECT_TRUE(TSpawnPgm::Execute(QStringLiteral("README.TXT"), QStringLiteral("ignored")));
    ASSERT_EQ(sh->calls.back().kind, K::Start);
    EXPECT_EQ(sh->calls.back().program, QStringLiteral("/usr/bin/editor"));
    EXPECT_EQ(sh->calls.back().args, QStringList{QStringLiteral("README.TXT")});
    // no program of its own: the one of zyn.ini
    EXPECT_TRUE(TSpawnPgm::Execute(QStringLiteral("notes.xyz"), QString()));
    EXPECT_EQ(sh->calls.back().program, QStringLiteral("/usr/bin/inieditor"));
    EXPECT_EQ(sh->calls.back().args, QStringList{QStringLiteral("notes.xyz")});
    // neither: nothing is started
    sh->associations.clear();
    sh->calls.clear();
    EXPECT_FALSE(TSpawnPgm::Execute(QStringLiteral("notes.xyz"), QString()));
    // Lookups are recorded beside starts, so the list may hold entries; what must not appear is a
    // start or an opened document.
    for (const auto& call : sh->calls)
        EXPECT_EQ(call.kind, K::FindProgram);

    // the shell refuses: false, nothing shown
    sh->startResult = false;
    EXPECT_FALSE(TSpawnPgm::Execute(path(QStringLiteral("trelmar.exe")), QString()));
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(SpawnTest, ShellExecStartsARealProcessInTheCurrentFolder) {
    const QString script = path(QStringLiteral("TKolvex"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script reports its argument count, its first argument and its working folder, one
        // per line. It writes to a temporary name and then renames it, so the waiting loop cannot
        // see a half-written ran.txt. The output goes beside the script, not into the working
        // folder, which is itself under test.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"$(dirname \"$0\")/ran.txt.tmp\"\n"
                "mv \"$(dirname \"$0\")/ran.txt.tmp\" \"$(dirname \"$0\")/ran.txt\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QDir(tmp.path()).mkpath(QStringLiteral("work"));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("work"))));
    const bool started = ShellExec(path(QStringLiteral("tkolvex.exe")), QStringLiteral("-a b"));
    // The old folder is restored before the assertion, because a failed ASSERT leaves the test at
    // once and would keep the whole process in a temporary folder.
    QDir::setCurrent(cwd);
    ASSERT_TRUE(started);
    // ShellExec does not wait for the program to end, so the result is polled for: at most 200
    // times 25 ms, that is 5 seconds, and less as soon as the file appears.
    for (int i = 0; i < 200 && !QFileInfo::exists(path(QStringLiteral("ran.txt"))); ++i)
        QThread::msleep(25);
    // trimmed() takes off the last line end, which would otherwise give a fourth, empty element.
    const QStringList lines =
        QString::fromUtf8(ReadAll(path(QStringLiteral("ran.txt")))).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("1")); // "-a b" is one argument
    EXPECT_EQ(lines[1], QStringLiteral("-a b"));
    // Both sides are made canonical because the temporary folder may be reached through a link,
    // and pwd may then print another spelling of the same folder.
    EXPECT_EQ(QFileInfo(lines[2]).canonicalFilePath(),
              QFileInfo(path(QStringLiteral("work"))).canonicalFilePath());
    // a program that is not there, or cannot run: false
    EXPECT_FALSE(ShellExec(path(QStringLiteral("wrelmar.exe")), QString()));
    // This file is found by name but has no execute bit, so it tests the failing start and not the
    // failing search.
    touch(path(QStringLiteral("TSovan")), false);
    EXPECT_FALSE(ShellExec(path(QStringLiteral("tsovan.exe")), QString()));
}

// ---- the window ----

class FenroMainTest : public StartupTest {
protected:
    // The messages and the data module must exist before a window does; the window itself is left
    // to each test, so that a test can first damage the installation or look at the moment before
    // the first show.
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        // A fatal failure inside the helper returns from the helper alone; without this check the
        // set-up would go on with an incomplete installation.
        if (HasFatalFailure()) return;
        msgs = std::make_unique<TdmZynMsgsDb>();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        // Messages from loading are dropped so that the tests count from zero.
        dlg->clear();
    }
    void TearDown() override {
        // The handler table is static and outlives the window. Some handlers hold references to
        // local variables of a test, so they must be gone before the next test runs a command.
        for (C c : {C::D, C::M, C::S, C::V, C::U, C::Z})
            TFenroMainFrm::SetCommandHandler(c, {});
        // The reverse of the order of creation: the window goes before the data module and the
        // messages.
        main.reset();
        dm.reset();
        msgs.reset();
        StartupTest::TearDown();
    }
    // The events are processed so that work queued by the first show is done before the checks.
    void open() {
        main = std::make_unique<TFenroMainFrm>();
        main->show();
        QApplication::processEvents();
    }
    // An empty text also stands for no log file at all, which is how a test sees that nothing was
    // logged yet.
    QString startupLog() const {
        const QStringList logs = QDir(ZynIni.HomeDir()).entryList({QStringLiteral("Startup_*.log")});
        return logs.isEmpty() ? QString()
                              : QString::fromLatin1(ReadAll(QDir(ZynIni.HomeDir()).filePath(logs.first())));
    }

    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFenroMainFrm> main;
};

TEST_F(FenroMainTest, CreationFillsTheProgramRecordAndFirstShowTheWindow) {
    // Not open(), because the state between creation and the first show is checked first.
    main = std::make_unique<TFenroMainFrm>();
    // The expected names come from the running executable, so the test does not depend on what its
    // binary is called.
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_EQ(Prog.AppName, QFileInfo(exe).completeBaseName());
    EXPECT_EQ(Prog.PgmVal, 0);
    EXPECT_EQ(Prog.Pgm, QStringLiteral("l"));
    EXPECT_EQ(Prog.SysPgm, QStringLiteral("TFenro"));
    EXPECT_EQ(Prog.SysFrm, QStringLiteral("Main"));
    // The folder ends with a slash, as ExeDir does below, since file names are appended to it
    // directly. This one is the current folder, while ExeDir is where the executable lies.
    EXPECT_EQ(Prog.UserDir, QDir::currentPath() + QLatin1Char('/'));
    EXPECT_EQ(Prog.IniFile, QFileInfo(exe).completeBaseName() + QStringLiteral(".ini"));
    // the window state beside the program's name in the current folder
    EXPECT_EQ(Prog.FullIniFile, QDir::currentPath() + QLatin1Char('/') + QFileInfo(exe).completeBaseName() +
                                    QStringLiteral(".ini"));
    EXPECT_EQ(Prog.CompNoStr, QStringLiteral("007")); // the sample site's serial number
    EXPECT_EQ(Prog.HelpDbFile, Shop.ZynMsgsDbFile);
    EXPECT_EQ(Prog.ExeDir, QFileInfo(exe).absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(main->DefaultFileType(), ftMaterial);
    EXPECT_EQ(main->EditOptions().FileType(), ftUndefined); // until the first show
    EXPECT_TRUE(startupLog().isEmpty());

    main->show();
    QApplication::processEvents();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZYN - Material Editor"));
    EXPECT_EQ(main->EditOptions().FileType(), ftMaterial);
    EXPECT_EQ(main->StatusText(0), QStringLiteral("Pgm: TFenro."));
    EXPECT_EQ(main->StatusText(2), QStringLiteral("ZYN ver. 12.9"));
    EXPECT_EQ(main->StatusText(5), QStringLiteral("S/N: %1").arg(ZynSite.SerialNo));
    // The six status texts fill panels 0 to 5; panel 6 starts empty.
    EXPECT_TRUE(main->StatusText(6).isEmpty());
    EXPECT_TRUE(startupLog().contains(QStringLiteral(" Up")));
    EXPECT_TRUE(exits.empty());

    QStringList captions;
    for (C c : FenroCommands())
        captions << main->CommandButton(c)->text();
    EXPECT_EQ(captions.first(), QStringLiteral("A - Add / Receive New Material"));
    EXPECT_EQ(captions.last(), QStringLiteral("Z - Delete Zero Balance Materials"));
    EXPECT_EQ(main->ExitButton()->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(main->HelpAction()->text(), QStringLiteral("F1-Help"));
    EXPECT_EQ(main->HelpAction()->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(main->EscCancelAction()->text(), QStringLiteral("<Esc>-Cancel"));
}

TEST_F(FenroMainTest, KeysAndButtonsRunTheirCommands) {
    open();
    std::vector<std::pair<C, TFenroOptions*>> ran;
    for (C c : {C::D, C::M, C::S, C::V, C::U, C::Z})
        TFenroMainFrm::SetCommandHandler(
            c, [&ran, c](TFenroMainFrm&, TFenroOptions* o) { ran.emplace_back(c, o); });
    // The same address is expected in every run of a command that takes options, which proves that
    // the windows share one object and do not get copies.
    TFenroOptions* shared = &main->EditOptions();
    // Nine keys give seven runs: "b" and "7" belong to no command. M and S receive a null pointer,
    // because they take no options.
    for (const char* k : {"z", "Z", "d", "v", "u", "m", "S", "b", "7"})
        typeChar(main.get(), QString::fromLatin1(k));
    const std::vector<std::pair<C, TFenroOptions*>> expected = {
        {C::Z, shared}, {C::Z, shared},  {C::D, shared}, {C::V, shared},
        {C::U, shared}, {C::M, nullptr}, {C::S, nullptr}};
    EXPECT_EQ(ran, expected);
    // a file kind left by one window is what the next finds
    TFenroMainFrm::SetCommandHandler(
        C::V, [](TFenroMainFrm&, TFenroOptions* o) { o->SetFileType(ftScrapMaterial); });
    // The button goes through the same handler table as the key.
    main->CommandButton(C::V)->click();
    EXPECT_EQ(main->EditOptions().FileType(), ftScrapMaterial);

    // without a handler the command says so
    TFenroMainFrm::SetCommandHandler(C::D, {});
    typeChar(main.get(), QStringLiteral("D"));
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_EQ(dlg->texts().first(), NotAvailableText(C::D));
    EXPECT_TRUE(exits.empty());
}

TEST_F(FenroMainTest, StartCommandsStartTheFirstNameThatExists) {
    open();
    platform::ScopedRecordingShell sh;
    QDir(tmp.path()).mkpath(QStringLiteral("bin"));
    // Creating the window fills ExeDir, so it is redirected after open(). The commands read it
    // when they run, and it needs the closing slash.
    Prog.ExeDir = path(QStringLiteral("bin/"));
    // TKolvex carries the first name of E, Kolvim the second name of I, so one key takes its first
    // choice and the other falls back.
    touch(path(QStringLiteral("bin/TKolvex")), true);
    touch(path(QStringLiteral("bin/Kolvim")), true);
    for (const char* k : {"e", "I", "a", "C"})
        typeChar(main.get(), QString::fromLatin1(k));
    ASSERT_EQ(sh->calls.size(), 4u);
    EXPECT_EQ(sh->calls[0].program, path(QStringLiteral("bin/TKolvex")));
    EXPECT_EQ(sh->calls[1].program, path(QStringLiteral("bin/Kolvim")));
    // neither receipts program is there: the second name is started all the same, and fails
    EXPECT_EQ(sh->calls[2].program, path(QStringLiteral("bin/wrelmar")));
    EXPECT_EQ(sh->calls[2].args, QStringList{QStringLiteral("-a")});
    EXPECT_EQ(sh->calls[3].program, path(QStringLiteral("bin/wsovan")));
    EXPECT_TRUE(sh->calls[3].args.isEmpty());
    for (const auto& call : sh->calls)
        EXPECT_EQ(call.workDir, QDir::currentPath());
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FenroMainTest, ClosingEndsTheProgramAndKeepsTheWindowState) {
    open();
    main->move(40, 30);
    typeChar(main.get(), QString()); // nothing
    // Escape is sent with a key code and no text, so it is recognised by the code, unlike the
    // command letters.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &esc);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(startupLog().contains(QStringLiteral("Down")));
    // A separate settings object reads the file, so these checks see what closing really wrote to
    // disk.
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    // The given 554 pixels, scaled to the window's font (at least 554).
    EXPECT_EQ(s.value(QStringLiteral("FenroMainFrm/Width")).toInt(), main->width());
    EXPECT_GE(main->width(), 554);
    EXPECT_TRUE(s.contains(QStringLiteral("FenroMainFrm/pnlLeft.Width")));
    // closed once: the close box after Exit ends nothing more
    main->close();
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(FenroMainTest, AnUnreadableStateFileGivesTheDefaults) {
    // a folder where the state file should be
    FillMaterialProg(QStringLiteral("TFenro"));
    // FillMaterialProg must run first because it sets FullIniFile. With a folder at that path the
    // settings can be neither read nor written as a file.
    ASSERT_TRUE(QDir().mkpath(Prog.FullIniFile));
    open();
    EXPECT_EQ(main->size(), platform::FittedSize(main.get(), QSize(554, 628)));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZYN - Material Editor"));
}

TEST_F(FenroMainTest, WithoutTheConfigurationTheStartEndsWith93) {
    main.reset();
    dm.reset();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("zyn.ini"))));
    // Shop is global and still holds what SetUp loaded; without the reset the new data module
    // would start from a filled record.
    Shop = TShopRecord();
    dlg->clear();
    dm = std::make_unique<TDM>();
    EXPECT_FALSE(dm->IsConfigured());
    open();
    EXPECT_EQ(exits, std::vector<int>{93});
    EXPECT_TRUE(dlg->texts().join(u'\n').contains(QStringLiteral("Shop data is not loaded")));
    // The title is set by a successful start, so it must be absent here.
    EXPECT_NE(main->windowTitle(), QStringLiteral("ZYN - Material Editor"));
}

TEST_F(FenroMainTest, AMissingStartupFileEndsWith94) {
    main.reset();
    // The name on disk may differ in letter case, so it is resolved first. Asserting the removal
    // proves that the file was there, and the configuration stays loaded, so the missing file
    // alone leads to 94.
    ASSERT_TRUE(QFile::remove(
        platform::ResolveFileName(QDir(ZynIni.HomeDir()).filePath(QStringLiteral("FENRO.TUQ")))));
    open();
    EXPECT_EQ(exits, std::vector<int>{94});
}

TEST_F(FenroMainTest, ADamagedPlantConfigurationEndsWith93) {
    main.reset();
    dm.reset();
    const QString direct =
        platform::ResolveFileName(QDir(ZynIni.HomeDir()).filePath(QStringLiteral("direct.tuq")));
    // The file stays in place with contents that cannot be read as records, so this is the damaged
    // case beside the missing one above; both end with 93.
    ASSERT_TRUE(WriteAll(direct, QByteArray("not a record file")));
    Shop = TShopRecord();
    dlg->clear();
    dm = std::make_unique<TDM>();
    EXPECT_FALSE(dm->IsConfigured());
    EXPECT_GE(dlg->count(), 1); // the loader's message
    open();
    EXPECT_EQ(exits, std::vector<int>{93});
}

TEST_F(FenroMainTest, HelpAndManual) {
    open();
    platform::ScopedRecordingShell sh;
    // F1: help text 5 of message file "p"
    main->HelpAction()->trigger();
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().first().startsWith(QStringLiteral("Zyn Help Message # 5 File \"p\"")));
    // The expected text is fetched by the same number and file letter, so the test holds when the
    // wording of the help changes.
    EXPECT_TRUE(dlg->texts().first().contains(GetZynHelp(5, QStringLiteral("p"))));
    // the manual lies in the help folder and opens with its program
    QFile manual(QDir(Zyn_Hlp_Dir).filePath(QStringLiteral("ZORORU.RAV")));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    main->ReferenceManualAction()->trigger();
    ASSERT_FALSE(sh->calls.empty());
    EXPECT_EQ(sh->calls.back().kind, platform::RecordingShell::Kind::OpenDocument);
    EXPECT_EQ(QFileInfo(sh->calls.back().program).fileName(), QStringLiteral("ZORORU.RAV"));
    // without it nothing opens and nothing is shown
    sh->calls.clear();
    manual.remove();
    main->ReferenceManualAction()->trigger();
    EXPECT_TRUE(sh->calls.empty());
    // The one message is still that of F1, from before the manual was asked for.
    EXPECT_EQ(dlg->count(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

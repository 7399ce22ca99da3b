/*
 * Runs a program from its description through to its exit code, and gives its main window the
 * helpers for its own part of the start. RunMaterialProgram sets the title property that
 * FillMaterialProg reads through applicationTitle, and only then calls CreateWindow, so the window
 * can fill the shared Prog during its creation. RestoreFormState and SaveFormState take their file
 * from Prog.FullIniFile and do nothing while that is empty, so FillMaterialProg has to come first.
 */
#include "uMatStartup.h"

#include "config/uZynCommon.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "messages/iProgData.h"
#include "messages/uLogStartup.h"
#include "messages/uShop.h"
#include "messages/uZynUtils.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/CrashHandler.h"
#include "platform/FormatSettings.h"
#include "platform/SingleInstance.h"
#include "util/uJxUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>
#include <memory>

namespace {

const char* const kTitleProperty = "zynTitle";

// An unset property gives an invalid QVariant; the application name then stands in for the title.
QString applicationTitle() {
    const QVariant t = qApp ? qApp->property(kTitleProperty) : QVariant();
    return t.isValid() ? t.toString() : QCoreApplication::applicationName();
}

} // namespace

int RunMaterialProgram(QApplication& app, const TMaterialProgram& program) {
    QApplication::setApplicationName(program.Name);
    QApplication::setOrganizationName(QStringLiteral("Brixwell Industrial"));
    app.setProperty(kTitleProperty, program.Title);
    QStringList args = app.arguments();
    if (!args.isEmpty()) args.removeFirst();
    // Crash reports go into the folder the program was started in.
    platform::InstallCrashHandler(QDir::currentPath(), program.Name, Prog.FileVer);

    std::unique_ptr<TdmZynMsgsDb> msgs;
    if (!program.MessagesAfterWindow) msgs = std::make_unique<TdmZynMsgsDb>();
    auto dm = std::make_unique<TDM>();

    // A later start hands its command line to the running one and ends here: no window, no
    // start or stop line.
    platform::SingleInstance one(program.Name);
    // The modules made above are released by their unique_ptrs on this early return; no window
    // exists yet.
    if (program.SingleInstance && !one.Claim(args)) return 0;

    std::unique_ptr<QWidget> window(program.CreateWindow ? program.CreateWindow(args) : nullptr);
    if (program.MessagesAfterWindow) msgs = std::make_unique<TdmZynMsgsDb>();
    if (window) {
        one.SetWindow(window.get());
        if (!(program.EndRequested && program.EndRequested(window.get()))) window->show();
    }
    const int rc = app.exec();
    // The window goes before the modules it uses.
    window.reset();
    dm.reset();
    msgs.reset();
    return rc;
}

void FillMaterialProg(const QString& SysPgm) {
    const QString exe = QCoreApplication::applicationFilePath();
    Cur_User = IncludeTrailingPathDelimiter(ZynUsr());
    Prog.AppName = QFileInfo(exe).completeBaseName();
    Prog.PgmVal = 0;
    Prog.Pgm = QStringLiteral("l");
    Prog.SysPgm = SysPgm;
    Prog.SysFrm = QStringLiteral("Main");
    Prog.SysNam = applicationTitle();
    Prog.UserDir = IncludeTrailingPathDelimiter(QDir::currentPath());
    Prog.IniFile = QFileInfo(exe).completeBaseName() + QStringLiteral(".ini");
    Prog.FullIniFile = Prog.UserDir + Prog.IniFile;
    Prog.CompNoStr = platform::FormatFloatPattern(QStringLiteral("000"), ZynSite.SerialNo);
    Prog.HelpDbFile = Shop.ZynMsgsDbFile;
    Prog.ExeDir = IncludeTrailingPathDelimiter(QFileInfo(exe).absolutePath());
}

// The outcome of LogStartup is read from the exit-request counter: 2 before and 3 after means an
// exit was asked for meanwhile, and gives false. Comparing with the earlier count keeps older
// requests from counting.
bool MaterialStartupCheck() {
    const int exitsBefore = ZynExitRequests();
    LogStartup();
    return ZynExitRequests() == exitsBefore;
}

bool RestoreFormState(QWidget* w, const std::function<void(const QSettings&)>& extra) {
    if (!w || Prog.FullIniFile.isEmpty() || !QFileInfo::exists(Prog.FullIniFile)) return false;
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    // The group stays open while extra runs, so the keys it reads come from the window's own
    // section.
    s.beginGroup(w->objectName());
    bool okW = false, okH = false, okL = false, okT = false;
    const int width = s.value(QStringLiteral("Width")).toInt(&okW);
    const int height = s.value(QStringLiteral("Height")).toInt(&okH);
    const int left = s.value(QStringLiteral("Left")).toInt(&okL);
    const int top = s.value(QStringLiteral("Top")).toInt(&okT);
    // The size is used only as a complete, positive pair and is raised to the window's minimum: a
    // stored width of 300 with a minimum of 400 gives 400.
    if (okW && okH && width > 0 && height > 0)
        w->resize(std::max(width, w->minimumWidth()), std::max(height, w->minimumHeight()));
    // Negative coordinates are accepted, as screens to the left of or above the main one have
    // them.
    if (okL && okT) w->move(left, top);
    if (extra) extra(s);
    return okL && okT;
}

void SaveFormState(QWidget* w, const std::function<void(QSettings&)>& extra) {
    if (!w || Prog.FullIniFile.isEmpty()) return;
    // QSettings writes its changes to the file at the latest when s is destroyed, at the end of
    // this function.
    QSettings s(Prog.FullIniFile, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return;
    s.beginGroup(w->objectName());
    s.setValue(QStringLiteral("Left"), w->x());
    s.setValue(QStringLiteral("Top"), w->y());
    s.setValue(QStringLiteral("Width"), w->width());
    s.setValue(QStringLiteral("Height"), w->height());
    if (extra) extra(s);
}

// grade-saver COMMAND [ARGS]: the grade editor's start-up (its main window, not shown) on the
// installation in the current folder, then one command through the grade editor's own saves.
// Every message is printed to standard error as "message: TEXT" (no window waits).
//
//   edit CODE ROUNDS [TAG]
//        ROUNDS times: opens the grade edit form on CODE, sets the charge variance
//        (general information) to the round number and saves the tab; with TAG each round
//        also copies CODE to TAG + the round number through the copy command's save
//   copy FROM TO
//        copies grade FROM to the new grade TO
//
// Prints "saved N" (the saves that went through) and ends with 0 when every save went
// through, 1 otherwise, 2 for a wrong call, 93 when the start-up failed.
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "records/uGrdDatTuq.h"
#include "records/uLicenseTuq.h"
#include "uGetItemDocked.h"
#include "uGradeCopy.h"
#include "uGradeDialogs.h"
#include "uGradeEdit.h"
#include "uMain.h"
#include "uKeptHelpers.h"

#include "ToolUsage.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace {

class PrintedDialogs : public platform::Dialogs {
public:
    void message(const QString& text, platform::MsgKind) override { QTextStream(stderr) << "message: " << text << "\n"; }
    bool confirm(const QString& text) override {
        QTextStream(stderr) << "message: " << text << "\n";
        return false;
    }
    platform::Answer abortRetryIgnore(const QString& text) override {
        QTextStream(stderr) << "message: " << text << "\n";
        return platform::Answer::Ignore;
    }
};

// One save of the general information tab of CODE with the charge variance value.
bool editOnce(TfMain& main, const QString& code, int value) {
    TfrmGradeEdit f(&main);
    if (!f.PrepareExecute(main.FindGradeListIndex(code), QStringLiteral("c"), QStringLiteral("one"),
                          QStringLiteral("CIF")))
        return false;
    f.FirstActivation();
    if (!f.EditGrade || f.EditGrade->Gcode().trimmed() != code) return false;
    f.asgGradeInfo()->SetCells(1, 5, QString::number(value));
    f.SetChanged(true);
    return f.SaveTab(1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout);
    const QString usage = QStringLiteral("usage: grade-saver edit CODE ROUNDS [TAG] | copy FROM TO\n");
    if (tools::UnknownOption(args, usage)) return 2;
    platform::setDialogs(std::make_unique<PrintedDialogs>());
    const QString cmd = args.value(0);
    const bool edit = cmd == QLatin1String("edit") && (args.size() == 3 || args.size() == 4);
    const bool copy = cmd == QLatin1String("copy") && args.size() == 3;
    if (!edit && !copy) {
        QTextStream(stderr) << usage;
        return 2;
    }
    TfMain main{QStringList()};
    if (main.EndRequested()) return 93;
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    LicTuq.Execute(home + QStringLiteral("license.tuq"));
    TKeptHelpers kept;

    int saved = 0, tried = 0;
    if (copy) {
        ++tried;
        if (CopyGrade(args.at(1), args.at(2), ZynIni.HomeDir())) ++saved;
    } else {
        const QString code = args.at(1);
        const int rounds = args.at(2).toInt();
        const QString tag = args.value(3);
        for (int r = 1; r <= rounds; ++r) {
            ++tried;
            if (editOnce(main, code, r)) ++saved;
            if (!tag.isEmpty()) {
                ++tried;
                if (CopyGrade(code, tag + QString::number(r), ZynIni.HomeDir())) ++saved;
            }
        }
    }
    out << "saved " << saved << "\n";
    return saved == tried ? 0 : 1;
}

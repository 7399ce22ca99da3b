// matcore-host COMMAND [ARGS]: the start-up of the material programs on the installation in
// the current folder (the messages data module, then the material data module DM, then the
// start-up check of the first window: the shared start of the material programs), then the
// command:
//
//   dm   prints what the material data module loaded: folders and file names, site number
//        and help file, element symbols, the five code tables, the quantity format, the
//        weight unit and the option switches
//
// Ends with the command's code, or with the start-up's (93 when the shop is not loaded).
#include "dmFenro.h"
#include "messages/iProgData.h"
#include "messages/udmZynMsgsDb.h"
#include "uMatStartup.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <map>

namespace {

QString onOff(bool b) {
    return b ? QStringLiteral("on") : QStringLiteral("off");
}

void printCodes(QTextStream& out, const QString& file, const TCodeTableList& t) {
    QStringList codes;
    for (int i = 0; i < t.Count(); ++i)
        codes << QStringLiteral("%1 (%2)").arg(t.Code(i), t.Description(i));
    out << QStringLiteral("  %1 %2 codes: %3\n")
               .arg(file, -13)
               .arg(t.Count(), 3)
               .arg(codes.join(QStringLiteral(", ")));
}

int printDm(const QStringList&) {
    QTextStream out(stdout);
    if (!DM) return 1;
    const TDM& dm = *DM;
    if (!dm.IsConfigured()) {
        out << "The material data module is empty: the shop is not loaded.\n";
        return 1;
    }
    out << "Material data module\n";
    out << "Home data directory:  " << dm.ZynDir() << "\n";
    out << "Material files:       " << dm.DatFile() << ", " << dm.PtrFile() << "\n";
    out << "Site number:          " << Prog.CompNoStr << "\n";
    out << "Help file:            " << Prog.HelpFile
        << (Prog.HelpFileTitle.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Prog.HelpFileTitle))
        << "\n";
    out << "Messages database:    " << Prog.HelpDbFile << "\n";
    out << QStringLiteral("Element symbols (%1): ").arg(dm.ChemSymbolList().size())
        << dm.ChemSymbolList().join(QLatin1Char(' ')) << "\n";
    out << "Code tables:\n";
    printCodes(out, QStringLiteral("names.tuq"), dm.MaterialNameList());
    printCodes(out, QStringLiteral("mtypes.tuq"), dm.MaterialTypeList());
    printCodes(out, QStringLiteral("location.tuq"), dm.LocationList());
    printCodes(out, QStringLiteral("vendor.tuq"), dm.VendorList());
    printCodes(out, QStringLiteral("account.tuq"), dm.AccountList());
    const TInvQtyOpt& q = dm.InvQtyOpt();
    out << QStringLiteral("Quantity format:      \"%1\", grid \"%2\", %3 decimals, default accuracy %4; "
                          "1234567.5 shows as \"%5\"\n")
               .arg(q.Disply_Format, q.FloatFormat)
               .arg(q.Accuracy)
               .arg(q.DefaultAccuracy)
               .arg(TDM::ZynFloatStr(q, 1234567.5f));
    out << "Weight unit:          " << dm.UnitLbGm() << "\n";
    out << "Analysis decimals:    " << dm.ChemAnalysisSigfigs() << "\n";
    out << "Options:              average materials " << onOff(dm.DirEdSpecialOptionAvgMatl())
        << ", accumulate identical receipts " << onOff(dm.DirEdSpecialOptionAccumIdentReceipts())
        << ", repeat receipts " << onOff(dm.DirEdSpecialOptionAutoPostReceiptsRepeat())
        << ", reports to disk " << onOff(dm.DirEdCustOptionDisablePrintReport()) << "\n";
    return 0;
}

const std::map<QString, std::function<int(const QStringList&)>>& commands() {
    static const std::map<QString, std::function<int(const QStringList&)>> c = {
        {QStringLiteral("dm"), printDm},
    };
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty() || commands().find(args.first()) == commands().end()) {
        QStringList names;
        for (const auto& [name, run] : commands())
            names << name;
        QTextStream(stderr) << "usage: matcore-host COMMAND [ARGS]   commands: "
                            << names.join(QStringLiteral(", ")) << "\n";
        return 2;
    }

    Prog.SysPgm = QStringLiteral("fenro");
    Prog.SysFrm = QStringLiteral("Main");
    Prog.SysNam = QStringLiteral("Material Core Host");
    // The start of the material programs (the messages data module, then DM), without a
    // window and without the one-instance rule, so that tests may run it side by side.
    TMaterialProgram host;
    host.Name = QStringLiteral("matcore-host");
    host.Title = Prog.SysNam;
    host.SingleInstance = false;
    host.CreateWindow = [](const QStringList& hostArgs) -> QWidget* {
        QTimer::singleShot(0, qApp, [hostArgs]() {
            QStringList rest = hostArgs;
            const QString command = rest.takeFirst();
            // What the first window does when it is shown: the start-up check, which ends the
            // program with 93 when the shop is not loaded.
            if (!MaterialStartupCheck()) return;
            QApplication::exit(commands().at(command)(rest));
        });
        return nullptr;
    };
    return RunMaterialProgram(app, host);
}

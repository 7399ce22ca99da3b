// matcore-host COMMAND [ARGS]: the start-up of the material programs on the installation in
// the current folder (the messages data module, then the material data module DM, then the
// start-up check of the first window: the shared start of the material programs), then the
// command:
//
//   dm   prints what the material data module loaded: folders and file names, site number
//        and help file, element symbols, the five code tables, the quantity format, the
//        weight unit and the option switches
//   matlog CODE
//        hands a change of the first live material of the material file to the material
//        change log with transaction CODE (a cost rises by 0.05, a quantity falls by 10, a
//        text changes from its value to "NEW"), waits while the reason form is open, and
//        prints the lines the change wrote: "monthly: ", "adjust: " or "history <number>: "
//        and the line
//   lookup OPTION [PTRFILE DATFILE]
//        opens the lookup list of OPTION (1 to 14) with its search box, on the material file
//        pair PTRFILE DATFILE (names in the home data directory; the inventory when not
//        given), and prints what was chosen: "key: ", "result2: ", for option 1 "codes: ",
//        for option 14 one "selected: " line per row; 1 when nothing was chosen
//   list KIND [SORT]
//        prints the sorted list of a file kind's live materials (KIND a kind letter: m, a, v, s,
//        p, c, e, d; SORT a sort label such as "Lot Number", default "Material Name")
//   copy KIND NAME LOT KIND NAME LOT
//        copies a material into a kind as a new material
//   delete KIND NAME LOT
//        deletes a material of a kind
//        copy and delete print the result and the files they wrote (data, pointer, sort
//        outputs) and the change-log lines
//   search [csv]
//        opens the element ranges window, searches the inventory with the ranges chosen
//        (every material when it is cancelled) and prints the spooled search report, or
//        with csv the export Search.csv, which it also opens
//   edit KIND MODE [NAME LOT]
//        opens the material edit form on a kind's materials (MODE view, edit, add or none;
//        with NAME and LOT only that material), then prints "result: " and the modal result
//        and the files the form wrote
//   composite NAME LOT
//        opens "Build Composite / Analysis" for a material of the material file and prints
//        the resulting analysis after OK ("element: " lines, "balance: "); 1 after Cancel
//
// Ends with the command's code, or with the start-up's (93 when the shop is not loaded).
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "iMatLog.h"
#include "messages/iProgData.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/AnsiCodec.h"
#include "records/uFenroTuq.h"
#include "uChemSelectionCriteria.h"
#include "uBuildComposite.h"
#include "uLookupList.h"
#include "uMaterialEditor.h"
#include "uMatLog.h"
#include "uMatLog3.h"
#include "uMatStartup.h"
#include "util/uJxUtils.h"
#include "ugtsort.h"

#include "ToolUsage.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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

// The bytes a log file holds.
QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines a log file gained since it held `before`.
QStringList linesAdded(const QString& name, const QByteArray& before) {
    QByteArray now = fileBytes(name);
    if (!now.startsWith(before)) return {};
    now = now.mid(before.size());
    QStringList out;
    for (QByteArray l : now.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        out << platform::fromAnsi(l);
    }
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

int matLog(const QStringList& args) {
    QTextStream out(stdout);
    bool ok = false;
    const int code = args.isEmpty() ? 0 : args.first().toInt(&ok);
    if (!ok || !DM || !DM->IsConfigured()) {
        QTextStream(stderr) << "usage: matcore-host matlog CODE (on a loaded installation)\n";
        return 2;
    }
    TFenroTuqs mats;
    if (!mats.LoadFromDataFile(DM->DatFile())) return 1;
    TFenroTuq* m = nullptr;
    for (int i = 0; i < mats.Count() && !m; ++i)
        if (mats.Items(i)->Nptr() == 1) m = mats.Items(i);
    if (!m) {
        out << "The material file holds no live material.\n";
        return 1;
    }

    ClearMatLg();
    matlg.sZynLicNo = m->Zyn_Lic_No();
    matlg.old_acct = m->Acct();
    matlg.sOldVal = m->Name_X().trimmed();
    matlg.sNewVal = QStringLiteral("NEW");
    switch (code) {
    case 5:
        matlg.fOldVal = m->Cost();
        break;
    case 6:
        matlg.fOldVal = m->Ocost();
        break;
    case 7:
        matlg.fOldVal = m->Stcost();
        break;
    case 10:
        matlg.fOldVal = m->Quant();
        break;
    case 11:
        matlg.fOldVal = m->Bquant();
        break;
    default:
        matlg.fOldVal = m->Cost();
        break;
    }
    matlg.fNewVal = (code == 10 || code == 11) ? matlg.fOldVal - 10 : matlg.fOldVal + 0.05f;
    matlg.hold_cost = m->Cost();
    matlg.htot2 = m->Bquant();

    // The files the change may reach, as they are before it.
    const QDateTime now = matlog::CurrentHeaderValues().now;
    const QString monthly = matlog::MonthlyFileName(now);
    const QString adjust = matlog::AdjustFileName();
    const QString history = matlog::HistoryFileName(m->Zyn_Lic_No());
    const QByteArray m0 = fileBytes(monthly), a0 = fileBytes(adjust), h0 = fileBytes(history);

    TfMatLog* f = TfMatLog::Instance();
    f->MatLog(code, m, QString());
    if (f->PendingCount() > 0) {
        // The reason form is open: its OK writes the line, its Cancel nothing.
        QEventLoop wait;
        QObject::connect(f, &QDialog::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    for (const QString& l : linesAdded(monthly, m0))
        out << "monthly: " << l << "\n";
    for (const QString& l : linesAdded(adjust, a0))
        out << "adjust: " << l << "\n";
    if (!history.isEmpty())
        for (const QString& l : linesAdded(history, h0))
            out << "history " << m->Zyn_Lic_No().trimmed() << ": " << l << "\n";
    return 0;
}

int lookupList(const QStringList& args) {
    QTextStream out(stdout);
    bool ok = false;
    const int option = args.isEmpty() ? 0 : args.first().toInt(&ok);
    if (!ok || (args.size() != 1 && args.size() != 3)) {
        QTextStream(stderr) << "usage: matcore-host lookup OPTION [PTRFILE DATFILE]\n";
        return 2;
    }
    TfLookupList list;
    list.setSearchBox(true);
    QString key, result2;
    QChar c1, c2, c3, c4;
    if (args.size() == 3)
        key = list.LookupData(option, QString(), args.at(1), args.at(2), result2);
    else if (option == 1)
        key = list.LookupData(option, QString(), result2, c1, c2, c3, c4);
    else
        key = list.LookupData(option, QString(), result2);
    for (const auto& item : list.SelectionList())
        out << "selected: "
            << QStringList{item->str1, item->str2, item->str3, item->str4}.join(QStringLiteral(" | "))
            << "\n";
    if (key.isEmpty()) return list.SelectionList().empty() ? 1 : 0;
    out << "key: " << key << "\n";
    out << "result2: " << result2 << "\n";
    if (option == 1) out << "codes: " << (QString(c1) + c2 + c3 + c4) << "\n";
    return 0;
}

// The options of a kind letter; null for an unknown letter.
std::unique_ptr<TFenroOptions> kindOptions(const QString& letter) {
    for (int t = 1; t < FileTypeCount; ++t)
        if (letter == QLatin1String(sMsgFileChars[size_t(t)])) {
            auto o = std::make_unique<TFenroOptions>();
            o->SetFileType(TFileType(t));
            o->SetSort(QStringLiteral("Material Name"));
            if (o->FileType() == ftExpiredMaterial) o->SetExpiredFiles(2000, QDate::currentDate().year());
            return o;
        }
    return nullptr;
}

int listKind(const QStringList& args) {
    QTextStream out(stdout);
    auto o = args.isEmpty() ? nullptr : kindOptions(args.first());
    if (!o || !DM) {
        QTextStream(stderr) << "usage: matcore-host list KIND [SORT]\n";
        return 2;
    }
    if (args.size() > 1) o->SetSort(args.mid(1).join(QLatin1Char(' ')));
    TFenroTuqs source;
    TMaterialList l;
    if (!DM->_loadandSortData(*o, source, l)) return 1;
    out << o->FileTitle() << " sorted by " << o->Sort() << ": " << l.Count() << " materials\n";
    for (int i = 0; i < l.Count(); ++i) {
        const TMaterialItem& e = *l.Items(i);
        out << QStringLiteral("  %1 %2 %3  record %4\n")
                   .arg(e.name, -10)
                   .arg(e.lot, -10)
                   .arg(e.accptr, -5)
                   .arg(e.Index);
    }
    return 0;
}

// Every file of the folders whose bytes change during run, with the lines a log gained.
int reportChanges(const std::function<bool()>& run) {
    QTextStream out(stdout);
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const QString user = IncludeTrailingPathDelimiter(ZynIni.UserDir());
    std::map<QString, QByteArray> before;
    for (const QString& dir : {home, user})
        for (const QString& f : QDir(dir).entryList(QDir::Files))
            before[dir + f] = fileBytes(dir + f);
    const bool ok = run();
    out << (ok ? "done\n" : "failed\n");
    std::map<QString, bool> seen;
    for (const QString& dir : {home, user})
        for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name)) {
            const QString path = dir + f;
            if (seen[path]) continue;
            seen[path] = true;
            auto it = before.find(path);
            const QByteArray now = fileBytes(path);
            if (it != before.end() && it->second == now) continue;
            out << "written: " << path << "\n";
            if (f.endsWith(QLatin1String(".tuq"), Qt::CaseInsensitive) && f.startsWith(QLatin1String("ad")))
                for (const QString& l : linesAdded(path, it == before.end() ? QByteArray() : it->second))
                    out << "  log: " << l << "\n";
        }
    return ok ? 0 : 1;
}

int copyMaterial(const QStringList& args) {
    auto from = args.size() == 6 ? kindOptions(args[0]) : nullptr;
    auto to = args.size() == 6 ? kindOptions(args[3]) : nullptr;
    if (!from || !to || !DM) {
        QTextStream(stderr) << "usage: matcore-host copy KIND NAME LOT KIND NAME LOT\n";
        return 2;
    }
    from->SelectMaterialName = args[1];
    from->SelectLot = args[2];
    to->SelectMaterialName = args[4];
    to->SelectLot = args[5];
    to->MatlFilename = QStringLiteral("INV");
    return reportChanges([&] { return DM->CopyMaterial(*from, *to); });
}

int deleteMaterial(const QStringList& args) {
    auto o = args.size() == 3 ? kindOptions(args[0]) : nullptr;
    if (!o || !DM) {
        QTextStream(stderr) << "usage: matcore-host delete KIND NAME LOT\n";
        return 2;
    }
    if (!DM->GetData(*o)) return 1;
    std::vector<TDeletedMatItem> rows(1);
    rows[0].Name = args[1];
    rows[0].LotNo = args[2];
    return reportChanges([&] {
        TFenroTuqs check;
        if (!check.LoadFromDataFile(DM->DatFile()) || !check.GetItemsByNameLot(args[1], args[2])) {
            QTextStream(stdout) << "no live material " << args[1] << " " << args[2] << "\n";
            return false;
        }
        return DM->DeleteMaterialRecordList(*o, rows, nullptr);
    });
}

// The element ranges window, then the search of the inventory with the ranges chosen (every
// material when the window was cancelled): the spooled report, or with "csv" the export.
int searchMaterials(const QStringList& args) {
    const bool csv = !args.isEmpty() && args.first().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (!DM || args.size() > 1 || (args.size() == 1 && !csv)) {
        QTextStream(stderr) << "usage: matcore-host search [csv]\n";
        return 2;
    }
    QTextStream out(stdout);
    TChemSelectionCriteriaFrm criteria;
    const bool chosen = criteria.exec() == QDialog::Accepted;
    auto o = kindOptions(QStringLiteral("m"));
    if (chosen) {
        o->SearchFilterList().push_back(std::make_unique<TFenroSearchFilter>(QStringLiteral("% of Analysis"),
                                                                             frtReal, QString(), QString()));
        out << "ranges: " << criteria.Symbols() << "| " << criteria.MinVals() << "| " << criteria.MaxVals()
            << "\n";
    } else {
        o->SetSelectAllRecords(true);
        out << "ranges: none (every material)\n";
    }
    o->SetExportFlag(csv);
    o->DisplayMaterialAnalysis = true;
    o->ExportFields() = {QStringLiteral("Lot Number"), QStringLiteral("Class Code"),
                         QStringLiteral("Available Qty"), QStringLiteral("Material Description")};
    for (const auto& r : criteria.FilterChemistries())
        o->ExportElements() << r->symbol;
    if (o->ExportElements().isEmpty()) o->ExportElements() = DM->ChemSymbolList().mid(0, 3);
    const bool ok = DM->OutputSearchResults(*o, criteria.FilterChemistries());
    const QString file =
        csv ? ZynUsr() + QStringLiteral("Search.csv") : QDir::current().filePath(QStringLiteral("Spool.txt"));
    out << (ok ? "written: " : "failed: ") << file << "\n";
    if (ok) out << platform::fromAnsi(fileBytes(file));
    return ok ? 0 : 1;
}

int editMaterial(const QStringList& args) {
    auto o = (args.size() == 2 || args.size() == 4) ? kindOptions(args[0]) : nullptr;
    static const std::map<QString, TEditMode> modes = {
        {QStringLiteral("view"), emView}, {QStringLiteral("edit"), emEdit}, {QStringLiteral("add"), emAdd},
        {QStringLiteral("none"), emUndefined}};
    if (!o || !DM || modes.find(args.value(1).toLower()) == modes.end()) {
        QTextStream(stderr) << "usage: matcore-host edit KIND view|edit|add|none [NAME LOT]\n";
        return 2;
    }
    TEditMaterialFrm f;
    f.pEditOptions = o.get();
    if (args.size() == 4) f.EditOne(args[2], args[3], evtLoadOne, nullptr, false);
    f.SetMode(modes.at(args.value(1).toLower()));
    int result = 0;
    reportChanges([&] {
        result = f.exec();
        QTextStream(stdout) << "result: " << result << "\n";
        return true;
    });
    return 0;
}

int compositeMaterial(const QStringList& args) {
    QTextStream out(stdout);
    if (args.size() != 2 || !DM) {
        QTextStream(stderr) << "usage: matcore-host composite NAME LOT\n";
        return 2;
    }
    TFenroTuqs mats;
    mats.LoadFromDataFile(DM->DatFile(), true);
    const TFenroTuq* m = mats.GetItemsByNameLot(args[0], args[1]);
    if (!m) {
        out << "no live material " << args[0] << " " << args[1] << "\n";
        return 1;
    }
    // The parent's analysis as the edit form's chemistry grid holds it.
    platform::DataGrid chem;
    const QStringList syms = DM->ChemSymbolList();
    chem.SetColCount(2);
    chem.SetRowCount(int(syms.size()) + 1);
    for (int i = 0; i < syms.size(); ++i) {
        chem.SetCells(0, i + 1, syms[i]);
        const QString e = syms[i].trimmed();
        chem.SetCells(1, i + 1, TDM::ZynFloatStr(IsSameText(e, m->Bal().trimmed()) ? m->Balan() : m->ValByElmt(e)));
    }
    auto o = kindOptions(QStringLiteral("m"));
    TBuildCompositeFrm f;
    f.SetParentChems(o.get(), m->Name_X().trimmed(), m->Lot().trimmed(), chem, m->Bal().trimmed(), m);
    if (f.exec() != QDialog::Accepted || !f.pResultMrgMat()) return 1;
    const TFenroTuq& r = *f.pResultMrgMat();
    for (int k = 1; k <= r.Nel() && k <= 30; ++k)
        out << "element: " << r.Elmt(k).trimmed() << " " << TDM::ZynFloatStr(r.Anal(k)) << "\n";
    out << "balance: " << r.Bal().trimmed() << " " << TDM::ZynFloatStr(r.Balan()) << "\n";
    out << "comment 2: " << TrimRight(r.Coment(2)) << "\n";
    return 0;
}

const std::map<QString, std::function<int(const QStringList&)>>& commands() {
    static const std::map<QString, std::function<int(const QStringList&)>> c = {
        {QStringLiteral("dm"), printDm},
        {QStringLiteral("matlog"), matLog},
        {QStringLiteral("lookup"), lookupList},
        {QStringLiteral("list"), listKind},
        {QStringLiteral("copy"), copyMaterial},
        {QStringLiteral("delete"), deleteMaterial},
        {QStringLiteral("search"), searchMaterials},
        {QStringLiteral("edit"), editMaterial},
        {QStringLiteral("composite"), compositeMaterial},
    };
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QStringList names;
    for (const auto& [name, run] : commands())
        names << name;
    const QString usage =
        QStringLiteral("usage: matcore-host COMMAND [ARGS]   commands: ") + names.join(QStringLiteral(", ")) + "\n";
    if (tools::UnknownOption(args, usage)) return 2;
    if (args.isEmpty() || commands().find(args.first()) == commands().end()) {
        QTextStream(stderr) << usage;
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

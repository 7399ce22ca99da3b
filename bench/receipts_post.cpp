// bench-receipts-post: times a posting of the receipts program.
//
//   bench-receipts-post make DIR N        a sample installation in DIR whose material file
//                                         holds N materials (every 50th deleted)
//   bench-receipts-post post DIR ON NEW   ON rows for materials on file and NEW new
//                                         materials entered (not timed), then SaveAll timed:
//                                         prints the seconds
//   bench-receipts-post loadsave DIR      the library's load + save of the same two files,
//                                         timed the same way
#include "SampleInstall.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "records/uLicenseTuq.h"
#include "uMatlReceiveRows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {

// The processor time of the process, every thread of it (a steadier figure than the elapsed
// time on a busy machine; the posting makes its sort listings on a thread of their own).
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void fillMaterial(TFenroTuq& m, int i) {
    TFenroTuqs::MatClr(m, QStringLiteral("SC"), QStringLiteral("VEND"));
    m.SetNptr(i % 50 == 7 ? 0 : 1);
    m.SetName_X(QStringLiteral("MAT%1").arg(i % 5000));
    m.SetLot(QStringLiteral("L%1").arg(i));
    m.SetAcct(QStringLiteral("%1").arg(10000 + i % 900));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetLoc(QStringLiteral("YARD-%1").arg(i % 7));
    m.SetQuant(float(1000 + i));
    m.SetBquant(float(1000 + i));
    m.SetCost(0.08f + float(i % 100) / 1000.0f);
    m.SetNel(8);
    const char* els[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR"};
    for (int e = 1; e <= 8; ++e) {
        m.SetElmt(e, QString::fromLatin1(els[e - 1]));
        m.SetAnal(e, float(e) * 0.1f);
    }
    m.SetBal(QStringLiteral("FE"));
    m.SetDrec(QStringLiteral("03/02/26"));
    m.SetZyn_Lic_No(QStringLiteral("%1").arg(i, 5, 36, QLatin1Char('0')).toUpper());
}

// Answers every question with Yes and prints the messages.
class YesDialogs : public platform::Dialogs {
public:
    void message(const QString& text, platform::MsgKind) override {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool confirm(const QString&) override { return true; }
    platform::Answer abortRetryIgnore(const QString&) override { return platform::Answer::Ignore; }
};

int post(const QString& dir, int onFile, int fresh) {
    QDir::setCurrent(dir);
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    LicTuq.Execute(dir + QStringLiteral("/data/license.tuq"));
    TFenroOptions edit, avg, search;
    edit.SetFileType(ftMaterial);
    avg.SetFileType(ftAverageMaterial);
    search.SetFileType(ftMaterial);
    TFenroTuqs mats, avgs;
    mats.LoadFromDataFile(edit.SelectDatFileFullPath(), false);
    avgs.LoadFromDataFile(avg.SelectDatFileFullPath(), false);
    dm.GetData(edit);
    TReceiptSheet sheet;
    TReceiptRows rows(sheet, edit, avg, search, mats, avgs);
    rows.Setup();
    // Rows as the F2 list makes them: the name and lot chosen, then accepted.
    auto enter = [&](int r, const QString& name, const QString& lot) {
        sheet.SetCells(receipt::colName, r, name);
        sheet.SetCells(receipt::colLot, r, lot);
        int dup = -1;
        TFenroTuq* tmpl = nullptr;
        QString n, l;
        if (!rows.ValidateMaterial(r, name, dup, false, tmpl, n, l, false)) return false;
        rows.LockCurrentRow(r, ftMaterial, false);
        rows.AddRow();
        QString w = QStringLiteral("10");
        bool valid = true;
        rows.grdMaterialsCellValidate(receipt::colWeight, r, w, valid);
        return true;
    };
    int r = 1;
    for (int i = 0; i < onFile; ++i) {
        int k = (i * 97) % mats.Count();
        while (!mats.Items(k)->IsLive())
            k = (k + 1) % mats.Count();
        if (!enter(r++, mats.Items(k)->Name_X().trimmed(), mats.Items(k)->Lot().trimmed())) return 1;
    }
    for (int i = 0; i < fresh; ++i)
        if (!enter(r++, QStringLiteral("NEW%1").arg(i), QStringLiteral("N%1").arg(i))) return 1;
    bool update = true, print = false;
    QElapsedTimer t;
    t.start();
    const double cpu = processorSeconds();
    const bool ok = rows.SaveAll(update, print);
    std::printf("rows %d  posting %.3f s (processor %.3f s)\n", rows.Count(), double(t.nsecsElapsed()) / 1e9,
                processorSeconds() - cpu);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setDialogs(std::make_unique<YesDialogs>());
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == QLatin1String("make")) {
        QString why;
        if (!sample::MakeSampleInstallation(a[2], &why)) {
            std::printf("%s\n", qPrintable(why));
            return 1;
        }
        const int n = a[3].toInt();
        TFenroTuqs c;
        c.reserve(n);
        for (int i = 0; i < n; ++i)
            fillMaterial(*c.Add(), i);
        return c.SaveToDataAndPtrFile(a[2] + QStringLiteral("/data/Fenro.tuq"),
                                      a[2] + QStringLiteral("/data/Matptr.tuq"))
                   ? 0
                   : 1;
    }
    if (a.size() == 5 && a[1] == QLatin1String("post")) return post(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() == 3 && a[1] == QLatin1String("loadsave")) {
        const QString d = a[2] + QStringLiteral("/data/");
        QElapsedTimer t;
        t.start();
        const double cpu = processorSeconds();
        TFenroTuqs c;
        if (!c.LoadFromDataFile(d + QStringLiteral("Fenro.tuq"))) return 1;
        if (!c.SaveToDataAndPtrFile(d + QStringLiteral("Fenro.tuq"), d + QStringLiteral("Matptr.tuq")))
            return 1;
        std::printf("materials %d  load+save %.3f s (processor %.3f s)\n", c.Count(), double(t.nsecsElapsed()) / 1e9,
                    processorSeconds() - cpu);
        return 0;
    }
    std::fprintf(stderr, "usage: bench-receipts-post make DIR N | post DIR ON NEW | loadsave DIR\n");
    return 2;
}

// bench-zero-delete: times the zero-balance delete-all of the material editor.
//
//   bench-zero-delete make DIR N      a sample installation in DIR whose material file holds N
//                                     live materials, every other one at zero balance
//   bench-zero-delete delete DIR      the delete-all of every zero-balance material, as the
//                                     window runs it (load, list, delete, save, change log,
//                                     sort outputs): prints the seconds and the count deleted
//   bench-zero-delete loadsave DIR    the library's load + save of the same two files, timed
//                                     the same way
#include "SampleInstall.h"
#include "dmFenro.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "uDelZeroFilterType.h"
#include "uMatlSelectorGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

void fillMaterial(TFenroTuq& m, int i) {
    TFenroTuqs::MatClr(m, QStringLiteral("SC"), QStringLiteral("VEND"));
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("MAT%1").arg(i % 5000));
    m.SetLot(QStringLiteral("L%1").arg(i));
    m.SetAcct(QStringLiteral("%1").arg(10000 + i % 900));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetLoc(QStringLiteral("YARD-%1").arg(i % 7));
    const float q = i % 2 == 0 ? 0.0f : float(1000 + i);
    m.SetQuant(q);
    m.SetBquant(q);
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

// Prints the messages; every question is answered with Yes.
class YesDialogs : public platform::Dialogs {
public:
    void message(const QString& text, platform::MsgKind) override {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool confirm(const QString&) override { return true; }
    platform::Answer abortRetryIgnore(const QString&) override { return platform::Answer::Ignore; }
};

int deleteAll(const QString& dir) {
    QDir::setCurrent(dir);
    TDM dm;
    if (!dm.IsConfigured()) return 1;
    TFenroOptions options;
    options.SetFileType(ftMaterial);
    options.SetSort(QStringLiteral("Material Name"));
    DelZeroFilter = TDelZeroFilterRec();
    DelZeroFilter.FilterType = dztAll;
    TSelectMaterialsFrm grid;
    grid.SetMode(emDelete);
    grid.bZeroFilterOption = true;
    grid.pEditOptions = &options;
    std::vector<TDeletedMatItem> list;
    QElapsedTimer t;
    t.start();
    const bool ok = grid.ExecuteDeleteAllAuto(list);
    std::printf("deleted %d  delete-all %.3f s\n", int(list.size()), double(t.nsecsElapsed()) / 1e9);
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
    if (a.size() == 3 && a[1] == QLatin1String("delete")) return deleteAll(a[2]);
    if (a.size() == 3 && a[1] == QLatin1String("loadsave")) {
        const QString d = a[2] + QStringLiteral("/data/");
        QElapsedTimer t;
        t.start();
        TFenroTuqs c;
        if (!c.LoadFromDataFile(d + QStringLiteral("Fenro.tuq"))) return 1;
        if (!c.SaveToDataAndPtrFile(d + QStringLiteral("Fenro.tuq"), d + QStringLiteral("Matptr.tuq")))
            return 1;
        std::printf("materials %d  load+save %.3f s\n", c.Count(), double(t.nsecsElapsed()) / 1e9);
        return 0;
    }
    std::fprintf(stderr, "usage: bench-zero-delete make DIR N | delete DIR | loadsave DIR\n");
    return 2;
}

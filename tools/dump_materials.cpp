// dump-materials DATA_DIR DATA_FILE PTR_FILE: prints every material of a material data file,
// every non-blank entry of its pointer file and the licence-plate counter of the data
// directory, read through the library's own readers, one line each:
//
//   material <i> live=<0|1> name=<name> lot=<lot> lic=<lot-tag number> quant=<q> bquant=<b>
//   pointer <i> name=<name> lot=<lot>
//   license Zyn_No=<value>
//
// Texts without trailing blanks, numbers in their shortest exact form. End-to-end tests
// compare the dumps taken before and after a program ran.
#include "records/uFenroTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: dump-materials DATA_DIR DATA_FILE PTR_FILE\n";
        return 2;
    }
    const QString dir = args[1] + QLatin1Char('/');
    QTextStream out(stdout);
    TFenroTuqs mats;
    if (!mats.LoadFromDataFile(dir + args[2], false)) return 1;
    for (int i = 0; i < mats.Count(); ++i) {
        const TFenroTuq& m = *mats.Items(i);
        out << "material " << i << " live=" << (m.IsLive() ? 1 : 0) << " name=" << TrimRight(m.Name_X())
            << " lot=" << TrimRight(m.Lot()) << " lic=" << TrimRight(m.Zyn_Lic_No())
            << " quant=" << QString::number(double(m.Quant()), 'g', 9)
            << " bquant=" << QString::number(double(m.Bquant()), 'g', 9) << '\n';
    }
    TMatPtrTuqs ptrs;
    if (!ptrs.LoadFromDataFile(dir + args[3], false)) return 1;
    for (int i = 0; i < ptrs.Count(); ++i) {
        const TMatPtrTuq& p = *ptrs.Items(i);
        if (TrimRight(p.Mat()).isEmpty()) continue;
        out << "pointer " << i << " name=" << TrimRight(p.Mat()) << " lot=" << TrimRight(p.Lot()) << '\n';
    }
    TLicTuq lic;
    if (lic.Execute(dir + QStringLiteral("license.tuq"))) out << "license Zyn_No=" << lic.GetZyn_No() << '\n';
    return 0;
}

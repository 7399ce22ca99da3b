// list-install FOLDER: lists the record files of an installation with their item counts,
// read back through the library.
#include "records/uDfpTuq.h"
#include "config/uDirectTuq.h"
#include "records/uFenroTuq.h"
#include "config/uFurnaceTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "util/uJxUtils.h"
#include "records/uLicenseTuq.h"
#include "util/uLoadNullFileToSL.h"
#include "records/uMatPtrTuq.h"
#include "engine/uRecordFile.h"
#include "records/uTeditTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynIni.h"

#include "ToolUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Prints a text summary of the data folder under an installation's root, by loading its record
// files and counting what they hold. main resolves the folder, runs the table of material file
// pairs and then the yearly expired pairs through one lambda, and hands the same stream and data
// path to the three list functions for grades, plant and codes. A file that is absent gets no line
// and doesn't change the exit code. The loaders share the global ZynIni, whose language code
// selects the terminology file.
struct MaterialPair {
    const char* data;
    const char* ptr;
    const char* kind;
};

// Table order is output order. Only the data file decides whether a pair is listed, and the kind
// is the text printed in brackets at the end of its line.
const MaterialPair kPairs[] = {
    {"Fenro.tuq", "Matptr.tuq", "material inventory"}, {"Average.tuq", "Avgptr.tuq", "average templates"},
    {"Scrap.tuq", "Scrptr.tuq", "scrap"},              {"Svgdat.tuq", "Svgptr.tuq", "scrap averages"},
    {"Pure.tuq", "Purptr.tuq", "purchases"},           {"Schem.tuq", "Chmptr.tuq", "scrap chemistry"},
    {"Dummy.tuq", "Dumptr.tuq", "dummy"},
};

// grddat.tuq with grdptr.tuq: grades, live and deleted, and pointer entries.
void listGrades(QTextStream& out, const QString& data) {
    const QString d = data + QStringLiteral("/grddat.tuq");
    // Only grddat.tuq is tested, so without it there is no line even if grdptr.tuq exists.
    if (!QFile::exists(d)) return;
    TGrdDatTuqs grades;
    TGrdPtrTuqs ptrs;
    grades.LoadFromDataFile(d, true);
    ptrs.LoadFromDataFile(data + QStringLiteral("/grdptr.tuq"), true);
    int deleted = 0;
    // A grade counts as deleted when its flag matches "y", and as live with any other value: 12
    // records with 2 flagged print as 10 live, 2 deleted.
    for (int i = 0; i < grades.Count(); ++i)
        if (IsSameText(grades.Items(i)->Grd_Rec_flag(), QStringLiteral("y"))) ++deleted;
    out << QStringLiteral("%1 %2 %3 grades    (%4 live, %5 deleted), %6 pointer entries  [grades]\n")
               .arg(QStringLiteral("grddat.tuq"), -12)
               .arg(QStringLiteral("grdptr.tuq"), -12)
               .arg(grades.Count(), 5)
               .arg(grades.Count() - deleted)
               .arg(deleted)
               .arg(ptrs.Count());
}

// direct.tuq with custom.tuq, furnace.tuq and the terminology files: counts and switches only
// (the plant's passwords are never shown).
void listPlant(QTextStream& out, const QString& data) {
    const QString d = data + QStringLiteral("/direct.tuq");
    if (QFile::exists(d)) {
        TDirectTuq plant;
        // Set before the load because custom.tuq may be absent, which the check further down
        // allows for.
        plant.SetCustOptMissingOk(true);
        plant.LoadFromDataFile(d);
        int custOn = 0;
        // Option numbers start at 1 and the highest index is included.
        for (int i = 1; i <= plant.HighestCusOptIdx; ++i)
            if (plant.IsCustOpt(i, QStringLiteral("y"))) ++custOn;
        // The last two texts go into a single arg call, which fills both places in one pass.
        // Chained calls would take a "%7" inside the option text for the place of the plant name.
        out << QStringLiteral("%1 %2 elements, %3 classes, %4 material files, %5 furnaces; special option 39 "
                              "\"%6\"  [plant configuration: %7]\n")
                   .arg(QStringLiteral("direct.tuq"), -25)
                   .arg(plant.Nelmts())
                   .arg(plant.Ncl())
                   .arg(plant.Nf())
                   .arg(plant.GetNFur())
                   .arg(plant.Spopt(39).trimmed(), plant.Cname().trimmed());
        // The figures come from the plant object already loaded, so custom.tuq is reported only
        // when direct.tuq exists too.
        if (QFile::exists(data + QStringLiteral("/custom.tuq")))
            out << QStringLiteral("%1 options 1 to %2, %3 on, %4 header lines  [custom options]\n")
                       .arg(QStringLiteral("custom.tuq"), -25)
                       .arg(plant.HighestCusOptIdx)
                       .arg(custOn)
                       .arg(plant.CustOptHdrCount());
    }
    // Tested on its own, outside the block above, so the furnace list appears even without
    // direct.tuq.
    const QString f = data + QStringLiteral("/furnace.tuq");
    if (QFile::exists(f)) {
        TFurnaceTuqs furnaces;
        furnaces.LoadFromDataFile(f);
        out << QStringLiteral("%1 %2 furnaces  [external furnace list]\n")
                   .arg(QStringLiteral("furnace.tuq"), -25)
                   .arg(furnaces.Count());
    }
    for (int lang = 1; lang <= 9; ++lang) {
        if (!QFile::exists(data + QStringLiteral("/zyncom%1.tuq").arg(lang))) continue;
        // LoadFromFile gets only the folder, so the language has to be set first. The setting
        // outlives the loop: with zyncom1.tuq and zyncom3.tuq present, ZynIni is left at 3.
        ZynIni.SetLang_Code(lang);
        TZynComTuq terms;
        terms.LoadFromFile(data);
        out << QStringLiteral("%1 %2 entries, date \"%3\", material \"%4\"  [site terminology]\n")
                   .arg(QStringLiteral("zyncom%1.tuq").arg(lang), -25)
                   .arg(terms.Count())
                   .arg(terms.GetVarByVarName(QStringLiteral("vc_date")).trimmed(),
                        terms.GetVarByVarCode(QStringLiteral("m")).trimmed());
    }
}

// The code tables, license.tuq, dfp.tuq and NONMETAL.TUQ: counts, the counter's last number
// and the formula names.
void listCodesAndCounters(QTextStream& out, const QString& data) {
    // These tables share one record class, so a further table of that format needs only its name
    // here.
    for (const char* name : {"names.tuq", "mtypes.tuq", "location.tuq", "vendor.tuq", "account.tuq",
                             "reason.tuq", "customer.tuq", "delay.tuq", "family.tuq", "ingot.tuq",
                             "lotnum.tuq", "nozzle.tuq", "treat.tuq", "users.tuq"}) {
        const QString f = data + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::exists(f)) continue;
        TTEditTuqs codes;
        codes.Execute(f, true);
        // Only status 1 counts as active; other codes still show in the total, so statuses 1, 0, 1
        // give 3 codes (2 active).
        int active = 0;
        for (int i = 0; i < codes.Count(); ++i)
            if (codes.Items(i)->Acct_Status() == 1) ++active;
        out << QStringLiteral("%1 %2 codes (%3 active)  [code table]\n")
                   .arg(QLatin1String(name), -25)
                   .arg(codes.Count())
                   .arg(active);
    }
    const QString lic = data + QStringLiteral("/license.tuq");
    if (QFile::exists(lic)) {
        // Here the load result is checked, so a counter file that exists but fails to load prints
        // no line.
        TLicTuq counter;
        if (counter.LoadFromDataFile(lic))
            out << QStringLiteral("%1 last number %2 of %3  [licence-plate counter]\n")
                       .arg(QStringLiteral("license.tuq"), -25)
                       .arg(counter.Zyn_No(), counter.Create_Date());
    }
    const QString dfp = data + QStringLiteral("/dfp.tuq");
    if (QFile::exists(dfp)) {
        TDfpDatTuqs formulas;
        formulas.LoadFromDataFile(dfp, true);
        QStringList names;
        for (int i = 0; i < formulas.Count(); ++i)
            names << formulas.Items(i)->FrmElmt().trimmed();
        out << QStringLiteral("%1 %2 formulas: %3  [formula file]\n")
                   .arg(QStringLiteral("dfp.tuq"), -25)
                   .arg(formulas.Count())
                   .arg(names.join(QStringLiteral(", ")));
    }
    QStringList lines;
    // No separate existence test here: the loader's own result decides whether the line is
    // printed.
    if (LoadNullFileToSL(data + QStringLiteral("/NONMETAL.TUQ"), lines)) {
        // Blank lines and lines with "*" in the first column are not counted. The star test uses
        // the untrimmed line, so " *x" would count as a name.
        int names = 0;
        for (const QString& line : lines)
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('*'))) ++names;
        out << QStringLiteral("%1 %2 names  [non-metals]\n")
                   .arg(QStringLiteral("NONMETAL.TUQ"), -25)
                   .arg(names);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString usage = QStringLiteral("usage: list-install FOLDER\n");
    if (tools::UnknownOption(args.mid(1), usage)) return 2;
    // The program name is the first argument, so two entries mean exactly one folder.
    if (args.size() != 2) {
        QTextStream(stderr) << usage;
        return 2;
    }
    // absolutePath doesn't check that the folder exists, so a mistyped one still prints the
    // headings below and ends with 0.
    const QString root = QDir(args.at(1)).absolutePath();
    const QString data = root + QStringLiteral("/data");
    out << "Installation " << root << "\n";
    out << "Home data directory " << data << "\n\n";
    // Shared by the fixed table and the expired files, where the pointer name is built from the
    // data name: EXPD2021.tuq goes with EXPP2021.tuq.
    const auto listPair = [&](const QString& dataName, const QString& ptrName, const QString& kind) {
        const QString d = data + QLatin1Char('/') + dataName;
        if (!QFile::exists(d)) return;
        TFenroTuqs mats;
        TMatPtrTuqs ptrs;
        mats.LoadFromDataFile(d, true);
        ptrs.LoadFromDataFile(data + QLatin1Char('/') + ptrName, true);
        // A width of -12 pads on the right, and a name such as EXPD2021.tuq fills it exactly.
        // Deleted is the total less the used count, so 40 records with 37 used show 3 deleted.
        out << QStringLiteral("%1 %2 %3 materials (%4 live, %5 deleted), %6 pointer entries  [%7]\n")
                   .arg(dataName, -12)
                   .arg(ptrName, -12)
                   .arg(mats.Count(), 5)
                   .arg(mats.UsedCount())
                   .arg(mats.Count() - mats.UsedCount())
                   .arg(ptrs.Count())
                   .arg(kind);
    };
    for (const MaterialPair& p : kPairs)
        listPair(QLatin1String(p.data), QLatin1String(p.ptr), QLatin1String(p.kind));
    // The expired materials: one pair per year, EXPDyyyy.tuq with EXPPyyyy.tuq.
    for (const QString& f : QDir(data).entryList({QStringLiteral("EXPD*.tuq")}, QDir::Files, QDir::Name))
        listPair(f, QStringLiteral("EXPP") + f.mid(4), QStringLiteral("expired materials"));
    listGrades(out, data);
    listPlant(out, data);
    listCodesAndCounters(out, data);
    return 0;
}

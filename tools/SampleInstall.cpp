#include "SampleInstall.h"
// The installation configuration the sample writes.
#include "uZynCommon.h"
#include "uZynIni.h"

#include "platform/Dialogs.h"
#include "uFenroTuq.h"

#include <QDir>

namespace sample {

namespace {

struct Chem {
    const char* el;
    float pct;
};

struct Mat {
    const char* name;
    const char* lot;
    const char* acct;
    const char* cls;
    const char* mtype;
    const char* loc;
    const char* vendor;
    float cost;
    float quant;
    float recovery;
    const char* bal;
    std::initializer_list<Chem> chem;
    const char* lname;
    const char* drec;
    const char* lic;
};

void fill(TFenroTuq& m, const Mat& s) {
    TFenroTuqs::MatClr(m, QString::fromLatin1(s.mtype), QString::fromLatin1(s.vendor));
    m.SetNptr(1);
    m.SetName_X(QString::fromLatin1(s.name));
    m.SetLot(QString::fromLatin1(s.lot));
    m.SetAcct(QString::fromLatin1(s.acct));
    m.SetClass_X(QString::fromLatin1(s.cls));
    m.SetLoc(QString::fromLatin1(s.loc));
    m.SetCost(s.cost);
    m.SetStcost(s.cost);
    m.SetOcost(s.cost);
    m.SetQuant(s.quant);
    m.SetBquant(s.quant);
    m.SetOrg_Book_Qty(s.quant);
    m.SetOrg_Cost_Lb(s.cost);
    m.SetMrecv(s.recovery);
    m.SetMaxuse(100);
    m.SetAcurcy(2);
    m.SetBal(QString::fromLatin1(s.bal));
    m.SetWa(QStringLiteral("y"));
    m.SetRunits(QStringLiteral("n"));
    m.SetMatusc(QStringLiteral("CIF"));
    m.SetUnam(QStringLiteral("LB"));
    m.SetFile_X(QStringLiteral("INV"));
    m.SetLname(QString::fromLatin1(s.lname));
    m.SetDrec(QString::fromLatin1(s.drec));
    m.SetOrg_Drec(QString::fromLatin1(s.drec));
    m.SetR_Time(QStringLiteral("07:30"));
    m.SetR_ss(QStringLiteral("15"));
    m.SetOrg_name(QString::fromLatin1(s.name));
    m.SetOrg_Lot(QString::fromLatin1(s.lot));
    m.SetZyn_Lic_No(QString::fromLatin1(s.lic));
    m.SetFcodes(1, QStringLiteral("A"));
    m.SetFcodes(2, QStringLiteral("B"));
    int i = 0;
    float sum = 0;
    for (const Chem& c : s.chem) {
        ++i;
        m.SetElmt(i, QString::fromLatin1(c.el));
        m.SetAnal(i, c.pct);
        sum += c.pct;
    }
    m.SetNel(quint16(i));
    m.SetBalan(100.0f - sum);
    m.SetComent(1, QStringLiteral("Sample material for a new installation"));
}

const Mat kInventory[] = {
    {"HMS1", "L1001", "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", 0.085f, 250000, 92,
     "FE", {{"C", 0.25f}, {"MN", 0.65f}, {"SI", 0.20f}, {"P", 0.02f}, {"S", 0.03f}, {"CU", 0.30f}, {"NI", 0.10f}, {"CR", 0.12f}},
     "Heavy melt No.1", "03/02/26", "00A01"},
    {"HMS2", "L1002", "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", 0.078f, 180000, 90,
     "FE", {{"C", 0.30f}, {"MN", 0.60f}, {"SI", 0.25f}, {"P", 0.025f}, {"S", 0.035f}, {"CU", 0.40f}, {"NI", 0.12f}},
     "Heavy melt No.2", "03/04/26", "00A02"},
    {"BUSHL", "L1003", "10100", "SCRAP", "SC", "YARD-B", "ACMEST", 0.120f, 95000, 96,
     "FE", {{"C", 0.08f}, {"MN", 0.35f}, {"SI", 0.02f}, {"P", 0.01f}, {"S", 0.01f}, {"CU", 0.05f}},
     "No.1 bushelling", "03/05/26", "00A03"},
    {"SHRED", "L1004", "10100", "SCRAP", "SC", "YARD-B", "ACMEST", 0.095f, 210000, 93,
     "FE", {{"C", 0.15f}, {"MN", 0.45f}, {"SI", 0.10f}, {"P", 0.015f}, {"S", 0.02f}, {"CU", 0.22f}, {"SN", 0.02f}},
     "Shredded scrap", "03/06/26", "00A04"},
    {"PIGIRON", "L2001", "10200", "IRON", "PI", "BAY-1", "NORFER", 0.190f, 60000, 98,
     "FE", {{"C", 4.30f}, {"MN", 0.40f}, {"SI", 0.80f}, {"P", 0.08f}, {"S", 0.02f}},
     "Basic pig iron", "02/27/26", "00A05"},
    {"FEMN", "H3301", "10300", "ALLOY", "AL", "BIN-03", "ALLOYC", 0.650f, 12000, 95,
     "FE", {{"MN", 78.0f}, {"C", 6.8f}, {"SI", 0.9f}, {"P", 0.25f}},
     "Ferromanganese HC", "01/15/26", "00A06"},
    {"FESI75", "H3302", "10300", "ALLOY", "AL", "BIN-04", "ALLOYC", 0.880f, 8000, 80,
     "FE", {{"SI", 75.0f}, {"AL", 1.2f}, {"C", 0.1f}},
     "Ferrosilicon 75", "01/20/26", "00A07"},
    {"FECR", "H3303", "10300", "ALLOY", "AL", "BIN-05", "ALLOYC", 1.150f, 6500, 95,
     "FE", {{"CR", 65.0f}, {"C", 7.5f}, {"SI", 1.5f}},
     "Ferrochrome HC", "01/22/26", "00A08"},
    {"NICKEL", "H3304", "10300", "ALLOY", "AL", "BIN-06", "ALLOYC", 7.400f, 2500, 99,
     "NI", {{"CO", 0.05f}, {"FE", 0.02f}},
     "Nickel cathode", "02/01/26", "00A09"},
    {"FEMO", "H3305", "10300", "ALLOY", "AL", "BIN-07", "ALLOYC", 18.20f, 900, 97,
     "FE", {{"MO", 62.0f}, {"CU", 0.5f}, {"SI", 1.0f}},
     "Ferromolybdenum", "02/03/26", "00A10"},
    {"LIME", "F4401", "10400", "FLUX", "FL", "SILO-1", "QUARRY", 0.045f, 40000, 100,
     "CAO", {{"MGO", 1.5f}, {"SIO2", 1.2f}, {"S", 0.03f}},
     "Burnt lime", "03/01/26", "00A11"},
    {"CARBON", "F4402", "10400", "CARB", "CB", "SILO-2", "QUARRY", 0.210f, 15000, 85,
     "C", {{"S", 0.5f}, {"ASH", 8.0f}},
     "Injection carbon", "03/01/26", "00A12"},
};

const Mat kDeleted = {"TURN", "L1999", "10100", "SCRAP", "SC", "YARD-C", "MIDSCR", 0.06f, 0, 85,
                      "FE", {{"C", 0.5f}, {"CU", 0.6f}}, "Machine turnings", "11/12/25", "009ZZ"};

const Mat kAverages[] = {
    {"HMS-AVG", "AVG", "10100", "SCRAP", "SC", "", "", 0.082f, 0, 91,
     "FE", {{"C", 0.27f}, {"MN", 0.62f}, {"SI", 0.22f}, {"CU", 0.35f}}, "HMS average", "01/02/26", ""},
    {"ALLOY-AVG", "AVG", "10300", "ALLOY", "AL", "", "", 0.7f, 0, 92,
     "FE", {{"MN", 40.0f}, {"SI", 35.0f}}, "Alloy average", "01/02/26", ""},
};

bool writeKind(const QString& dir, const char* data, const char* ptr, const Mat* mats, size_t n, const Mat* deleted,
               int deleteAt, QString* error) {
    TFenroTuqs c;
    for (size_t i = 0; i < n; ++i) {
        if (deleted && int(i) == deleteAt) {
            TFenroTuq* d = c.Add();
            fill(*d, *deleted);
            d->SetNptr(0);
            d->SetDel_Date(QStringLiteral("12/01/25"));
            d->SetDel_From(QStringLiteral("m"));
        }
        fill(*c.Add(), mats[i]);
    }
    const QString d = dir + QLatin1Char('/') + QLatin1String(data);
    const QString p = dir + QLatin1Char('/') + QLatin1String(ptr);
    if (!c.SaveToDataAndPtrFile(d, p)) {
        if (error) *error = QStringLiteral("could not write %1").arg(d);
        return false;
    }
    return true;
}

} // namespace

bool WriteMaterialFiles(const Layout& l, QString* error) {
    return writeKind(l.dataDir(), "Fenro.tuq", "Matptr.tuq", kInventory, std::size(kInventory), &kDeleted, 4, error) &&
           writeKind(l.dataDir(), "Average.tuq", "Avgptr.tuq", kAverages, std::size(kAverages), nullptr, -1, error) &&
           writeKind(l.dataDir(), "Scrap.tuq", "Scrptr.tuq", kInventory, 4, nullptr, -1, error);
}

bool MakeSampleInstallation(const QString& root, QString* error) {
    Layout l{QDir(root).absolutePath()};
    if (!WriteZynIni(l, error)) return false;
    for (const QString& d : {l.root, l.dataDir()}) {
        if (!QDir().mkpath(d)) {
            if (error) *error = QStringLiteral("cannot create folder %1").arg(d);
            return false;
        }
    }
    return WriteMaterialFiles(l, error);
}

bool WriteZynIni(const Layout& l, QString* error) {
    const QString logs = l.logsDir();
    for (const QString& d : {l.root, l.helpDir(), logs + QStringLiteral("/GLOG"), logs + QStringLiteral("/MLOG"),
                             logs + QStringLiteral("/ARCH"), logs + QStringLiteral("/FLOG")}) {
        if (!QDir().mkpath(d)) {
            if (error) *error = QStringLiteral("cannot create folder %1").arg(d);
            return false;
        }
    }
    TZynIni ini;
    ini.SetHomeDir(QStringLiteral("C:\\data\\"));
    ini.SetHelpDir(QStringLiteral("C:\\ZYN\\HELP\\"));
    ini.SetLogsDir(QStringLiteral("C:\\logs\\"));
    ini.SetGLogDir(QStringLiteral("C:\\logs\\GLOG\\"));
    ini.SetMLogDir(QStringLiteral("C:\\logs\\MLOG\\"));
    ini.SetArchDir(QStringLiteral("C:\\logs\\ARCH\\"));
    ini.SetFLogDir(QStringLiteral("C:\\logs\\FLOG\\"));
    ini.SetOpSys(QStringLiteral("win"));
    ini.SetUser_Number(2);
    ini.SetUser_Name(QStringLiteral("Sample User"));
    ini.SetNum_Printers(1);
    ini.SetPrt_Id(1);
    ini.SetPrt_Method(QStringLiteral("w"));
    ini.SetWants_Tab(true);
    ini.SetUser_Colors(true);
    ini.SetDate_Style(1);
    ini.SetLang_Code(1);
    ini.SetCsv(QStringLiteral(","));
    ini.SetDb_Who(QStringLiteral("TUQ"));
    ini.SetHigh_Bkg(16776960);
    ini.SetNorm_Bkg(16777215);
    // The writer saves into the user directory global; put it back afterwards.
    const QString oldUsr = Zyn_Usr_Dir;
    Zyn_Usr_Dir = l.userDir() + QLatin1Char('/');
    const bool ok = ini.SaveToFile();
    Zyn_Usr_Dir = oldUsr;
    if (!ok && error) *error = QStringLiteral("could not write %1/zyn.ini").arg(l.userDir());
    return ok;
}

} // namespace sample

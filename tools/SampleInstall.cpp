/*
 * Builds a complete sample installation under one root folder from constant tables.
 * MakeSampleInstallation makes the folders and then runs the writers in order, stopping at the
 * first that returns false. Material and grade rows are turned into records by fill and fillGrade,
 * collected in a list and saved as a data file with its pointer file. The tables refer to each
 * other by name, lot, class and account, and the code tables are built later from the files
 * written here, so a changed code has to be followed through all the tables.
 */
#include "SampleInstall.h"
#include "SampleMaterial.h"
// The installation configuration the sample writes.
#include "config/uZynCommon.h"
#include "config/uZynIni.h"

#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"

#include <QDir>

namespace sample {

namespace {

// One material as a row of constants, given in field order. Three floats follow each other, so a
// swapped pair would still compile: HMS1 has cost 0.085, quant 250000 and recovery 92.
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
    SampleMaterial(m, s, {true, "INV", s.recovery, "07:30", "15"});
    m.SetRunits(QStringLiteral("n"));
    m.SetFcodes(1, QStringLiteral("A"));
    m.SetFcodes(2, QStringLiteral("B"));
    m.SetComent(1, QStringLiteral("Sample material for a new installation"));
}

// The grades lean on these rows: their scraps and restrictions name materials such as PIGIRON, the
// lot H3305, the vendor MIDSCR and the location YARD-A. The first four rows also make up the scrap
// file, so a row put in before SHRED would change that file.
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

// Kept out of kInventory because writeKind has to mark it as deleted. Its plate 009ZZ sorts below
// those of the inventory, so it does not move the licence counter.
const Mat kDeleted = {"TURN", "L1999", "10100", "SCRAP", "SC", "YARD-C", "MIDSCR", 0.06f, 0, 85,
                      "FE", {{"C", 0.5f}, {"CU", 0.6f}}, "Machine turnings", "11/12/25", "009ZZ"};

// Averages carry quantity 0 and a blank location, vendor and plate, which the code tables and the
// plate counter pass over.
const Mat kAverages[] = {
    {"HMS-AVG", "AVG", "10100", "SCRAP", "SC", "", "", 0.082f, 0, 91,
     "FE", {{"C", 0.27f}, {"MN", 0.62f}, {"SI", 0.22f}, {"CU", 0.35f}}, "HMS average", "01/02/26", ""},
    {"ALLOY-AVG", "AVG", "10300", "ALLOY", "AL", "", "", 0.7f, 0, 92,
     "FE", {{"MN", 40.0f}, {"SI", 35.0f}}, "Alloy average", "01/02/26", ""},
};

// deleteAt is the index of the live row that the deleted record goes in front of. With 4, TURN
// becomes the fifth record, between SHRED and PIGIRON, and the live rows after it move down one
// place. Without a deleted row the index is not looked at; an index of n or more would leave the
// deleted row out.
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
    // Data and pointer file are saved by one call, so a failure of either is reported under the
    // data file's name.
    if (!c.SaveToDataAndPtrFile(d, p)) {
        if (error) *error = QStringLiteral("could not write %1").arg(d);
        return false;
    }
    return true;
}

} // namespace

// The averages and scrap files get no deleted record: the null pointer switches it off and the -1
// goes unused. Scrap.tuq holds copies of the first four inventory rows, with the same plates.
bool WriteMaterialFiles(const Layout& l, QString* error) {
    return writeKind(l.dataDir(), "Fenro.tuq", "Matptr.tuq", kInventory, std::size(kInventory), &kDeleted, 4, error) &&
           writeKind(l.dataDir(), "Average.tuq", "Avgptr.tuq", kAverages, std::size(kAverages), nullptr, -1, error) &&
           writeKind(l.dataDir(), "Scrap.tuq", "Scrptr.tuq", kInventory, 4, nullptr, -1, error);
}

// ---- grades ----

namespace {

struct Aim {
    const char* el;
    float min, max, rec, con;
};

// The row v, MIDSCR, 0, 60, % keeps the vendor MIDSCR between 0 and 60 percent of the charge; m,
// PIGIRON, 0, 20000, # limits that material by weight. name is read according to code, so a lot
// restriction needs a lot number there, such as H3305.
struct Restriction {
    const char* code; // a account, c class, f file, l lot, m material, o location, t type, v vendor
    const char* name;
    float min, max;
    const char* polb; // "#" weight, "%" percent of the charge
};

struct CompanyLine {
    const char* el;
    float min, max, aim;
};

// The pct values of a grade's scraps add up to 100, as 50, 30 and 20 do for 1045; keep that when
// changing a row.
struct Scrap {
    const char* name;
    const char* cls;
    float pct;
    int days;
};

struct Stage {
    std::initializer_list<Aim> aims;
    std::initializer_list<Restriction> restrictions;
    std::initializer_list<const char*> lines;
};

struct Grade {
    const char* code;
    const char* name;
    const char* vesk;
    const char* family;
    const char* acct;
    const char* license;
    // Dates as whole numbers, year first, then two digits each for month and day, so that
    // comparing the numbers compares the dates.
    qint32 created, changed;
    float stdhs, stdc, stdy, grv, weight, chargeVar;
    std::initializer_list<CompanyLine> company;
    std::initializer_list<Scrap> scraps;
    Stage charge, intermediate, final;
};

// clang-format off
const Grade kGrades[] = {
    {"1008", "Low carbon 1008", "Low carbon drawing quality 1008", "LC", "60100", "00G01", 20250904, 20260112,
     150000, 0.118f, 92.5f, 0.06f, 150000, 2.0f,
     {{"C", 0.02f, 0.10f, 0.06f}, {"MN", 0.25f, 0.50f, 0.35f}, {"P", 0, 0.030f, 0}, {"S", 0, 0.035f, 0}},
     {{"BUSHL", "SCRAP", 40, 30}, {"HMS1", "SCRAP", 60, 30}},
     {{{"C", 0.02f, 0.08f, 100, 2}, {"MN", 0.20f, 0.40f, 90, 2}, {"CU", 0, 0.20f, 100, 1}},
      {{"c", "SCRAP", 0, 90, "%"}, {"m", "PIGIRON", 0, 15000, "#"}},
      {"Bushelling first, then heavy melt.", "Keep copper low: no shredded scrap."}},
     {{{"C", 0.03f, 0.08f, 95, 2}, {"MN", 0.25f, 0.45f, 90, 2}},
      {{"m", "CARBON", 0, 400, "#"}},
      {"Blow to 0.05 C before the ladle."}},
     {{{"C", 0.04f, 0.08f, 95, 1}, {"MN", 0.30f, 0.45f, 92, 1}, {"SI", 0, 0.03f, 80, 1}},
      {{"m", "FEMN", 0, 900, "#"}, {"t", "AL", 0, 2, "%"}},
      {"Aluminium killed.", "Tap temperature 1620 C."}}},
    {"1045", "Medium carbon", "Medium carbon forging 1045", "MC", "60100", "00G02", 20250904, 20260203,
     150000, 0.131f, 91.0f, 0.07f, 150000, 2.5f,
     {{"C", 0.43f, 0.50f, 0.46f}, {"MN", 0.60f, 0.90f, 0.75f}, {"SI", 0.15f, 0.35f, 0.25f}},
     {{"HMS1", "SCRAP", 50, 30}, {"HMS2", "SCRAP", 30, 30}, {"SHRED", "SCRAP", 20, 45}},
     {{{"C", 0.30f, 0.50f, 100, 2}, {"MN", 0.40f, 0.80f, 90, 2}, {"CU", 0, 0.35f, 100, 1}, {"NI", 0, 0.20f, 100, 1}},
      {{"c", "SCRAP", 0, 85, "%"}, {"m", "PIGIRON", 0, 20000, "#"}, {"v", "MIDSCR", 0, 60, "%"}},
      {"Pig iron up to 20 000 lb."}},
     {{{"C", 0.40f, 0.48f, 95, 2}, {"MN", 0.55f, 0.80f, 90, 2}},
      {{"m", "CARBON", 0, 800, "#"}},
      {"Recarburise in the ladle if needed."}},
     {{{"C", 0.43f, 0.50f, 95, 1}, {"MN", 0.60f, 0.90f, 92, 1}, {"SI", 0.15f, 0.35f, 80, 1}},
      {{"m", "FEMN", 0, 1500, "#"}, {"m", "FESI75", 0, 600, "#"}},
      {"Silicon killed.", "Check the sulphur before tapping."}}},
    {"4140", "CrMo alloy", "Chromium molybdenum alloy 4140", "AL", "60200", "00G03", 20251001, 20260220,
     120000, 0.285f, 90.0f, 0.12f, 120000, 3.0f,
     {{"C", 0.38f, 0.43f, 0.40f}, {"CR", 0.80f, 1.10f, 0.95f}, {"MO", 0.15f, 0.25f, 0.20f}, {"MN", 0.75f, 1.00f, 0.85f}},
     {{"BUSHL", "SCRAP", 70, 20}, {"HMS1", "SCRAP", 30, 30}},
     {{{"C", 0.20f, 0.45f, 100, 2}, {"CR", 0.40f, 0.90f, 95, 2}, {"MO", 0.10f, 0.20f, 98, 2}, {"CU", 0, 0.25f, 100, 1}},
      {{"c", "SCRAP", 0, 80, "%"}, {"l", "H3305", 0, 300, "#"}, {"o", "YARD-A", 0, 50, "%"}},
      {"Charge the ferromolybdenum with the scrap."}},
     {{{"C", 0.35f, 0.42f, 95, 2}, {"CR", 0.75f, 1.05f, 95, 2}, {"MO", 0.15f, 0.25f, 98, 2}},
      {{"m", "FECR", 0, 1800, "#"}},
      {"Trim chromium in the ladle furnace."}},
     {{{"C", 0.38f, 0.43f, 95, 1}, {"CR", 0.80f, 1.10f, 95, 1}, {"MO", 0.15f, 0.25f, 98, 1}, {"MN", 0.75f, 1.00f, 92, 1}},
      {{"m", "FEMN", 0, 1200, "#"}, {"m", "FEMO", 0, 400, "#"}, {"a", "10300", 0, 5, "%"}},
      {"Vacuum degas.", "Hydrogen below 2 ppm.", "Tap temperature 1600 C."}}},
    {"A615", "Rebar grade 60", "Reinforcing bar grade 60", "RB", "60300", "00G04", 20250915, 20260301,
     160000, 0.102f, 93.0f, 0.05f, 160000, 4.0f,
     {{"C", 0.25f, 0.45f, 0.35f}, {"MN", 0.80f, 1.40f, 1.10f}},
     {{"SHRED", "SCRAP", 60, 60}, {"HMS2", "SCRAP", 40, 60}},
     {{{"C", 0.20f, 0.45f, 100, 2}, {"CU", 0, 0.50f, 100, 1}},
      {{"c", "SCRAP", 0, 100, "%"}, {"f", "INV", 0, 100, "%"}},
      {"Any heavy melt or shredded scrap."}},
     {{{"C", 0.25f, 0.40f, 95, 2}},
      {{"m", "CARBON", 0, 600, "#"}},
      {"No intermediate sample needed below 0.40 C."}},
     {{{"C", 0.30f, 0.42f, 95, 1}, {"MN", 0.90f, 1.30f, 92, 1}},
      {{"m", "FEMN", 0, 2500, "#"}},
      {"Tap open."}}},
};

// Kept out of kGrades because its record flag differs; WriteGradeFiles adds it separately. Its
// later stages have empty restriction lists, which fillStage stores as a count of 0.
const Grade kDeletedGrade = {
    "1020X", "Old 1020", "Superseded 1020", "LC", "60100", "00FZZ", 20200101, 20250601,
    150000, 0.11f, 92.0f, 0.06f, 150000, 2.0f,
    {{"C", 0.17f, 0.23f, 0.20f}}, {{"HMS1", "SCRAP", 100, 30}},
    {{{"C", 0.10f, 0.25f, 100, 2}}, {{"c", "SCRAP", 0, 100, "%"}}, {"Superseded by 1008."}},
    {{{"C", 0.15f, 0.23f, 95, 2}}, {}, {"-"}},
    {{{"C", 0.17f, 0.23f, 95, 1}}, {}, {"-"}}};
// clang-format on

void fillStage(TGrdDatTuq& g, const char* word, const Stage& s) {
    // The stage word comes first: the numbered setters below are the same for all three stages,
    // and only this word tells the stages apart.
    g.SetMorT(QString::fromLatin1(word));
    // Raised before each use, so entries are numbered from 1 and i ends as the count. The charge
    // stage of 1008 stores 3 aims, 2 restrictions and 2 lines.
    int i = 0;
    for (const Aim& a : s.aims) {
        ++i;
        g.Set_El(i, QString::fromLatin1(a.el));
        g.Set_Amin(i, a.min);
        g.Set_Amax(i, a.max);
        g.Set_Rec(i, a.rec);
        g.Set_Con(i, a.con);
    }
    g.SetNa(i);
    // Back to 0, or the restrictions of 1008 would begin at entry 4 and be counted as 5.
    i = 0;
    for (const Restriction& r : s.restrictions) {
        ++i;
        g.Set_Rcode(i, QString::fromLatin1(r.code));
        g.Set_Rmat(i, QString::fromLatin1(r.name));
        g.Set_Rmin(i, r.min);
        g.Set_Rmax(i, r.max);
        g.Set_Polb(i, QString::fromLatin1(r.polb));
    }
    g.SetNr(i);
    i = 0;
    for (const char* line : s.lines)
        g.Set_Line(++i, QString::fromLatin1(line));
    g.SetNl(i);
    // Cleared so that no stage stays chosen for whatever is set next on this grade.
    g.SetMorT(QString());
}

// flag goes into the record as it is: y marks the deleted grade, n a live one.
void fillGrade(TGrdDatTuq& g, const Grade& s, const char* flag) {
    g.SetGrd_Rec_flag(QString::fromLatin1(flag));
    g.SetGcode(QString::fromLatin1(s.code));
    g.SetGrname(QString::fromLatin1(s.name));
    g.SetVesk_Grade_Name(QString::fromLatin1(s.vesk));
    g.SetGg(QString::fromLatin1(s.family));
    g.SetGrd_Acct(QString::fromLatin1(s.acct));
    g.SetGrd_License(QString::fromLatin1(s.license));
    g.SetBalel(QStringLiteral("FE"));
    g.SetMalloy(QStringLiteral("n"));
    g.SetDcr(s.created);
    g.SetDch(s.changed);
    g.SetChg_Count(3);
    g.SetStdhs(s.stdhs);
    g.SetStdc(s.stdc);
    g.SetStdy(s.stdy);
    g.SetGrv(s.grv);
    g.SetGrd_Def_Weight(s.weight);
    g.SetCharge_Var(s.chargeVar);
    int i = 0;
    for (const CompanyLine& e : s.company) {
        ++i;
        g.SetSel(i, QString::fromLatin1(e.el));
        g.SetSmin(i, e.min);
        g.SetSmax(i, e.max);
        g.SetSaim(i, e.aim);
    }
    g.SetNspc(i);
    i = 0;
    for (const Scrap& e : s.scraps) {
        ++i;
        g.SetScrap_Name(i, QString::fromLatin1(e.name));
        g.SetScrap_Class(i, QString::fromLatin1(e.cls));
        g.SetScrap_Pct(i, e.pct);
        g.SetScrap_Days(i, e.days);
    }
    g.SetNo_Scraps(i);
    // The words mix, int and tap stand for the table's charge, intermediate and final stages.
    fillStage(g, "mix", s.charge);
    fillStage(g, "int", s.intermediate);
    fillStage(g, "tap", s.final);
}

} // namespace

bool WriteGradeFiles(const Layout& l, QString* error) {
    TGrdDatTuqs c;
    for (size_t i = 0; i < std::size(kGrades); ++i) {
        // Index 2 is 4140, so the file order is 1008, 1045, 1020X, 4140, A615, with the deleted
        // grade in the middle of the live ones.
        if (i == 2) fillGrade(*c.Add(), kDeletedGrade, "y");
        fillGrade(*c.Add(), kGrades[i], "n");
    }
    const QString d = l.dataDir() + QStringLiteral("/grddat.tuq");
    const QString p = l.dataDir() + QStringLiteral("/grdptr.tuq");
    // The first save after a delete keeps the deleted grade's code in its pointer entry; the
    // second leaves the entry blank, as an installation that has been in use holds it.
    for (int save = 0; save < 2; ++save) {
        if (!c.SaveToDataAndPtrFile(d, p)) {
            if (error) *error = QStringLiteral("could not write %1").arg(d);
            return false;
        }
    }
    return true;
}

// The order matters: the data folder has to exist before the files in it, and
// WriteCodesAndCounters reads the material and grade files back. A failure leaves what was already
// written in place. The root is made absolute, so a later change of working directory does not
// redirect the writers.
bool MakeSampleInstallation(const QString& root, QString* error) {
    Layout l{QDir(root).absolutePath()};
    if (!WriteZynIni(l, error)) return false;
    for (const QString& d : {l.root, l.dataDir()}) {
        // mkpath makes missing parents and succeeds on a folder that is already there, so an
        // existing root can be filled again.
        if (!QDir().mkpath(d)) {
            if (error) *error = QStringLiteral("cannot create folder %1").arg(d);
            return false;
        }
    }
    return WriteMaterialFiles(l, error) && WriteMaterialProgramFiles(l, error) && WriteGradeFiles(l, error) &&
           WriteMessagesDb(l, error) &&
           WriteHelpFiles(l, 1, error) && WriteSiteSettings(l, error) && WritePlantConfiguration(l, error) &&
           WriteCodesAndCounters(l, error) && WritePurchaseSpecifications(l, error);
}

bool WriteZynIni(const Layout& l, QString* error) {
    const QString logs = l.logsDir();
    // The logs directory itself is not listed, because mkpath creates it on the way to its four
    // subfolders.
    for (const QString& d : {l.root, l.helpDir(), logs + QStringLiteral("/GLOG"), logs + QStringLiteral("/MLOG"),
                             logs + QStringLiteral("/ARCH"), logs + QStringLiteral("/FLOG")}) {
        if (!QDir().mkpath(d)) {
            if (error) *error = QStringLiteral("cannot create folder %1").arg(d);
            return false;
        }
    }
    TZynIni ini;
    // The paths stored in the file are fixed Windows paths with a trailing backslash and do not
    // follow root; the folders made above do.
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
    // SaveToFile takes no path, so this global is what sends the file to the layout's user
    // directory. It must be put back on failure too, which is why the result is kept in ok instead
    // of being returned at once.
    Zyn_Usr_Dir = l.userDir() + QLatin1Char('/');
    const bool ok = ini.SaveToFile();
    Zyn_Usr_Dir = oldUsr;
    if (!ok && error) *error = QStringLiteral("could not write %1/zyn.ini").arg(l.userDir());
    return ok;
}

} // namespace sample

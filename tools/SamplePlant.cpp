// The plant configuration of the sample installation: direct.tuq, custom.tuq, furnace.tuq
// and the terminology file of language 1, consistent with the sample's materials and grades
// (classes SCRAP, IRON, ALLOY, FLUX and CARB, material file INV, furnace codes A and B).
#include "SampleInstall.h"
#include "platform/AnsiCodec.h"
#include "config/uDirectTuq.h"
#include "config/uFurnaceTuq.h"
#include "config/uZynCommon.h"

#include <QFile>

namespace sample {

namespace {

// Always returns false, so a writer can end with "save || fail(error, file)" and yield one result
// for both outcomes. The error pointer may be null, in which case the message is dropped and only
// the false result remains.
bool fail(QString* error, const QString& file) {
    if (error) *error = QStringLiteral("could not write %1").arg(file);
    return false;
}

// One row feeds both direct.tuq and furnace.tuq, so id, capacity and codes agree between the two
// files. The type letter is read only by writeDirect; the word, the recoveries and the costs only
// by writeFurnaces. Unused code places hold empty strings.
struct SampleFurnace {
    const char* id;
    float capacity;
    const char* type; // letter of the slot, word of furnace.tuq
    const char* word;
    const char* codes[4];
    float drossRec, drossCost, feRec, feCost, procCost;
};

// clang-format off
const SampleFurnace kFurnaces[] = {
    {"E1", 150000, "f", "Furnace", {"A", "B", "", ""}, 92.5f, 0.125f, 97.0f, 0.30f, 14.50f},
    {"E2", 150000, "f", "Furnace", {"A", "B", "", ""}, 92.0f, 0.130f, 96.5f, 0.30f, 15.00f},
    {"L1", 160000, "v", "Vessel",  {"A", "", "", ""},  0.0f,  0.0f,   99.0f, 0.00f, 6.25f},
    {"I1", 20000,  "i", "Induct",  {"B", "", "", ""},  95.0f, 0.110f, 98.0f, 0.28f, 9.75f},
};
// clang-format on
constexpr int kSlotFurnaces = 3; // the induction furnace is in furnace.tuq only

// Fills one TDirectTuq in memory and saves it as the last step, so nothing reaches the disk before
// all values are set. The list setters count from 1 while the arrays here count from 0, hence i +
// 1 throughout.
bool writeDirect(const QString& dir, QString* error) {
    TDirectTuq d;
    d.SetCname(QStringLiteral("Sample Melt Shop"));
    d.SetCdate(QStringLiteral("03/01/26"));
    d.SetCtim(QStringLiteral("08:00:00"));
    d.SetDir_ver(QStringLiteral("129"));
    // Elements: the metals the sample's materials and grades use, then pseudo-elements.
    const char* elements[] = {"C",  "MN", "SI", "P",  "S",   "CU",  "NI",   "CR", "MO",
                              "SN", "AL", "CO", "FE", "CAO", "MGO", "SIO2", "ASH"};
    d.ClearVele();
    for (int i = 0; i < int(std::size(elements)); ++i)
        d.SetVele(i + 1, QString::fromLatin1(elements[i]));
    // The count comes from the array, so adding an element needs no second edit. With the present
    // 17 names, C is element 1 and ASH is element 17.
    d.SetNelmts(int(std::size(elements)));
    // Classes with their names and flags.
    const char* classes[][3] = {
        {"SCRAP", "Scrap", "p"}, {"IRON", "Pig iron", "l"}, {"ALLOY", "Alloys", "l"},
        {"FLUX", "Fluxes", "l"}, {"CARB", "Carbon", "l"},
    };
    d.ClearClas();
    // Code, name and flag of a class are stored by separate setters and belong together only
    // through the shared index: SCRAP, Scrap and p all go to index 1.
    for (int i = 0; i < int(std::size(classes)); ++i) {
        d.SetClas(i + 1, QString::fromLatin1(classes[i][0]));
        d.SetShop(i + 1, QString::fromLatin1(classes[i][1]));
        d.SetPorlb(i + 1, QString::fromLatin1(classes[i][2]));
    }
    d.SetNcl(int(std::size(classes)));
    // Material file codes.
    const char* files[] = {"INV", "AVG", "SCR", "PUR"};
    d.ClearFname();
    for (int i = 0; i < int(std::size(files)); ++i)
        d.SetFname(i + 1, QString::fromLatin1(files[i]));
    d.SetNf(int(std::size(files)));
    // Furnace slots.
    d.ClearFurn();
    // Takes the first kSlotFurnaces rows, so the order of kFurnaces matters: E1, E2 and L1 fill
    // slots 1 to 3 and I1 is left out because it stands last. A row inserted before I1 would need
    // a larger constant, or L1 or the new row would drop out.
    for (int i = 0; i < kSlotFurnaces; ++i) {
        const SampleFurnace& f = kFurnaces[i];
        d.SetFurnaceId(i + 1, QString::fromLatin1(f.id));
        d.SetFcap(i + 1, f.capacity);
        d.SetFurn_type(i + 1, QString::fromLatin1(f.type));
        for (int k = 0; k < 4; ++k)
            d.SetFa(i + 1, k + 1, QString::fromLatin1(f.codes[k]));
    }
    d.SetNFur(kSlotFurnaces);
    // Options: everything off but a few, with some letters of the two sides; the external
    // furnace list (special option 39) is off.
    for (int i = 1; i <= d.CountSpcOpt(); ++i)
        d.SetSpOpt(i, QStringLiteral("n"));
    // The single settings must follow the loop, which writes "n" to every option and would
    // otherwise overwrite them. Option 39 is off simply because no line below sets it again.
    d.SetSpOpt(3, QStringLiteral("m"));
    d.SetSpOpt(4, QStringLiteral("t"));
    d.SetSpOpt(12, QStringLiteral("b"));
    d.SetSpOpt(19, QStringLiteral("y"));
    // Material changes go to the history files of the material-log folder too (25), and a
    // cost or quantity change asks for a reason (61).
    d.SetSpOpt(25, QStringLiteral("y"));
    d.SetSpOpt(61, QStringLiteral("y"));
    for (int i = 1; i <= d.CountStdOpt(); ++i)
        d.SetStdsw(i, QStringLiteral("n"));
    // Same pattern as the special options: these letters replace the "n" that the loop has just
    // written.
    d.SetStdsw(1, QStringLiteral("y"));
    d.SetStdsw(2, QStringLiteral("y"));
    d.SetStdsw(4, QStringLiteral("y")); // material changes are logged
    d.SetStdsw(7, QStringLiteral("b"));
    d.SetStdsw(8, QStringLiteral("m"));
    d.SetStdsw(9, QStringLiteral("e"));
    d.SetStdsw(14, QStringLiteral("t"));
    // Defaults of new materials and the site's words.
    d.SetDef_bal(QStringLiteral("FE"));
    // Several defaults name entries set earlier and have to change with them: FE is element 13,
    // SCRAP is class 1, INV is material file 1 and E1 is furnace slot 1.
    d.SetDef_class(QStringLiteral("SCRAP"));
    d.SetDef_file(QStringLiteral("INV"));
    d.SetDef_wa(QStringLiteral("y"));
    d.SetDef_usc(QStringLiteral("CIF"));
    d.SetDef_accurcy(2);
    d.SetDef_mtype(QStringLiteral("SC"));
    d.SetDef_vendor(QStringLiteral("MIDSCR"));
    d.SetDef_grade(QStringLiteral("1008"));
    d.SetDef_furn(QStringLiteral("E1"));
    d.SetDef_unit_weight(1);
    d.SetDef_max_usage(100);
    d.SetDef_melt_dev(QStringLiteral("Melt"));
    d.SetAkg(QStringLiteral("Lb"));
    d.SetBin(QStringLiteral("Lot"));
    d.SetPrtlb(QStringLiteral("Pounds"));
    d.SetAorg(QStringLiteral("Grade"));
    d.SetHeat_txt(QStringLiteral("Heat"));
    d.SetDollar_sign(QStringLiteral("$"));
    d.SetCif_aims(QStringLiteral("CIF"));
    d.SetRam_drive(QStringLiteral("C"));
    d.SetNorc(QStringLiteral("n"));
    // Plant parameters.
    d.SetPctuse(85);
    d.SetZyn_ton(2000);
    d.SetDummy_cost(100);
    d.SetCrg_factor(5);
    d.SetMax_solves(5);
    d.SetSel_for_avg(4);
    d.SetTramp_val(0.5f);
    d.SetMaxopt(30);
    d.SetMele(60);
    d.SetMcls(15);
    d.SetMfil(25);
    d.SetMfur(15);
    d.SetMswt(25);
    d.SetHelp_bkg(1);
    d.SetHelp_chr(15);
    d.SetError_bkg(4);
    d.SetError_chr(15);
    d.SetHigh_bkg(3);
    d.SetNorm_bkg(7);
    const QString file = dir + QStringLiteral("/direct.tuq");
    // The right side runs only when the save returns false, so error stays untouched on success.
    return d.SaveToDataFile(file, false) || fail(error, file);
}

// Uses a TDirectTuq of its own, sharing no state with the one in writeDirect. Only the custom
// option part is filled here, and a different save method writes it.
bool writeCustom(const QString& dir, QString* error) {
    TDirectTuq d;
    d.SetCustOptHdr(0, QStringLiteral("* Custom options of the sample installation"));
    d.SetCustOptHdr(1, QStringLiteral("*"));
    const struct {
        int n;
        const char* value;
        const char* desc;
    } options[] = {
        {30, "n", "Give new materials and grades no licence-plate number."},
        {34, "n", "Show the alternate grade name in place of the grade name."},
        {57, "n", "Save the receipts and delete reports to disk instead of printing them."},
        {70, "y", "Delete the sort key file from the user directory."},
        {80, "n", "Also write the second receipts file."},
    };
    // The options are stored under their own numbers, not their place in the table, so the
    // numbering has gaps: the second row goes to 34, not 2.
    for (const auto& o : options) {
        d.SetCustOpt(o.n, QString::fromLatin1(o.value));
        d.SetCustOptDesc(o.n, QString::fromLatin1(o.desc));
    }
    // A literal equal to the largest number in the table above; a new row with a higher number
    // needs this raised as well.
    d.HighestCusOptIdx = 80;
    const QString file = dir + QStringLiteral("/custom.tuq");
    return d.SaveCustomTuqFromDataFile(file, false) || fail(error, file);
}

// Writes all rows of kFurnaces, including the induction furnace that writeDirect leaves out.
bool writeFurnaces(const QString& dir, QString* error) {
    TFurnaceTuqs list;
    for (const SampleFurnace& s : kFurnaces) {
        TFurnaceTuq* f = list.Add();
        f->SetFceId(QString::fromLatin1(s.id));
        f->SetCapacity(s.capacity);
        f->SetDesc(QString::fromLatin1(s.word));
        // SetAvail takes the code place from 0, unlike SetFa in writeDirect, which takes it from
        // 1. Code A of E1 is therefore place 0 here and place 1 there.
        for (int k = 0; k < 4; ++k)
            f->SetAvail(k, QString::fromLatin1(s.codes[k]));
        f->SetDrossRecPct(s.drossRec);
        f->SetDrossCostPerKg(s.drossCost);
        f->SetFeRecPct(s.feRec);
        f->SetFeCostPerKg(s.feCost);
        f->SetFceProcCost(s.procCost);
    }
    const QString file = dir + QStringLiteral("/furnace.tuq");
    return list.SaveToDataFile(file) || fail(error, file);
}

bool writeTerminology(const QString& dir, QString* error) {
    const char* words[] = {"Date",      "Time",       "Included", "Excluded",   "File",    "Material",
                           "Class",     "Code",       "Page",     "Of",         "Account", "Vendor",
                           "Yes",       "No",         "Pounds",   "Mill Order", "Total",   "Sub Total",
                           "(Deleted)", "Matrl Type", "Location", "Charge",     "y",       "n"};
    QByteArray bytes;
    for (const char* w : words)
        bytes += platform::toAnsi(QString::fromLatin1(w)) + "\r\n";
    const QString file = dir + QStringLiteral("/zyncom1.tuq");
    QFile f(file);
    // The file is opened without the Text flag, so the line ends already in the buffer are written
    // unchanged. Truncate removes the rest of a longer earlier file. A failed open skips the write
    // and goes straight to fail.
    return (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size()) ||
           fail(error, file);
}

} // namespace

// Stops at the first writer that fails, and error then names that file. Files written before it
// stay on disk, as nothing is rolled back. The data folder must already exist, since no step here
// creates it and QFile does not create folders on opening.
bool WritePlantConfiguration(const Layout& l, QString* error) {
    const QString dir = l.dataDir();
    return writeDirect(dir, error) && writeCustom(dir, error) && writeFurnaces(dir, error) &&
           writeTerminology(dir, error);
}

} // namespace sample

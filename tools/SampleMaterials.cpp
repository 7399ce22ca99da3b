// The material file kinds of the sample installation beyond the inventory, the averages and
// the scrap written by WriteMaterialFiles: scrap averages, quoted/market lots, scrap
// chemistry, the dummy file and two years of expired materials, each with live and deleted
// records; a deleted record in the averages and the scrap, so that every kind has both; and a
// receipt template (lot "AVERAGE") in the averages whose name the inventory does not hold.
// Names, types, accounts, locations and vendors are those of the inventory, so that the code
// tables built from it cover them; licence plates lie below the inventory's. Also the
// material programs' help file.
#include "SampleInstall.h"
#include "SampleMaterial.h"
#include "records/uFenroTuq.h"

#include <QFile>

namespace sample {

namespace {

// Turns literal rows into material records and saves them as pairs of a data file and a pointer
// file. Rows take one of two paths: writePair starts from an empty container and writes a whole
// kind, while appendRecord first loads a kind that is already on disk and adds one record. Both
// fill their records through fillKind, which hands the row to the SampleMaterial template and then
// marks deleted ones. The appending steps need the averages and scrap files to exist, so
// WriteMaterialFiles has to run earlier. The first step that fails ends the run, and files written
// up to then stay.
struct KindMat {
    // The rows are initialised by position, so moving or inserting a field here shifts the values
    // of every row below.
    const char* name;
    // Name and lot together tell the rows of one file apart: Pure.tuq holds FEMN twice, once as
    // "Quoted" and once as "Market".
    const char* lot;
    // Becomes pointer count 1 or 0, and decides whether fillKind adds the deletion fields.
    bool live;
    const char* acct;
    const char* cls;
    const char* mtype;
    const char* loc;
    const char* vendor;
    // The file code stored inside the record ("INV" or "Market"), not the name of the disk file it
    // is saved to.
    const char* file;
    float cost;
    float quant;
    const char* bal;
    // The list refers to an array it does not own, so a row is good only for the call it is passed
    // to and must not be kept. The percentages also give the balance: C 0.25 and CU 0.33 leave
    // 99.42 for FE.
    std::initializer_list<Chem> chem;
    const char* lname;
    const char* drec;
    const char* lic;
};

// The deletion fields have to be set after SampleMaterial, because that call begins by clearing
// the record.
void fillKind(TFenroTuq& m, const KindMat& s) {
    // Every row of these files shares recovery 95 and the receiving time 08:10:00; only the live
    // flag and the file code vary.
    SampleMaterial(m, s, {s.live, s.file, 95, "08:10", "00"});
    if (!s.live) {
        // One fixed date serves all deleted rows; it lies after each of their received dates, the
        // latest of which is 11/20/25. Keep that order when adding a deleted row.
        m.SetDel_Date(QStringLiteral("12/15/25"));
        m.SetDel_From(QStringLiteral("m"));
    }
}

// The container starts empty, so the saved pair holds just the given rows, in contrast to
// appendRecord.
bool writePair(const QString& dir, const QString& data, const QString& ptr,
               std::initializer_list<KindMat> mats, QString* error) {
    TFenroTuqs c;
    for (const KindMat& m : mats)
        fillKind(*c.Add(), m);
    // Data and pointer file are saved in one call with one result, which is why the message below
    // names only the data file.
    if (!c.SaveToDataAndPtrFile(dir + QLatin1Char('/') + data, dir + QLatin1Char('/') + ptr)) {
        if (error) *error = QStringLiteral("could not write %1").arg(dir + QLatin1Char('/') + data);
        return false;
    }
    return true;
}

// Appends a record (live or deleted) to a kind written before.
bool appendRecord(const QString& dir, const char* data, const char* ptr, const KindMat& m, QString* error) {
    const QString d = dir + QLatin1Char('/') + QLatin1String(data);
    TFenroTuqs c;
    // Loading comes first so that the records already on file are in the container when it is
    // saved again under the same names.
    bool ok = c.LoadFromDataFile(d, false);
    if (ok) {
        fillKind(*c.Add(), m);
        ok = c.SaveToDataAndPtrFile(d, dir + QLatin1Char('/') + QLatin1String(ptr));
    }
    // Reached after a failed load as well as a failed save; a null error pointer just drops the
    // text.
    if (!ok && error) *error = QStringLiteral("could not write %1").arg(d);
    return ok;
}

// Opening a file does not create its folder, so the help directory must exist before this runs.
bool writeHelpFile(const Layout& l, QString* error) {
    const QString file = l.helpDir() + QStringLiteral("/WFenro.hlp");
    QFile f(file);
    // The flush pushes buffered bytes out while a failure can still be returned; left to the
    // destructor, it would go unnoticed.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        f.write("Sample help file of the material programs.\r\n") > 0 && f.flush())
        return true;
    if (error) *error = QStringLiteral("could not write %1").arg(file);
    return false;
}

} // namespace

// clang-format off
bool WriteMaterialProgramFiles(const Layout& l, QString* error) {
    const QString dir = l.dataDir();
    // The && chain runs the steps strictly in order. Average.tuq is appended to twice, and the
    // second call loads what the first one saved.
    return
        writeHelpFile(l, error) &&
        appendRecord(dir, "Average.tuq", "Avgptr.tuq",
            {"BUSH-AVG", "AVG", false, "10100", "SCRAP", "SC", "", "", "INV", 0.11f, 0,
             "FE", {{"C", 0.1f}, {"MN", 0.3f}}, "Bushelling average", "06/02/25", ""}, error) &&
        // A receipt template: lot "AVERAGE", a name the inventory does not hold yet.
        appendRecord(dir, "Average.tuq", "Avgptr.tuq",
            {"HBI", "AVERAGE", true, "10200", "IRON", "PI", "BAY-1", "NORFER", "INV", 0.31f, 0,
             "FE", {{"C", 1.2f}, {"SI", 1.5f}, {"P", 0.03f}}, "Hot briquetted iron", "01/02/26", ""}, error) &&
        appendRecord(dir, "Scrap.tuq", "Scrptr.tuq",
            {"TURN", "L1998", false, "10100", "SCRAP", "SC", "YARD-C", "MIDSCR", "INV", 0.05f, 0,
             "FE", {{"C", 0.5f}, {"CU", 0.6f}}, "Machine turnings", "10/01/25", "00901"}, error) &&
        writePair(dir, QStringLiteral("Svgdat.tuq"), QStringLiteral("Svgptr.tuq"), {
            {"HMS1", "SAVG", true, "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", "INV", 0.083f, 0,
             "FE", {{"C", 0.26f}, {"MN", 0.63f}, {"CU", 0.31f}, {"NI", 0.11f}}, "HMS 1 scrap average", "01/05/26", ""},
            {"SHRED", "SAVG", true, "10100", "SCRAP", "SC", "YARD-B", "ACMEST", "INV", 0.094f, 0,
             "FE", {{"C", 0.16f}, {"MN", 0.44f}, {"CU", 0.21f}, {"SN", 0.02f}}, "Shred scrap average", "01/05/26", ""},
            {"HMS2", "SAVG", false, "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", "INV", 0.079f, 0,
             "FE", {{"C", 0.3f}, {"CU", 0.42f}}, "HMS 2 scrap average", "07/01/25", ""},
        }, error) &&
        writePair(dir, QStringLiteral("Pure.tuq"), QStringLiteral("Purptr.tuq"), {
            {"FEMN", "Quoted", true, "10300", "ALLOY", "AL", "", "ALLOYC", "Market", 0.640f, 0,
             "FE", {{"MN", 78.0f}, {"C", 6.9f}, {"SI", 0.8f}}, "Ferromanganese HC", "02/10/26", ""},
            {"FEMN", "Market", true, "10300", "ALLOY", "AL", "", "ALLOYC", "Market", 0.655f, 0,
             "FE", {{"MN", 78.0f}, {"C", 6.9f}, {"SI", 0.8f}}, "Ferromanganese HC", "02/10/26", ""},
            {"NICKEL", "Market", true, "10300", "ALLOY", "AL", "", "ALLOYC", "Market", 7.25f, 0,
             "NI", {{"CO", 0.05f}}, "Nickel cathode", "02/11/26", ""},
            {"FEMO", "Quoted", false, "10300", "ALLOY", "AL", "", "ALLOYC", "Market", 18.9f, 0,
             "FE", {{"MO", 62.0f}}, "Ferromolybdenum", "09/12/25", ""},
        }, error) &&
        writePair(dir, QStringLiteral("Schem.tuq"), QStringLiteral("Chmptr.tuq"), {
            {"HMS1", "H26-0412", true, "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", "INV", 0, 0,
             "FE", {{"C", 0.24f}, {"MN", 0.66f}, {"CU", 0.29f}, {"NI", 0.09f}, {"CR", 0.11f}}, "HMS 1 heat check", "03/04/26", ""},
            {"SHRED", "H26-0415", true, "10100", "SCRAP", "SC", "YARD-B", "ACMEST", "INV", 0, 0,
             "FE", {{"C", 0.14f}, {"CU", 0.24f}, {"SN", 0.025f}}, "Shred heat check", "03/05/26", ""},
            {"HMS2", "H25-1190", false, "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", "INV", 0, 0,
             "FE", {{"C", 0.31f}, {"CU", 0.45f}}, "HMS 2 heat check", "11/20/25", ""},
        }, error) &&
        writePair(dir, QStringLiteral("Dummy.tuq"), QStringLiteral("Dumptr.tuq"), {
            {"CARBON", "DUMMY", true, "DUMMY", "CARB", "CB", "SILO-2", "QUARRY", "INV", 0.2f, 0,
             "C", {{"S", 0.5f}}, "Carbon placeholder", "01/02/26", ""},
            {"LIME", "DUMMY", false, "DUMMY", "FLUX", "FL", "SILO-1", "QUARRY", "INV", 0.04f, 0,
             "CAO", {{"MGO", 1.5f}}, "Lime placeholder", "08/02/25", ""},
        }, error) &&
        writePair(dir, QStringLiteral("EXPD2024.tuq"), QStringLiteral("EXPP2024.tuq"), {
            {"HMS1", "L0881", true, "10100", "SCRAP", "SC", "YARD-A", "MIDSCR", "INV", 0.081f, 1200,
             "FE", {{"C", 0.25f}, {"CU", 0.33f}}, "Heavy melt No.1", "04/11/24", "00902"},
            {"FECR", "H2207", true, "10300", "ALLOY", "AL", "BIN-05", "ALLOYC", "INV", 1.1f, 150,
             "FE", {{"CR", 64.0f}, {"C", 7.4f}}, "Ferrochrome HC", "06/18/24", "00903"},
            {"PIGIRON", "L0790", false, "10200", "IRON", "PI", "BAY-1", "NORFER", "INV", 0.18f, 0,
             "FE", {{"C", 4.2f}}, "Basic pig iron", "02/02/24", "00904"},
        }, error) &&
        writePair(dir, QStringLiteral("EXPD2025.tuq"), QStringLiteral("EXPP2025.tuq"), {
            {"BUSHL", "L0950", true, "10100", "SCRAP", "SC", "YARD-B", "ACMEST", "INV", 0.118f, 800,
             "FE", {{"C", 0.08f}, {"MN", 0.34f}}, "No.1 bushelling", "03/03/25", "00905"},
            {"FESI75", "H2410", false, "10300", "ALLOY", "AL", "BIN-04", "ALLOYC", "INV", 0.86f, 0,
             "FE", {{"SI", 75.0f}}, "Ferrosilicon 75", "05/09/25", "00906"},
            {"LIME", "F0412", true, "10400", "FLUX", "FL", "SILO-1", "QUARRY", "INV", 0.044f, 2500,
             "CAO", {{"MGO", 1.4f}}, "Burnt lime", "07/21/25", "00907"},
        }, error);
}
// clang-format on

} // namespace sample

// The selection templates of the search export and the chemistry CSV file: template bytes
// pinned and read back, names that would leave the home directory refused, and spread.csv
// pinned and parsed back by the sqlite3 command's CSV reader.
#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "uChemExportCSV.h"
#include "uOptionFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::ExpectSameBytes;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Element k of the list is named E(k+1), so symbols(30) runs from E1 at index 0 to E30 at index
// 29.
QStringList symbols(int n) {
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << QStringLiteral("E%1").arg(i + 1);
    return s;
}

} // namespace

class OptionFileTest : public testing_support::TempDirTest {};

// Two fields and two elements are ticked at the ends or near the ends of their lists, so an index
// that is off by one in saving or loading shows up as a wrong byte or a wrong flag.
TEST_F(OptionFileTest, TemplateBytesPinnedAndRoundTripped) {
    TMatlOptionFile f(tmp.path());
    ASSERT_EQ(f.FieldCount(), 44);
    EXPECT_EQ(f.FieldName(0), "Lot Number");
    EXPECT_EQ(f.FieldName(43), "License #");
    f.LoadChemElements(symbols(30));
    f.SetFieldSelected(0, true);
    f.SetFieldSelected(43, true);
    f.SetElementSelected(1, true);
    f.SetElementSelected(29, true);
    // The name is trimmed before it is put between "sea" and ".opt", so the padding around "Mine"
    // never reaches the disk.
    const QString file = f.GetFullName(QStringLiteral("  Mine "));
    EXPECT_EQ(file, tmp.path() + "/seaMine.opt");
    ASSERT_TRUE(f.SaveFile(file));

    QByteArray want;
    for (int k = 0; k < 44; ++k) {
        const bool fs = k == 0 || k == 43;
        want += QByteArray(" n ") + (fs ? "1" : "0");
        if (k < 30)
            want += QByteArray(" n ") + ((k == 1 || k == 29) ? "1" : "0");
        else
            want += " n 0";
        want += "\r\n";
    }
    ExpectSameBytes(ReadAll(file), want);

    // A second object must rebuild the state from the file alone. The file holds marks by position
    // and no element names, so the same element list has to be loaded before the template is read.
    TMatlOptionFile g(tmp.path());
    g.LoadChemElements(symbols(30));
    ASSERT_EQ(g.TemplateNames(), QStringList{"Mine"});
    ASSERT_TRUE(g.LoadFile(g.TemplateList()[0].filepath));
    for (int k = 0; k < 44; ++k)
        EXPECT_EQ(g.FieldSelected(k), k == 0 || k == 43) << k;
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(g.ElementSelected(k), k == 1 || k == 29) << k;
    ExpectSameBytes(g.TemplateBytes(), want);
}

TEST_F(OptionFileTest, ShortLinesFewerElementsAndOutOfRangeIndexes) {
    // A template of 4 lines read by a plant with 5 elements: a short line, a Y kept as read,
    // a lone CR ending a line.
    ASSERT_TRUE(WriteAll(path("seaOld.opt"), " Y 1 n 1\r n 0 n 1\r\n n\n n 1 n 0\r\n"));
    TMatlOptionFile f(tmp.path());
    f.LoadChemElements(symbols(5));
    // The file ends at index 3, so loading has nothing to say about the element at index 4 and
    // must leave this tick alone.
    f.SetElementSelected(4, true); // an earlier template's state, beyond the file's reach
    ASSERT_TRUE(f.LoadFile(path("seaOld.opt")));
    EXPECT_TRUE(f.FieldSelected(0));
    // The letter is kept apart from the 0 or 1 that follows it: the selection comes from the
    // digit, while "Y" is held only to be written back unchanged.
    EXPECT_EQ(f.FieldItem(0)->YN, "Y");
    EXPECT_TRUE(f.ElementSelected(0));
    EXPECT_TRUE(f.ElementSelected(1));
    EXPECT_FALSE(f.FieldSelected(2)); // the short line " n"
    // The third line stops after its first letter, so the element's letter is empty rather than a
    // default "n".
    EXPECT_EQ(f.ElementItem(2)->YN, "");
    EXPECT_FALSE(f.ElementSelected(2));
    EXPECT_TRUE(f.FieldSelected(3));
    EXPECT_FALSE(f.ElementSelected(3));
    EXPECT_TRUE(f.ElementSelected(4)); // untouched

    // Outside a list: refused, not a crash.
    EXPECT_FALSE(f.FieldSelected(44));
    EXPECT_FALSE(f.ElementSelected(-1));
    // Setters given an index past the end must do nothing; in particular they must not grow the
    // list, which the element count below confirms.
    f.SetFieldSelected(99, true);
    f.SetElementSelected(5, true);
    EXPECT_EQ(f.FieldName(44), "");
    EXPECT_EQ(f.ElementCount(), 5);

    // A template deleted since it was listed.
    EXPECT_FALSE(f.LoadFile(path("seaGone.opt")));

    // Saved, the short line becomes a whole one (the missing letter a blank) and the file
    // read back saves the same bytes.
    ASSERT_TRUE(f.SaveFile(path("seaNew.opt")));
    const QByteArray saved = ReadAll(path("seaNew.opt"));
    // The short line comes back as " n 0   0": the element's empty letter is written as one blank,
    // which keeps the columns in place. The fifth line ends in " n 1" because the tick on element
    // 4 survived the load.
    EXPECT_TRUE(saved.startsWith(" Y 1 n 1\r\n n 0 n 1\r\n n 0   0\r\n n 1 n 0\r\n n 0 n 1\r\n")) << saved.left(60).constData();
    TMatlOptionFile g(tmp.path());
    g.LoadChemElements(symbols(5));
    ASSERT_TRUE(g.LoadFile(path("seaNew.opt")));
    ExpectSameBytes(g.TemplateBytes(), saved);
}

TEST_F(OptionFileTest, ListingNamesAndRefusedNames) {
    // Prefix and extension match in any letter case. "other.opt" fails on the prefix and
    // "seax.txt" on the extension, while "sea.opt" is a template whose name is empty.
    for (const char* n : {"seaB.opt", "SEAa.OPT", "sea.opt", "seac.opt", "other.opt", "seax.txt"})
        ASSERT_TRUE(WriteAll(path(n), " n 0 n 0\r\n"));
    // A folder with a matching name must not be listed as a template.
    QDir(tmp.path()).mkdir("seaDir.opt");
    TMatlOptionFile f(tmp.path());
    // The order ignores letter case: a plain byte comparison would put "B" ahead of "a".
    EXPECT_EQ(f.TemplateNames(), (QStringList{"", "a", "B", "c"}));
    EXPECT_EQ(TMatlOptionFile::ExtractTemplateName("/x/seaMy Set.opt"), "My Set");

    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"", true}, {"  Good one ", true}, {"../x", false}, {"a/b", false},
                 {"a\\b", false}, {"a:b", false}, {"a?", false}, {"a*", false}};
    // Empty and padded names pass, since GetFullName can turn both into a file name. Path
    // separators, the colon and the wildcards are refused.
    for (const Case& c : cases)
        EXPECT_EQ(TMatlOptionFile::IsValidTemplateName(c.name), c.ok) << c.name;
    EXPECT_EQ(f.GetFullName(""), tmp.path() + "/sea.opt");
}

TEST_F(OptionFileTest, FailedSaveKeepsTheOldTemplate) {
    TMatlOptionFile f(tmp.path());
    f.LoadChemElements(symbols(2));
    const QString file = f.GetFullName("keep");
    ASSERT_TRUE(WriteAll(file, "old"));
    f.SetFieldSelected(0, true);
    {
        // A full template is 44 lines of 10 bytes, 440 in all, so a limit of 100 makes the write
        // fail part way. The inner block ends the limit before the old file is read back.
        testing_support::FileSizeLimit full(100); // a full disk
        EXPECT_FALSE(f.SaveFile(file));
    }
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_FALSE(f.SaveFile(path("gone/sea.opt")));
}

// ---- spread.csv ----

namespace {

// An nptr of 0 stands for a deleted material. Iron is given as the balance element with 97.5 and
// is not one of the two numbered elements, so a column for it can only be filled from the balance.
TFenroTuq* addMaterial(TFenroTuqs& tuqs, const QString& name, const QString& lot, const QString& desc, int nptr = 1) {
    TFenroTuq* t = tuqs.Add();
    t->SetNptr(nptr);
    t->SetName_X(name);
    t->SetLot(lot);
    t->SetLname(desc);
    t->SetClass_X("SCRAP");
    t->SetQuant(1234.567f);
    t->SetCost(0.125f);
    t->SetMrecv(95);
    t->SetBal("FE");
    t->SetBalan(97.5f);
    t->SetNel(2);
    t->SetElmt(1, "C");
    t->SetAnal(1, 0.25f);
    t->SetElmt(2, "MN");
    t->SetAnal(2, 1.5f);
    return t;
}

} // namespace

class ChemExportTest : public testing_support::TempDirTest {};

// Materials are looked up by name and lot without regard to case, deleted ones are passed over in
// favour of a live twin, and an item that matches nothing gives no row.
TEST_F(ChemExportTest, SpreadCsvPinnedLiveOnlyAndEmptyForMissingElements) {
    TFenroTuqs tuqs;
    addMaterial(tuqs, "GONE", "L0", "deleted", 0);
    addMaterial(tuqs, "SHRED", "L1", "Plain");
    addMaterial(tuqs, "GONE", "L0", "live twin");
    TChemExportCSV csv;
    csv.SelectedChemList() << " Mn" << "fe" << "Cr";
    csv.AddExportItem("shred", "l1");
    csv.AddExportItem("MISSING", "X");
    csv.AddExportItem("GONE", "L0");
    const QString file = path("spread.csv");
    ASSERT_TRUE(csv.ExportExcel(tuqs, file));
    // Name and lot are written as the export item spelled them, "shred,l1", while the other
    // columns come from the record. " Mn" is trimmed in the header, and the material has no Cr, so
    // its row ends in a comma with nothing after it.
    ExpectSameBytes(ReadAll(file), "Name,Lot,Description,Class,Weight,Cost/Lb,Recv,Mn,fe,Cr\r\n"
                                   "shred,l1,Plain,SCRAP,1234.57,0.12500,95.00000,1.50000,97.50000,\r\n"
                                   "GONE,L0,live twin,SCRAP,1234.57,0.12500,95.00000,1.50000,97.50000,\r\n");

    TChemExportCSV none;
    none.AddExportItem("SHRED", "L1");
    EXPECT_EQ(none.ExportBytes(tuqs), "Name,Lot,Description,Class,Weight,Cost/Lb,Recv\r\n"
                                      "SHRED,L1,Plain,SCRAP,1234.57,0.12500,95.00000\r\n");
}

// FixedText is checked against the general pattern formatter. With false the decimals are padded,
// so 2.5 gives 2.50000; with true trailing zeros are dropped, so it gives 2.5. The fixed values
// cover halves, negatives that round to zero and very large numbers.
TEST(ChemExportNumbers, FixedTextAgreesWithTheFormatPatterns) {
    std::vector<double> values = {0, -0.0, 0.125, 0.000005, -0.000004, 1234.567f, 2.5, -2.5, 0.005, 0.015,
                                  99999.999995, 1e7, -1e-9, 95, 97.5f, 1e20, -3.14159265};
    // The sweep spreads 3000 values from -50 to about 151. Each is computed as a float and then
    // widened, so it carries the same kind of rounding error as the float amounts held in the
    // records.
    for (int i = 0; i < 3000; ++i)
        values.push_back(double(float((i * 7919) % 200003) / 997.0f - 50.0f));
    for (double v : values) {
        EXPECT_EQ(TChemExportCSV::FixedText(v, 5, false), platform::FormatFloatPattern("######0.00000", v)) << v;
        EXPECT_EQ(TChemExportCSV::FixedText(v, 2, true), platform::FormatFloatPattern("######0.##", v)) << v;
    }
}

TEST_F(ChemExportTest, QuotedFieldsParseBackWithSqlite) {
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    if (sqlite.isEmpty()) GTEST_SKIP() << "no sqlite3";
    TFenroTuqs tuqs;
    const QStringList descs = {"Bars, cut", "12\" plate", QString::fromUtf8("Fonte grâce"), "plain"};
    for (int i = 0; i < descs.size(); ++i)
        addMaterial(tuqs, QStringLiteral("M%1").arg(i), "L", descs[i]);
    TChemExportCSV csv;
    csv.SelectedChemList() << "C";
    for (int i = 0; i < descs.size(); ++i)
        csv.AddExportItem(QStringLiteral("M%1").arg(i), "L");
    const QString file = path("spread.csv");
    ASSERT_TRUE(csv.ExportExcel(tuqs, file));
    // Windows-1252 on disk: the reader gets UTF-8 to compare, the bytes stay as written.
    const QByteArray bytes = ReadAll(file);
    EXPECT_TRUE(bytes.contains("\"Bars, cut\""));
    EXPECT_TRUE(bytes.contains("\"12\"\" plate\""));
    // The literal is split because "\xe2ce" would take the c and e as further hex digits.
    EXPECT_TRUE(bytes.contains("Fonte gr\xe2" "ce"));
    // Reading the bytes as Latin-1 is enough here, because it differs from Windows-1252 only in
    // 0x80 to 0x9F and the test text uses none of those.
    ASSERT_TRUE(WriteAll(path("utf8.csv"), QString::fromLatin1(bytes).toUtf8()));

    QProcess p;
    // The import creates table t with the header row as its column names, which is why the query
    // can ask for Name and C. List mode is set afterwards so that the output is not quoted as CSV
    // again.
    p.start(sqlite, {":memory:", ".mode csv", ".import " + path("utf8.csv") + " t", ".mode list",
                     "SELECT Name || '|' || Description || '|' || C FROM t;"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList lines = out.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), descs.size()) << out.toStdString();
    for (int i = 0; i < descs.size(); ++i) {
        EXPECT_EQ(lines[i], QStringLiteral("M%1|%2|0.25000").arg(i).arg(descs[i]));
    }
}

TEST_F(ChemExportTest, WriteFailureWarnsKeepsOldFileWhole) {
    TFenroTuqs tuqs;
    for (int i = 0; i < 2000; ++i)
        addMaterial(tuqs, QStringLiteral("M%1").arg(i), "L", "Plain");
    TChemExportCSV csv;
    for (int i = 0; i < 2000; ++i)
        csv.AddExportItem(QStringLiteral("M%1").arg(i), "L");
    const QString file = path("spread.csv");
    ASSERT_TRUE(WriteAll(file, "old"));
    {
        // Each row takes at least 43 bytes, so 2000 rows far exceed 4096 and the write cannot
        // complete.
        testing_support::FileSizeLimit full(4096); // a full disk
        EXPECT_FALSE(csv.ExportExcel(tuqs, file));
    }
    EXPECT_EQ(ReadAll(file), "old");
    const QString gone = path("no/such/spread.csv");
    EXPECT_FALSE(csv.ExportExcel(tuqs, gone));
    // A full disk and a missing folder both give the same "in use" message, one dialog for each
    // failed export.
    ASSERT_EQ(dlg->count(), 2);
    EXPECT_EQ(dlg->texts()[0], "The export file is currently in use: [" + file + "]\rClose file and retry.");
    EXPECT_EQ(dlg->texts()[1], "The export file is currently in use: [" + gone + "]\rClose file and retry.");
}

// ---- the two windows ----

#include "platform/DataGrid.h"
#include "uFenroOptions.h"
#include "uSelectChems.h"
#include "uSelectFieldsExport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The window is driven through its grids: a save under refused names, a save under a good one,
// then a second window that loads the template and finally one whose file has vanished.
TEST_F(OptionFileTest, ExportDialogTicksSavesLoadsAndRefusesNames) {
    TFenroOptions opts;
    {
        TSelectFieldsExportFrm f(nullptr, &opts, {"C", "MN", "SI"}, tmp.path());
        EXPECT_EQ(f.windowTitle(), "Select Data to Export");
        EXPECT_FALSE(f.btnExportUsing->isEnabled());
        EXPECT_FALSE(f.btnDelete->isEnabled());
        // Row 0 is the header, so 44 fields make 45 rows and row r shows the item at index r - 1.
        EXPECT_EQ(f.grdSelectFields->RowCount(), 45);
        EXPECT_EQ(f.grdElements->Cells(1, 2), "MN");
        f.grdElements->SetCheckBoxState(0, 0, true); // the header box
        // Setting the header box does not by itself stand for a user's click, so the change
        // handler is called as well; it ticks the whole element column.
        f.grdElements->CheckBoxChange(0, 0, true);
        // Row 3 is ticked before row 1, yet the export list below has "Lot Number" first: the
        // result follows grid order, not the order of ticking.
        f.grdSelectFields->SetCheckBoxState(0, 3, true);
        f.grdSelectFields->SetCheckBoxState(0, 1, true);
        EXPECT_FALSE(f.edSelectionName->isEnabled());
        f.cbSaveSelections->setChecked(true);
        EXPECT_TRUE(f.edSelectionName->isEnabled());
        for (const char* bad : {"../x", "a/b"}) {
            f.edSelectionName->setText(bad);
            EXPECT_FALSE(f.Accept()) << bad;
        }
        // Each refused name shows one message and leaves no trace, neither an export flag nor a
        // template file.
        EXPECT_EQ(dlg->count(), 2);
        EXPECT_FALSE(opts.ExportFlag());
        EXPECT_TRUE(QDir(tmp.path()).entryList({"*.opt"}).isEmpty());
        f.edSelectionName->setText(" Mine ");
        f.btnOK->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(opts.ExportFlag());
    EXPECT_EQ(opts.ExportFields(), (QStringList{"Lot Number", "File Name"}));
    EXPECT_EQ(opts.ExportElements(), (QStringList{"C", "MN", "SI"}));
    ASSERT_TRUE(QFile::exists(path("seaMine.opt")));

    TFenroOptions again;
    TSelectFieldsExportFrm g(nullptr, &again, {"C", "MN", "SI", "CR"}, tmp.path());
    ASSERT_EQ(g.lbTemplateList->count(), 1);
    // This tick exists only in the grid. The saved template has a " n 0" on its fourth line, so
    // showing the template must clear it again.
    g.grdElements->SetCheckBoxState(0, 4, true);
    g.ShowTemplateSelections(0);
    bool on = false;
    EXPECT_TRUE(g.grdSelectFields->GetCheckBoxState(0, 3, on) && on);
    EXPECT_TRUE(g.grdElements->GetCheckBoxState(0, 4, on) && !on); // from the item, unselected
    // The file goes away while its name is still in the list, so the load fails and the tick on
    // row 10 must survive.
    QFile::remove(path("seaMine.opt"));
    g.grdSelectFields->SetCheckBoxState(0, 10, true);
    g.ShowTemplateSelections(0);
    EXPECT_EQ(dlg->texts().back(), "Error reading " + path("seaMine.opt") + ".");
    EXPECT_TRUE(g.grdSelectFields->GetCheckBoxState(0, 10, on) && on); // grids as they were
}

TEST_F(ChemExportTest, ChemistriesDialogBlanksComplexRowsAndAddsTicked) {
    const QStringList offered = {"C", "CaO", "MN"};
    TChemExportCSV csv;
    // The callback marks CaO as complex. Its row stays in the grid with an empty name, so MN keeps
    // row 3, and ticking everything through the header still leaves CaO out of the selected list.
    TSelectChemsFrm f(nullptr, &offered, &csv, [](const QString& s) { return s == "CaO"; });
    EXPECT_EQ(f.windowTitle(), "Chemistries");
    EXPECT_EQ(f.grdElements->RowCount(), 4);
    EXPECT_EQ(f.grdElements->Cells(1, 2), "");
    f.grdElements->SetCheckBoxState(0, 0, true);
    f.grdElements->CheckBoxChange(0, 0, true);
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(csv.SelectedChemList(), (QStringList{"C", "MN"}));
}

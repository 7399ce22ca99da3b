// Grade export: the files of the sample installation byte for byte, the options form, the
// progress window, and the export's failures.
#include "GradeEditorEnv.h"
#include "platform/Shell.h"
#include "uExport.h"
#include "uGetItemDocked.h"
#include "uPleaseWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

using namespace testing_support;

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares a written file with its golden file; with ZYN_UPDATE_GOLDEN set the golden file
// is written instead.
void ExpectGolden(const QString& written, const QString& golden) {
    const QString g = QStringLiteral(GOLDEN_DIR "/") + golden;
    const QByteArray bytes = ReadBytes(written);
    if (qEnvironmentVariableIsSet("ZYN_UPDATE_GOLDEN")) {
        QFile f(g);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    EXPECT_FALSE(bytes.isEmpty()) << written.toStdString();
    EXPECT_EQ(bytes, ReadBytes(g)) << golden.toStdString();
}

// Picks the grade with code in the grade pick list.
void PickGrade(const QString& code) {
    WhenModal<TfGetItem>([code](TfGetItem* f) {
        for (int r = 0; r < f->lvItems->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* it = f->lvItems->topLevelItem(r);
            if (it->text(0).trimmed() == code || it->text(1).trimmed() == code) f->SelectRow(r);
        }
        f->btnOk->click();
    });
}

} // namespace

TEST(ExportFormat, RecordsAndFields) {
    TGrdDatTuq g;
    g.SetGcode(QStringLiteral("AB1"));
    g.SetGrname(QStringLiteral("Name, \"x\""));
    g.SetStdhs(1200);
    g.SetStdc(0.5f);
    g.SetDcr(20240315);
    g.SetMalloy(QStringLiteral("n"));
    g.SetMorT(QStringLiteral("mix"));
    g.SetNa(1);
    g.Set_El(1, QStringLiteral("C"));
    g.Set_Amin(1, -0.00001f);
    g.Set_Amax(1, 0.00009f);
    g.SetNr(2);
    g.Set_Rcode(1, QStringLiteral("f"));
    g.Set_Rmat(1, QStringLiteral("SCRAP"));
    g.Set_Rmin(1, 5);
    g.Set_Rcode(2, QStringLiteral("F"));
    g.Set_Rmat(2, QStringLiteral("LIME"));
    g.Set_Rmax(2, 7);
    g.Set_Polb(2, QStringLiteral("x"));
    QStringList rep, smc;
    WriteExpGrade(g, TExportStages::FromCifAims(QStringLiteral("C F")), rep, smc);
    ASSERT_EQ(rep.size(), 6);
    // Text fields at their record width come out left-aligned; the heat size with its stop.
    EXPECT_EQ(rep[0], QStringLiteral(" 01 AB1        Name, \"x\"      20240315       0    1200.     n               "));
    EXPECT_EQ(rep[0].mid(46, 9), QStringLiteral("    1200."));
    EXPECT_EQ(rep[1], QStringLiteral(" 02      0.50000      0.00000     0.00   0.00"));
    // Aim limits at four decimals: the open-limit markers come out as 0 and 0.0001.
    EXPECT_EQ(rep[2], QStringLiteral(" 04 c C       0.0000   0.0001   0.00000   0.00000"));
    // Code "f" exactly: no limits; every other code (also "F") with them.
    EXPECT_EQ(rep[3], QStringLiteral(" 05 c fSCRAP     "));
    EXPECT_EQ(rep[4], QStringLiteral(" 06 c FLIME            0.0000      7.0000x"));
    EXPECT_EQ(rep[5], QStringLiteral(" 09"));
    EXPECT_EQ(smc, QStringList{QStringLiteral(" 12 AB1             0.50000")});

    // grade.csv: a field with a comma or a quote is quoted; a date 0 is blank.
    QStringList csv;
    WriteCsvGrade(g, TExportStages::FromCifAims(QStringLiteral("CIF")), {QStringLiteral("C"), QStringLiteral("MN")}, csv);
    ASSERT_EQ(csv.size(), 1); // MN is nowhere in the grade
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral(" AB1        ,       , \"Name, \"\"x\"\"      \" , 03/15/2024 ,            ,")))
        << csv[0].toStdString();
    EXPECT_TRUE(csv[0].endsWith(QStringLiteral(" , , ,   0.0000,   0.0001,   0.00000,   0.00000, , , , , , , , ,")))
        << csv[0].toStdString();
    EXPECT_EQ(CsvDate(0), QString());
    EXPECT_EQ(CsvDate(20241399), QString());
    EXPECT_EQ(CsvField(QStringLiteral("plain")), QStringLiteral("plain"));
}

class Export : public GradeEditorTest {
protected:
    QString user() const { return IncludeTrailingPathDelimiter(tmp.path()); }
};

TEST_F(Export, GoldenFilesOfTheSample) {
    struct Case {
        int type, sort;
        const char* name;
    };
    for (const Case c : {Case{ExportFixed, SortByCode, "all-code"}, Case{ExportFixed, SortByName, "all-name"},
                         Case{ExportCsv, SortByCode, "all-code"}, Case{ExportCsv, SortByName, "all-name"}}) {
        QFile::remove(user() + QStringLiteral("smc.exp"));
        dlg->clear();
        TExport e;
        e.Export(ExportAll, c.type, c.sort);
        EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Export Complete")});
        const QString n = QString::fromLatin1(c.name);
        if (c.type == ExportFixed) {
            ExpectGolden(user() + QStringLiteral("grade.exp"), n + QStringLiteral(".exp"));
            ExpectGolden(user() + QStringLiteral("smc.exp"), n + QStringLiteral("-smc.exp"));
        } else {
            ExpectGolden(user() + QStringLiteral("grade.csv"), n + QStringLiteral(".csv"));
            EXPECT_FALSE(QFile::exists(user() + QStringLiteral("smc.exp"))); // a chemistry export leaves it alone
        }
    }
    const QByteArray exp = ReadBytes(user() + QStringLiteral("grade.exp"));
    EXPECT_TRUE(exp.endsWith("\r\n"));
    EXPECT_FALSE(exp.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(exp.count("\r\n"), exp.count('\n'));
}

TEST_F(Export, OneAndFamily) {
    auto shell = std::make_unique<platform::RecordingShell>();
    auto* rec = shell.get();
    auto old = platform::setShell(std::move(shell));
    // One grade, either order: exactly that grade.
    for (int sort : {SortByCode, SortByName}) {
        PickGrade(QStringLiteral("1045"));
        TExport e;
        e.Export(ExportOne, ExportFixed, sort);
        ExpectGolden(user() + QStringLiteral("grade.exp"), QStringLiteral("one-1045.exp"));
    }
    EXPECT_TRUE(rec->calls.empty()); // only a family export opens the file
    // Cancelled pick list: nothing written, nothing shown.
    QFile::remove(user() + QStringLiteral("grade.exp"));
    dlg->clear();
    WhenModal<TfGetItem>([](TfGetItem* f) { f->btnCancel->click(); });
    TExport().Export(ExportOne, ExportFixed, SortByCode);
    EXPECT_EQ(dlg->count(), 0);
    EXPECT_FALSE(QFile::exists(user() + QStringLiteral("grade.exp")));

    // A family: trimmed family equal, letter case counts.
    const QString fam = GrdDatTuqs.GetGrdDatTuq(0)->Gg().trimmed();
    WhenModal<TfAskFam>([fam](TfAskFam* f) {
        f->eFamily->setText(fam);
        f->btnOk->click();
    });
    TExport e;
    e.Export(ExportFamily, ExportCsv, SortByName);
    ExpectGolden(user() + QStringLiteral("grade.csv"), QStringLiteral("family.csv"));
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].program, user() + QStringLiteral("grade.csv"));

    dlg->clear();
    WhenModal<TfAskFam>([fam](TfAskFam* f) {
        f->eFamily->setText(fam.toLower() == fam ? fam.toUpper() : fam.toLower());
        f->btnOk->click();
    });
    TExport().Export(ExportFamily, ExportFixed, SortByName);
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("No grades found to export")});
    platform::setShell(std::move(old));
}

TEST_F(Export, AWriteFailureIsReportedAndStopsTheExport) {
    // grade.exp cannot be replaced (a folder of that name stands there): "Error writing", no
    // "Export Complete", no smc.exp.
    const QString exp = user() + QStringLiteral("grade.exp");
    ASSERT_TRUE(QDir().mkpath(exp));
    TExport e;
    e.Export(ExportAll, ExportFixed, SortByCode);
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error writing grade.exp.")}); // the file named, not its path
    EXPECT_TRUE(QFileInfo(exp).isDir());
    EXPECT_FALSE(QFile::exists(user() + QStringLiteral("smc.exp")));
    EXPECT_TRUE(e.Written.isEmpty());
}

TEST_F(Export, OptionsFormDefaults) {
    TfExportOptions f(main.get());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Select Export Options Desired"));
    EXPECT_EQ(f.rgExportReq->ItemIndex(), ExportAll);
    EXPECT_EQ(f.rgFileType->ItemIndex(), ExportCsv);
    EXPECT_EQ(f.rgExportSort->ItemIndex(), SortByCode);
    EXPECT_EQ(f.rgExportSort->Items().size(), 2);
    EXPECT_FALSE(f.rgExportSort->Items()[0].contains(QStringLiteral("ggggg")));
    WhenModal<TfExportOptions>([](TfExportOptions* w) { w->btnCancel->click(); });
    EXPECT_FALSE(f.Execute());
    // The keyboard: Tab to the file kind, Space for the fixed format, Return for OK.
    WhenModal<TfExportOptions>([](TfExportOptions*) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(f.Execute());
    EXPECT_EQ(f.rgFileType->ItemIndex(), ExportFixed);
}

TEST_F(Export, ProgressWindow) {
    TfPleaseWait pw(main.get());
    EXPECT_TRUE(pw.lblMin->text().isEmpty());
    EXPECT_EQ(pw.PB->maximum(), 100);
    pw.Execute(1, 3, QStringLiteral("Title"), QStringLiteral("Msg"));
    EXPECT_TRUE(pw.isVisible());
    EXPECT_FALSE(pw.isModal());
    EXPECT_EQ(pw.lblMax->text(), QStringLiteral("3"));
    EXPECT_EQ(pw.RepaintCount(), 1);
    int cur = 0;
    EXPECT_FALSE(pw.PingPB(cur));
    EXPECT_EQ(cur, 2);
    EXPECT_FALSE(pw.PingPB(cur));
    EXPECT_TRUE(pw.PingPB(cur)); // at the maximum
    EXPECT_EQ(cur, 3);
    bool atMax = false;
    pw.UpdatePB(3, atMax);
    EXPECT_TRUE(atMax);
    EXPECT_EQ(pw.RepaintCount(), 1); // a few times a second at most
    pw.StopPB(0);
    EXPECT_FALSE(pw.isVisible());
}

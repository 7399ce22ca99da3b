// The code tables, licence-plate counter, formula file and non-metal list of the sample
// installation agree with its materials and grades.
#include "SampleInstall.h"
#include "TestSupport.h"
#include "chemistry_fixtures.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uTeditTuq.h"

using namespace testing_support;

// Builds the sample installation in a temporary folder, loads its files through the record classes
// and follows the references between them. The code tables are loaded first, because the loops
// over materials and grades look their codes up there. The same loops gather the licence plates in
// use, which are then held against the counter file. The formula file comes last, once the
// chemistry objects it fills are in scope.
TEST(SampleInstallation, CodesAndCountersMatchTheMaterialsAndGrades) {
    QTemporaryDir tmp;
    QString why;
    ASSERT_TRUE(sample::MakeSampleInstallation(tmp.path(), &why)) << why.toStdString();
    const QString data = tmp.path() + QStringLiteral("/data/");

    // A failed load is recorded with EXPECT because ASSERT cannot return from a lambda that yields
    // a value. The test then goes on, and the lookups below report the codes they miss.
    const auto table = [&](const char* kind) {
        auto t = std::make_unique<TTEditTuqs>();
        EXPECT_TRUE(t->Execute(QString::fromLatin1(kind), data, false)) << kind;
        return t;
    };
    const auto names = table("n"), types = table("m"), locations = table("o"), vendors = table("v"),
               accounts = table("a"), reasons = table("r"), families = table("f");
    EXPECT_GT(reasons->Count(), 0);
    // The pointer is tested first, so an unknown code gives false. A code that exists still fails
    // when its status is not 1 or its description is blank.
    const auto has = [](const TTEditTuqs& t, const QString& code) {
        const TTEditTuq* e = t.ItemsByCode(code);
        return e && e->Acct_Status() == 1 && !e->Acct_Desc().trimmed().isEmpty();
    };

    QStringList plates;
    for (const char* file : {"Fenro.tuq", "Average.tuq", "Scrap.tuq"}) {
        TFenroTuqs mats;
        ASSERT_TRUE(mats.LoadFromDataFile(data + QLatin1String(file), false)) << file;
        for (int i = 0; i < mats.Count(); ++i) {
            const TFenroTuq& m = *mats.Items(i);
            // The plate is taken before the live check, so a material that is no longer live still
            // holds its number against the counter.
            if (!m.Zyn_Lic_No().trimmed().isEmpty()) plates << m.Zyn_Lic_No();
            if (!m.IsLive()) continue;
            EXPECT_TRUE(has(*names, m.Name_X())) << m.Name_X().toStdString();
            EXPECT_TRUE(has(*types, m.Mtype())) << m.Mtype().toStdString();
            EXPECT_TRUE(has(*accounts, m.Acct())) << m.Acct().toStdString();
            // Average templates have no location and no vendor.
            EXPECT_TRUE(m.Loc().trimmed().isEmpty() || has(*locations, m.Loc())) << m.Loc().toStdString();
            EXPECT_TRUE(m.Vendor().trimmed().isEmpty() || has(*vendors, m.Vendor()))
                << m.Vendor().toStdString();
        }
    }
    TGrdDatTuqs grades;
    ASSERT_TRUE(grades.LoadFromDataFile(data + QStringLiteral("grddat.tuq"), false));
    for (int i = 0; i < grades.Count(); ++i) {
        plates << grades.Items(i)->Grd_License();
        EXPECT_TRUE(has(*accounts, grades.Items(i)->Grd_Acct())) << grades.Items(i)->Grd_Acct().toStdString();
        EXPECT_TRUE(has(*families, grades.Items(i)->Gg())) << grades.Items(i)->Gg().toStdString();
    }
    EXPECT_TRUE(has(*accounts, QStringLiteral("DUMMY")));

    // The counter's next number is carried by no material or grade.
    TLicTuq lic;
    ASSERT_TRUE(lic.Execute(data + QStringLiteral("license.tuq")));
    // QString compares texts character by character, so the order is that of the numbers only
    // while plates share one form. A blank grade plate sorts below the counter and passes.
    for (const QString& p : plates)
        EXPECT_LE(p.toUpper(), lic.Zyn_No()) << p.toStdString();
    const QString next = lic.GetNextLic();
    EXPECT_TRUE(TLicTuq::IsLicNo(next));
    EXPECT_FALSE(plates.contains(next));

    // The formulas load; their names and the non-metals are pseudo-elements.
    chemistry_fixtures::GlobalChemistry scope;
    Zyn_Dat_Dir = data;
    ASSERT_TRUE(DfpDatTuqs.Execute(data + QStringLiteral("dfp.tuq"), false));
    EXPECT_GE(DfpDatTuqs.Count(), 3);
    for (const char* name : {"CEQ", "mns", "SIO2", "cao"})
        EXPECT_TRUE(DfpDatTuqs.IsComplx(QString::fromLatin1(name))) << name;
    // CU is a real element. Without this line a lookup that answers yes to any name would pass.
    EXPECT_FALSE(DfpDatTuqs.IsComplx(QStringLiteral("CU")));
}

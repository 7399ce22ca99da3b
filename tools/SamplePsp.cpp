// The purchase specifications of the sample installation: pspdat.tuq with a specification for
// the shredded scrap (manganese a value that must be entered) and an older, deleted one of the
// same name, and one for the first heavy melting scrap.
#include "SampleInstall.h"
#include "records/uPspDatTuq.h"
#include "records/uPspPtrTuq.h"

namespace sample {

namespace {

struct Limit {
    const char* el;
    const char* report;
    float min, max;
};

void fill(TPspDatTuq& s, const char* flag, const char* name, const char* lname, const char* cls,
          const char* vendor, qint32 dcr, const char* lic, std::initializer_list<Limit> limits) {
    s.SetPsp_Del_Flag(QString::fromLatin1(flag));
    s.SetPsp_Name(QString::fromLatin1(name));
    s.SetPsp_Lname(QString::fromLatin1(lname));
    s.SetPsp_Class(QString::fromLatin1(cls));
    s.SetPsp_Vendor(QString::fromLatin1(vendor));
    s.SetDcr(dcr);
    s.SetDch(dcr);
    s.SetChg_Count(0);
    s.SetPsp_License(QString::fromLatin1(lic));
    int i = 0;
    for (const Limit& l : limits) {
        ++i;
        s.SetPsp_El(i, QString::fromLatin1(l.el));
        s.SetPsp_Report(i, QString::fromLatin1(l.report));
        s.SetPsp_Min(i, l.min);
        s.SetPsp_Max(i, l.max);
    }
    s.SetPsp_iCnt(i);
}

} // namespace

bool WritePurchaseSpecifications(const Layout& l, QString* error) {
    TPspDatTuqs specs;
    fill(*specs.Add(), "y", "SHRED", "Shredded (old)", "SCRAP", "ACMEST", 20240115, "00090",
         {{"C", " ", 0.0f, 0.30f}, {"MN", " ", 0.20f, 0.80f}});
    fill(*specs.Add(), "n", "SHRED", "Shredded scrap", "SCRAP", "ACMEST", 20250301, "00091",
         {{"C", " ", 0.05f, 0.25f}, {"MN", "*", 0.30f, 0.60f}, {"SI", " ", 0.0f, 0.20f}, {"CU", " ", 0.0f, 0.25f}});
    fill(*specs.Add(), "n", "HMS1", "Heavy melting 1", "SCRAP", "MIDSCR", 20250301, "00092",
         {{"C", " ", 0.10f, 0.35f}, {"CU", " ", 0.0f, 0.40f}});
    const QString file = l.dataDir() + QLatin1Char('/') + PspDatFileName;
    if (!specs.SaveToDataFile(file, false)) {
        if (error) *error = QStringLiteral("could not write %1").arg(file);
        return false;
    }
    return true;
}

} // namespace sample

// The code tables, the licence-plate counter, the formula file and the non-metal list of the
// sample installation. The code tables are built from the material and grade files already
// written, so that every name, type, location, vendor and account those files use is a valid
// code; the counter's last number is the highest licence plate they carry.
#include "SampleInstall.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uTeditTuq.h"

#include <QFile>
#include <QMap>

namespace sample {

namespace {

// Gives false in every case, so a caller can leave with return fail(...) or chain it after ||;
// error may be null.
bool fail(QString* error, const QString& file) {
    if (error) *error = QStringLiteral("could not write %1").arg(file);
    return false;
}

// Descriptions of the codes the sample uses; a code without one gets the fallback.
const QMap<QString, QString> kTypeDesc = {
    {QStringLiteral("SC"), QStringLiteral("Scrap")},  {QStringLiteral("PI"), QStringLiteral("Pig iron")},
    {QStringLiteral("AL"), QStringLiteral("Alloys")}, {QStringLiteral("FL"), QStringLiteral("Fluxes")},
    {QStringLiteral("CB"), QStringLiteral("Carbon")},
};
const QMap<QString, QString> kVendorDesc = {
    {QStringLiteral("MIDSCR"), QStringLiteral("Midland Scrap Co.")},
    {QStringLiteral("ACMEST"), QStringLiteral("Acme Steel Recycling")},
    {QStringLiteral("NORFER"), QStringLiteral("Northern Ferrous")},
    {QStringLiteral("ALLOYC"), QStringLiteral("Alloy Corporation")},
    {QStringLiteral("QUARRY"), QStringLiteral("Valley Quarry Lime")},
};
const QMap<QString, QString> kAccountDesc = {
    {QStringLiteral("10100"), QStringLiteral("Scrap inventory")},
    {QStringLiteral("10200"), QStringLiteral("Iron units")},
    {QStringLiteral("10300"), QStringLiteral("Ferroalloys")},
    {QStringLiteral("10400"), QStringLiteral("Fluxes and carbon")},
    {QStringLiteral("60100"), QStringLiteral("Carbon steel grades")},
    {QStringLiteral("60200"), QStringLiteral("Alloy steel grades")},
    {QStringLiteral("60300"), QStringLiteral("Rebar grades")},
    {QStringLiteral("DUMMY"), QStringLiteral("New materials, unassigned")},
};
// Families need a map of their own because codes overlap: AL is Alloy steels here and Alloys in
// kTypeDesc.
const QMap<QString, QString> kFamilyDesc = {
    {QStringLiteral("LC"), QStringLiteral("Low carbon steels")},
    {QStringLiteral("MC"), QStringLiteral("Medium carbon steels")},
    {QStringLiteral("AL"), QStringLiteral("Alloy steels")},
    {QStringLiteral("RB"), QStringLiteral("Reinforcing bar")},
};
const QMap<QString, QString> kReasons = {
    {QStringLiteral("ADJ"), QStringLiteral("Inventory adjustment")},
    {QStringLiteral("CNT"), QStringLiteral("Physical count")},
    {QStringLiteral("RCV"), QStringLiteral("Receiving correction")},
    {QStringLiteral("SCR"), QStringLiteral("Scrapped or spoiled")},
    {QStringLiteral("TRF"), QStringLiteral("Transfer between bins")},
};

// The offset in mid drops the prefix and the separator after it, so YARD-A gives Scrap yard A and
// BIN-03 gives Alloy bin 03. A new prefix needs an offset one more than its length.
QString locationDesc(const QString& loc) {
    const QString l = loc.trimmed();
    if (l.startsWith(QLatin1String("YARD"))) return QStringLiteral("Scrap yard ") + l.mid(5);
    if (l.startsWith(QLatin1String("BIN"))) return QStringLiteral("Alloy bin ") + l.mid(4);
    if (l.startsWith(QLatin1String("SILO"))) return QStringLiteral("Silo ") + l.mid(5);
    if (l.startsWith(QLatin1String("BAY"))) return QStringLiteral("Charging bay ") + l.mid(4);
    return QStringLiteral("Storage ") + l;
}

// One code table: key -> (description, extra code). Keys are kept in sorted order.
using Codes = QMap<QString, QPair<QString, QString>>;

// The first note for a key wins and later ones are dropped, so the order in which the files are
// read decides whose description stays. Blank keys are dropped too: the average materials have no
// location or vendor and add none. Trimming makes a blank-padded field and its bare code one key.
void note(Codes& c, const QString& key, const QString& desc, const QString& extra = QString()) {
    const QString k = key.trimmed();
    if (!k.isEmpty() && !c.contains(k)) c.insert(k, {desc, extra});
}

QString describe(const QMap<QString, QString>& known, const QString& key, const QString& fallback) {
    return known.value(key.trimmed(), fallback);
}

// Writes a code table; kind 'n' keys by name, 'o' by location, every other kind by code.
bool writeTable(const QString& file, char kind, const Codes& codes, QString* error) {
    TTEditTuqs t;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        TTEditTuq* e = t.Add();
        e->SetAcct_Status(1);
        if (kind == 'n') {
            // Only names use the extra code: HMS1 is stored with its account 10100 in Acct_No.
            e->SetAcct_Name(it.key());
            e->SetAcct_No(it.value().second);
        } else if (kind == 'o') {
            e->SetAcct_Location(it.key());
        } else {
            e->SetAcct_No(it.key());
        }
        e->SetAcct_Desc(it.value().first);
    }
    return t.SaveToDataFile(file, false) || fail(error, file);
}

// The sample's formulas: a carbon equivalent, the residual elements, the manganese to sulphur
// ratio and a copper equivalent for tin.
struct Term {
    // A term reads e1 op e2, and join ties it to the next; the last term has a blank join. CUEQ is
    // thus CU * 1 + SN * 10, where the * 1 gives a lone element the same three-part form.
    const char* e1;
    const char* op;
    const char* e2;
    const char* join;
};
// terms does not own its array. The arrays live as long as kFormulas because they are braced
// straight into it; a Formula built in a function and returned would point at dead storage.
struct Formula {
    const char* name;
    std::initializer_list<Term> terms;
};
// clang-format off
const Formula kFormulas[] = {
    {"CEQ",  {{"C", "*", "1", "+"}, {"MN", "/", "6", "+"}, {"CR", "/", "5", "+"}, {"MO", "/", "5", "+"},
              {"NI", "/", "15", "+"}, {"CU", "/", "15", " "}}},
    {"RES",  {{"CU", "+", "NI", "+"}, {"CR", "+", "MO", "+"}, {"SN", "*", "1", " "}}},
    {"MNS",  {{"MN", "/", "S", " "}}},
    {"CUEQ", {{"CU", "*", "1", "+"}, {"SN", "*", "10", " "}}},
};
// clang-format on

} // namespace

// Has to run after the material and grade files are written, since it collects the codes from
// them. An input file that does not load is passed over without an error, and its codes are then
// absent from the tables. Writing stops at the first file that fails, with the earlier ones left
// in place.
bool WriteCodesAndCounters(const Layout& l, QString* error) {
    const QString dir = l.dataDir() + QLatin1Char('/');

    // ---- what the material and grade files use ----
    Codes names, types, locations, vendors, accounts, families;
    // A floor for the comparison below, kept when no valid plate turns up.
    QString lastPlate = QStringLiteral("00000");
    const auto plate = [&lastPlate](const QString& p) {
        const QString u = p.toUpper();
        // Text order serves as plate order because the sample's plates all have five characters
        // and digits sort before letters: 00G04 is above 00FZZ, and that above 00A12 and 009ZZ.
        if (TLicTuq::IsLicNo(u) && u > lastPlate) lastPlate = u;
    };
    // Fenro.tuq comes first, so its long name and account stand for a material that Scrap.tuq
    // repeats.
    for (const char* file : {"Fenro.tuq", "Average.tuq", "Scrap.tuq"}) {
        TFenroTuqs mats;
        if (!mats.LoadFromDataFile(dir + QLatin1String(file), true)) continue;
        for (int i = 0; i < mats.Count(); ++i) {
            const TFenroTuq& m = *mats.Items(i);
            // Taken before the live test, so a material that is not live still counts towards the
            // highest plate although its codes are left out.
            plate(m.Zyn_Lic_No());
            if (!m.IsLive()) continue;
            note(names, m.Name_X(), m.Lname().trimmed(), m.Acct().trimmed());
            note(types, m.Mtype(), describe(kTypeDesc, m.Mtype(), QStringLiteral("Material type")));
            note(locations, m.Loc(), locationDesc(m.Loc()));
            note(vendors, m.Vendor(), describe(kVendorDesc, m.Vendor(), QStringLiteral("Vendor")));
            note(accounts, m.Acct(), describe(kAccountDesc, m.Acct(), QStringLiteral("Account")));
        }
    }
    {
        TGrdDatTuqs grades;
        if (grades.LoadFromDataFile(dir + QStringLiteral("grddat.tuq"), true))
            for (int i = 0; i < grades.Count(); ++i) {
                const TGrdDatTuq& g = *grades.Items(i);
                // Grades have no live test: each loaded one adds its plate, account and family,
                // whatever its record flag.
                plate(g.Grd_License());
                note(accounts, g.Grd_Acct(), describe(kAccountDesc, g.Grd_Acct(), QStringLiteral("Account")));
                note(families, g.Gg(), describe(kFamilyDesc, g.Gg(), QStringLiteral("Grade family")));
            }
    }
    // New materials are given the account DUMMY.
    note(accounts, QStringLiteral("DUMMY"), kAccountDesc.value(QStringLiteral("DUMMY")));
    // Neither scan collects reasons, so this table is kReasons as it stands.
    Codes reasons;
    for (auto it = kReasons.begin(); it != kReasons.end(); ++it)
        note(reasons, it.key(), it.value());

    if (!writeTable(dir + QStringLiteral("names.tuq"), 'n', names, error) ||
        !writeTable(dir + QStringLiteral("mtypes.tuq"), 'm', types, error) ||
        !writeTable(dir + QStringLiteral("location.tuq"), 'o', locations, error) ||
        !writeTable(dir + QStringLiteral("vendor.tuq"), 'v', vendors, error) ||
        !writeTable(dir + QStringLiteral("account.tuq"), 'a', accounts, error) ||
        !writeTable(dir + QStringLiteral("reason.tuq"), 'r', reasons, error) ||
        !writeTable(dir + QStringLiteral("family.tuq"), 'f', families, error))
        return false;

    // ---- the licence-plate counter: the counter saves only over a file that is there ----
    const QString lic = dir + QStringLiteral("license.tuq");
    {
        // The scope closes the emptied file before the counter saves to the same path.
        QFile f(lic);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(error, lic);
    }
    TLicTuq counter;
    counter.SetZyn_No(lastPlate);
    counter.SetCreate_Date(QStringLiteral("03/06/26"));
    if (!counter.SaveToDataFile(lic)) return fail(error, lic);

    // ---- formulas and non-metals ----
    TDfpDatTuqs formulas;
    for (const Formula& f : kFormulas) {
        TDfpDatTuq* t = formulas.Add();
        t->SetFrmElmt(QString::fromLatin1(f.name));
        int k = 0;
        for (const Term& term : f.terms) {
            // Raised before use, so sets are numbered from 1 and k ends as the count: CEQ fills
            // sets 1 to 6 and stores 6 in N_Sets.
            ++k;
            t->SetEorC1(k, QString::fromLatin1(term.e1));
            t->SetMult(k, QString::fromLatin1(term.op));
            t->SetEorC2(k, QString::fromLatin1(term.e2));
            t->SetSet_Mult(k, QString::fromLatin1(term.join));
        }
        t->SetN_Sets(k);
    }
    const QString dfp = dir + QStringLiteral("dfp.tuq");
    if (!formulas.SaveToDataFile(dfp, false)) return fail(error, dfp);

    const QString nonMetals = dir + QStringLiteral("NONMETAL.TUQ");
    // Opened without the Text flag, so the CRLF line ends are written as they stand on every
    // platform. The flush below brings a full disk to light while it can still be returned; in the
    // destructor the error would be lost.
    QFile nm(nonMetals);
    if (!nm.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        nm.write("* Non-metallic components of the sample materials\r\n"
                 "*\r\n"
                 "CAO\r\n"
                 "MGO\r\n"
                 "SIO2\r\n"
                 "AL2O3\r\n"
                 "ASH\r\n") < 0 ||
        !nm.flush())
        return fail(error, nonMetals);
    return true;
}

} // namespace sample

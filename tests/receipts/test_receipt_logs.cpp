// The receipt logs byte by byte: the monthly line and the older line of one record, a
// day-first user, a user number of 100, a code missing from its table, the option-28 folder,
// the files both loggers append to, and the numbers of a line against the general formatter.
#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "uLogReceipt.h"
#include "uRecLog.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

using namespace testing_support;

namespace {

QString Q(const char* s) {
    return QString::fromLatin1(s);
}

TFenroTuq Record() {
    TFenroTuq m;
    m.SetNptr(1);
    m.SetZyn_Lic_No(Q("00A06"));
    m.SetName_X(Q("FEMN"));
    m.SetLot(Q("H3301"));
    m.SetVendor(Q("ALLOYC"));
    m.SetClass_X(Q("ALLOY"));
    m.SetPrityp(Q("PO-7781"));
    m.SetTag(Q("TAG-0042"));
    m.SetCost(0.65f);
    m.SetStcost(0.6f);
    m.SetFile_X(Q("INV"));
    m.SetAcct(Q("10300"));
    m.SetBquant(12100);
    m.SetQuant(12000);
    m.SetLname(Q("Ferromanganese"));
    m.SetMtype(Q("AL"));
    m.SetLoc(Q("BIN-03"));
    m.SetDrec(Q("01/15/26"));
    return m;
}

TReceiptLineContext Context() {
    TReceiptLineContext c;
    c.DateText = Q("20250315");
    c.Time = QTime(14, 5, 9);
    c.Which = Q("m");
    c.Quantity = 100;
    c.TransType = Q("R");
    c.SiteNo = 7;
    c.UserNo = 2;
    c.VendorDesc = Q("Alloy Corp");
    c.NameDesc = Q("Ferromanganese HC");
    c.DateFormat = Q("mm/dd/yy");
    return c;
}

// The monthly line of Record() and Context(), field by field (columns in the comments).
QString MonthlyLine(const QString& user = Q(" 2"), const QString& vendorDesc = Q("Alloy Corp")) {
    return Q(" 20250315 14:05:09 ")         // 1-19
           + Q("00A06")                     // 20-24
           + Q("FEMN      ")                // 25-34
           + Q("H3301     ")                // 35-44
           + Q("   100.00")                 // 45-53
           + Q("ALLOYC")                    // 54-59
           + Q("ALLOY ")                    // 60-65
           + Q("PO-7781   ")                // 66-75
           + Q("TAG-0042")                  // 76-83
           + Q("    0.65000")               // 84-94
           + Q("    0.60000")               // 95-105
           + Q("INV   ")                    // 106-111
           + Q("R")                         // 112
           + Q("10300")                     // 113-117
           + user                           // 118-119
           + Q("    12100.00")              // 120-131
           + Q("     7800.00")              // 132-143
           + Q("     7200.00")              // 144-155
           + vendorDesc.leftJustified(25)   // 156-180
           + Q("Ferromanganese           ") // 181-205
           + Q("AL")                        // 206-207
           + Q("  7")                       // 208-210
           + QString(24, u' ')              // 211-234
           + Q("    0.65000")               // 235-245
           + Q("m")                         // 246
           + Q("BIN-03  ")                  // 247-254
           + Q("01/15/26");                 // 255-262
}

QString OlderLine(const QString& cost = Q("    0.65000")) {
    return Q(" 20250315 14:05:09 ")         // 1-19
           + Q("00A06")                     // 20-24
           + Q("FEMN      ")                // 25-34
           + Q("H3301     ")                // 35-44
           + Q("   100.00")                 // 45-53
           + Q("ALLOYC")                    // 54-59
           + Q("ALLOY ")                    // 60-65
           + Q("PO-7781   ")                // 66-75
           + Q("TAG-0042")                  // 76-83
           + cost                           // 84-94
           + Q("    0.60000")               // 95-105
           + Q("INV   ")                    // 106-111
           + Q("I")                         // 112
           + Q("10300")                     // 113-117
           + Q(" 2")                        // 118-119
           + Q("    12100.00")              // 120-131
           + Q("     7865.00")              // 132-143
           + Q("     7260.00")              // 144-155
           + Q("               Alloy Corp") // 156-180
           + Q("        Ferromanganese HC") // 181-205
           + Q("AL")                        // 206-207
           + Q("  7")                       // 208-210
           + QString(24, u' ')              // 211-234
           + Q("    0.65000")               // 235-245
           + Q("M")                         // 246
           + Q("BIN-03  ")                  // 247-254
           + QString(8, u' ');              // 255-262
}

class ReceiptLogTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        loadInstallation();
        ASSERT_TRUE(DirectTuq.Execute(home(Q("direct.tuq"))));
        for (int o : {28, 34, 38})
            m_sp[o] = DirectTuq.Spopt(o);
        m_cust80 = DirectTuq.CustOpt(80);
        ZynSite.SerialNo = 7;
        ZynIni.SetUser_Number(2);
        TRecLog::FreeInstance();
    }
    void TearDown() override {
        TRecLog::FreeInstance();
        for (const auto& [o, v] : m_sp)
            DirectTuq.SetSpOpt(o, v);
        DirectTuq.SetCustOpt(80, m_cust80);
        StartupTest::TearDown();
    }
    QString home(const QString& name) const { return tmp.path() + Q("/data/") + name; }

private:
    std::map<int, QString> m_sp;
    QString m_cust80;
};

} // namespace

TEST(ReceiptLines, MonthlyLineIsPinned) {
    const QString line = TLogReceipt::ReceiptLine(Record(), Context());
    EXPECT_EQ(line.size(), 262);
    EXPECT_EQ(line, MonthlyLine());
    // a user number of 100 widens field 16 and shifts the rest by one
    TReceiptLineContext c = Context();
    c.UserNo = 100;
    const QString wide = TLogReceipt::ReceiptLine(Record(), c);
    EXPECT_EQ(wide.size(), 263);
    EXPECT_EQ(wide, MonthlyLine(Q("100")));
    // a vendor code not in its table: a blank description
    c = Context();
    c.VendorDesc.clear();
    EXPECT_EQ(TLogReceipt::ReceiptLine(Record(), c), MonthlyLine(Q(" 2"), QString()));
    // another kind: no file letter; a received date that is no date: blanks
    TFenroTuq r = Record();
    r.SetDrec(Q("13/45/26"));
    c = Context();
    c.Which = Q("a");
    const QString avg = TLogReceipt::ReceiptLine(r, c);
    EXPECT_EQ(avg.mid(245, 1), Q(" "));
    EXPECT_EQ(avg.mid(254), QString(8, u' '));
    // a day-first user reads and writes the received date day first
    r = Record();
    r.SetDrec(Q("15/01/26"));
    c = Context();
    c.DateFormat = Q("dd/mm/yy");
    EXPECT_EQ(TLogReceipt::ReceiptLine(r, c).mid(254), Q("15/01/26"));
}

TEST(ReceiptLines, OlderLineIsPinned) {
    EXPECT_EQ(TRecLog::RecLogLine(Record(), Context()).size(), 262);
    EXPECT_EQ(TRecLog::RecLogLine(Record(), Context()), OlderLine());
    // no cost: the standard cost in field 11
    TFenroTuq r = Record();
    r.SetCost(0);
    const QString line = TRecLog::RecLogLine(r, Context());
    EXPECT_EQ(line.mid(83, 11), Q("    0.60000"));
    EXPECT_EQ(line.mid(234, 11), Q("    0.00000"));
    // text fields are trimmed, padded to their width, then right-aligned; a wider text widens
    TReceiptLineContext c = Context();
    c.NameDesc = Q("A description longer than its field, 40 ch");
    EXPECT_EQ(TRecLog::RecLogLine(Record(), c).size(), 262 + 42 - 25);
    c = Context();
    c.Which = Q("s");
    EXPECT_EQ(TRecLog::RecLogLine(Record(), c).mid(245, 1), Q("S"));
}

TEST(ReceiptLines, PostingDateFormatAndLogFolder) {
    EXPECT_EQ(TLogReceipt::PostingDateFormat(Q("dd/mm/yy")), Q("yyyyddmm"));
    EXPECT_EQ(TLogReceipt::PostingDateFormat(Q("mm/dd/yy")), Q("yyyymmdd"));
    EXPECT_EQ(TLogReceipt::PostingDateFormat(Q("yy/mm/dd")), Q("yyyymmdd"));
    // option 28: the last folder's 2nd to 4th characters become the site number
    EXPECT_EQ(TRecLog::LogFolder(Q("/ZYN/DATA/"), 7), Q("/ZYN/D  7/"));
    EXPECT_EQ(TRecLog::LogFolder(Q("/srv/zyn/dataset/"), 42), Q("/srv/zyn/d 42set/"));
    EXPECT_EQ(TRecLog::LogFolder(Q("/srv/zyn/da"), 123), Q("/srv/zyn/d123/"));
    EXPECT_EQ(TRecLog::LogFolder(Q("/srv/zyn/data/"), -1), Q("/srv/zyn/data/"));
}

TEST_F(ReceiptLogTest, TheMonthlyLoggerFixesItsFileAndDateWhenCreated) {
    ZynIni.SetDate_Style(3); // day first
    const TLogReceipt day(QDateTime(QDate(2026, 3, 25), QTime(23, 59, 59)));
    EXPECT_EQ(day.FileName(), Q("re032026.tuq"));
    EXPECT_EQ(day.FullPath(), home(Q("re032026.tuq")));
    EXPECT_EQ(day.DateFormat(), Q("yyyyddmm"));
    EXPECT_EQ(day.DateNow(), Q("20262503"));
    ZynIni.SetDate_Style(1);
    const TLogReceipt month; // the log clock: 15 March 2025
    EXPECT_EQ(month.FileName(), Q("re032025.tuq"));
    EXPECT_EQ(month.DateNow(), Q("20250315"));

    // two receipts: two lines, CR LF, Windows-1252, no header
    TFenroTuq r = Record();
    r.SetLname(QString::fromUtf8("Ferromanganèse"));
    ASSERT_TRUE(month.Save(Q("m"), r, 100, Q("R"), 7, 2));
    ASSERT_TRUE(month.Save(Q("m"), Record(), 5, Q("R"), 7, 2));
    const QByteArray bytes = ReadAll(month.FullPath());
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(lines[0].size(), 263); // 262 and the CR
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[0].mid(180, 14), QByteArray("Ferromangan\xe8se"));
    // the vendor description comes from the plant's table when the module is there; none here
    EXPECT_EQ(lines[1].left(262),
              MonthlyLine(Q(" 2"), QString()).replace(Q("   100.00"), Q("     5.00")).toLatin1());
}

TEST_F(ReceiptLogTest, TheOlderLoggerWritesOnlyWithOption34AndCopiesWithOption38) {
    const TFenroTuq r = Record();
    DirectTuq.SetSpOpt(34, Q("n"));
    EXPECT_FALSE(TRecLog::RecLog(r, Q("m"), Q("w"), QString(), true, 100));
    EXPECT_FALSE(QFile::exists(home(Q("re032025.tuq"))));
    EXPECT_TRUE(TRecLog::RecLog(r, Q("m"), Q("C"), QString(), true, 100));

    DirectTuq.SetSpOpt(34, Q("y"));
    DirectTuq.SetSpOpt(38, Q("n"));
    DirectTuq.SetSpOpt(28, Q("n"));
    ASSERT_TRUE(TRecLog::RecLog(r, Q("m"), Q("W"), QString(), true, 100));
    EXPECT_EQ(FileLines(home(Q("re032025.tuq"))).size(), 1);
    EXPECT_FALSE(QFile::exists(home(Q("receipts.tuq"))));
    DirectTuq.SetSpOpt(38, Q("y"));
    DirectTuq.SetCustOpt(80, Q("n"));
    ASSERT_TRUE(TRecLog::RecLog(r, Q("m"), Q("w"), QString(), true, 100));
    EXPECT_EQ(FileLines(home(Q("receipts.tuq"))).size(), 1);
    EXPECT_FALSE(QFile::exists(home(Q("receipts2.tuq"))));
    DirectTuq.SetCustOpt(80, Q("y"));
    ASSERT_TRUE(TRecLog::RecLog(r, Q("m"), Q("w"), QString(), true, 100));
    const QStringList monthly = FileLines(home(Q("re032025.tuq")));
    ASSERT_EQ(monthly.size(), 3);
    EXPECT_EQ(FileLines(home(Q("receipts.tuq"))), monthly.mid(1));
    EXPECT_EQ(FileLines(home(Q("receipts2.tuq"))), monthly.mid(2));
    // the plant's tables: the name "FEMN" has its description, the vendor too
    EXPECT_EQ(monthly[0].size(), 262);
    EXPECT_EQ(monthly[0].mid(0, 19), Q(" 20250315 14:05:09 "));
    EXPECT_EQ(monthly[0].mid(111, 1), Q("I"));

    // option 28: a folder with the site number, not created; the error names the file
    DirectTuq.SetSpOpt(28, Q("y"));
    QString failed;
    EXPECT_FALSE(TRecLog::RecLog(r, Q("m"), Q("w"), QString(), true, 100, &failed));
    EXPECT_EQ(failed, tmp.path() + Q("/d  7/re032025.tuq"));
    EXPECT_FALSE(QDir(tmp.path() + Q("/d  7")).exists());
    EXPECT_EQ(TRecLog::MakeDataFilename(Q(" x.tuq ")), tmp.path() + Q("/d  7/x.tuq"));
}

// The numbers of a line come from a fast formatter of their own: it writes the text the
// general formatter writes ("%<width>.<decimals>f") for every value, including halves at the
// last decimal (rounded away from zero on the value's first 18 digits), halves at the 18th
// digit, negatives rounding to zero, values wider than the field and values past 18 digits.
TEST(ReceiptLines, NumbersAreTheGeneralFormattersText) {
    const auto general = [](double v, int w, int d) {
        return platform::FormatFloatSpec(Q("%") + QString::number(w) + Q(".") + QString::number(d) + Q("f"), v);
    };
    const double table[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 0.125, -0.125, 0.005, -0.005, 0.004999, -0.0049, 2.675, 1.005, 1.015,
        0.045, 99.995, 999999.995, 9.999995, -9.999995, 0.000005, 0.0000049, 123456.789, -123456.789,
        1234567890.12345, 99999999.999, 1e15 + 0.5, 12345678901234567.0, 123456789012345678901.0 / 100,
        9.99999999999999e19, std::ldexp(1.0, -27), std::ldexp(3.0, -30), std::ldexp(1.0, -60), 5e-324,
        std::ldexp(1.0, 52) + 0.5, double(0.1f), double(1000.08f), double(15.5f * 0.325f), double(1e7f * 0.3f),
        0.155, 0.165, 0.175, 1.125, 2.5, 1e-5, 0.999995, 1e19, -1e19, 4503599627370495.5,
    };
    const int shapes[][2] = {{9, 2}, {11, 5}, {12, 2}, {0, 0}, {1, 0}, {3, 1}, {20, 18}, {5, 3}};
    for (double v : table)
        for (const auto& s : shapes)
            EXPECT_EQ(receiptlog::Num(v, s[0], s[1]), general(v, s[0], s[1])) << v << " " << s[0] << "." << s[1];
    // Many values of the kinds a posting writes: weights, costs and their products as floats.
    quint64 seed = 0x9e3779b97f4a7c15ull;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 20000; ++i) {
        const quint64 r = next();
        const float weight = float(r % 10000000) / 100.0f, cost = float((r >> 24) % 100000) / 100000.0f;
        const double values[] = {weight, cost, double(weight * cost), -double(weight), std::bit_cast<double>(r),
                                 double(r % 2000000001) / 1000.0 - 1e6};
        for (double v : values)
            for (const auto& s : {std::pair{9, 2}, std::pair{11, 5}, std::pair{12, 2}})
                ASSERT_EQ(receiptlog::Num(v, s.first, s.second), general(v, s.first, s.second)) << v;
    }
    // Not-a-number and infinities take the general way.
    EXPECT_EQ(receiptlog::Num(std::numeric_limits<double>::infinity(), 6, 2), general(HUGE_VAL, 6, 2));
    EXPECT_EQ(receiptlog::Num(std::nan(""), 6, 2), Q("   NAN"));
}

namespace {

std::unique_ptr<QProcess> StartWriter(const QString& dir, int count, const QString& tag) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(Q("HOME"), dir);
    env.insert(Q("XDG_DATA_HOME"), dir + Q("/xdg"));
    env.insert(Q("QT_QPA_PLATFORM"), Q("offscreen"));
    p->setProcessEnvironment(env);
    p->setProgram(Q(RECLOG_WRITER_EXE));
    p->setArguments({dir, QString::number(count), tag});
    p->start();
    return p;
}

} // namespace

// Two users posting in one month: two programs append to the same receipt logs at once, the
// monthly log in batches and the older log line by line. Every line arrives once and whole.
TEST_F(ReceiptLogTest, TwoUsersPostingInOneMonthLoseNoLine) {
    constexpr int kEach = 150;
    auto a = StartWriter(tmp.path(), kEach, Q("A"));
    auto b = StartWriter(tmp.path(), kEach, Q("B"));
    ASSERT_TRUE(a->waitForStarted());
    ASSERT_TRUE(b->waitForStarted());
    a->write("go\n");
    b->write("go\n");
    ASSERT_TRUE(a->waitForBytesWritten());
    ASSERT_TRUE(b->waitForBytesWritten());
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();
    // The writers use the real clock: the monthly file of this month (or two, should the
    // month turn meanwhile). Both loggers write it: each receipt is there twice, once with
    // transaction "R" and once with "I".
    QStringList monthly;
    for (const QString& f : QDir(home(QString())).entryList({Q("re[0-9][0-9][0-9][0-9][0-9][0-9].tuq")}, QDir::Files))
        monthly += FileLines(home(f));
    const std::pair<const char*, QStringList> logs[] = {
        {"monthly", monthly}, {"receipts.tuq", FileLines(home(Q("receipts.tuq")))},
        {"receipts2.tuq", FileLines(home(Q("receipts2.tuq")))}};
    for (const auto& [what, lines] : logs) {
        SCOPED_TRACE(what);
        const bool both = QByteArray(what) == "monthly";
        ASSERT_EQ(lines.size(), (both ? 4 : 2) * kEach);
        QMap<QString, int> seen; // lot and transaction -> lines
        for (const QString& l : lines) {
            ASSERT_EQ(l.size(), 262) << l.toStdString();
            ++seen[l.mid(34, 10).trimmed() + l.mid(111, 1)];
        }
        for (const char* tag : {"A", "B"})
            for (int i = 0; i < kEach; ++i) {
                const QString lot = QStringLiteral("%1%2").arg(QLatin1String(tag)).arg(i);
                EXPECT_EQ(seen.value(lot + Q("I")), 1) << lot.toStdString();
                EXPECT_EQ(seen.value(lot + Q("R")), both ? 1 : 0) << lot.toStdString();
            }
    }
}

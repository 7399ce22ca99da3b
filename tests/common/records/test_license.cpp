// The licence-plate counter license.tuq: its bytes, the base-36 count, the draws with their
// failures, custom option 30, and two programs drawing at the same moment.
#include "TestSupport.h"
#include "plant_fixtures.h"
#include "platform/FormatSettings.h"
#include "config/uDirectTuq.h"
#include "records/uLicenseTuq.h"
#include "engine/uRecordFile.h"
#include "config/uZynIni.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <csignal>
#include <sys/resource.h>

using namespace testing_support;

namespace {

// license.tuq laid out by hand: the header record, then Zyn_No, Create_Date and seven zero
// bytes.
QByteArray LicenseFile(const QByteArray& number, const QByteArray& date) {
    QByteArray f(40, '\0');
    f[0] = char(247);
    f[1] = 20;
    for (int i = 0; i < 5 && i < number.size(); ++i)
        f[20 + i] = number[i];
    for (int i = 0; i < 8 && i < date.size(); ++i)
        f[25 + i] = date[i];
    return f;
}

QString Today() {
    return platform::FormatDatePattern(QDate::currentDate(), QStringLiteral("mm/dd/yy"));
}

// Custom option 30 of the running program's plant configuration, put back afterwards.
class CounterOff {
public:
    CounterOff() : m_old(DirectTuq.GetCustOpt(30)) { DirectTuq.SetCustOpt(30, QStringLiteral("Y")); }
    ~CounterOff() { DirectTuq.SetCustOpt(30, m_old); }

private:
    QString m_old;
};

class LicenseTest : public TempDirTest {
protected:
    QString file() const { return path(QStringLiteral("license.tuq")); }
    void write(const QByteArray& number, const QByteArray& date = "01/02/26") {
        ASSERT_TRUE(WriteAll(file(), LicenseFile(number, date)));
    }
};

// Starts lic-draw on a counter file; it draws when told to go.
std::unique_ptr<QProcess> StartDraw(const QString& file, int count, const QString& home) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Logs that cannot be written where they belong stay in the test's folder.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/xdg"));
    p->setProcessEnvironment(env);
    p->setProgram(QStringLiteral(LIC_DRAW_EXE));
    p->setArguments({file, QString::number(count)});
    return p;
}

QStringList Lines(const QByteArray& out) {
    QStringList l = QString::fromLatin1(out).split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

} // namespace

TEST(License, RecordLayout) {
    const auto fields = rec::DescribeLayout<TLicTuq1>();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, "Zyn_No");
    EXPECT_EQ(fields[0].offset, 0);
    EXPECT_EQ(fields[0].width, 5);
    EXPECT_EQ(fields[1].name, "Create_Date");
    EXPECT_EQ(fields[1].offset, 5);
    EXPECT_EQ(fields[1].width, 8);
    EXPECT_EQ(TLicTuq::RecordLength, 20);
}

TEST(License, CountsInBase36) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"00000", "00001"}, {"00009", "0000A"}, {"0000Z", "00010"},     {"0009Z", "000A0"},
        {"A0ZZZ", "A1000"}, {"ZZZZZ", "00000"}, {"0000a", "0000B"},     {"0000z", "00010"},
        {"001  ", "002  "}, {"00-ZZ", "01-00"}, {"00000XY", "00001XY"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLicTuq::CalcNextLicNo(QString::fromLatin1(c.from)), QString::fromLatin1(c.to)) << c.from;
    EXPECT_THROW(TLicTuq::CalcNextLicNo(QStringLiteral("0012")), ERangeError);

    const struct {
        const char* s;
        bool valid;
    } numbers[] = {{"00000", true},  {"ZZZZZ", true},  {"a0b9z", true},  {"0000", false}, {"000000", false},
                   {"001  ", false}, {"     ", false}, {"00-01", false}, {"", false}};
    for (const auto& n : numbers)
        EXPECT_EQ(TLicTuq::IsLicNo(QString::fromLatin1(n.s)), n.valid) << n.s;
    EXPECT_FALSE(TLicTuq::IsLicNo(QString(5, QChar(0))));
    EXPECT_FALSE(TLicTuq::IsLicNo(QStringLiteral("0000\u00e9")));
}

TEST_F(LicenseTest, DrawReadsCountsStampsAndSaves) {
    write("0009Z", "12/31/25");
    TLicTuq lic;
    ASSERT_TRUE(lic.Execute(file()));
    EXPECT_EQ(lic.Zyn_No(), QStringLiteral("0009Z"));
    EXPECT_EQ(lic.Create_Date(), QStringLiteral("12/31/25"));
    EXPECT_EQ(lic.Filename(), file());

    const QString before = Today();
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("000A0"));
    const QString after = Today();
    const QByteArray bytes = ReadAll(file());
    // The date is today's in the fixed form (unless the day changed during the draw).
    const QString date = bytes.size() == 40 ? QString::fromLatin1(bytes.mid(25, 8)) : QString();
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
    ExpectSameBytes(bytes, LicenseFile("000A0", date.toLatin1()));
    EXPECT_EQ(lic.Zyn_No(), QStringLiteral("000A0"));
    EXPECT_EQ(dlg->count(), 0);

    // A second counter on the same file continues the count, and so does the first.
    TLicTuq other;
    ASSERT_TRUE(other.Execute(file()));
    EXPECT_EQ(other.GetNextLic(), QStringLiteral("000A1"));
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("000A2"));
    EXPECT_EQ(other.GetNextLic(), QStringLiteral("000A3"));
    // The lock file stays beside the counter; the counter keeps its size.
    EXPECT_TRUE(QFile::exists(file() + QStringLiteral(".lock")));
    EXPECT_EQ(ReadAll(file()).size(), 40);
    // The last number wraps.
    write("ZZZZZ");
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("00000"));
    // Several at once: the numbers the draws one by one would give, one save.
    write("000AY");
    EXPECT_EQ(lic.GetNextLics(3),
              (QStringList{QStringLiteral("000AZ"), QStringLiteral("000B0"), QStringLiteral("000B1")}));
    EXPECT_EQ(other.GetNextLic(), QStringLiteral("000B2"));
    EXPECT_TRUE(lic.GetNextLics(0).isEmpty());
    EXPECT_EQ(dlg->count(), 0);
}

TEST_F(LicenseTest, TheDateFollowsTheFixedFormatSettings) {
    write("00001");
    platform::FormatSettings& fs = platform::formatSettings();
    const QChar old = fs.DateSeparator;
    fs.DateSeparator = QLatin1Char('-');
    TLicTuq lic;
    ASSERT_TRUE(lic.Execute(file()));
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("00002"));
    fs.DateSeparator = old;
    const QByteArray date = ReadAll(file()).mid(25, 8);
    EXPECT_EQ(date.at(2), '-');
    EXPECT_EQ(date.at(5), '-');
}

TEST_F(LicenseTest, HomeDirectoryCounterAndMissingFile) {
    plant_fixtures::ProgramLogCapture log(tmp.path());
    const QString oldHome = ZynIni.HomeDirText();
    ZynIni.SetHomeDir(tmp.path() + QLatin1Char('/'));
    TLicTuq lic;
    // No counter in the home directory: reported, logged, nothing drawn, nothing created.
    EXPECT_EQ(lic.GetNextLic(), QString());
    const QString missing = file() + QStringLiteral(" does not exist");
    EXPECT_EQ(dlg->texts(), QStringList{missing});
    EXPECT_TRUE(log.text().contains(missing));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".lock")));
    EXPECT_FALSE(lic.IsLoaded());
    // The save never creates the file either.
    dlg->clear();
    EXPECT_FALSE(lic.SaveToDataFile(QString()));
    EXPECT_EQ(dlg->texts(), QStringList{missing});
    EXPECT_FALSE(QFile::exists(file()));

    // Found under another letter case, drawn from and remembered.
    dlg->clear();
    ASSERT_TRUE(WriteAll(path(QStringLiteral("LICENSE.TUQ")), LicenseFile("00A12", "03/01/26")));
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("00A13"));
    EXPECT_EQ(lic.Filename(), file());
    EXPECT_TRUE(lic.IsLoaded());
    EXPECT_EQ(ReadAll(path(QStringLiteral("LICENSE.TUQ"))).mid(20, 5), QByteArray("00A13"));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("LICENSE.TUQ.lock"))));
    EXPECT_EQ(dlg->count(), 0);
    ZynIni.SetHomeDir(oldHome);
}

TEST_F(LicenseTest, DamagedCountersGiveNoNumber) {
    plant_fixtures::ProgramLogCapture log(tmp.path());
    const QString notANumber =
        QStringLiteral("%1 holds \"%2\", which is not a licence-plate number of five digits "
                       "0 to 9 and A to Z.");
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty file", QByteArray(), QStringLiteral("Error reading license.tuq.")},
        {"header only", LicenseFile("00001", "01/01/26").left(20),
         QStringLiteral("Error reading license.tuq.")},
        {"cut in record 1", LicenseFile("00001", "01/01/26").left(39),
         QStringLiteral("Error reading license.tuq.")},
        {"blank number", LicenseFile("     ", "01/01/26"), notANumber.arg(file(), QStringLiteral("     "))},
        {"short number", LicenseFile("12   ", "01/01/26"), notANumber.arg(file(), QStringLiteral("12   "))},
        {"other characters", LicenseFile("00-01", "01/01/26"),
         notANumber.arg(file(), QStringLiteral("00-01"))},
        {"zero bytes", LicenseFile(QByteArray(5, '\0'), ""), notANumber.arg(file(), QString(5, QChar(0)))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(file(), c.bytes));
        dlg->clear();
        TLicTuq lic;
        lic.SetZyn_No(QStringLiteral("00005"));
        EXPECT_EQ(lic.Execute(file()), !c.message.startsWith(QLatin1String("Error"))) << c.what;
        dlg->clear();
        EXPECT_EQ(lic.GetNextLic(), QString()) << c.what;
        EXPECT_EQ(dlg->texts(), QStringList{c.message}) << c.what;
        EXPECT_TRUE(log.text().contains(c.message)) << c.what;
        EXPECT_EQ(ReadAll(file()), c.bytes) << c.what;
    }
    // A folder in place of the counter.
    QFile::remove(file());
    QDir().mkpath(file());
    TLicTuq lic;
    dlg->clear();
    EXPECT_FALSE(lic.Execute(file()));
    EXPECT_EQ(lic.GetNextLic(), QString());
    EXPECT_EQ(dlg->texts(), (QStringList{QStringLiteral("Error reading license.tuq."),
                                         QStringLiteral("Error reading license.tuq.")}));
}

TEST_F(LicenseTest, CustomOption30SwitchesTheCounterOff) {
    write("00A12", "03/01/26");
    TLicTuq lic;
    ASSERT_TRUE(lic.Execute(file()));
    const QByteArray before = ReadAll(file());
    {
        CounterOff off;
        EXPECT_EQ(lic.GetNextLic(), QString());
        EXPECT_EQ(lic.Zyn_No(), QString());
        EXPECT_EQ(lic.Create_Date(), QString());
        lic.SetZyn_No(QStringLiteral("99999"));
        EXPECT_FALSE(lic.Execute(file()));
        EXPECT_FALSE(lic.Refresh());
        EXPECT_FALSE(lic.LoadFromDataFile(file()));
        EXPECT_FALSE(lic.SaveToDataFile(file()));
        EXPECT_TRUE(lic.IsLoaded()); // as it was
        EXPECT_EQ(ReadAll(file()), before);
        EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".lock")));
        EXPECT_EQ(dlg->count(), 0);
    }
    // On again: the values were kept as read.
    EXPECT_EQ(lic.Zyn_No(), QStringLiteral("00A12"));
    TLicTuq copy;
    copy.Assign(lic);
    EXPECT_EQ(copy.Zyn_No(), QStringLiteral("00A12"));
    EXPECT_EQ(copy.Create_Date(), QStringLiteral("03/01/26"));
    // The counter's values also travel in its text form.
    TLicTuq streamed;
    ASSERT_TRUE(streamed.LoadFromString(lic.SaveToString()));
    EXPECT_EQ(streamed.Zyn_No(), QStringLiteral("00A12"));
    EXPECT_EQ(streamed.Create_Date(), QStringLiteral("03/01/26"));
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("00A13"));
}

TEST_F(LicenseTest, AFailedSaveHandsOutNoNumber) {
    // The draw runs in a process of its own whose files may not grow beyond 30 bytes: the
    // counter (40 bytes) cannot be written.
    write("00A12", "03/01/26");
    const QByteArray before = ReadAll(file());
    auto p = StartDraw(file(), 2, tmp.path());
    p->setChildProcessModifier([] {
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = 30;
        setrlimit(RLIMIT_FSIZE, &r);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    p->write("go\n");
    p->closeWriteChannel();
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    // Neither draw gave a number, and the next draw would still give 00A13.
    EXPECT_EQ(Lines(p->readAllStandardOutput()), (QStringList{QString(), QString()}));
    const QStringList messages = Lines(p->readAllStandardError());
    EXPECT_EQ(messages.count(QStringLiteral("Error writing license.tuq.")), 2)
        << messages.join('|').toStdString();
    EXPECT_EQ(ReadAll(file()), before);
    TLicTuq lic;
    ASSERT_TRUE(lic.Execute(file()));
    EXPECT_EQ(lic.GetNextLic(), QStringLiteral("00A13"));
}

TEST_F(LicenseTest, TwoProgramsDrawingAtOnceNeverShareANumber) {
    write("00000");
    constexpr int kEach = 100;
    auto a = StartDraw(file(), kEach, tmp.path());
    auto b = StartDraw(file(), kEach, tmp.path());
    a->start();
    b->start();
    ASSERT_TRUE(a->waitForStarted());
    ASSERT_TRUE(b->waitForStarted());
    // Both are waiting for their go; let them draw together.
    a->write("go\n");
    b->write("go\n");
    ASSERT_TRUE(a->waitForBytesWritten());
    ASSERT_TRUE(b->waitForBytesWritten());
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();

    const QStringList fromA = Lines(a->readAllStandardOutput());
    const QStringList fromB = Lines(b->readAllStandardOutput());
    ASSERT_EQ(fromA.size(), kEach);
    ASSERT_EQ(fromB.size(), kEach);
    QSet<QString> all;
    for (const QString& n : fromA + fromB) {
        EXPECT_TRUE(TLicTuq::IsLicNo(n)) << n.toStdString();
        EXPECT_FALSE(all.contains(n)) << "handed out twice: " << n.toStdString();
        all.insert(n);
    }
    EXPECT_EQ(all.size(), 2 * kEach);
    // Together they drew exactly the numbers 00001 to the last one, which the file holds.
    QString last = QStringLiteral("00000");
    for (int i = 0; i < 2 * kEach; ++i) {
        last = TLicTuq::CalcNextLicNo(last);
        EXPECT_TRUE(all.contains(last)) << last.toStdString();
    }
    EXPECT_EQ(ReadAll(file()).mid(20, 5), last.toLatin1());
}

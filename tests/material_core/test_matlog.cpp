// The material change logs: the line of every transaction code byte for byte, the gate and
// its options, the monthly file, adjust.tuq and the history files with their failures, the
// reason form's pending changes (without a screen), and the month-to-date logger.
#include "MatLogTestEnv.h"
#include "records/uMtdTuq.h"
#include "uMatLog3.h"
#include "uMtdLog.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// A detail made of its columns, so that each column of the expected text can be read.
QByteArray Cols(std::initializer_list<QByteArray> parts) {
    // Appends the parts in order and adds nothing between them, so blanks that separate two
    // columns in the log must appear as parts of their own.
    QByteArray out;
    for (const QByteArray& p : parts)
        out += p;
    return out;
}
// Stands for a column, or several side by side, that the change leaves empty: the log pads such
// columns with blanks instead of dropping them, which keeps later columns at their offsets.
QByteArray Sp(int n) {
    return QByteArray(n, ' ');
}

using Fill = std::function<void(TMatLog_Rec&)>;

// One row of the table below: fill sets the global matlg after it has been cleared, reason goes to
// MatLog as its third argument, and what names the row in a failure message.
struct Case {
    const char* what;
    int code;
    Fill fill;
    QString reason;
    QByteArray expected; // the whole line; empty: no line
};

} // namespace

// Runs the rows one after another against the same monthly file and compares just the bytes that
// each call appended. A row therefore does not depend on how much the rows before it wrote, but it
// does depend on matlg being cleared before its fill.
TEST_F(MatLogTest, EveryTransactionCodeWritesItsLine) {
    // These four texts are the columns that Material() itself supplies, at their widths of 11, 11,
    // 5 and 6 characters. The fills mostly use other numbers, so that a column taken from matlg
    // can be told from one taken from the record.
    const QByteArray qty = "   12345.50";
    const QByteArray cost = "    0.12500";
    const QByteArray acct = "1001 ";
    const QByteArray vendor = "MIDSCR";
    const Case cases[] = {
        {"name", 1, [](TMatLog_Rec& l) { l.sOldVal = "HMS1"; l.sNewVal = "HMS2"; }, "",
         Header(1) + Cols({"HMS2      ", " ", qty, cost, vendor, acct})},
        {"name the same but for trailing blanks", 1,
         [](TMatLog_Rec& l) { l.sOldVal = "HMS1"; l.sNewVal = "HMS1  "; }, "", ""},
        {"name changed in letter case only: the record keeps it, the log says so", 1,
         [](TMatLog_Rec& l) { l.sOldVal = "HMS1"; l.sNewVal = "hms1  "; }, "",
         Header(1) + Cols({"hms1      ", " ", qty, cost, vendor, acct})},
        {"location changed in letter case only", 20,
         [](TMatLog_Rec& l) { l.sOldVal = "BIN-05"; l.sNewVal = "bin-05"; }, "",
         Header(20) + Cols({"BIN-05  ", " ", "bin-05  ", Sp(5), Sp(25)})},
        {"location the same", 20, [](TMatLog_Rec& l) { l.sOldVal = "BIN-05"; l.sNewVal = "BIN-05"; }, "", ""},
        {"lot", 2, [](TMatLog_Rec& l) { l.sOldVal = "L100"; l.sNewVal = "L200"; }, "",
         Header(2) + Cols({"L200      ", " ", qty, cost, vendor, acct})},
        {"code 3: the old name in the lot column, no detail", 3, [](TMatLog_Rec& l) { l.old_name = "OLDNM"; }, "",
         Header(3, "OLDNM")},
        {"a code without a format", 30, [](TMatLog_Rec&) {}, "", Header(30)},
        {"account", 4, [](TMatLog_Rec& l) { l.sOldVal = "1001"; l.sNewVal = "2002"; }, "",
         Header(4) + Cols({"1001 ", " ", "2002 ", vendor, " ", qty, cost})},
        {"actual cost without a reason; the unknown account emptied", 5,
         [](TMatLog_Rec& l) {
             // The five question marks in old_acct must come out as five blanks. With hold_cost
             // 0.1 and htot2 100 the last two columns read 2.50 and 100.00; in the code 7 row,
             // where neither is set, both read 0.00.
             l.fOldVal = 0.125f;
             l.fNewVal = 0.25f;
             l.hold_cost = 0.1f;
             l.htot2 = 100;
             l.old_acct = "?????";
         },
         "", Header(5) + Cols({"    0.12500", " ", "    0.25000", " ", Sp(5), Sp(25), qty, Sp(5), vendor,
                               "        2.50", "      100.00"})},
        {"actual cost unchanged", 5, [](TMatLog_Rec& l) { l.fOldVal = l.fNewVal = 0.125f; }, "", ""},
        {"standard cost; the unknown reason emptied", 7,
         [](TMatLog_Rec& l) {
             // Here the question marks are in the reason argument, so the 25-wide reason column is
             // blank while the account 9000 is kept. The two texts are emptied independently of
             // each other.
             l.fOldVal = 1;
             l.fNewVal = 2;
             l.old_acct = "9000";
         },
         "?????", Header(7) + Cols({"    1.00000", " ", "    2.00000", " ", Sp(5), Sp(25), qty, "9000 ", vendor,
                                    "        0.00", "        0.00"})},
        {"analysis value; halves round away from zero", 8,
         [](TMatLog_Rec& l) {
             // 2.5 is exact in binary, so it is a true tie. The expected 3 needs rounding away
             // from zero; rounding a tie to the even digit, as printf commonly does, would give 2.
             l.chemSymbol = "MN";
             l.fOldVal = 0.5f;
             l.fNewVal = 0.75f;
             l.hold_qty = 2.5f;
         },
         "", Header(8) + Cols({"MN   ", " ", "  0.50000", " ", "  0.75000", " ", "        3"})},
        {"analysis value unchanged is still written", 8,
         [](TMatLog_Rec& l) {
             // Code 8 has no test for equal values, unlike code 5, so 0.5 to 0.5 still makes a
             // line. hold_qty is left cleared and prints as 0.
             l.chemSymbol = "MN";
             l.fOldVal = l.fNewVal = 0.5f;
         },
         "", Header(8) + Cols({"MN   ", " ", "  0.50000", " ", "  0.50000", " ", "        0"})},
        {"composite", 9,
         [](TMatLog_Rec& l) {
             l.sOldVal = "COMP1";
             l.sNewVal = "COMP2";
             l.hold_file = "C";
             l.hold_pct = 12.5f;
         },
         "", Header(9) + Cols({"COMP1     ", " ", "COMP2     ", " ", "C", " ", " 12.50"})},
        {"available quantity with a reason", 10,
         [](TMatLog_Rec& l) {
             // The account after the cost column follows matlg.old_acct: it reads 1001 here, but
             // is blank in the code 42 row below, which leaves old_acct cleared.
             l.fOldVal = 100;
             l.fNewVal = 90;
             l.hold_cost = 0.1f;
             l.old_acct = "1001";
         },
         "COUNT", Header(10) + Cols({"     100.00", " ", "      90.00", " ", Sp(5), "COUNT" + Sp(20), "    0.10000", acct,
                                     vendor, "SPOT      "})},
        {"available quantity unchanged", 10, [](TMatLog_Rec& l) { l.fOldVal = l.fNewVal = 5; }, "", ""},
        {"merge with equal numbers is still written", 42, [](TMatLog_Rec& l) { l.fOldVal = l.fNewVal = 5; }, "",
         Header(42) + Cols({"       5.00", " ", "       5.00", " ", Sp(5), Sp(25), "    0.00000", Sp(5), vendor,
                            "SPOT      "})},
        {"recovery", 12,
         [](TMatLog_Rec& l) {
             l.fOldVal = 95;
             l.fNewVal = 96.5f;
             l.old_acct = "1001";
         },
         "", Header(12) + Cols({" 95.0", " ", " 96.5", " ", acct, Sp(25)})},
        {"unit weight, negative", 13,
         [](TMatLog_Rec& l) {
             // The minus sign takes one of the 11 places of the column, so the separator and the
             // new value stay where they are for a positive number.
             l.fOldVal = -1.5f;
             l.fNewVal = 0;
             l.hold_cost = 0.5f;
         },
         "", Header(13) + Cols({"      -1.50", " ", "       0.00", "    0.50000"})},
        {"re-order point", 14,
         [](TMatLog_Rec& l) {
             l.fOldVal = 10;
             l.fNewVal = 20;
         },
         "", Header(14) + Cols({"      10.00", " ", "      20.00"})},
        {"date received", 15,
         [](TMatLog_Rec& l) {
             l.sOldVal = "03/01/25";
             l.sNewVal = "03/02/25";
             l.old_acct = "1001";
         },
         "LATE", Header(15) + Cols({"03/01/25  ", " ", "03/02/25  ", acct, "LATE" + Sp(21)})},
        {"file", 16, [](TMatLog_Rec& l) { l.sOldVal = "INV"; l.sNewVal = "AVG"; }, "",
         Header(16) + Cols({"INV   ", " ", "AVG   ", " ", acct})},
        {"class", 17, [](TMatLog_Rec& l) { l.sOldVal = "SCRAP"; l.sNewVal = "ALLOY"; }, "",
         Header(17) + Cols({"SCRAP ", " ", "ALLOY ", " ", acct, " ", qty, cost, vendor})},
        {"vendor", 18,
         [](TMatLog_Rec& l) {
             // Quantity and cost differ from the record's 12345.50 and 0.12500, so the row shows
             // that code 18 prints hold_qty and hold_cost. The old name gets 6 columns here,
             // against 10 in code 45.
             l.sOldVal = "MIDSCR";
             l.sNewVal = "EASTSC";
             l.old_acct = "1001";
             l.hold_qty = 500;
             l.hold_cost = 0.2f;
             l.old_name = "HMS1";
         },
         "", Header(18) + Cols({"MIDSCR", " ", "EASTSC", " ", acct, " ", "     500.00", "    0.20000", "HMS1  "})},
        {"location", 20, [](TMatLog_Rec& l) { l.sOldVal = "YARD1"; l.sNewVal = "YARD2"; }, "",
         Header(20) + Cols({"YARD1   ", " ", "YARD2   ", Sp(5), Sp(25)})},
        {"material type", 23, [](TMatLog_Rec& l) { l.sOldVal = "SC"; l.sNewVal = "AL"; }, "",
         Header(23) + Cols({"SC", " ", "AL"})},
        {"balance element", 24, [](TMatLog_Rec& l) { l.sOldVal = "FE"; l.sNewVal = "NI"; }, "",
         Header(24) + Cols({"FE   ", " ", "NI   "})},
        {"description in the code page", 25,
         [](TMatLog_Rec& l) {
             // The literal is split after \x88 because a hex escape takes in all hex digits that
             // follow, and "af" would be read as part of it. The first letter has no place in the
             // code page and becomes a question mark; the accented e becomes the one byte E9. The
             // padding counts converted bytes: 4 + 11 = 15.
             l.sOldVal = "Heavy melt";
             l.sNewVal = QString::fromUtf8("\xC4\x88" "af\xC3\xA9");
         },
         "", Header(25) + Cols({"Heavy melt     ", " ", "?af\xE9" + Sp(11)})},
        {"usage code", 26, [](TMatLog_Rec& l) { l.sOldVal = "CIF"; l.sNewVal = "XYZ"; }, "",
         Header(26) + Cols({"CIF", " ", "XYZ"})},
        {"weight transfer", 43,
         [](TMatLog_Rec& l) {
             // The leading quantity is the record's and the second is hold_qty. The three master
             // fields describe the other record and fill columns of 10, 10 and 5.
             l.hold_qty = 100;
             l.old_acct = "1001";
             l.master_name = "SHRED";
             l.master_lot = "M1";
             l.master_lic_no = "0002B";
             l.htot2 = 50;
             l.hold_pct = 10;
         },
         "", Header(43) + Cols({qty, " ", "     100.00", " ", acct, Sp(25), cost, acct, vendor, "SHRED     ",
                                "M1        ", "0002B", "       50.00", "       10.00"})},
        {"merge", 45,
         [](TMatLog_Rec& l) {
             l.hold_qty = 100;
             l.old_acct = "1001";
             l.old_name = "OLDNM";
             l.old_po = "PO123";
         },
         "MERGE", Header(45) + Cols({qty, " ", "     100.00", " ", acct, "OLDNM     ", "PO123     ", cost, acct, vendor,
                                     "MERGE" + Sp(20)})},
        {"code 60", 60,
         [](TMatLog_Rec& l) {
             l.old_loc = "YARD2";
             l.old_acct = "1001";
         },
         "", Header(60) + Cols({"08:1000 ", " ", "YARD2   ", acct, Sp(25)})},
        {"unit name", 61, [](TMatLog_Rec& l) { l.sOldVal = "LB"; l.sNewVal = "KG"; }, "",
         Header(61) + Cols({"LB      ", " ", "KG      "})},
        {"solve-for units", 62, [](TMatLog_Rec& l) { l.sOldVal = "LBS"; l.sNewVal = "KGS"; }, "",
         Header(62) + Cols({"LBS       ", " ", "KGS       "})},
        {"print order", 64, [](TMatLog_Rec& l) { l.sOldVal = "1"; l.sNewVal = "2"; }, "",
         Header(64) + Cols({"1 ", " ", "2 "})},
        {"furnace codes", 65, [](TMatLog_Rec& l) { l.sOldVal = "E1"; l.sNewVal = "E2"; }, "",
         Header(65) + Cols({"E1   ", " ", "E2   "})},
        {"comment line", 66,
         [](TMatLog_Rec& l) {
             // hold_num makes the prefix "Cmt2 ", which uses up part of the 55 columns of the old
             // text. The new text has no prefix and keeps all 55 for itself.
             l.hold_num = 2;
             l.sOldVal = "old text";
             l.sNewVal = "new text";
         },
         "", Header(66) + Cols({QByteArray("Cmt2 old text").leftJustified(55), " ", QByteArray("new text").leftJustified(55)})},
        {"comment line unchanged", 66, [](TMatLog_Rec& l) { l.sOldVal = l.sNewVal = "same"; }, "", ""},
        {"new record of a merge: the master is the record", 92,
         [](TMatLog_Rec& l) {
             // The master fields stay cleared, yet the line shows HMS1, L100 and 0001A in their
             // place: for code 92 these columns come from the record passed in.
             l.old_file = "INV";
             l.hold_num = 3;
             l.hold_qty = 50;
         },
         "", Header(92) + Cols({"INV   ", cost, " ", qty, " ", " 3", "      50.00", "HMS1      ", "L100      ", "0001A",
                                acct, vendor, "YARD1   "})},
        {"bookkeeping", 94, [](TMatLog_Rec& l) { l.old_file = "INV"; }, "",
         Header(94) + Cols({"INV   ", cost, ",", "    12345.50", ",", acct, ",", vendor, ",", "YARD1   "})},
        {"deleted record", 99, [](TMatLog_Rec& l) { l.old_file = "INV"; }, "",
         Header(99) + Cols({"INV   ", cost, "    12345.50", acct, vendor, "YARD1   "})},
        {"a header wider than its columns runs into the detail", 14,
         [](TMatLog_Rec& l) {
             l.old_caller = "ab";
             l.fOldVal = 10;
             l.fNewVal = 20;
         },
         "", Header(14, "L100", "ab") + Cols({"      10.00", " ", "      20.00"})},
    };
    // The order of the steps matters: the file is read before the call, matlg is cleared before it
    // is filled, and the record is made anew for each row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = ReadAll(monthly());
        ClearMatLg();
        c.fill(matlg);
        TFenroTuq m = Material();
        // MatLog returns true for the rows without a line as well, so the result says nothing
        // about whether a line was written. The bytes compared below do.
        EXPECT_TRUE(TfMatLog::Instance()->MatLog(c.code, &m, c.reason));
        const QByteArray after = ReadAll(monthly());
        // The old content must still be the start of the file, which shows that a call appends and
        // leaves earlier lines alone. It is an ASSERT because mid() below would otherwise cut at a
        // meaningless place.
        ASSERT_TRUE(after.startsWith(before));
        // The expected texts carry no line end; it is added here. A row without a line must add no
        // bytes at all, not even an empty line.
        ExpectSameBytes(after.mid(before.size()), c.expected.isEmpty() ? QByteArray() : c.expected + "\r\n");
    }
    // Later tests cut lines at this width: offset 56 is the first character of the detail. A
    // change of the header layout has to be carried into all of those offsets.
    EXPECT_EQ(Header(5).size(), 56);
    EXPECT_TRUE(errLogLines().isEmpty());
    // Option 61 is not switched on in this test, so codes such as 5 are written at once, with or
    // without a reason, and the form stays hidden.
    EXPECT_FALSE(TfMatLog::Instance()->isVisible());
}

TEST_F(MatLogTest, StoredTextsBeyondAsciiAreWrittenInTheCodePage) {
    ClearMatLg();
    matlg.old_file = "INV";
    TFenroTuq m = Material();
    // In UTF-8 this text takes 9 bytes and would overflow the 8-wide location column. In the code
    // page it is 5 bytes, so 3 blanks of padding are expected at the end of the line.
    m.SetLoc(QString::fromUtf8("C\xC3\x94T\xC3\x89\xE2\x82\xAC")); // "CÔTÉ€"
    // The literal is split so that the digit 1 is not taken into the hex escape. The same holds
    // for the expected bytes below.
    m.SetZyn_Lic_No(QString::fromUtf8("\xC3\x89" "1")); // "É1"
    const QByteArray before = ReadAll(monthly());
    EXPECT_TRUE(TfMatLog::Instance()->MatLog(99, &m, QString()));
    const QByteArray line = ReadAll(monthly()).mid(before.size());
    // The number column is 5 wide, so two characters are followed by 3 blanks. Padding worked out
    // from the UTF-8 length would be one blank short.
    EXPECT_TRUE(line.contains(QByteArray(" 99 \xC9" "1   ")));
    EXPECT_TRUE(line.endsWith(QByteArray("C\xD4T\xC9\x80   \r\n")));
}

// Options 25, 45 and 61 are on, so the history files, adjust.tuq and the reason form would all act
// if the gate let a change through.
TEST_F(MatLogTest, NothingIsWrittenWhenTheLogIsOff) {
    spOpt(25, true);
    spOpt(45, true);
    spOpt(61, true);
    TFenroTuq m = Material();
    // Two ways to close the gate: in the first pass the stdOpt2 switch is off, in the second it is
    // on but old_caller is "I".
    for (bool callerI : {false, true}) {
        stdOpt2(callerI);
        // The codes take different paths: 1 compares old and new text, 5 can ask for a reason, 30
        // has no detail and 99 describes the record itself. The values set below differ, so no
        // code is skipped for want of a change.
        for (int code : {1, 5, 30, 99}) {
            ClearMatLg();
            if (callerI) matlg.old_caller = "I";
            matlg.sOldVal = "A";
            matlg.sNewVal = "B";
            matlg.fNewVal = 1;
            matlg.sZynLicNo = "0001A";
            EXPECT_TRUE(TfMatLog::Instance()->MatLog(code, &m, QString()));
        }
    }
    EXPECT_FALSE(QFile::exists(monthly()));
    EXPECT_FALSE(QFile::exists(home("adjust.tuq")));
    EXPECT_TRUE(QDir(mlog(QString())).entryList(QDir::Files).isEmpty());
    // The gate has to come before the reason form: a change that will not be logged must not ask
    // the user for a reason.
    EXPECT_EQ(TfMatLog::Instance()->PendingCount(), 0);
}

TEST_F(MatLogTest, TheMonthlyFileFollowsTheCalendarAndKeepsWhatItHolds) {
    TFenroTuq m = Material();
    // Lines already there (one without a line end) stay as they are.
    ASSERT_TRUE(WriteAll(home("ad032025.tuq"), "first line\r\nsecond"));
    // Sets the test clock and writes a code 30 line, which is a header alone, so the stamp is the
    // one thing that differs between the expected lines.
    auto log = [&](const QDateTime& t) {
        testNow() = t;
        ClearMatLg();
        TfMatLog::Instance()->MatLog(30, &m, QString());
    };
    // One second apart, on either side of the end of the month: the first line belongs in
    // ad032025.tuq, the second in ad042025.tuq.
    log(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
    log(QDateTime(QDate(2025, 4, 1), QTime(0, 0, 0)));
    // "second" had no line end, so one must be added before the new line, or the two would run
    // together. The replaced stamp has the same length as the default one, so the header keeps its
    // width.
    EXPECT_EQ(ReadAll(home("ad032025.tuq")),
              "first line\r\nsecond\r\n" + Header(30).replace("20250315 14:05:09", "20250331 23:59:59") +
                  "\r\n");
    EXPECT_EQ(ReadAll(home("ad042025.tuq")),
              Header(30).replace("20250315 14:05:09", "20250401 00:00:00") + "\r\n");
}

TEST_F(MatLogTest, AdjustFileFollowsOption45) {
    TFenroTuq m = Material();
    ClearMatLg();
    TfMatLog::Instance()->MatLog(30, &m, QString());
    EXPECT_FALSE(QFile::exists(home("adjust.tuq")));

    spOpt(45, true);
    ClearMatLg();
    matlg.fOldVal = 1;
    matlg.fNewVal = 2;
    TfMatLog::Instance()->MatLog(14, &m, QString());
    // Two 11-wide numbers with one blank between them, the same bytes in adjust.tuq as in the
    // monthly file.
    const QByteArray line = Header(14) + "       1.00        2.00\r\n";
    EXPECT_EQ(ReadAll(home("adjust.tuq")), line);
    EXPECT_TRUE(ReadAll(monthly()).endsWith(line));
}

TEST_F(MatLogTest, LogsThatCannotBeWrittenGetAnErrorLogLine) {
    spOpt(25, true);
    spOpt(45, true);
    // A folder where the monthly file and adjust.tuq belong; the history file is written.
    ASSERT_TRUE(QDir().mkpath(monthly()));
    ASSERT_TRUE(QDir().mkpath(home("adjust.tuq")));
    TFenroTuq m = Material();
    ClearMatLg();
    matlg.sZynLicNo = "0001A";
    EXPECT_TRUE(TfMatLog::Instance()->MatLog(30, &m, QString()));
    const QString failed = QStringLiteral("TfMatLog.MatLog: ERROR: Failed to Log and Save to file: ");
    // The error log keeps the order of the writes: the monthly file first, then adjust.tuq. A
    // failure of one does not stop the next, and the history file is still written after both.
    const QStringList err = errLogLines();
    ASSERT_EQ(err.size(), 2);
    EXPECT_TRUE(err[0].endsWith(failed + monthly())) << err[0].toStdString();
    EXPECT_TRUE(err[1].endsWith(failed + home("adjust.tuq"))) << err[1].toStdString();
    EXPECT_EQ(ReadAll(mlog("0001A")), Header(30) + "\r\n");
    // One message for the change names both files; the line itself is in the program log.
    ASSERT_EQ(dlg->count(), 1);
    EXPECT_TRUE(dlg->texts().at(0).contains(monthly()) && dlg->texts().at(0).contains(home("adjust.tuq")))
        << dlg->texts().at(0).toStdString();
    // Latin-1 maps each byte to one character, so the file can be searched for the header without
    // a decoding error. The line is found twice, matching the two files that failed.
    const QString programLog = QString::fromLatin1(ReadAll(GetLogFilename(QString())));
    EXPECT_EQ(programLog.count(QString::fromLatin1(Header(30))), 2) << programLog.toStdString();

    // Without the material-log folder: the monthly file is written, the history file is not.
    QDir(monthly()).removeRecursively();
    QDir(mlog(QString())).removeRecursively();
    ClearMatLg();
    // adjust.tuq is still a folder here, so this change fails on two files again, this time
    // adjust.tuq and the history file.
    matlg.sZynLicNo = "0001A";
    TfMatLog::Instance()->MatLog(30, &m, QString());
    // One line and not two: the line that could not be written earlier is not made up for once the
    // monthly file can be written.
    EXPECT_EQ(ReadAll(monthly()), Header(30) + "\r\n");
    const QStringList err2 = errLogLines();
    // The error log is read from its start, so the count adds up: 2 from the first change and 2
    // from this one. The history failure is the last, at index 3. The dialog count below adds up
    // too, one message for each change.
    ASSERT_EQ(err2.size(), 4);
    EXPECT_TRUE(err2[3].endsWith(failed + mlog("0001A"))) << err2[3].toStdString();
    EXPECT_EQ(dlg->count(), 2);
}

TEST_F(MatLogTest, HistoryFilesFollowOption25AndTheLotTagNumbers) {
    TFenroTuq m = Material();
    // Old and new values differ here, so codes that skip an unchanged value do write. matlg is
    // cleared in each call, so no number or master is left over from the change before.
    auto change = [&](int code, const QString& lic, const QString& master,
                      const QString& reason = QString()) {
        ClearMatLg();
        matlg.sZynLicNo = lic;
        matlg.master_lic_no = master;
        matlg.fOldVal = 1;
        matlg.fNewVal = 2;
        matlg.hold_qty = 100;
        TfMatLog::Instance()->MatLog(code, &m, reason);
    };
    change(30, "0001A", "");
    EXPECT_TRUE(QDir(mlog(QString())).entryList(QDir::Files).isEmpty());

    spOpt(25, true);
    // Code 5: the detail cut to 76 characters in the history file, whole in the monthly file.
    change(5, "0001A", "", "A REASON THAT FILLS IT UP");
    const QByteArray full = ReadAll(monthly()).split('\n').at(1).chopped(1);
    // The detail columns of code 5 add up to 11+1+11+1+5+25+11+5+6 = 76, plus two amounts of 12
    // each = 100. The history file therefore ends after the vendor and lacks the two amounts. The
    // reason is exactly 25 characters, so its column is full.
    ASSERT_EQ(full.size(), 56 + 100);
    EXPECT_EQ(ReadAll(mlog("0001A")), full.left(56 + 76) + "\r\n");
    // Code 45: cut to 71; the master's file gets the same line.
    QFile::remove(mlog("0001A"));
    change(45, "0001A", "0002B", "MERGE");
    // Before the reason the code 45 columns add up to 11+1+11+1+5+10+10+11+5+6 = 71, so the cut
    // drops precisely the 25-wide reason "MERGE" from both history files.
    const QByteArray merge = ReadAll(monthly()).split('\n').at(2).chopped(1);
    EXPECT_EQ(ReadAll(mlog("0001A")), merge.left(56 + 71) + "\r\n");
    EXPECT_EQ(ReadAll(mlog("0002B")), merge.left(56 + 71) + "\r\n");
    // Code 87 goes whole to both files; code 91 writes an empty line; code 14 only the own.
    QFile::remove(mlog("0001A"));
    QFile::remove(mlog("0002B"));
    change(87, "0001A", "0002B");
    const QByteArray transfer = ReadAll(monthly()).split('\n').at(3).chopped(1);
    EXPECT_EQ(ReadAll(mlog("0001A")), transfer + "\r\n");
    EXPECT_EQ(ReadAll(mlog("0002B")), transfer + "\r\n");
    // The master's file must stay as code 87 left it, although both of these calls pass a master
    // number: neither 91 nor 14 writes there.
    change(91, "0001A", "0002B");
    change(14, "0001A", "0002B");
    EXPECT_EQ(ReadAll(mlog("0002B")), transfer + "\r\n");
    EXPECT_EQ(ReadAll(mlog("0001A")), transfer + "\r\n\r\n" + Header(14) + "       1.00        2.00\r\n");
    // A number with blanks around it names the file of its trimmed value.
    change(30, " 12  ", "");
    EXPECT_EQ(ReadAll(mlog("12")), Header(30) + "\r\n");
    EXPECT_TRUE(errLogLines().isEmpty());

    // A blank number writes nothing; a number that names no file writes one error-log line.
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Taken before the bad numbers are tried. The two listings show afterwards that no file was
    // made in the history folder, nor in the folder above it by a number such as "../x".
    const QStringList files = QDir(mlog(QString())).entryList(QDir::Files);
    change(30, "   ", "");
    EXPECT_TRUE(errLogLines().isEmpty());
    // Path parts, a number longer than 5 characters, a blank inside, a dot and letters beyond
    // ASCII. Blanks around a number are trimmed, as " 12  " showed, but "1 2" is refused.
    const QString bad[] = {
        "../x", "a/b", "..", "123456", "1 2", "ab.c", QString::fromUtf8("\xC3\xA9t\xC3\xA9")};
    for (const QString& b : bad)
        change(30, b, "");
    // Code 87 with a good own number and a bad master: the own file gets its line.
    change(87, "0001A", "../..");
    EXPECT_EQ(QDir(mlog(QString())).entryList(QDir::Files), files);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // One line for each of the 7 bad numbers and one for the bad master of code 87, 8 in all. The
    // blank number adds none.
    EXPECT_EQ(errLogLines().size(), int(std::size(bad)) + 1);
    // Code 87 goes to the history file whole, so its last line can be compared with the last
    // monthly line without a cut.
    EXPECT_TRUE(QString::fromLatin1(ReadAll(mlog("0001A")))
                    .endsWith(FileLines(monthly()).last() + QStringLiteral("\r\n")));
}

// A list of changes handed over at once writes, file by file, the very bytes that one call
// per change writes: the monthly file, adjust.tuq and the history files; a reason code under
// option 61 still asks once per change, and a log that is off writes nothing. The list is
// one moment: the clock read once gives every line its stamp and its monthly file.
TEST_F(MatLogTest, AListOfChangesWritesWhatOneCallPerChangeWrites) {
    // The four records differ in name, lot, number and quantity, so a line built from the wrong
    // record would show. The first has quantity 0.
    std::vector<TFenroTuq> mats;
    for (int i = 0; i < 4; ++i) {
        TFenroTuq m = Material();
        m.SetName_X(QStringLiteral("MAT%1").arg(i));
        m.SetLot(QStringLiteral("L%1").arg(i));
        m.SetZyn_Lic_No(QStringLiteral("000%1B").arg(i));
        m.SetBquant(float(100 * i));
        mats.push_back(m);
    }
    // The addresses are taken after the vector is full, since a push_back that grows it would move
    // the records and leave earlier pointers dangling.
    std::vector<TFenroTuq*> ptrs;
    for (TFenroTuq& m : mats)
        ptrs.push_back(&m);
    const QStringList files = {QStringLiteral("ad032025.tuq"), QStringLiteral("ad042025.tuq"),
                               QStringLiteral("adjust.tuq")};
    // What the run leaves in each file (empty: no file) and in matlg, then the files removed.
    // The run is handed over change by change, as a list, or in two steps (StartList, then
    // FinishList writing or, with drop, not).
    enum How { each, together, twoSteps, dropped };
    // Returns 7 texts: the two monthly files, adjust.tuq, the history file, and three values left
    // in matlg. The files are removed as they are read, so each run starts with none, and two runs
    // can be compared as whole lists.
    auto run = [&](How how, int code) {
        ClearMatLg();
        matlg.old_file = "SC";
        // The history file is named by matlg and not by the four records, so all four lines go to
        // the one file 0009Z.
        matlg.sZynLicNo = "0009Z";
        matlg.fOldVal = 1;
        matlg.fNewVal = 2;
        matlg.old_acct = "?????";
        if (how == together) {
            EXPECT_TRUE(TfMatLog::Instance()->MatLogList(code, ptrs, QString()));
        } else if (how == twoSteps || how == dropped) {
            // StartList hands back the prepared changes and leaves matlg untouched. FinishList
            // takes them over by move; its second argument decides whether they are written or
            // dropped.
            auto started = TfMatLog::Instance()->StartList(code, ptrs, QString());
            EXPECT_EQ(matlg.old_acct, QStringLiteral("?????")); // nothing changes before the end
            TfMatLog::Instance()->FinishList(std::move(started), how == twoSteps);
        } else {
            for (TFenroTuq* m : ptrs)
                EXPECT_TRUE(TfMatLog::Instance()->MatLog(code, m, QString()));
        }
        QStringList out;
        for (const QString& f : files) {
            out << QString::fromLatin1(QFile::exists(home(f)) ? ReadAll(home(f)) : QByteArray());
            QFile::remove(home(f));
        }
        out << QString::fromLatin1(QFile::exists(mlog("0009Z")) ? ReadAll(mlog("0009Z")) : QByteArray());
        QFile::remove(mlog("0009Z"));
        // matlg is part of the result because code that runs after a change may read it: a list
        // has to leave the same values behind as the single calls do.
        out << QString::fromLatin1(matlg.sPart1 + '|' + matlg.sPart2) << matlg.hold_name << matlg.old_acct;
        return out;
    };
    struct Setup {
        const char* what;
        bool log, adjust, history;
    };
    // In the last row adjust and history are on while the log is off, so it shows that the log
    // switch overrules both options.
    for (const Setup& c : {Setup{"monthly only", true, false, false}, Setup{"adjust and history", true, true, true},
                           Setup{"log off", false, true, true}}) {
        SCOPED_TRACE(c.what);
        stdOpt2(c.log);
        spOpt(45, c.adjust);
        spOpt(25, c.history);
        const QStringList one = run(each, 99);
        const QStringList all = run(together, 99);
        EXPECT_EQ(all, one);
        EXPECT_EQ(run(twoSteps, 99), one);
        const QStringList none = run(dropped, 99);
        // A dropped list leaves four empty texts: no monthly file, no adjust.tuq and no history
        // file.
        EXPECT_EQ(none.mid(0, 4), QStringList(4));
        // matlg is also as it was filled: both line parts and hold_name are empty, and the
        // question marks in old_acct have not been cleaned away, as they are when a change is
        // written.
        EXPECT_EQ(none.mid(4), (QStringList{QStringLiteral("|"), QString(), QStringLiteral("?????")}));
        if (c.log) {
            EXPECT_EQ(one[0].count(QStringLiteral("\r\n")), 4);
            // The leading line end shows that this is not the first line of the file, and the rest
            // that number, name and lot come from the same record, the third.
            EXPECT_TRUE(one[0].contains(QStringLiteral("\r\n 20250315 14:05:09 99 0002B MAT2       L2 ")))
                << one[0].toStdString();
        } else {
            EXPECT_EQ(all.mid(0, 4), QStringList(4));
        }
        EXPECT_EQ(!one[2].isEmpty(), c.log && c.adjust);
        EXPECT_EQ(!one[3].isEmpty(), c.log && c.history);
    }
    // The clock moving on while the lines are built: they keep the moment of the first.
    stdOpt2(true);
    spOpt(45, false);
    spOpt(25, false);
    testNow() = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
    // Each reading moves the clock on by a second. Were it read once per line, the first line
    // would be stamped 23:59:59 on March 31 and the other three would land in the April file.
    LogClock = [] {
        const QDateTime t = testNow();
        testNow() = t.addSecs(1);
        return t;
    };
    const QStringList moment = run(together, 99);
    EXPECT_EQ(moment[0].count(QStringLiteral(" 20250331 23:59:59 99 ")), 4) << moment[0].toStdString();
    EXPECT_EQ(moment[1], QString());
    // A reason code under option 61: each change waits for its own reason.
    spOpt(61, true);
    // matlg is not filled again: the 1 and 2 from the last run serve as old and new cost, and they
    // have to differ, since code 5 ignores an equal pair. The call returns true although nothing
    // is written yet.
    EXPECT_TRUE(TfMatLog::Instance()->MatLogList(5, ptrs, QString()));
    EXPECT_EQ(TfMatLog::Instance()->PendingCount(), 4);
    EXPECT_FALSE(QFile::exists(home("ad032025.tuq")));
    EXPECT_FALSE(QFile::exists(home("ad042025.tuq")));
}

// ---- the reason form without a screen: what each OK and Cancel writes ----

TEST_F(MatLogTest, PendingReasonsKeepTheirOwnChanges) {
    spOpt(61, true);
    TfMatLog* f = TfMatLog::Instance();
    // Held by pointer so that the record can be destroyed before the OK. The waiting change must
    // carry its own copy of what the line needs.
    auto rec = std::make_unique<TFenroTuq>(Material());
    ClearMatLg();
    matlg.fOldVal = 1;
    matlg.fNewVal = 2;
    matlg.old_acct = "?????";
    EXPECT_TRUE(f->MatLog(5, rec.get(), QString()));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reason Code"));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Enter a reason for this change"));
    EXPECT_EQ(f->edtValue->text(), QString());
    EXPECT_FALSE(QFile::exists(monthly()));
    // The record goes and matlg is filled for a second change before the first OK.
    rec.reset();
    TFenroTuq other = Material();
    other.SetName_X(QStringLiteral("SHRED"));
    ClearMatLg();
    matlg.fOldVal = 3;
    matlg.fNewVal = 4;
    matlg.old_acct = "2002";
    // This second change comes while the form is open. It joins the queue, and neither its values
    // nor the new content of matlg may reach the line of the first.
    EXPECT_TRUE(f->MatLog(6, &other, QString()));
    EXPECT_EQ(f->PendingCount(), 2);
    // A change that needs no reason is written at once meanwhile.
    ClearMatLg();
    f->MatLog(30, &other, QString());
    ClearMatLg();

    f->edtValue->setText(QStringLiteral("PRICE UP"));
    f->btnOKClick();
    EXPECT_EQ(f->Reason(), QStringLiteral("PRICE UP"));
    const QStringList lines = FileLines(monthly());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].left(56), QString::fromLatin1(Header(5)));
    // 11+1+11+1+5 = 29 characters of costs, separators and a blank column come first, so the 30th
    // is the first letter of the reason. The costs are 1 and 2, not the 3 and 4 of the second
    // change.
    EXPECT_EQ(lines[1].mid(56, 30), QStringLiteral("    1.00000     2.00000      P"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("PRICE UP"))) << lines[1].toStdString();
    // The account column starts at 65 of the detail, after the two costs, the reason and the
    // quantity. The five question marks were emptied, and the 2002 of the second change did not
    // slip in.
    EXPECT_EQ(lines[1].mid(56 + 11 + 1 + 11 + 1 + 5 + 25 + 11, 5), QStringLiteral("     "));
    // The second change is shown next, with the reason just given.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edtValue->text(), QStringLiteral("PRICE UP"));
    EXPECT_EQ(f->PendingCount(), 1);
    // Cancel takes the change off the queue without a line: the file still holds 2 lines and, with
    // nothing left waiting, the form closes.
    f->btnCancelClick();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(FileLines(monthly()).size(), 2);
    // The reason was offered once: after the Cancel the next showing starts empty.
    ClearMatLg();
    matlg.fOldVal = 5;
    matlg.fNewVal = 6;
    f->MatLog(11, &other, QString());
    EXPECT_EQ(f->edtValue->text(), QString());
    f->reject(); // Esc: Cancel
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(FileLines(monthly()).size(), 2);
    // An unchanged cost asks for nothing and writes nothing.
    ClearMatLg();
    // The test for an unchanged value comes before the form, so the user is not asked for a reason
    // that would then go unused.
    matlg.fOldVal = matlg.fNewVal = 5;
    f->MatLog(5, &other, QString());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(FileLines(monthly()).size(), 2);
}

// ---- the month-to-date logger ----

namespace {

// Gives the bytes of a small mtd.tuq with a period and one entry, SHRED lot S1 with quantity 7. It
// is written by the program's own save, then read back before the temporary folder goes with the
// end of the function.
QByteArray MtdBytes() {
    TMtdTuqs m;
    m.from_date = QStringLiteral("03/01/25");
    m.to_date = QStringLiteral("03/31/25");
    TMtdTuq* e = m.Add();
    e->Setmtd_nam(QStringLiteral("SHRED"));
    e->Setmtd_lot(QStringLiteral("S1"));
    e->Setdel_flag(QStringLiteral("n"));
    e->Setmtd_rlb(7);
    QTemporaryDir d;
    const QString f = d.path() + QStringLiteral("/mtd.tuq");
    m.SaveToDataFile(f, false);
    return ReadAll(f);
}

} // namespace

TEST_F(MatLogTest, MonthToDateAddsReceiptsUnderTheStoredLot) {
    const QString file = home("mtd.tuq");
    const QByteArray start = MtdBytes();
    ASSERT_TRUE(WriteAll(file, start));
    TFenroTuq m = Material();

    // Option 32 off: nothing.
    TMtdLog::MTDLog(&m, QStringLiteral("m"));
    EXPECT_EQ(ReadAll(file), start);

    spOpt(32, true);
    // Which "m": a new entry with zero quantities; the other entry and the period stay.
    TMtdLog::MTDLog(&m, QStringLiteral("m"));
    TMtdTuqs r;
    ASSERT_TRUE(r.LoadFromDataFile(file, false));
    ASSERT_EQ(r.Count(), 2);
    // Records are 80 bytes long. The first 240 bytes are two leading records and the SHRED entry,
    // and they must not change by a byte when an entry is added.
    EXPECT_EQ(ReadAll(file).left(80 * 3), start.left(80 * 3));
    // This pointer belongs to r, so it is used just until r is loaded again further down.
    const TMtdTuq* e = r.Items(1);
    EXPECT_EQ(e->mtd_nam().trimmed(), QStringLiteral("HMS1"));
    EXPECT_EQ(e->mtd_lot().trimmed(), QStringLiteral("L100"));
    EXPECT_EQ(e->mtd_act().trimmed(), QStringLiteral("1001"));
    EXPECT_EQ(e->mtd_class().trimmed(), QStringLiteral("SCRAP"));
    EXPECT_EQ(e->mtd_vendor(), QStringLiteral("MIDSCR"));
    EXPECT_EQ(e->del_flag(), QStringLiteral("n"));
    EXPECT_EQ(e->mtd_rlb(), 0.0f);
    EXPECT_EQ(e->mtd_racost(), 0.0f);

    // Another kind letter counts the book quantity into the same entry (the record stays
    // assigned).
    TMtdLog::MTDLog(QStringLiteral("M"));
    // Capital "M" counts like "x", so the kind is compared by letter case: lower-case "m" made the
    // entry without a quantity, while these two calls each add 12345.5.
    TMtdLog::MTDLog(QStringLiteral("x"));
    ASSERT_TRUE(r.LoadFromDataFile(file, false));
    ASSERT_EQ(r.Count(), 2);
    // The sums can be compared exactly: 24691, 2 * 1543.1875 = 3086.375 and 2 * 3086.375 = 6172.75
    // all fit a float without rounding.
    EXPECT_EQ(r.Items(1)->mtd_rlb(), 2 * 12345.5f);
    EXPECT_EQ(r.Items(1)->mtd_racost(), 2 * (12345.5f * 0.125f));
    EXPECT_EQ(r.Items(1)->mtd_rscost(), 2 * (12345.5f * 0.25f));
    EXPECT_EQ(dlg->count(), 0);

    // Option 60: one entry for all lots, found again by the next receipt.
    spOpt(60, true);
    // The entry HMS1 with lot L100 is there already, but under option 60 the lot looked for is
    // "(All Lots)", so a third entry is made. The receipt for lot L200 then finds that one and
    // adds to it.
    TMtdLog::MTDLog(&m, QStringLiteral("x"));
    m.SetLot(QStringLiteral("L200"));
    TMtdLog::MTDLog(&m, QStringLiteral("x"));
    ASSERT_TRUE(r.LoadFromDataFile(file, false));
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Items(2)->mtd_lot(), QStringLiteral("(All Lots)"));
    EXPECT_EQ(r.Items(2)->mtd_rlb(), 2 * 12345.5f);
}

TEST_F(MatLogTest, MonthToDateFailures) {
    spOpt(32, true);
    const QString file = home("mtd.tuq");
    TFenroTuq m = Material();
    // No record assigned.
    TMtdLog::Instance()->SetFenroTuq(nullptr);
    TMtdLog::MTDLog(QStringLiteral("m"));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("ERROR: FMtdLog.FenroTuq: Not assigned")});
    // A missing file is reported and not made.
    dlg->clear();
    TMtdLog::MTDLog(&m, QStringLiteral("m"));
    EXPECT_EQ(dlg->texts(),
              QStringList{QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(file)});
    EXPECT_FALSE(QFile::exists(file));
    // A file cut short in its period record: reported, left as it was.
    dlg->clear();
    // 100 bytes are one whole record of 80 and 20 bytes of the next. Counting starts at 0, so the
    // message names Record 1.
    const QByteArray cut = MtdBytes().left(100);
    ASSERT_TRUE(WriteAll(file, cut));
    TMtdLog::MTDLog(&m, QStringLiteral("m"));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading mtd.tuq Record 1.")});
    EXPECT_EQ(ReadAll(file), cut);
    // An entry cut short: reported, and nothing is saved over it.
    dlg->clear();
    // The valid file has 240 bytes, records 0 to 2. The 30 extra bytes are the beginning of Record
    // 3. Saving what had been read so far would lose them, so the file must stay as it is.
    const QByteArray entryCut = MtdBytes() + QByteArray(30, 'x');
    ASSERT_TRUE(WriteAll(file, entryCut));
    TMtdLog::MTDLog(&m, QStringLiteral("m"));
    EXPECT_EQ(dlg->texts(), QStringList{QStringLiteral("Error reading mtd.tuq Record 3.")});
    EXPECT_EQ(ReadAll(file), entryCut);
    EXPECT_TRUE(programLog().join('\n').contains(QStringLiteral("Error reading mtd.tuq Record 3.")));
}

// ---- two programs at once ----

namespace {

// Starts the writer program in a process of its own, with its home and data folders pointed at the
// test folder. The tag marks which writer a line came from. The caller owns the process and still
// has to wait for its start.
std::unique_ptr<QProcess> StartWriter(const QString& dir, const QString& mode, int count,
                                      const QString& tag) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/xdg"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProgram(QStringLiteral(MATLOG_WRITER_EXE));
    p->setArguments({dir, mode, QString::number(count), tag});
    p->start();
    return p;
}

// Both processes are up before either gets its "go", so that their writing overlaps. The ASSERTs
// return from this function alone; the calling test carries on and its own counts then fail.
void RunTogether(QProcess& a, QProcess& b) {
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());
    a.write("go\n");
    b.write("go\n");
    ASSERT_TRUE(a.waitForBytesWritten());
    ASSERT_TRUE(b.waitForBytesWritten());
    // Two minutes instead of Qt's default 30 seconds, since the writers contend for the same files
    // and a slow machine must not count as a failure.
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
}

} // namespace

TEST_F(MatLogTest, TwoProgramsLoggingAtOnceLoseNoLine) {
    constexpr int kEach = 200;
    auto a = StartWriter(tmp.path(), QStringLiteral("log"), kEach, QStringLiteral("A"));
    auto b = StartWriter(tmp.path(), QStringLiteral("log"), kEach, QStringLiteral("B"));
    RunTogether(*a, *b);
    // The writers log with the real clock: the monthly file is that of this month (or two,
    // should the month turn meanwhile).
    QStringList monthlyLines;
    // The six question marks stand for month and year, so adjust.tuq, which is counted separately,
    // does not match.
    for (const QString& f : QDir(home(QString())).entryList({QStringLiteral("ad??????.tuq")}, QDir::Files))
        monthlyLines += FileLines(home(f));
    const std::pair<const char*, QStringList> logs[] = {{"monthly", monthlyLines},
                                                        {"adjust.tuq", FileLines(home("adjust.tuq"))},
                                                        {"history", FileLines(mlog("0001A"))}};
    for (const auto& [what, lines] : logs) {
        SCOPED_TRACE(what);
        // Both writers' lines together, 400 in each log. A line overwritten by the other program
        // would lower the count.
        ASSERT_EQ(lines.size(), 2 * kEach);
        QSet<QString> seen;
        for (const QString& l : lines) {
            // The detail is 8+1+8 = 17 characters. A line torn or mixed with one of the other
            // program would have another length. The second column, from 56 + 9 on, holds the tag
            // and running number.
            EXPECT_EQ(l.size(), 56 + 17) << l.toStdString();
            seen.insert(l.mid(56 + 9).trimmed());
        }
        // 400 lines and 400 different tags found, A0 to A199 and B0 to B199, mean that each tag
        // stands in the log exactly once.
        for (const char* tag : {"A", "B"})
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(seen.contains(QStringLiteral("%1%2").arg(QLatin1String(tag)).arg(i))) << tag << i;
    }
}

// Every receipt loads the file, adds to an entry and saves it again. If the two programs were not
// kept apart for that whole span, one would save over the other's addition.
TEST_F(MatLogTest, TwoProgramsReceivingAtOnceLoseNoAddition) {
    constexpr int kEach = 200;
    ASSERT_TRUE(WriteAll(home("mtd.tuq"), MtdBytes()));
    auto a = StartWriter(tmp.path(), QStringLiteral("mtd"), kEach, QStringLiteral("A"));
    auto b = StartWriter(tmp.path(), QStringLiteral("mtd"), kEach, QStringLiteral("B"));
    RunTogether(*a, *b);
    TMtdTuqs r;
    ASSERT_TRUE(r.LoadFromDataFile(home("mtd.tuq"), false));
    ASSERT_EQ(r.Count(), 2);
    // Each receipt adds 1 to the same entry, so 2 * 200 = 400 is expected, and one lost addition
    // would show as 399. The count of 2 above also means that the writers did not each make an
    // entry of their own.
    EXPECT_EQ(r.Items(1)->mtd_rlb(), float(2 * kEach));
    EXPECT_EQ(r.Items(0)->mtd_rlb(), 7.0f);
}

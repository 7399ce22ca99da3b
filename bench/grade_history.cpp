// bench-grade-history: times the grade history report over three yearly grade change logs.
//
//   bench-grade-history FOLDER [LINES]
//
// Writes adjg2024.tuq, adjg2025.tuq and adjg2026.tuq of LINES change lines each (default
// 200,000; with the four header lines) into FOLDER: lines of the usual codes, for 10,000
// grade codes G0000 to G9999, dated across each year. Prints, each the best of three runs,
// in seconds:
//   base   reading the same three files line by line into text lines (the baseline)
//   code   the report of the grade codes G0100 to G0199 (about 1 % of the lines)
//   dates  the report of every line of the three years
// and the number of report lines of each.
#include "BenchKit.h"
#include "forms/uSpool.h"
#include "platform/AnsiCodec.h"
#include "platform/Heap.h"
#include "uGradeAdj.h"
#include "uGradeLog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QString Message(int code, int i) {
    switch (code) {
    case 11:
    case 12:
        return GradeElementValuesMessage(code, QStringLiteral("MN"), 0.1 * (i % 7), 0.2 * (i % 5));
    case 17:
        return GradeLimitMessage(code, QStringLiteral("c"), 12.5, 80, QStringLiteral("HMS1"));
    case 81:
        return GradeChangeMessage(code, QStringLiteral("m"), QStringLiteral("FEMN"));
    case 2:
        return GradeChangeMessage(code, QStringLiteral("Low carbon"), QStringLiteral("Low carbon 1008"));
    case 60:
        return GradeChangeMessage(code, QStringLiteral("Old alternate"), QStringLiteral("New alternate"));
    default:
        return GradeValuesMessage(4, 0.112, 0.118);
    }
}

bool WriteLogs(const QString& dir, int lines) {
    static const int codes[] = {11, 12, 17, 81, 2, 60, 4};
    for (int year = 2024; year <= 2026; ++year) {
        const QString name = GradeLogFileName(dir, year);
        QByteArray out;
        out.reserve(qsizetype(lines) * 80);
        for (const QString& h :
             GradeLogHeader(QStringLiteral("Bench Steel"), QStringLiteral("Bench"), 1, name))
            out += platform::toAnsi(h) + "\r\n";
        const QDate first(year, 1, 1);
        for (int i = 0; i < lines; ++i) {
            const QDateTime when(first.addDays(int(qint64(i) * 365 / lines)), QTime(i % 24, i % 60));
            const int code = codes[i % 7];
            const QString gcode = QStringLiteral("G%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
            out += platform::toAnsi(GradeLogLineText(when, QStringLiteral("00G01"), QString::number(code),
                                                     gcode, i % 40, QStringLiteral("c"), Message(code, i))) +
                   "\r\n";
        }
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench-grade-history FOLDER [LINES]\n");
        return 2;
    }
    const QString dir = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    const int lines = args.size() > 2 ? args.at(2).toInt() : 200000;
    QDir().mkpath(dir);
    if (!WriteLogs(dir, lines)) {
        std::fprintf(stderr, "bench-grade-history: cannot write the logs in %s\n", qPrintable(dir));
        return 1;
    }
    qsizetype baseLines = 0;
    const double base = benchkit::BestOfThree([&] {
        QStringList all;
        for (int year = 2024; year <= 2026; ++year) {
            QFile f(GradeLogFileName(dir, year));
            if (!f.open(QIODevice::ReadOnly)) continue;
            while (!f.atEnd()) {
                QByteArray l = f.readLine();
                while (l.endsWith('\n') || l.endsWith('\r'))
                    l.chop(1);
                all << platform::fromAnsi(l);
            }
        }
        baseLines = all.size();
    });
    TGrdAdjWords words;
    words.company = QStringLiteral("Bench Steel");
    qsizetype codeLines = 0, dateLines = 0;
    const double code = benchkit::BestOfThree([&] {
        TGrdAdj r(words);
        r.WriteGradeHistory(dir, QLatin1Char('g'), QDate(2024, 1, 1), QDate(2026, 12, 31),
                            QStringLiteral("G0100"), QStringLiteral("G0199"));
        codeLines = Spool.Count();
        Spool.Clear();
    });
    const double dates = benchkit::BestOfThree([&] {
        TGrdAdj r(words);
        r.WriteGradeHistory(dir, QLatin1Char('d'), QDate(2024, 1, 1), QDate(2026, 12, 31), QString(),
                            QString());
        dateLines = Spool.Count();
        Spool.Clear();
    });
    std::printf("base %.4f s (%lld lines read)\n", base, static_cast<long long>(baseLines));
    std::printf("code %.4f s (%lld report lines)\n", code, static_cast<long long>(codeLines));
    std::printf("dates %.4f s (%lld report lines)\n", dates, static_cast<long long>(dateLines));
    return 0;
}

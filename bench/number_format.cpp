// bench-number-format [N]: times the fixed-format number routines a grid or a report calls
// once per cell: a number pattern, a printf-style format, and reading a typed number back.
// Prints the nanoseconds per call of each (N values, 200000 by default).
#include "platform/FormatSettings.h"
#include "platform/Heap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    platform::PrepareHeap();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 200000;
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = float(i) * 13.37f + float(i % 100) / 7.0f;

    qint64 chars = 0; // keeps the results alive
    QStringList texts;
    texts.reserve(n);
    QElapsedTimer t;
    t.start();
    for (float v : values) {
        const QString s =
            platform::FormatFloatPattern(QStringLiteral("#,###,##0.0"), platform::RoundToDecimals(v, 6));
        chars += s.size();
    }
    const qint64 pattern = t.nsecsElapsed();
    t.restart();
    for (float v : values) {
        QString s = platform::FormatFloatSpec(QStringLiteral("%.1f"), v);
        chars += s.size();
        texts << s;
    }
    const qint64 spec = t.nsecsElapsed();
    t.restart();
    long double sum = 0;
    for (const QString& s : texts) {
        long double v = 0;
        if (platform::ParseFloatText(s, v)) sum += v;
    }
    const qint64 parse = t.nsecsElapsed();
    std::printf("values %d\n", n);
    std::printf("pattern \"#,###,##0.0\"  %.0f ns per value\n", double(pattern) / n);
    std::printf("format \"%%.1f\"           %.0f ns per value\n", double(spec) / n);
    std::printf("read back               %.0f ns per value\n", double(parse) / n);
    std::printf("(checksum %lld %.1Lf)\n", static_cast<long long>(chars), sum);
    return 0;
}

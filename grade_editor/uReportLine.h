#pragma once
// A report line built in one buffer, used again for every line: texts and numbers go straight
// into it, padded as "%-Ns", "%Ns", "%Nd" and "%W.Df" pad (never cut); take() gives the line
// at its size and empties the buffer. Reports of many grades build their lines with it.

#include "iLodrex.h"

#include <QString>
#include <QStringView>
#include <charconv>

class TReportLine {
public:
    TReportLine() { m.reserve(256); }
    template <size_t N>
    TReportLine& t(const char (&text)[N]) {
        m.append(QLatin1String(text, N - 1));
        return *this;
    }
    TReportLine& l(QStringView v, int n) {
        m.append(v);
        return b(n - int(v.size()));
    }
    TReportLine& r(QStringView v, int n) {
        b(n - int(v.size()));
        m.append(v);
        return *this;
    }
    TReportLine& b(int n) {
        if (n > 0) m.resize(m.size() + n, QLatin1Char(' '));
        return *this;
    }
    TReportLine& f(double v, int w, int d) {
        char buf[32];
        const int n = FormatFixedChars(v, d, buf);
        if (n < 0) return r(FormatFixed(v, d), w);
        b(w - n);
        m.append(QLatin1String(buf, n));
        return *this;
    }
    TReportLine& i(int v, int w) {
        char buf[16];
        const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
        b(w - n);
        m.append(QLatin1String(buf, n));
        return *this;
    }
    // A product in extended precision, written with two decimals.
    TReportLine& ton(int zynTon, float v, int w) {
        const long double p = static_cast<long double>(zynTon) * static_cast<long double>(v);
        return f(double(p), w, 2);
    }
    QString take() {
        QString s(m.constData(), m.size());
        m.resize(0);
        return s;
    }

private:
    QString m;
};


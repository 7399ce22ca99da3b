#pragma once
// A report line built in one buffer, used again for every line: texts and numbers go straight
// into it, padded as "%-Ns", "%Ns", "%Nd" and "%W.Df" pad (never cut); take() gives the line
// at its size and empties the buffer. Reports of many grades build their lines with it.

#include "iLodrex.h"

#include <QString>
#include <QStringView>
#include <charconv>
#include <string>

class TReportLine {
public:
    TReportLine() { m.reserve(512); }
    template <size_t N>
    TReportLine& t(const char (&text)[N]) {
        return latin1(text, int(N - 1));
    }
    TReportLine& l(QStringView v, int n) {
        m.append(v.utf16(), size_t(v.size()));
        return b(n - int(v.size()));
    }
    TReportLine& r(QStringView v, int n) {
        b(n - int(v.size()));
        m.append(v.utf16(), size_t(v.size()));
        return *this;
    }
    TReportLine& b(int n) {
        if (n > 0) m.append(size_t(n), u' ');
        return *this;
    }
    TReportLine& f(double v, int w, int d) {
        char buf[32];
        const int n = FormatFixedChars(v, d, buf);
        if (n < 0) return r(FormatFixed(v, d), w);
        b(w - n);
        return latin1(buf, n);
    }
    TReportLine& i(int v, int w) {
        char buf[16];
        const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
        b(w - n);
        return latin1(buf, n);
    }
    // A product in extended precision, written with two decimals.
    TReportLine& ton(int zynTon, float v, int w) {
        const long double p = static_cast<long double>(zynTon) * static_cast<long double>(v);
        return f(double(p), w, 2);
    }
    QString take() {
        QString s(reinterpret_cast<const QChar*>(m.data()), qsizetype(m.size()));
        m.clear();
        return s;
    }

private:
    TReportLine& latin1(const char* p, int n) {
        const size_t at = m.size();
        m.resize(at + size_t(n));
        for (int k = 0; k < n; ++k) m[at + size_t(k)] = char16_t(static_cast<unsigned char>(p[k]));
        return *this;
    }
    std::u16string m;
};

#pragma once
// A report line built in one buffer, used again for every line: texts and numbers go straight
// into it, padded as "%-Ns", "%Ns", "%Nd" and "%W.Df" pad (never cut); take() gives the line
// at its size and empties the buffer. Reports of many grades build their lines with it.

#include "iLodrex.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <string>

class TReportLine {
public:
    TReportLine() : m(512, u' ') {}
    template <size_t N>
    TReportLine& t(const char (&text)[N]) {
        return latin1(text, int(N - 1));
    }
    TReportLine& l(QStringView v, int n) {
        add(v);
        return b(n - int(v.size()));
    }
    TReportLine& r(QStringView v, int n) {
        b(n - int(v.size()));
        add(v);
        return *this;
    }
    TReportLine& b(int n) {
        if (n > 0) {
            char16_t* o = room(size_t(n));
            for (int k = 0; k < n; ++k) o[k] = u' ';
            len += size_t(n);
        }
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
        QString s(reinterpret_cast<const QChar*>(m.data()), qsizetype(len));
        len = 0;
        return s;
    }
    // The line so far (valid until the next change), and emptying it.
    QStringView view() const { return QStringView(m.data(), qsizetype(len)); }
    void clear() { len = 0; }

private:
    // Room for n more characters at the end of the line.
    char16_t* room(size_t n) {
        if (len + n > m.size()) m.resize(std::max(len + n, 2 * m.size()));
        return m.data() + len;
    }
    void add(QStringView v) {
        const size_t n = size_t(v.size());
        std::copy_n(v.utf16(), n, room(n));
        len += n;
    }
    TReportLine& latin1(const char* p, int n) {
        char16_t* o = room(size_t(n));
        for (int k = 0; k < n; ++k) o[k] = char16_t(static_cast<unsigned char>(p[k]));
        len += size_t(n);
        return *this;
    }
    std::u16string m; // the line in its first len characters
    size_t len = 0;
};

// Where the lines of a report go: a list, or straight into the spool buffer.
class TLineSink {
public:
    virtual ~TLineSink() = default;
    virtual void Line(QStringView line) = 0;
    TLineSink& operator<<(QStringView line) {
        Line(line);
        return *this;
    }
    // The line built in x, which is then emptied.
    TLineSink& operator<<(TReportLine& x) {
        Line(x.view());
        x.clear();
        return *this;
    }
};

class TLineList : public TLineSink {
public:
    void Line(QStringView line) override { lines << line.toString(); }
    QStringList lines;
};

#include "TestSupport.h"

#include <QFile>

namespace testing_support {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    const qsizetype n = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "first difference at byte " << i << " (record " << i / 512 << ", offset " << i % 512
                          << "): " << int(uchar(actual[i])) << " instead of " << int(uchar(expected[i]));
            return;
        }
}

} // namespace testing_support

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& s, std::ostream* os) { *os << "bytes(" << s.toHex(' ').toStdString() << ')'; }

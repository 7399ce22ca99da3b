/*
 * Moves whole files as raw bytes for the tests, compares them, places numbers in hand-made records
 * through the engine's rec functions, and makes writes fail on demand. ReadAll and WriteAll report
 * trouble only through their result, an empty array or false, so the caller has to check it.
 */
#include "TestSupport.h"

#include "engine/uRecordFile.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>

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
            // Byte 1030 is reported as record 2, offset 6, both counted from 0.
            ADD_FAILURE() << "first difference at byte " << i << " (record " << i / 512 << ", offset " << i % 512
                          << "): " << int(uchar(actual[i])) << " instead of " << int(uchar(expected[i]));
            return;
        }
}

void RecordBytes::word(int off, quint16 v) { rec::putWord(reinterpret_cast<uchar*>(b.data()) + off, v); }
void RecordBytes::single(int off, float v) { rec::putSingle(reinterpret_cast<uchar*>(b.data()) + off, v); }

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_oldCur = old.rlim_cur;
    m_oldMax = old.rlim_max;
    // Past the limit the kernel sends SIGXFSZ, which ends the process by default; ignored, the
    // write just returns an error.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old;
    // Only the soft limit drops. A lowered hard limit could not be raised again without privilege.
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit l{};
    l.rlim_cur = m_oldCur;
    l.rlim_max = m_oldMax;
    setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace testing_support

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& s, std::ostream* os) { *os << "bytes(" << s.toHex(' ').toStdString() << ')'; }

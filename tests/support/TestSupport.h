#pragma once
// Helpers shared by the test suites.

#include "platform/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
// Compares two byte strings and names the first offset where they differ.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected);

// A record laid out by hand: values put at the byte offsets of a file format.
struct RecordBytes {
    QByteArray b;
    explicit RecordBytes(int n = 512) : b(n, '\0') {}
    // Text of a field of width bytes, filled with blanks.
    void text(int off, int width, const QByteArray& s) {
        for (int i = 0; i < width; ++i) b[off + i] = i < s.size() ? s[i] : ' ';
    }
    void blank(int off, int width) { text(off, width, QByteArray()); }
    void word(int off, quint16 v);
    void single(int off, float v);
};

// Lowers the process's file size limit for one scope, so that a write fails part-way as on a
// full disk (works as root too, where a read-only folder would not stop a write).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long m_oldCur = 0;
    unsigned long m_oldMax = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// A temporary folder and scripted dialogs for one test.
class TempDirTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    platform::ScopedScriptedDialogs dlg;
    QString path(const QString& name) const { return tmp.path() + QLatin1Char('/') + name; }
};

} // namespace testing_support

// Lets GoogleTest print QString values.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& s, std::ostream* os);

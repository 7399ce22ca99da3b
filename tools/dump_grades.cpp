// dump-grades DATA_DIR: prints every grade of grddat.tuq, every entry of grdptr.tuq and the
// licence-plate counter of a data directory as text, one field a line, read through the
// library's own readers:
//
//   grade <i> <field>=<value>          (array fields as <field>[<k>], k from 1)
//   pointer <i> <field>=<value>
//   license Zyn_No=<value>
//
// Texts are shown without trailing blanks, numbers in their shortest exact form. End-to-end
// tests compare the dumps taken before and after a program ran.
#include "engine/uRecordFile.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "util/uJxUtils.h"

#include "ToolUsage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Walks an item's layout and prints each field.
struct Printer {
    QTextStream& out;
    QString prefix;

    void record(int) {}
    template <int N> void field(const char* name, int, const rec::FixedText<N>& f) {
        put(QString::fromLatin1(name), TrimRight(f.str()));
    }
    void field(const char* name, int, quint16 v) { put(QString::fromLatin1(name), QString::number(v)); }
    void field(const char* name, int, qint16 v) { put(QString::fromLatin1(name), QString::number(v)); }
    void field(const char* name, int, qint32 v) { put(QString::fromLatin1(name), QString::number(v)); }
    void field(const char* name, int, float v) {
        put(QString::fromLatin1(name), QString::number(double(v), 'g', 9));
    }
    template <class T, size_t C> void field(const char* name, int off, const std::array<T, C>& a) {
        for (size_t i = 0; i < C; ++i) {
            const QString n = QStringLiteral("%1[%2]").arg(QString::fromLatin1(name)).arg(i + 1);
            const QByteArray b = n.toLatin1();
            field(b.constData(), off, a[i]);
        }
    }
    void put(const QString& name, const QString& value) { out << prefix << name << '=' << value << '\n'; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const QString usage = QStringLiteral("usage: dump-grades DATA_DIR\n");
    if (tools::UnknownOption(args.mid(1), usage)) return 2;
    if (args.size() != 2) {
        err << usage;
        return 2;
    }
    const QString dir = args.at(1) + QLatin1Char('/');
    TGrdDatTuqs grades;
    TGrdPtrTuqs ptrs;
    const bool haveGrades = grades.LoadFromDataFile(dir + QStringLiteral("grddat.tuq"), false);
    ptrs.LoadFromDataFile(dir + QStringLiteral("grdptr.tuq"), false);
    for (int i = 0; i < grades.Count(); ++i) {
        Printer p{out, QStringLiteral("grade %1 ").arg(i)};
        TGrdDatTuq::Layout(p, *grades.Items(i));
    }
    for (int i = 0; i < ptrs.Count(); ++i) {
        Printer p{out, QStringLiteral("pointer %1 ").arg(i)};
        TGrdPtrTuq::Layout(p, *ptrs.Items(i));
    }
    TLicTuq lic;
    if (QFile::exists(dir + QStringLiteral("license.tuq")) &&
        lic.LoadFromDataFile(dir + QStringLiteral("license.tuq")))
        out << "license Zyn_No=" << lic.Zyn_No().trimmed() << '\n';
    out.flush();
    return haveGrades ? 0 : 1;
}

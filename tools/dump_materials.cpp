// dump-materials DATA_FILE POINTER_FILE: prints every material record of a data file and
// every entry of its pointer file as text, one field a line, read through the library's own
// readers:
//
//   material <i> <field>=<value>       (array fields as <field>[<k>], k from 1)
//   pointer <i> <name>|<lot>           (blank entries as "|")
//
// Texts are shown without trailing blanks, numbers in their shortest exact form. End-to-end
// tests compare the dumps taken before and after a program ran.
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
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
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0> void field(const char* name, int, I v) {
        put(QString::fromLatin1(name), QString::number(v));
    }
    void field(const char* name, int, float v) { put(QString::fromLatin1(name), QString::number(double(v), 'g', 9)); }
    void field(const char* name, int, double v) { put(QString::fromLatin1(name), QString::number(v, 'g', 17)); }
    template <class T, size_t C> void field(const char* name, int off, const std::array<T, C>& a) {
        for (size_t i = 0; i < C; ++i) {
            const QByteArray b = QStringLiteral("%1[%2]").arg(QString::fromLatin1(name)).arg(i + 1).toLatin1();
            field(b.constData(), off, a[i]);
        }
    }
    void put(const QString& name, const QString& value) { out << prefix << name << '=' << value << '\n'; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: dump-materials DATA_FILE POINTER_FILE\n";
        return 2;
    }
    TFenroTuqs mats;
    TMatPtrTuqs ptrs;
    const bool ok = mats.LoadFromDataFile(args.at(1), false);
    ptrs.LoadFromDataFile(args.at(2), false);
    for (int i = 0; i < mats.Count(); ++i) {
        Printer p{out, QStringLiteral("material %1 ").arg(i)};
        TFenroTuq::Layout(p, *mats.Items(i));
    }
    for (int i = 0; i < ptrs.Count(); ++i)
        out << "pointer " << i << ' ' << TrimRight(ptrs.Items(i)->Mat()) << '|' << TrimRight(ptrs.Items(i)->Lot())
            << '\n';
    out.flush();
    return ok ? 0 : 1;
}

// dump-materials DATA_FILE POINTER_FILE: prints every material record of a data file and
// every entry of its pointer file as text, one field a line, read through the library's own
// readers:
//
//   material <i> <field>=<value>       (array fields as <field>[<k>], k from 1)
//   pointer <i> <name>|<lot>           (blank entries as "|")
//
// Texts are shown without trailing blanks, numbers in their shortest exact form. End-to-end
// tests compare the dumps taken before and after a program ran.
//
// dump-materials --digest DATA_FILE: one line per material instead,
//
//   <position> <live 0/1> <name>|<lot>|<location>|<md5 of the formula results>|<md5 of the
//   material's other bytes>
//
// so that a change of the location shows in the location column, and the formulas evaluated
// again at a save in the formula column, each apart from the rest.
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "util/uJxUtils.h"

#include "ToolUsage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

int DumpDigests(const QString& file, QTextStream& out) {
    TFenroTuqs mats;
    if (!mats.LoadFromDataFile(file)) return 1;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = f.readAll();
    const int item = 2 * TFenroTuq::RecordLength;
    const qsizetype header = bytes.size() - qsizetype(mats.Count()) * item;
    constexpr int locOffset = TFenroTuq::RecordLength + 252;
    constexpr int ecostOffset = 386; // 20 formula results of 4 bytes
    for (int i = 0; i < mats.Count(); ++i) {
        QByteArray rec = bytes.mid(header + qsizetype(i) * item, item);
        QByteArray ecost;
        if (rec.size() == item) {
            rec.replace(locOffset, 8, QByteArray(8, ' '));
            ecost = rec.mid(ecostOffset, 80);
            rec.replace(ecostOffset, 80, QByteArray(80, '\0'));
        }
        const TFenroTuq* m = mats.Items(i);
        out << i << ' ' << (m->IsLive() ? 1 : 0) << ' ' << TrimRight(m->Name_X()) << '|' << TrimRight(m->Lot()) << '|'
            << TrimRight(m->Loc()) << '|'
            << QString::fromLatin1(QCryptographicHash::hash(ecost, QCryptographicHash::Md5).toHex()) << '|'
            << QString::fromLatin1(QCryptographicHash::hash(rec, QCryptographicHash::Md5).toHex()) << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString usage = QStringLiteral("usage: dump-materials DATA_FILE POINTER_FILE\n"
                                         "       dump-materials --digest DATA_FILE\n");
    if (tools::UnknownOption(args.mid(1), usage, {"--digest"})) return 2;
    if (args.size() == 3 && args.at(1) == QLatin1String("--digest")) {
        const int rc = DumpDigests(args.at(2), out);
        out.flush();
        return rc;
    }
    if (args.size() != 3 || args.at(1) == QLatin1String("--digest")) {
        QTextStream(stderr) << usage;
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

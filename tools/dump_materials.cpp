// dump-materials DATAFILE: one line per material of a material data file, read through the
// library:
//   <position> <live 0/1> <name>|<lot>|<location>|<md5 of the formula results>|<md5 of the
//   material's other bytes>
// so that a change of the location shows in the location column, and the formulas evaluated
// again at a save in the formula column, each apart from the rest.
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dump-materials DATAFILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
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
        const QByteArray line = QStringLiteral("%1 %2 %3|%4|%5|%6|%7\n")
                                    .arg(i)
                                    .arg(m->IsLive() ? 1 : 0)
                                    .arg(TrimRight(m->Name_X()), TrimRight(m->Lot()), TrimRight(m->Loc()),
                                         QString::fromLatin1(QCryptographicHash::hash(ecost, QCryptographicHash::Md5).toHex()),
                                         QString::fromLatin1(QCryptographicHash::hash(rec, QCryptographicHash::Md5).toHex()))
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return 0;
}

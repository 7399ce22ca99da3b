// fuzz-replay: runs saved fuzz inputs through the fuzz targets without libFuzzer.
//
//   fuzz-replay CORPUS                 every file of CORPUS/<target>/ through its target
//   fuzz-replay --target NAME FILE...  the given files through one target
//   fuzz-replay --seed DIR             writes the seed inputs (from a sample installation)
//                                      into DIR/<target>/
//
// A fault stops the program (the target aborts with a message, or a sanitizer reports).
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool runFile(const fuzz::Target& t, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return false;
    }
    const QByteArray b = f.readAll();
    fuzz::RunOne(t, reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    fuzz::Initialise();
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 2 && args[0] == QLatin1String("--seed")) {
        QString why;
        if (!fuzz::WriteSeeds(args[1], &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        return 0;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("--target")) {
        const fuzz::Target* t = fuzz::FindTarget(args[1]);
        if (!t) {
            std::fprintf(stderr, "no target %s\n", qPrintable(args[1]));
            return 2;
        }
        for (int i = 2; i < args.size(); ++i)
            if (!runFile(*t, args[i])) return 1;
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: fuzz-replay CORPUS | --target NAME FILE... | --seed DIR\n");
        return 2;
    }
    int total = 0;
    for (const fuzz::Target& t : fuzz::Targets()) {
        const QDir dir(args[0] + QLatin1Char('/') + QLatin1String(t.name));
        int n = 0;
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (!runFile(t, fi.filePath())) return 1;
            ++n;
        }
        std::printf("%-9s %d inputs\n", t.name, n);
        total += n;
    }
    std::printf("%d inputs replayed without a fault\n", total);
    return 0;
}

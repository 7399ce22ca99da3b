// fuzz-replay: runs saved fuzz inputs through the fuzz targets without libFuzzer.
//
//   fuzz-replay CORPUS                 every file of CORPUS/<target>/ through its target
//   fuzz-replay --target NAME FILE...  the given files through one target
//   fuzz-replay --seed DIR             writes the seed inputs (from a sample installation)
//                                      into DIR/<target>/
//
// A fault stops the program (the target aborts with a message, or a sanitizer reports).
// A replay that runs nothing fails too: a CORPUS that is no folder, a folder in it that names
// no target, a target without inputs, or no file given.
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
        if (args.size() == 2) {
            std::fprintf(stderr, "no input given for %s\n", qPrintable(args[1]));
            return 1;
        }
        for (int i = 2; i < args.size(); ++i)
            if (!runFile(*t, args[i])) return 1;
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: fuzz-replay CORPUS | --target NAME FILE... | --seed DIR\n");
        return 2;
    }
    const QDir corpus(args[0]);
    if (!corpus.exists()) {
        std::fprintf(stderr, "no corpus folder %s\n", qPrintable(args[0]));
        return 1;
    }
    // Every folder names a target: a misnamed one would be left out without a word.
    bool ok = true;
    for (const QString& name : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!fuzz::FindTarget(name)) {
            std::fprintf(stderr, "%s names no fuzz target\n", qPrintable(corpus.filePath(name)));
            ok = false;
        }
    }
    if (!ok) return 1;
    int total = 0;
    QStringList empty;
    for (const fuzz::Target& t : fuzz::Targets()) {
        const QDir dir(corpus.filePath(QLatin1String(t.name)));
        int n = 0;
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (!runFile(t, fi.filePath())) return 1;
            ++n;
        }
        std::printf("%-9s %d inputs\n", t.name, n);
        if (n == 0) empty << QLatin1String(t.name);
        total += n;
    }
    if (!empty.isEmpty()) {
        std::fprintf(stderr, "no inputs for %s in %s\n", qPrintable(empty.join(QStringLiteral(", "))),
                     qPrintable(args[0]));
        return 1;
    }
    std::printf("%d inputs replayed without a fault\n", total);
    return 0;
}

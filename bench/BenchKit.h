#pragma once
// What the benchmark drivers share: the processor clock, the best of three runs, a dialog
// stand-in that answers Yes, the "FOLDER N" arguments and a sample installation to work in, a
// bench material shaped like a scrap lot, the "make DIR N" installation and the library's
// load + save baseline ("loadsave DIR").
//
// Thread rule: user-interface thread.

#include "SampleInstall.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Heap.h"
#include "records/uFenroTuq.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace benchkit {

// The processor time of the process, every thread of it (a steadier figure than the elapsed
// time on a busy machine).
inline double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The best of three runs of f, in elapsed seconds.
inline double BestOfThree(const std::function<void()>& f) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

// The arguments "FOLDER N" of a driver (N at least 1); false, with the usage printed, when
// they are missing.
inline bool FolderAndCount(int argc, char** argv, const char* usage, QString& folder, int& n) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    n = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    return true;
}

// A sample installation made in folder and made the working folder, its saves without the
// sync to disk (the drivers time the programs' own work); false, the reason printed, when it
// cannot be made.
inline bool OpenSampleInstallation(const QString& folder) {
    QString why;
    if (!sample::MakeSampleInstallation(folder, &why) || !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return false;
    }
    platform::AtomicFile::setDurable(false);
    return true;
}

// Answers every question with Yes and prints the messages.
class YesDialogs : public platform::Dialogs {
public:
    void message(const QString& text, platform::MsgKind) override {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool confirm(const QString&) override { return true; }
    platform::Answer abortRetryIgnore(const QString&) override { return platform::Answer::Ignore; }
};

// Material i of a bench file: 5,000 names, one lot each, eight elements; live, with the
// quantity given.
inline void FillMaterial(TFenroTuq& m, int i, float quantity) {
    TFenroTuqs::MatClr(m, QStringLiteral("SC"), QStringLiteral("VEND"));
    m.SetNptr(1);
    m.SetName_X(QStringLiteral("MAT%1").arg(i % 5000));
    m.SetLot(QStringLiteral("L%1").arg(i));
    m.SetAcct(QStringLiteral("%1").arg(10000 + i % 900));
    m.SetClass_X(QStringLiteral("SCRAP"));
    m.SetLoc(QStringLiteral("YARD-%1").arg(i % 7));
    m.SetQuant(quantity);
    m.SetBquant(quantity);
    m.SetCost(0.08f + float(i % 100) / 1000.0f);
    m.SetNel(8);
    const char* els[] = {"C", "MN", "SI", "P", "S", "CU", "NI", "CR"};
    for (int e = 1; e <= 8; ++e) {
        m.SetElmt(e, QString::fromLatin1(els[e - 1]));
        m.SetAnal(e, float(e) * 0.1f);
    }
    m.SetBal(QStringLiteral("FE"));
    m.SetDrec(QStringLiteral("03/02/26"));
    m.SetZyn_Lic_No(QStringLiteral("%1").arg(i, 5, 36, QLatin1Char('0')).toUpper());
}

// A sample installation in dir whose material file holds n materials made by fill; the
// process's exit code.
inline int MakeMaterialInstallation(const QString& dir, int n, const std::function<void(TFenroTuq&, int)>& fill) {
    QString why;
    if (!sample::MakeSampleInstallation(dir, &why)) {
        std::printf("%s\n", qPrintable(why));
        return 1;
    }
    TFenroTuqs c;
    c.reserve(n);
    for (int i = 0; i < n; ++i)
        fill(*c.Add(), i);
    return c.SaveToDataAndPtrFile(dir + QStringLiteral("/data/Fenro.tuq"), dir + QStringLiteral("/data/Matptr.tuq"))
               ? 0
               : 1;
}

// The library's load + save of the installation's material and pointer file, timed and printed
// ("materials N  load+save S s (processor P s)"); the process's exit code.
inline int TimeLoadSave(const QString& dir) {
    const QString d = dir + QStringLiteral("/data/");
    QElapsedTimer t;
    t.start();
    const double cpu = processorSeconds();
    TFenroTuqs c;
    if (!c.LoadFromDataFile(d + QStringLiteral("Fenro.tuq"))) return 1;
    if (!c.SaveToDataAndPtrFile(d + QStringLiteral("Fenro.tuq"), d + QStringLiteral("Matptr.tuq"))) return 1;
    std::printf("materials %d  load+save %.3f s (processor %.3f s)\n", c.Count(), double(t.nsecsElapsed()) / 1e9,
                processorSeconds() - cpu);
    return 0;
}

// The main of a driver that times one piece of work on a large installation against the
// library's load + save of its material files: "make DIR N" (the sample installation with N
// materials made by fill), "loadsave DIR" (TimeLoadSave) and the driver's own command, which
// takes argc further arguments. Every question is answered Yes. The process's exit code.
struct WorkCommand {
    const char* name;
    int argc;
    std::function<int(const QStringList& args)> run;
};
inline int MaterialDriverMain(int argc, char** argv, const char* usage, const std::function<void(TFenroTuq&, int)>& fill,
                              const WorkCommand& work) {
    platform::PrepareHeap(); // as the programs do
    QApplication app(argc, argv);
    platform::setDialogs(std::make_unique<YesDialogs>());
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == QLatin1String("make")) return MakeMaterialInstallation(a[2], a[3].toInt(), fill);
    if (a.size() == 2 + work.argc && a[1] == QLatin1String(work.name)) return work.run(a.mid(2));
    if (a.size() == 3 && a[1] == QLatin1String("loadsave")) return TimeLoadSave(a[2]);
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
}

} // namespace benchkit

/*
 * Feeds one fuzz input at a time to the program's file loaders and savers, and aborts the process
 * when a rule is broken. RunOne sets up the process once, resets the scratch folder and the
 * globals, then calls one target. A target writes the input as the files its loader expects, loads
 * them and checks how much heap is held; all but the grade import then save, reload and save
 * again, and demand equal bytes. A loader may refuse an input, but not what the program itself has
 * saved. Scratch folder, scripted dialogs and global collections are shared by the whole process,
 * so inputs must run one after another. WriteSeeds builds starting inputs from a sample
 * installation.
 */
#include "FuzzTargets.h"

#include "SampleInstall.h"
#include "config/uDirectTuq.h"
#include "config/uFurnaceTuq.h"
#include "config/uZynComTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "forms/udmSettings.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/UserStore.h"
#include "records/uChemAllTuq.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "records/uGrdDatTuq.h"
#include "records/uGrdPtrTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "records/uMfpPtrTuq.h"
#include "records/uMtdTuq.h"
#include "records/uPspDatTuq.h"
#include "records/uPspPtrTuq.h"
#include "records/uTeditTuq.h"
#include "uExport.h"
#include "uGradeUpdate.h"
#include "uImport.h"
#include "uOptionFile.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, gcc through __SANITIZE_ADDRESS__. Both
// branches give the macro the same value, so a compiler that meets both conditions sees a
// permitted identical redefinition.
#define ZYN_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZYN_FUZZ_ASAN 1
#endif
#ifdef ZYN_FUZZ_ASAN
// Of the AddressSanitizer runtime (gcc's and clang's); declared here, as not every compiler
// installs the sanitizer headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fuzz {

// The newlines at both ends belong to the separator, not to the files around it, so splitting a
// joined input gives back the exact bytes, as long as no file contains this text itself.
const char* const kFileSeparator = "\n--zyn-fuzz-file--\n";

namespace {

// ---- the process-wide set-up ----

struct Process {
    // Stays null when the host already made a QCoreApplication; otherwise owned here until the
    // exit handler ends it.
    std::unique_ptr<QCoreApplication> app;
    // Also the mark that set-up was begun: Initialise returns at once when this is set.
    std::unique_ptr<QTemporaryDir> scratch;
    // Does not own the object: the unique_ptr goes to platform::setDialogs, and this pointer is
    // kept to reset the dialogs and read their texts.
    platform::ScriptedDialogs* dialogs = nullptr;
};

// Built on the first call. Initialise calls this before it registers its exit handler, and exit
// work runs in reverse order, so the handler still finds p alive.
Process& process() {
    static Process p;
    return p;
}

// Needs Initialise to have run, as the scratch pointer is null before that.
QString scratch() {
    return process().scratch->path();
}
QString in(const QString& name) { return scratch() + QStringLiteral("/in/") + name; }
// Folder 1 takes the first save and folder 2 the second: out(1, "ptr.tuq") is
// <scratch>/out1/ptr.tuq. resetState creates just these two, so another n would name a folder that
// does not exist.
QString out(int n, const QString& name) { return scratch() + QStringLiteral("/out%1/").arg(n) + name; }

// ---- what a target checks ----

int& comparedSaves() {
    // Counts for one input: RunOne sets it to zero, Run::same raises it, and the verbose line
    // prints it.
    static int n = 0;
    return n;
}

// The largest heap growth seen at a memory check of the current input, kept for the verbose line.
// It is not the peak inside a loader, which is never sampled.
size_t& mostHeld() {
    static size_t n = 0;
    return n;
}

// ZYN_FUZZ_KEEP=DIR keeps the scratch folder of a failing input there, to look at.
void keepScratch() {
    const QString keep = qEnvironmentVariable("ZYN_FUZZ_KEEP");
    if (keep.isEmpty()) return;
    QDir().mkpath(keep);
    const QString from = scratch();
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Cutting off the length of the scratch path leaves the slash in front, so
        // <scratch>/out1/a.tuq becomes DIR/out1/a.tuq and the in, out1 and out2 folders keep their
        // layout.
        const QString to = keep + f.mid(from.size());
        QDir().mkpath(QFileInfo(to).path());
        // QFile::copy does not overwrite, so a file left by an earlier failure has to go first.
        QFile::remove(to);
        QFile::copy(f, to);
    }
}

// Ends the process by abort and not by an exception, so the handlers in RunOne cannot swallow a
// failure, and a fuzzing engine sees a crash. Abort skips destructors and exit handlers, so the
// files are kept and the message flushed before it.
[[noreturn]] void fail(const char* target, const QString& what) {
    keepScratch();
    std::fprintf(stderr, "fuzz target %s: %s\n", target, what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

// Bytes allocated and not yet freed. The value is for the whole process, so it means something
// only as a difference between two readings.
size_t heapInUse() {
#ifdef ZYN_FUZZ_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 mi = mallinfo2();
    // uordblks counts the blocks in use inside the arenas, hblkhd the large blocks that malloc
    // maps on their own. Without the second, one huge buffer would not show.
    return mi.uordblks + mi.hblkhd;
#endif
}

// The memory a loader may hold beyond ten times its input: the objects themselves (a plant
// configuration, a collection's first block, the settings), whatever the input.
constexpr size_t kFixedAllowance = 1u << 20;

// Measures one target's heap growth and compares its saves. The constructor takes the baseline, so
// a target creates it after writing the input files and before the objects under test; copies of
// the input made earlier are then not counted.
class Run {
public:
    Run(const char* target, size_t inputSize) : m_target(target), m_inputSize(inputSize), m_base(heapInUse()) {}

    // The memory held now, against the input's size.
    void checkMemory(const char* stage) const {
        const size_t now = heapInUse();
        // The sizes are unsigned: if more was freed than allocated since the baseline, a plain
        // subtraction would wrap to a huge number, so the growth is held at zero.
        const size_t grown = now > m_base ? now - m_base : 0;
        mostHeld() = std::max(mostHeld(), grown);
        // For an input of 200 bytes the limit is 10 * 200 + 1048576 = 1050576 bytes. The fixed
        // part dominates small inputs; the factor of ten catches a loader that trusts a count
        // written in the file and allocates far more than the file could fill.
        if (grown > 10 * m_inputSize + kFixedAllowance)
            fail(m_target, QStringLiteral("%1 holds %2 bytes for an input of %3 bytes")
                               .arg(QLatin1String(stage))
                               .arg(qulonglong(grown))
                               .arg(qulonglong(m_inputSize)));
    }
    // The second save must give the bytes of the first.
    void same(const QString& first, const QString& second) const {
        ++comparedSaves();
        // Both files are read from disk, so what is compared is what the saves really wrote, not
        // what the objects hold.
        const QByteArray a = read(first), b = read(second);
        if (a == b) return;
        // Finds the first differing byte for the message. When one file is the beginning of the
        // other, the loop stops at the shorter length: for "abc" and "abcd" it reports byte 3.
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at)) ++at;
        fail(m_target, QStringLiteral("the second save of %1 differs from the first (%2 and %3 bytes, from byte %4)")
                           .arg(QFileInfo(first).fileName())
                           .arg(a.size())
                           .arg(b.size())
                           .arg(at));
    }
    // A file that does not open reads as a marker text, so a save that left no file differs from
    // one that left an empty file.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private:
    // Kept as a pointer without a copy; the targets pass string literals, which outlive the run.
    const char* m_target;
    // The size of the whole input, with separators and the selecting byte of the codes target, not
    // of a single file in it.
    size_t m_inputSize;
    // Heap in use when the Run was made; later readings are taken against it.
    size_t m_base;
};

// Puts bytes into the scratch folder for a target. A failure here lies with the disk and not with
// the input, so it aborts directly without keeping the folder or naming a target. An error result
// of -1 and a short count both differ from the expected size.
void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(file));
        std::abort();
    }
}

// Cuts the input into exactly n parts, so callers may index the result without a check. Parts the
// input does not reach are empty, and the last part takes all that is left: with n = 2, A,
// separator, B, separator, C gives A and then B, separator, C. Any byte string is thus a valid
// input.
std::vector<QByteArray> splitFiles(const uint8_t* data, size_t size, int n) {
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<QByteArray> parts;
    const QByteArray sep(kFileSeparator);
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        // Past the end means the input is used up. Being exactly at the end is different: a
        // separator closed the input, and the part after it is empty through the normal path
        // below.
        if (from > all.size()) {
            parts.emplace_back();
            continue;
        }
        // The last part is not searched, so a further separator stays in it as plain data.
        const qsizetype at = i + 1 < n ? all.indexOf(sep, from) : -1;
        if (at < 0) {
            parts.push_back(all.mid(from));
            // One past the size marks the input as used up. For 3 bytes without a separator, part
            // 0 takes all 3, from becomes 4, and later parts come out empty.
            from = all.size() + 1;
        } else {
            parts.push_back(all.mid(from, at - from));
            from = at + sep.size();
        }
    }
    return parts;
}

// A fresh scratch folder and fresh globals for each input.
void resetState() {
    // Removes the scratch folder itself along with its contents, which is why the list below
    // starts with the empty name: it makes the folder again.
    QDir(scratch()).removeRecursively();
    for (const char* d : {"", "/in", "/out1", "/out2", "/store", "/log"})
        QDir().mkpath(scratch() + QLatin1String(d));
    process().dialogs->clear();
    process().dialogs->answers.clear();
    // Code that finds its files through these globals reads the same folder that in() writes to.
    // The closing slash is part of the value.
    Zyn_Usr_Dir = scratch() + QStringLiteral("/in/");
    Zyn_Dat_Dir = scratch() + QStringLiteral("/in/");
    LogFileDir = scratch() + QStringLiteral("/log");
    // Assigning a fresh object drops whatever the previous input loaded. The language has to be
    // set after that, or the assignment would undo it; the zyncom target supplies the file of
    // language 1.
    ZynIni = TZynIni();
    ZynIni.SetLang_Code(1);
    // The loaders fill these globals. Anything left in them would make a result depend on the
    // inputs before it, and a failing input could then not be repeated alone.
    FurnaceTuqs.Clear();
    DfpDatTuqs.Clear();
    u_nelmts = 0;
    bNonMetalsLoaded = false;
    UserSettings = TUserSettings();
    GrdDatTuqs.Clear();
    GrdPtrTuqs.Clear();
    MtdTuqs.Clear();
    // The period texts are members beside the items and are emptied by hand here, without relying
    // on Clear to do it.
    MtdTuqs.init_date = MtdTuqs.from_date = MtdTuqs.to_date = QString();
    MtdTuqs.init_time = MtdTuqs.from_time = MtdTuqs.to_time = QString();
}

// ---- the targets ----

// Material data file and its pointer file.
void material(const uint8_t* data, size_t size) {
    const auto f = splitFiles(data, size, 2);
    write(in("Fenro.tuq"), f[0]);
    write(in("Matptr.tuq"), f[1]);
    // Created after the split, so the copies in f belong to the baseline and do not count against
    // the loaders.
    Run r("material", size);
    TFenroTuqs mats;
    TMatPtrTuqs ptrs;
    const bool matsLoaded = mats.LoadFromDataFile(in("Fenro.tuq"), false);
    // Both loads run before either result is looked at, so a data file that is refused does not
    // keep the pointer file from being tried.
    const bool ptrsLoaded = ptrs.LoadFromDataFile(in("Matptr.tuq"), false);
    // Checked whatever the loaders returned, as a loader that refuses its input must keep within
    // the limit too.
    r.checkMemory("the material files");
    // The pointer file makes its own round trip, even if the data file was refused. Its copies are
    // named Ptr.tuq to stay apart from the Matptr.tuq that the pair save writes below. A first
    // save that returns false is accepted; only later steps must succeed.
    if (ptrsLoaded && ptrs.SaveToDataFile(out(1, "Ptr.tuq"), false)) {
        TMatPtrTuqs again;
        if (!again.LoadFromDataFile(out(1, "Ptr.tuq"), false)) fail("material", QStringLiteral("a saved pointer file does not load"));
        if (!again.SaveToDataFile(out(2, "Ptr.tuq"), false)) fail("material", QStringLiteral("a loaded pointer file does not save"));
        r.same(out(1, "Ptr.tuq"), out(2, "Ptr.tuq"));
    }
    // From here the pointer file comes from the material collection and no longer from the input,
    // so both files of the pair have to match after the second save.
    if (!matsLoaded || !mats.SaveToDataAndPtrFile(out(1, "Fenro.tuq"), out(1, "Matptr.tuq"))) return;
    r.checkMemory("the saved material files");
    TFenroTuqs again;
    if (!again.LoadFromDataFile(out(1, "Fenro.tuq"), false)) fail("material", QStringLiteral("a saved material file does not load"));
    // Saves from the reloaded collection, not from mats, so a field that is lost or changed on the
    // way through the file shows up as a difference.
    if (!again.SaveToDataAndPtrFile(out(2, "Fenro.tuq"), out(2, "Matptr.tuq")))
        fail("material", QStringLiteral("a loaded material file does not save"));
    r.same(out(1, "Fenro.tuq"), out(2, "Fenro.tuq"));
    r.same(out(1, "Matptr.tuq"), out(2, "Matptr.tuq"));
}

// Grade data file and its pointer file.
void grade(const uint8_t* data, size_t size) {
    // The same course as the material target: both files loaded, the pointer file taken round on
    // its own under the name ptr.tuq, then the pair written from the data collection.
    const auto f = splitFiles(data, size, 2);
    write(in("grddat.tuq"), f[0]);
    write(in("grdptr.tuq"), f[1]);
    Run r("grade", size);
    TGrdDatTuqs grades;
    TGrdPtrTuqs ptrs;
    const bool gradesLoaded = grades.LoadFromDataFile(in("grddat.tuq"), false);
    const bool ptrsLoaded = ptrs.LoadFromDataFile(in("grdptr.tuq"), false);
    r.checkMemory("the grade files");
    if (ptrsLoaded && ptrs.SaveToDataFile(out(1, "ptr.tuq"), false)) {
        TGrdPtrTuqs again;
        if (!again.LoadFromDataFile(out(1, "ptr.tuq"), false)) fail("grade", QStringLiteral("a saved pointer file does not load"));
        if (!again.SaveToDataFile(out(2, "ptr.tuq"), false)) fail("grade", QStringLiteral("a loaded pointer file does not save"));
        r.same(out(1, "ptr.tuq"), out(2, "ptr.tuq"));
    }
    // A refused grade file or first save ends the target without a failure; the pointer file has
    // had its round trip by then.
    if (!gradesLoaded || !grades.SaveToDataAndPtrFile(out(1, "grddat.tuq"), out(1, "grdptr.tuq"))) return;
    r.checkMemory("the saved grade files");
    TGrdDatTuqs again;
    if (!again.LoadFromDataFile(out(1, "grddat.tuq"), false)) fail("grade", QStringLiteral("a saved grade file does not load"));
    if (!again.SaveToDataAndPtrFile(out(2, "grddat.tuq"), out(2, "grdptr.tuq")))
        fail("grade", QStringLiteral("a loaded grade file does not save"));
    r.same(out(1, "grddat.tuq"), out(2, "grddat.tuq"));
    r.same(out(1, "grdptr.tuq"), out(2, "grdptr.tuq"));
}

// The inventory pointer file and the heat chemistry file.
void heats(const uint8_t* data, size_t size) {
    const auto f = splitFiles(data, size, 2);
    write(in("mfpptr.tuq"), f[0]);
    write(in("chemall.tuq"), f[1]);
    Run r("heats", size);
    TMfpPtrTuqs ptrs;
    // The two files do not depend on each other, so each has its own load, save and comparison,
    // and one being refused does not skip the other.
    if (ptrs.LoadFromDataFile(in("mfpptr.tuq"), false) && ptrs.SaveToDataFile(out(1, "mfpptr.tuq"), false)) {
        r.checkMemory("the inventory pointer file");
        TMfpPtrTuqs again;
        if (!again.LoadFromDataFile(out(1, "mfpptr.tuq"), false))
            fail("heats", QStringLiteral("a saved inventory pointer file does not load"));
        if (!again.SaveToDataFile(out(2, "mfpptr.tuq"), false))
            fail("heats", QStringLiteral("a loaded inventory pointer file does not save"));
        r.same(out(1, "mfpptr.tuq"), out(2, "mfpptr.tuq"));
    }
    TChemAllTuqs chems;
    if (chems.LoadFromDataFile(in("chemall.tuq"), false) && chems.SaveToDataFile(out(1, "chemall.tuq"), false)) {
        // The pointer collection is still alive here, so this reading covers both collections
        // together against the size of the whole input.
        r.checkMemory("the heat chemistry file");
        TChemAllTuqs again;
        if (!again.LoadFromDataFile(out(1, "chemall.tuq"), false))
            fail("heats", QStringLiteral("a saved heat chemistry file does not load"));
        if (!again.SaveToDataFile(out(2, "chemall.tuq"), false))
            fail("heats", QStringLiteral("a loaded heat chemistry file does not save"));
        r.same(out(1, "chemall.tuq"), out(2, "chemall.tuq"));
        // The purge reads every heat's test date and time, and saves what it marked.
        again.PurgeHours = 1;
        // Runs last because it changes the reloaded collection, whose second save has already been
        // compared.
        again.PurgeOldBurns();
    }
}

// The fourteen code files: the first byte picks the kind, the rest is the file.
const char* const kCodeFiles[] = {"account.tuq", "customer.tuq", "delay.tuq",  "family.tuq", "ingot.tuq",
                                  "location.tuq", "lotnum.tuq",  "mtypes.tuq", "names.tuq",  "nozzle.tuq",
                                  "reason.tuq",  "treat.tuq",    "users.tuq",  "vendor.tuq"};

void codes(const uint8_t* data, size_t size) {
    // The first byte is needed to choose the kind, so an empty input has nothing to test.
    if (size == 0) return;
    // The remainder maps every byte value to a valid index: 3 and 17 both give family.tuq, and so
    // does 255, since 255 = 18 * 14 + 3.
    const QString name = QLatin1String(kCodeFiles[data[0] % std::size(kCodeFiles)]);
    write(in(name), QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    Run r("codes", size);
    TTEditTuqs t;
    const bool loaded = t.Execute(in(name), false);
    r.checkMemory("the code file");
    // Looks up every loaded item by its own code and drops the answer; the point is that the
    // search gets through whatever codes the file held. It also runs on the items left behind by a
    // load that returned false.
    for (int i = 0; i < t.Count(); ++i) t.ItemsByCode(t.Items(i)->Acct_No());
    if (!loaded || !t.SaveToDataFile(out(1, name), false)) return;
    TTEditTuqs again;
    if (!again.Execute(out(1, name), false)) fail("codes", QStringLiteral("a saved code file does not load"));
    // The name stays the same in all three folders, so each load and save is given the same file
    // name.
    if (!again.SaveToDataFile(out(2, name), false)) fail("codes", QStringLiteral("a loaded code file does not save"));
    r.same(out(1, name), out(2, name));
}

// The licence-plate counter.
void licence(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    write(in("license.tuq"), bytes);
    Run r("licence", size);
    TLicTuq lic;
    const bool loaded = lic.Execute(in("license.tuq"));
    r.checkMemory("the counter");
    if (!loaded) return;
    // The counter is saved over an existing file.
    write(out(1, "license.tuq"), bytes);
    // Both targets of the save start from the same bytes, so anything the save leaves standing in
    // the old file is equal in both, and a difference can only come from the counter.
    write(out(2, "license.tuq"), bytes);
    if (!lic.SaveToDataFile(out(1, "license.tuq"))) return;
    TLicTuq again;
    if (!again.Execute(out(1, "license.tuq"))) fail("licence", QStringLiteral("a saved counter does not load"));
    if (!again.SaveToDataFile(out(2, "license.tuq"))) fail("licence", QStringLiteral("a loaded counter does not save"));
    r.same(out(1, "license.tuq"), out(2, "license.tuq"));
}

// Written beside direct.tuq for each input of the direct target, so that only the plant
// configuration varies. The lines end in CR LF.
const QByteArray kCustom = "Custom options\r\nopt01=y      :First option\r\n*opt30=n      :Licence counter\r\n";

// The plant configuration (custom.tuq beside it is a fixed one). The furnace list of a
// configuration with special option 39 goes to the home data directory (the scratch folder).
void direct(const uint8_t* data, size_t size) {
    write(in("direct.tuq"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    write(in("custom.tuq"), kCustom);
    Run r("direct", size);
    TDirectTuq d;
    const bool loaded = d.LoadFromDataFile(in("direct.tuq"));
    r.checkMemory("the configuration");
    if (!loaded) return;
    // Furnace numbers start at 1. The results are dropped; asking for each one is the test, with
    // the count taken from the loaded file.
    for (int i = 1; i <= d.GetNFur(); ++i) d.GetFurnaceId(i);
    d.ListOfFurnaceIds();
    if (!d.SaveToDataFile(out(1, "direct.tuq"), false)) return;
    // The reload below reads direct.tuq from folder out1, so the options have to lie beside it
    // there as they did in the input folder. They are written from the loaded object, and a
    // refusal counts as a failure.
    if (!d.SaveCustomTuqFromDataFile(out(1, "custom.tuq"), false)) fail("direct", QStringLiteral("custom.tuq does not save"));
    TDirectTuq again;
    if (!again.LoadFromDataFile(out(1, "direct.tuq"))) fail("direct", QStringLiteral("a saved configuration does not load"));
    if (!again.SaveToDataFile(out(2, "direct.tuq"), false)) fail("direct", QStringLiteral("a loaded configuration does not save"));
    r.same(out(1, "direct.tuq"), out(2, "direct.tuq"));
}

// The custom options beside a fixed plant configuration (the sample's, written by the seed).
QByteArray& sampleDirect() {
    // Filled once by Initialise and only read afterwards; the custom target writes it out anew for
    // each input, as resetState removes the folder.
    static QByteArray b;
    return b;
}

void custom(const uint8_t* data, size_t size) {
    write(in("direct.tuq"), sampleDirect());
    write(in("custom.tuq"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("custom", size);
    TDirectTuq d;
    // The path given is that of direct.tuq, although the file under test is the custom.tuq beside
    // it.
    const bool loaded = d.LoadCustomTuqFromDataFile(in("direct.tuq"));
    r.checkMemory("the custom options");
    if (!loaded || !d.SaveCustomTuqFromDataFile(out(1, "custom.tuq"), false)) return;
    TDirectTuq again;
    // This target writes no direct.tuq into out1, so the reload has to succeed with only
    // custom.tuq in that folder.
    if (!again.LoadCustomTuqFromDataFile(out(1, "direct.tuq"))) fail("custom", QStringLiteral("saved options do not load"));
    if (!again.SaveCustomTuqFromDataFile(out(2, "custom.tuq"), false)) fail("custom", QStringLiteral("loaded options do not save"));
    r.same(out(1, "custom.tuq"), out(2, "custom.tuq"));
}

// The external furnace list.
void furnace(const uint8_t* data, size_t size) {
    write(in("furnace.tuq"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("furnace", size);
    // A local list, so the program's own FurnaceTuqs plays no part in the comparison.
    TFurnaceTuqs list;
    const bool loaded = list.LoadFromDataFile(in("furnace.tuq"));
    r.checkMemory("the furnace list");
    if (!loaded || !list.SaveToDataFile(out(1, "furnace.tuq"))) return;
    TFurnaceTuqs again;
    if (!again.LoadFromDataFile(out(1, "furnace.tuq"))) fail("furnace", QStringLiteral("a saved list does not load"));
    if (!again.SaveToDataFile(out(2, "furnace.tuq"))) fail("furnace", QStringLiteral("a loaded list does not save"));
    r.same(out(1, "furnace.tuq"), out(2, "furnace.tuq"));
}

// The site terminology of language 1 (saved in place: the file it was read from).
void zyncom(const uint8_t* data, size_t size) {
    write(in("zyncom1.tuq"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("zyncom", size);
    TZynComTuq t;
    const bool loaded = t.LoadFromFile(scratch() + QStringLiteral("/in/"));
    r.checkMemory("the terminology");
    // Takes the first character of each term as its code and looks it up. For an empty term
    // left(1) is empty, so the search also meets an empty code.
    for (int i = 0; i < t.Count(); ++i) t.GetVarByVarCode(t.UserVars(i).left(1));
    if (!loaded || !t.SaveToFile()) return;
    // SaveToFile takes no path and writes over the input file. The first save has to be copied
    // away now, or the second would replace it and leave nothing to compare.
    QFile::copy(in("zyncom1.tuq"), out(1, "zyncom1.tuq"));
    TZynComTuq again;
    // Reads the file just saved in place, not the copy in out1.
    if (!again.LoadFromFile(scratch() + QStringLiteral("/in/"))) fail("zyncom", QStringLiteral("saved terms do not load"));
    if (!again.SaveToFile()) fail("zyncom", QStringLiteral("loaded terms do not save"));
    r.same(out(1, "zyncom1.tuq"), in("zyncom1.tuq"));
}

// The formula file and the non-metal names.
void dfp(const uint8_t* data, size_t size) {
    const auto f = splitFiles(data, size, 2);
    write(in("dfp.tuq"), f[0]);
    write(in("NONMETAL.TUQ"), f[1]);
    Run r("dfp", size);
    // Uses the program's own collection rather than a local one, which resetState has emptied
    // beforehand.
    const bool loaded = DfpDatTuqs.Execute(in("dfp.tuq"), false);
    // Takes no path; the file with the names was put into the folder that resetState gives to both
    // directory globals.
    TDfpDatTuqs::LoadNonMetals();
    r.checkMemory("the formulas");
    // GetFormulaStrings counts from 1 and Items from 0, so i = 1 goes with Items(0).
    for (int i = 1; i <= DfpDatTuqs.Count(); ++i) {
        DfpDatTuqs.GetFormulaStrings(i);
        DfpDatTuqs.IsComplx(DfpDatTuqs.Items(i - 1)->FrmElmt());
    }
    // A fixed question that is put even when the file gave no formulas and the loop did not run.
    DfpDatTuqs.IsComplx(QStringLiteral("oil"));
    if (!loaded || !DfpDatTuqs.SaveToDataFile(out(1, "dfp.tuq"), false)) return;
    TDfpDatTuqs again;
    if (!again.LoadFromDataFile(out(1, "dfp.tuq"), false)) fail("dfp", QStringLiteral("saved formulas do not load"));
    if (!again.SaveToDataFile(out(2, "dfp.tuq"), false)) fail("dfp", QStringLiteral("loaded formulas do not save"));
    r.same(out(1, "dfp.tuq"), out(2, "dfp.tuq"));
}

// The installation configuration, saved in place; every folder it names is kept inside the
// scratch folder.
void zynini(const uint8_t* data, size_t size) {
    write(in("zyn.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("zynini", size);
    const QString dir = scratch() + QStringLiteral("/in/");
    const bool loaded = ZynIni.Execute(dir, true);
    r.checkMemory("zyn.ini");
    if (!loaded || !ZynIni.SaveToFile()) return;
    // The save went over the input file, so the first result is set aside before the second save
    // replaces it.
    QFile::copy(in("zyn.ini"), out(1, "zyn.ini"));
    // Starts the reload from a fresh object. Without this, a value missing from the saved file
    // would still be there from the first load, and the loss would not show.
    ZynIni = TZynIni();
    if (!ZynIni.Execute(dir, true)) fail("zynini", QStringLiteral("a saved zyn.ini does not load"));
    if (!ZynIni.SaveToFile()) fail("zynini", QStringLiteral("a loaded zyn.ini does not save"));
    r.same(out(1, "zyn.ini"), in("zyn.ini"));
}

// The site settings.
void zynsite(const uint8_t* data, size_t size) {
    write(in("zynsite.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("zynsite", size);
    TZynSite site;
    // The folder is passed without a closing slash here, unlike in the targets that load by
    // directory prefix.
    const bool loaded = LoadZynSite(scratch() + QStringLiteral("/in"), site);
    r.checkMemory("zynsite.ini");
    if (!loaded || !SaveZynSite(scratch() + QStringLiteral("/out1"), site)) return;
    TZynSite again;
    if (!LoadZynSite(scratch() + QStringLiteral("/out1"), again)) fail("zynsite", QStringLiteral("saved settings do not load"));
    if (!SaveZynSite(scratch() + QStringLiteral("/out2"), again)) fail("zynsite", QStringLiteral("loaded settings do not save"));
    r.same(out(1, "zynsite.ini"), out(2, "zynsite.ini"));
}

// The user's look and feel, saved in place (the file keeps its other sections).
void zynuser(const uint8_t* data, size_t size) {
    write(in("ZynUser.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("zynuser", size);
    // Declared before dm and therefore destroyed after it, so the user store stays inside the
    // scratch folder for the whole life of dm.
    platform::ScopedUserStoreRoot store(scratch() + QStringLiteral("/store"));
    TdmSettings dm(nullptr, QStringLiteral("TFenro"), scratch() + QStringLiteral("/in"));
    const bool loaded = dm.LoadSettings(QString());
    r.checkMemory("ZynUser.ini");
    if (!loaded || !dm.SaveSettings(QString())) return;
    // Saved in place, so the first result must be copied before the second save writes over it.
    QFile::copy(in("ZynUser.ini"), out(1, "ZynUser.ini"));
    // Drops the values of the first load, so that the reload has to take them from the file.
    UserSettings = TUserSettings();
    if (!dm.LoadSettings(QString())) fail("zynuser", QStringLiteral("saved settings do not load"));
    if (!dm.SaveSettings(QString())) fail("zynuser", QStringLiteral("loaded settings do not save"));
    r.same(out(1, "ZynUser.ini"), in("ZynUser.ini"));
}

// The element symbols of the sample's plant configuration, and the sample's first grades (a
// grade data file and its pointer file): what the grade import and the export templates read
// beside their own file.
QStringList& sampleElements() {
    static QStringList l;
    return l;
}
std::vector<QByteArray>& sampleGradePair() {
    // Element 0 is the data file and element 1 the pointer file. Empty until Initialise has filled
    // it, so it must not be indexed before.
    static std::vector<QByteArray> f;
    return f;
}

// The grade exchange file, imported into the home directory that holds the sample's first
// grades (a grade of the same code is updated, any other added). What the import wrote must
// load again.
void gradeexp(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    write(in("Grade.exp"), bytes);
    write(in("grddat.tuq"), sampleGradePair()[0]);
    write(in("grdptr.tuq"), sampleGradePair()[1]);
    Run r("gradeexp", size);
    const QString home = scratch() + QStringLiteral("/in/");
    // These files are the sample's and do not depend on the input, so a refusal means that the
    // set-up is broken.
    if (!gradeupdate::LoadGradePair(home)) fail("gradeexp", QStringLiteral("the sample grades do not load"));
    TImportSetup setup;
    setup.homeDir = home;
    // A fixed day, so an input gives the same result whenever it is run.
    setup.today = 20260315;
    setup.elements = sampleElements();
    int plates = 0;
    // Hands out F0001, F0002 and so on, the same for every run. It holds a reference to plates,
    // which therefore has to live as long as the import that calls it.
    setup.nextLic = [&plates] { return QStringLiteral("F%1").arg(++plates, 4, 10, QLatin1Char('0')); };
    // The log calls do nothing, and flush answers true, so the import goes on as if its log had
    // been written.
    setup.log.begin = [](const QString&, const QString&) {};
    setup.log.value = [](int, const QString&, const QString&, float, float) {};
    setup.log.flush = [] { return true; };
    setup.log.clear = [] {};
    // The site that takes the charge aims' recovery and constraint from the file, for an input
    // whose first byte is odd.
    setup.siteNo = size > 0 && (data[0] & 1) ? SiteTakingChargeConstraints : 0;
    TImport imp(setup);
    const QString file = FindGradeExp(home);
    if (file.isEmpty()) fail("gradeexp", QStringLiteral("Grade.exp is not found"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) fail("gradeexp", QStringLiteral("Grade.exp does not open"));
    // Works on the raw bytes of the file, split into lines by the program's own function. Nothing
    // is checked on return; the test is what the import leaves on disk.
    imp.ProcessLines(ImportFileLines(f.readAll()));
    r.checkMemory("the imported grades");
    // Fresh collections, so the check reads the files the import wrote and not what it still holds
    // in memory.
    TGrdPtrTuqs ptrs;
    TGrdDatTuqs grades;
    if (!gradeupdate::LoadGradePair(home, ptrs, grades)) fail("gradeexp", QStringLiteral("the imported grades do not load"));
    // Every grade, imported or from the sample, must also pass through the export. The text is
    // dropped and not compared with the input.
    for (int i = 0; i < grades.Count(); ++i) {
        TGrdDatTuq g;
        g.Assign(*grades.Items(i));
        QStringList report, smc;
        WriteExpGrade(g, TExportStages::FromCifAims(QStringLiteral("CIF")), report, smc);
    }
}

// An export template (sea<name>.opt) against the export's fields and the sample's elements.
void exporttemplate(const uint8_t* data, size_t size) {
    write(in("seafuzz.opt"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("exporttemplate", size);
    const QString home = scratch() + QStringLiteral("/in/");
    // Both objects get the mapping and the elements before the file, because the file's choices
    // are made against those lists. Sharing the steps keeps the two loads alike, so their saves
    // can be compared.
    const auto load = [&](const QString& file, TMatlOptionFile& opt) {
        opt.LoadMapping();
        opt.LoadChemElements(sampleElements());
        return opt.LoadFile(file);
    };
    TMatlOptionFile opt(home);
    opt.LoadTemplates();
    for (const QString& name : opt.TemplateNames()) opt.GetFullName(name);
    const bool loaded = load(in("seafuzz.opt"), opt);
    r.checkMemory("the template");
    // Runs to the longer of the two lists on purpose: with 40 fields and 20 elements,
    // ElementSelected is also asked for 20 to 39, which lie past its end and have to be answered
    // all the same.
    for (int i = 0; i < std::max(opt.FieldCount(), opt.ElementCount()); ++i) {
        opt.FieldSelected(i);
        opt.ElementSelected(i);
    }
    if (!loaded || !opt.SaveFile(out(1, "seafuzz.opt"))) return;
    TMatlOptionFile again(home);
    if (!load(out(1, "seafuzz.opt"), again)) fail("exporttemplate", QStringLiteral("a saved template does not load"));
    if (!again.SaveFile(out(2, "seafuzz.opt"))) fail("exporttemplate", QStringLiteral("a loaded template does not save"));
    r.same(out(1, "seafuzz.opt"), out(2, "seafuzz.opt"));
}

// The month-to-date file, into the program's own collection (the period record goes there).
void mtd(const uint8_t* data, size_t size) {
    write(in("mtd.tuq"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Run r("mtd", size);
    const bool loaded = MtdTuqs.LoadFromDataFile(in("mtd.tuq"), false);
    r.checkMemory("the month-to-date file");
    // Each entry is looked up by its own name and lot, then by name alone, whether or not the load
    // succeeded. Files with repeated or empty names pass through here too.
    for (int i = 0; i < MtdTuqs.Count(); ++i) {
        MtdTuqs.IndexOfMatLot(MtdTuqs.Items(i)->mtd_nam(), MtdTuqs.Items(i)->mtd_lot());
        MtdTuqs.ItemsByName(MtdTuqs.Items(i)->mtd_nam());
    }
    if (!loaded || !MtdTuqs.SaveToDataFile(out(1, "mtd.tuq"), false)) return;
    // The same global collection is loaded again, so the entries of the first load have to go
    // before the reload.
    MtdTuqs.Clear();
    if (!MtdTuqs.LoadFromDataFile(out(1, "mtd.tuq"), false)) fail("mtd", QStringLiteral("a saved file does not load"));
    if (!MtdTuqs.SaveToDataFile(out(2, "mtd.tuq"), false)) fail("mtd", QStringLiteral("a loaded file does not save"));
    r.same(out(1, "mtd.tuq"), out(2, "mtd.tuq"));
}

// The purchase specifications and their pointer file. The pair save rebuilds the pointer file
// from the one it replaces.
void psp(const uint8_t* data, size_t size) {
    const auto f = splitFiles(data, size, 2);
    write(in("pspdat.tuq"), f[0]);
    write(in("Pspptr.tuq"), f[1]);
    Run r("psp", size);
    TPspDatTuqs specs;
    TPspPtrTuqs ptrs;
    const bool specsLoaded = specs.LoadFromDataFile(in("pspdat.tuq"), false);
    const bool ptrsLoaded = ptrs.LoadFromDataFile(in("Pspptr.tuq"), false);
    r.checkMemory("the purchase specifications");
    // Runs before the results of the loads are looked at, so specifications left by a refused file
    // are searched as well.
    for (int i = 0; i < specs.Count(); ++i) {
        const TPspDatTuq& s = *specs.Items(i);
        specs.ItemByName(s.Psp_Name());
        float lo = 0, hi = 0;
        bool mandatory = false, inRange = false;
        // Element positions run from 1 to MaxElements, and all are asked for, filled or not. The
        // four last arguments are outputs and are not read.
        for (int k = 1; k <= TPspDatTuq::MaxElements; ++k) s.ElemMinMax(s.Psp_El(k), 0.5f, lo, hi, mandatory, inRange);
    }
    for (int i = 0; i < ptrs.Count(); ++i) ptrs.ItemByName(ptrs.Items(i)->Psp_Name());
    ptrs.GetOpenSlot(false);
    if (ptrsLoaded && ptrs.SaveToDataFile(out(1, "ptr.tuq"), false)) {
        TPspPtrTuqs again;
        // A reload that returns false is accepted when the first collection was empty, as then
        // there were no entries to read back. The save below must work in either case.
        if (!again.LoadFromDataFile(out(1, "ptr.tuq"), false) && ptrs.Count() > 0)
            fail("psp", QStringLiteral("a saved pointer file does not load"));
        if (!again.SaveToDataFile(out(2, "ptr.tuq"), false)) fail("psp", QStringLiteral("a loaded pointer file does not save"));
        r.same(out(1, "ptr.tuq"), out(2, "ptr.tuq"));
    }
    if (!specsLoaded) return;
    // The pair save reads the pointer file it is about to replace, so the input's pointer file has
    // to be in out1 first.
    QFile::copy(in("Pspptr.tuq"), out(1, "Pspptr.tuq"));
    if (!specs.SaveToDataAndPtrFile(out(1, "pspdat.tuq"), out(1, "Pspptr.tuq"))) return;
    r.checkMemory("the saved purchase specifications");
    TPspDatTuqs again;
    if (!again.LoadFromDataFile(out(1, "pspdat.tuq"), false)) fail("psp", QStringLiteral("a saved data file does not load"));
    // The second pair save starts from the pointer file the first one made. Equal files then show
    // that rebuilding a rebuilt pointer file changes nothing more.
    QFile::copy(out(1, "Pspptr.tuq"), out(2, "Pspptr.tuq"));
    if (!again.SaveToDataAndPtrFile(out(2, "pspdat.tuq"), out(2, "Pspptr.tuq")))
        fail("psp", QStringLiteral("a loaded data file does not save"));
    r.same(out(1, "pspdat.tuq"), out(2, "pspdat.tuq"));
    r.same(out(1, "Pspptr.tuq"), out(2, "Pspptr.tuq"));
}

// Gives an empty array for a file that cannot be read, so callers cannot tell a missing file from
// an empty one.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small inventory pointer file and heat chemistry file, written by their collections.
QByteArray heatSeed(const QString& dir) {
    TMfpPtrTuqs ptrs;
    // Three entries that differ in number and melt; the middle one carries the delete flag, so the
    // seed holds both kinds.
    for (int i = 0; i < 3; ++i) {
        TMfpPtrTuq* e = ptrs.Add();
        e->SetInv_Cid(100 + i);
        e->SetInv_Melt(i);
        e->SetInv_Number(QStringLiteral("INV%1").arg(i));
        e->SetInv_Del_flag(i == 1 ? QStringLiteral("y") : QStringLiteral("n"));
        e->SetInv_Grad(QStringLiteral("C1045"));
        e->SetInv_Res_date(QStringLiteral("03/15/26"));
    }
    TChemAllTuqs chems;
    const char* const symbols[] = {"C", "MN", "SI", "CR", "NI"};
    // The number of elements is set before the symbols. Symbols and analyses are numbered from 1,
    // hence the i + 1.
    chems.SetNelmts(int(std::size(symbols)));
    for (int i = 0; i < int(std::size(symbols)); ++i) chems.SetElmt(i + 1, QLatin1String(symbols[i]));
    for (int i = 0; i < 3; ++i) {
        TChemAllTuq* h = chems.Add();
        h->SetHeat(QStringLiteral("H%1").arg(i));
        h->SetGrade(QStringLiteral("C1045"));
        h->SetTest_Date(QStringLiteral("03/0%1/26").arg(i + 1));
        h->SetTest_Time(QStringLiteral("08:30:00"));
        // The first heat has a blank here and the other two a u, so both states occur in the seed.
        h->SetUsed(i == 0 ? QStringLiteral(" ") : QStringLiteral("u"));
        // Fills the five elements named above with 0.1 to 0.5, so each position holds a different
        // value.
        for (int e = 1; e <= 5; ++e) h->SetAnal(e, float(e) / 10);
        h->SetWgt(1000);
    }
    if (!ptrs.SaveToDataFile(dir + QStringLiteral("/mfpptr.tuq"), false) ||
        !chems.SaveToDataFile(dir + QStringLiteral("/chemall.tuq"), false))
        return QByteArray();
    // Inventory first, chemistry second: the heats target splits its input in this order.
    return JoinFiles({fileBytes(dir + QStringLiteral("/mfpptr.tuq")), fileBytes(dir + QStringLiteral("/chemall.tuq"))});
}

// The first keep items of a data file and its pointer file, saved again by their collection:
// a seed of a few kilobytes that still holds the installation's own records.
template <class Items>
QByteArray firstItems(const QString& data, const QString& dir, int keep) {
    Items all;
    if (!all.LoadFromDataFile(data, false)) return QByteArray();
    Items few;
    // Add makes the new item inside few, and Assign copies the record into it. A file with fewer
    // than keep items gives all it has.
    for (int i = 0; i < std::min(keep, all.Count()); ++i) few.Add()->Assign(*all.Items(i));
    const QString d = dir + QStringLiteral("/few.dat");
    const QString p = dir + QStringLiteral("/few.ptr");
    // Each call writes over the same two files in dir, so their bytes are read back before the
    // function returns.
    if (!few.SaveToDataAndPtrFile(d, p)) return QByteArray();
    return JoinFiles({fileBytes(d), fileBytes(p)});
}

// The element symbols of a plant configuration.
QStringList elementsOf(const QString& directFile) {
    TDirectTuq d;
    QStringList l;
    if (!d.LoadFromDataFile(directFile)) return l;
    // Positions run from 1 and stop at 60 even if the file states a higher count. Blank symbols
    // are skipped, so an index in the list need not match the position in the configuration.
    for (int k = 1; k <= std::min(d.Nelmts(), 60); ++k)
        if (!d.Vele(k).trimmed().isEmpty()) l << d.Vele(k).trimmed();
    return l;
}

// Every grade of a grade data file as the grade export writes it into Grade.exp.
QByteArray gradeExpSeed(const QString& data) {
    TGrdDatTuqs grades;
    if (!grades.LoadFromDataFile(data, false)) return QByteArray();
    TExportText report, smc;
    // The entries come in code order, and each one's index points back into grades, which
    // therefore has to stay unchanged during the loop.
    for (const TExportEntry& e : BuildGradeList(grades, SortByCode, false))
        WriteExpGrade(*grades.Items(e.index), TExportStages::FromCifAims(QStringLiteral("CIF")), report, smc);
    // Only the report text becomes the seed; what was written to smc is dropped.
    return report.bytes;
}

// A template choosing every third field and every second element of the plant.
QByteArray templateSeed(const QStringList& elements) {
    // The braces are needed: with round brackets this line would declare a function named opt
    // instead of an object.
    TMatlOptionFile opt{QString()};
    opt.LoadMapping();
    opt.LoadChemElements(elements);
    for (int i = 0; i < opt.FieldCount(); i += 3) opt.SetFieldSelected(i, true);
    for (int i = 0; i < opt.ElementCount(); i += 2) opt.SetElementSelected(i, true);
    return opt.TemplateBytes();
}

// A month-to-date file with an entry for each of the first materials of a material file.
QByteArray mtdSeed(const QString& materials, const QString& dir) {
    TFenroTuqs mats;
    if (!mats.LoadFromDataFile(materials, false)) return QByteArray();
    TMtdTuqs m;
    m.init_date = QStringLiteral("03/01/26");
    m.from_date = QStringLiteral("03/01/26");
    m.to_date = QStringLiteral("03/15/26");
    m.init_time = QStringLiteral("06:00:00");
    m.from_time = QStringLiteral("06:00:00");
    m.to_time = QStringLiteral("14:30:00");
    // At most four entries, fewer if the material file is shorter. The third is flagged as
    // deleted, and the weights set through Setmtd_rlb are 1000, 2000, 3000 and 4000.
    for (int i = 0; i < std::min(4, mats.Count()); ++i) {
        TMtdTuq* e = m.Add();
        e->Setmtd_nam(mats.Items(i)->Name_X());
        e->Setmtd_lot(mats.Items(i)->Lot());
        e->Setmtd_act(QStringLiteral("1000"));
        e->Setmtd_class(QStringLiteral("SCRAP"));
        e->Setmtd_vendor(QStringLiteral("V01"));
        e->Setdel_flag(i == 2 ? QStringLiteral("y") : QStringLiteral("n"));
        e->Setmtd_rlb(1000.0f * float(i + 1));
        e->Setmtd_racost(12.5f);
        e->Setmtd_ulb(250.0f);
        e->Setmtd_beg(5000.0f);
    }
    const QString file = dir + QStringLiteral("/mtd.tuq");
    return m.SaveToDataFile(file, false) ? fileBytes(file) : QByteArray();
}

// The purchase specifications with a pointer file that lists each live one.
QByteArray pspSeed(const QString& data, const QString& dir) {
    TPspDatTuqs specs;
    if (!specs.LoadFromDataFile(data, false)) return QByteArray();
    TPspPtrTuqs ptrs;
    // Every specification gets an entry, and its delete flag is copied along with its names.
    for (int i = 0; i < specs.Count(); ++i) {
        const TPspDatTuq& s = *specs.Items(i);
        TPspPtrTuq* e = ptrs.Add();
        e->SetPsp_Name(s.Psp_Name());
        e->SetPsp_Del_Flag(s.Psp_Del_Flag());
        e->SetPsp_Class(s.Psp_Class());
        e->SetPsp_Vendor(s.Psp_Vendor());
        e->SetPsp_DateCreated(QString::number(s.Dcr()));
        e->SetPsp_Lname(s.Psp_Lname());
    }
    const QString d = dir + QStringLiteral("/psp.dat");
    const QString p = dir + QStringLiteral("/psp.ptr");
    // The pointer file must be on disk before the pair save, which rebuilds it from the one it
    // finds there. The order of the two operands of || ensures this.
    if (!ptrs.SaveToDataFile(p, false) || !specs.SaveToDataAndPtrFile(d, p)) return QByteArray();
    return JoinFiles({fileBytes(d), fileBytes(p)});
}

} // namespace

const std::vector<Target>& Targets() {
    // Never changed after it is built, so pointers from FindTarget stay valid until the process
    // ends. Where the last column names two files, their order is the one the target splits them
    // in.
    static const std::vector<Target> t = {
        {"material", material, "Fenro.tuq, separator, Matptr.tuq"},
        {"grade", grade, "grddat.tuq, separator, grdptr.tuq"},
        {"heats", heats, "mfpptr.tuq, separator, chemall.tuq"},
        {"codes", codes, "a byte choosing the code file, then the file"},
        {"licence", licence, "license.tuq"},
        {"direct", direct, "direct.tuq"},
        {"custom", custom, "custom.tuq"},
        {"furnace", furnace, "furnace.tuq"},
        {"zyncom", zyncom, "zyncom1.tuq"},
        {"dfp", dfp, "dfp.tuq, separator, NONMETAL.TUQ"},
        {"zynini", zynini, "zyn.ini"},
        {"zynsite", zynsite, "zynsite.ini"},
        {"zynuser", zynuser, "ZynUser.ini"},
        {"gradeexp", gradeexp, "Grade.exp (imported over the sample's first grades)"},
        {"exporttemplate", exporttemplate, "seafuzz.opt"},
        {"mtd", mtd, "mtd.tuq"},
        {"psp", psp, "pspdat.tuq, separator, Pspptr.tuq"},
    };
    return t;
}

// Matches the whole name with regard to case and returns null for an unknown one, which the caller
// has to test.
const Target* FindTarget(const QString& name) {
    for (const Target& t : Targets())
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

// The reverse of splitFiles. Separators go only between files, so an empty file keeps its place:
// an empty one and B give separator, B, which splits into an empty part and B again.
QByteArray JoinFiles(const std::vector<QByteArray>& files) {
    QByteArray all;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) all += kFileSeparator;
        all += files[i];
    }
    return all;
}

// Sets up the process for the first input and does nothing on later calls. Any failure aborts,
// since no target could run without the scratch folder and the sample's data.
void Initialise() {
    Process& p = process();
    if (p.scratch) return;
    // QCoreApplication keeps references to argc and argv for its whole life, so they must not be
    // locals that end with this function.
    static int argc = 1;
    static char name[] = "zyn-fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) p.app = std::make_unique<QCoreApplication>(argc, argv);
    auto d = std::make_unique<platform::ScriptedDialogs>();
    // Questions are answered with Yes unless told otherwise, so no input waits for a user.
    d->defaultConfirm = platform::Answer::Yes;
    // The plain pointer has to be taken before the next line moves the ownership away.
    p.dialogs = d.get();
    platform::setDialogs(std::move(d));
    // The scratch files are thrown away after each input, so their saves can do without
    // durability.
    platform::AtomicFile::setDurable(false);
    // The scratch folder lives in memory where the system offers it: every input removes and
    // writes its files, and a disk makes that the slowest part of a run.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    p.scratch = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zyn-fuzz-XXXXXX"));
    // QTemporaryDir does not throw when it cannot create its folder; this is the only sign of it.
    if (!p.scratch->isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    // Has to come before the first load of a zyn.ini, as the folders named in an input must end up
    // inside the scratch folder.
    TZynIni::SetFolderRoot(p.scratch->path());
    // Ends before Qt's own statics do: the scratch folder goes, then the application object.
    std::atexit([] {
        // Destroying the QTemporaryDir deletes the folder from the disk. An abort skips this
        // handler, so after a failure the folder stays.
        process().scratch.reset();
        process().app.reset();
    });
    // The custom target reads its options beside the sample's plant configuration.
    QTemporaryDir sample;
    QString why;
    // The local variable has the same name as the namespace, but a name before :: is looked up
    // only among namespaces and types, so this still reaches the function.
    if (!sample::MakeSampleInstallation(sample.path(), &why)) {
        std::fprintf(stderr, "fuzz: no sample installation: %s\n", qPrintable(why));
        std::abort();
    }
    // The bytes are copied into memory because the sample folder is deleted when this function
    // returns.
    sampleDirect() = fileBytes(sample.path() + QStringLiteral("/data/direct.tuq"));
    sampleElements() = elementsOf(sample.path() + QStringLiteral("/data/direct.tuq"));
    const QByteArray grades = firstItems<TGrdDatTuqs>(sample.path() + QStringLiteral("/data/grddat.tuq"), sample.path(), 3);
    const QByteArray sep(kFileSeparator);
    const qsizetype at = grades.indexOf(sep);
    // firstItems returns an empty array when it fails, and no separator is found in that, so this
    // one test also covers a load or save that went wrong.
    if (sampleElements().isEmpty() || at < 0) {
        std::fprintf(stderr, "fuzz: the sample's elements or grades do not load\n");
        std::abort();
    }
    // Cuts at the first separator and leaves it out of both halves.
    sampleGradePair() = {grades.left(at), grades.mid(at + sep.size())};
}

// The entry point for one input. It returns normally when the input passed or was simply refused;
// any broken rule ends the process.
void RunOne(const Target& t, const uint8_t* data, size_t size) {
    Initialise();
    resetState();
    // Static, so the environment is read once and not for each input.
    static const bool verbose = qEnvironmentVariableIsSet("ZYN_FUZZ_VERBOSE");
    comparedSaves() = 0;
    mostHeld() = 0;
    try {
        t.run(data, size);
        if (verbose) {
            std::fprintf(stderr, "%s: %zu bytes, %zu bytes held at most, %d saves compared, messages: %s\n", t.name,
                         size, mostHeld(), comparedSaves(),
                         qPrintable(process().dialogs->texts().join(QStringLiteral(" | "))));
        }
    } catch (const std::exception& e) {
        // The loaders report trouble by their return value, so an exception that gets this far is
        // itself a failure, running out of memory included.
        fail(t.name, QStringLiteral("an exception escaped: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        fail(t.name, QStringLiteral("an exception escaped"));
    }
}

// Returns false at the first error and leaves the seeds already written in place. why may be null
// when writing fails, but it is passed on unchanged to the sample's set-up.
bool WriteSeeds(const QString& dir, QString* why) {
    QTemporaryDir tmp;
    if (!sample::MakeSampleInstallation(tmp.path(), why)) return false;
    const QString data = tmp.path() + QStringLiteral("/data/");
    const auto file = [&](const char* name) { return fileBytes(data + QLatin1String(name)); };
    // Each name is a folder named after a target and a file in it, so the inputs of one target lie
    // together.
    std::vector<std::pair<QString, QByteArray>> seeds = {
        {"material/fenro", firstItems<TFenroTuqs>(data + QStringLiteral("Fenro.tuq"), tmp.path(), 3)},
        {"material/scrap", firstItems<TFenroTuqs>(data + QStringLiteral("Scrap.tuq"), tmp.path(), 3)},
        {"material/average", firstItems<TFenroTuqs>(data + QStringLiteral("Average.tuq"), tmp.path(), 3)},
        {"grade/sample", firstItems<TGrdDatTuqs>(data + QStringLiteral("grddat.tuq"), tmp.path(), 1)},
        {"licence/sample", file("license.tuq")},
        {"direct/sample", file("direct.tuq")},
        {"custom/sample", file("custom.tuq")},
        {"furnace/sample", file("furnace.tuq")},
        {"zyncom/sample", file("zyncom1.tuq")},
        {"dfp/sample", JoinFiles({file("dfp.tuq"), file("NONMETAL.TUQ")})},
        {"zynini/sample", fileBytes(tmp.path() + QStringLiteral("/zyn.ini"))},
        {"zynsite/sample", fileBytes(tmp.path() + QStringLiteral("/zynsite.ini"))},
        {"gradeexp/sample", gradeExpSeed(data + QStringLiteral("grddat.tuq"))},
        {"exporttemplate/sample", templateSeed(elementsOf(data + QStringLiteral("direct.tuq")))},
        {"mtd/sample", mtdSeed(data + QStringLiteral("Fenro.tuq"), tmp.path())},
        {"psp/sample", pspSeed(data + QStringLiteral("pspdat.tuq"), tmp.path())},
    };
    seeds.push_back({QStringLiteral("heats/sample"), heatSeed(tmp.path())});
    for (size_t k = 0; k < std::size(kCodeFiles); ++k) {
        const QByteArray b = file(kCodeFiles[k]);
        // Puts the index in front as the selecting byte: k = 3 gives a seed from which the codes
        // target again picks family.tuq. Kinds the sample does not hold are left out.
        if (!b.isEmpty()) seeds.push_back({QStringLiteral("codes/") + QLatin1String(kCodeFiles[k]), char(k) + b});
    }
    // The settings as a first start writes them.
    {
        TUserSettings s;
        ResetUserSettings(s);
        // The empty array stands for the earlier contents of the file, so the seed holds nothing
        // but the settings.
        seeds.push_back({QStringLiteral("zynuser/defaults"), WriteUserSettingsIni(s, QByteArray())});
    }
    for (const auto& [name, bytes] : seeds) {
        const QString path = dir + QLatin1Char('/') + name;
        // The name contains a slash, so the target's folder is created here before the file is
        // opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            if (why) *why = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

} // namespace fuzz

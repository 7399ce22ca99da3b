// update-driver: the programs' own save paths of the material file run from a process of its
// own, so that several of them can change one installation at once (bench/concurrent-updates.sh,
// the two-process tests).
//
//   update-driver make DIR PROCS       a sample installation in DIR whose material file also
//                                      holds P0..P<PROCS-1> (lot L1, file F<p>, quantity 0)
//   update-driver run DIR P PATH ROUNDS [HOLD]
//                                      ROUNDS rounds of one save path on process P's own
//                                      material P<p>: edit (the edit form's save), post (the
//                                      receipts posting of 1), list (the list editor's save of
//                                      the quantities), copy (TDM::CopyMaterial of P<p> to a new
//                                      material C<p>X<round>), mixed (the four in turn). The
//                                      quantity rises by 1 per round that is not a copy. Prints
//                                      "expect quant Q copies C" (what the rounds saved). With
//                                      HOLD the first save stops between its change and its
//                                      commit: it makes HOLD.reached and waits until HOLD
//                                      exists (at most 3 s).
//   update-driver count DIR P          prints "quant Q copies C" for process P as on file
//   update-driver readpairs DIR SECONDS
//                                      loads the pair the way the material programs do, again
//                                      and again, and prints "loads N mixed M" (loads whose
//                                      pointer file is not that of their data file)
//   update-driver writepairs DIR W SECONDS
//                                      writer W renames its materials between two generations
//                                      through one update each time; prints "saves N failed F"
//
// Exit code 0 when every round saved. Messages go to standard error.
#include "config/uDirectTuq.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "engine/uFileUpdate.h"
#include "messages/udmZynMsgsDb.h"
#include "platform/Dialogs.h"
#include "records/uFenroTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "SampleInstall.h"
#include "uMaterialEditor.h"
#include "uFenroOptions.h"
#include "uMaterialEditorList.h"
#include "ReceiptSheet.h"
#include "util/uJxUtils.h"

#include "ToolUsage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

class PrintedDialogs : public platform::Dialogs {
public:
    void message(const QString& text, platform::MsgKind) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool confirm(const QString&) override { return true; }
    platform::Answer abortRetryIgnore(const QString&) override { return platform::Answer::Ignore; }
};

QString g_hold;
void HoldOnce(const QString&) {
    if (g_hold.isEmpty()) return;
    const QString hold = g_hold;
    g_hold.clear();
    QFile reached(hold + QStringLiteral(".reached"));
    (void)reached.open(QIODevice::WriteOnly);
    reached.close();
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(hold) && t.elapsed() < 3000)
        QThread::msleep(5);
}

QString own(int p) { return QStringLiteral("P%1").arg(p); }
const QString kLot = QStringLiteral("L1");

int make(const QString& dir, int procs) {
    QString why;
    if (!sample::MakeSampleInstallation(dir, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const QString dat = dir + QStringLiteral("/data/Fenro.tuq"), ptr = dir + QStringLiteral("/data/Matptr.tuq");
    TFenroTuqs mats;
    if (!mats.LoadFromDataFile(dat, false)) return 1;
    const TFenroTuq* model = mats.GetItemsByNameLot(QStringLiteral("HMS1"), QStringLiteral("L1001"));
    if (!model) return 1;
    const TFenroTuq copy = *model;
    for (int p = 0; p < procs; ++p) {
        TFenroTuq* m = mats.Add();
        m->Assign(copy);
        m->SetName_X(own(p));
        m->SetLot(kLot);
        m->SetFile_X(QStringLiteral("F%1").arg(p));
        m->SetQuant(0);
        m->SetBquant(0);
        m->SetNptr(1);
    }
    return mats.SaveToDataAndPtrFile(dat, ptr) ? 0 : 1;
}

struct Env {
    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TDM> dm;
    QString dat, ptr;
};

bool start(const QString& dir, Env& e) {
    QDir::setCurrent(dir);
    e.msgs = std::make_unique<TdmZynMsgsDb>();
    e.dm = std::make_unique<TDM>();
    if (!e.dm->IsConfigured()) return false;
    // No reason form for the changes of these rounds.
    DirectTuq.SetSpOpt(61, QStringLiteral("n"));
    LicTuq.Execute(dir + QStringLiteral("/data/license.tuq"));
    e.dat = ZynIni.HomeDir() + QStringLiteral("Fenro.tuq");
    e.ptr = ZynIni.HomeDir() + QStringLiteral("Matptr.tuq");
    return true;
}

float quantOnFile(const Env& e, int p) {
    TFenroTuqs mats;
    mats.LoadFromDataFile(e.dat, false);
    const TFenroTuq* m = mats.GetItemsByNameLot(own(p), kLot);
    return m ? m->Quant() : -1;
}

bool editRound(int p) {
    TFenroOptions opts;
    opts.SetFileType(ftMaterial);
    opts.SetSort(QStringLiteral("Material Name"));
    TEditMaterialFrm f;
    f.pEditOptions = &opts;
    f.EditOne(own(p), kLot, evtLoadOne, nullptr, false);
    f.SetMode(emEdit);
    f.show();
    QApplication::processEvents();
    const TFenroTuq* m = f.CurrentMaterial();
    if (!m) return false;
    const QString q = QString::number(qint64(m->Quant()) + 1);
    f.edtAvailableQuantity->setText(q);
    f.edtBookQuantity->setText(QString::number(qint64(m->Bquant()) + 1));
    const bool ok = f.Save();
    f.SetDirty(false);
    f.hide();
    return ok;
}

bool postRound(Env& e, int p) {
    TDriverReceipts receipts(*e.dm, true);
    return receipts.Enter(1, own(p), kLot, QStringLiteral("1")) && receipts.Post();
}

bool listRound(int p) {
    TFenroOptions opts;
    opts.SetFileType(ftMaterial);
    opts.SetSort(QStringLiteral("Material Name"));
    opts.SetFilterByMatlFileName(QStringLiteral("F%1").arg(p));
    opts.FieldChange.SingleField = true;
    opts.FieldChange.theMatlField = mfQtys;
    opts.FieldChange.fieldName = MaterialFieldCaption(mfQtys);
    TMaterialEditorListFrm w(&opts);
    w.Prepare();
    // The process's material among its copies (which share its file name).
    int row = -1;
    for (int i = 0; i < w.EntryCount() && row < 0; ++i)
        if (w.Entry(i)->pMaterialData && Trim(w.Entry(i)->pMaterialData->Name_X()) == own(p)) row = i;
    if (row < 0) return false;
    const TFenroTuq& m = *w.Entry(row)->pMaterialData;
    w.grdEditMaterials->SetCells(4, row + 1, QString::number(qint64(m.Quant()) + 1));
    w.grdEditMaterials->SetCells(5, row + 1, QString::number(qint64(m.Bquant()) + 1));
    w.Entry(row)->DirtyFlag = true;
    QStringList skipped;
    return w.SaveEdits(skipped) && skipped.isEmpty();
}

bool copyRound(Env& e, int p, int round) {
    TFenroOptions from, to;
    from.SetFileType(ftMaterial);
    to.SetFileType(ftMaterial);
    from.SelectMaterialName = own(p);
    from.SelectLot = kLot;
    to.SelectMaterialName = QStringLiteral("C%1X%2").arg(p).arg(round);
    to.SelectLot = kLot;
    return e.dm->CopyMaterial(from, to);
}

int run(const QString& dir, int p, const QString& path, int rounds, const QString& hold) {
    Env e;
    if (!start(dir, e)) return 93;
    g_hold = hold;
    rec::SetUpdateHook(&HoldOnce);
    static const QStringList kinds{QStringLiteral("edit"), QStringLiteral("post"), QStringLiteral("list"),
                                   QStringLiteral("copy")};
    int quant = 0, copies = 0, failed = 0;
    for (int r = 0; r < rounds; ++r) {
        const QString kind = path == QLatin1String("mixed") ? kinds.at(r % kinds.size()) : path;
        bool ok = false;
        if (kind == QLatin1String("edit"))
            ok = editRound(p);
        else if (kind == QLatin1String("post"))
            ok = postRound(e, p);
        else if (kind == QLatin1String("list"))
            ok = listRound(p);
        else if (kind == QLatin1String("copy"))
            ok = copyRound(e, p, r);
        else
            return 2;
        if (!ok) {
            ++failed;
            std::fprintf(stderr, "round %d (%s) not saved\n", r, qPrintable(kind));
            continue;
        }
        if (kind == QLatin1String("copy"))
            ++copies;
        else
            ++quant;
    }
    std::printf("expect quant %d copies %d failed %d\n", quant, copies, failed);
    return failed ? 1 : 0;
}

int count(const QString& dir, int p) {
    Env e;
    if (!start(dir, e)) return 93;
    TFenroTuqs mats;
    mats.LoadFromDataFile(e.dat, false);
    int copies = 0;
    const QString prefix = QStringLiteral("C%1X").arg(p);
    for (int i = 0; i < mats.Count(); ++i) {
        const TFenroTuq& m = *mats.Items(i);
        const QString name = m.Name_X().trimmed();
        if (m.IsLive() && name.startsWith(prefix) && name.mid(prefix.size()).toInt() >= 0) ++copies;
    }
    std::printf("quant %d copies %d\n", int(quantOnFile(e, p)), copies);
    return 0;
}

// The readers and writers beside each other: writer W owns materials W<w>G<k> that it renames
// between generations A and B.
constexpr int kWriterMaterials = 40;

int readpairs(const QString& dir, double seconds) {
    Env e;
    if (!start(dir, e)) return 93;
    TFenroOptions opts;
    opts.SetFileType(ftMaterial);
    QElapsedTimer t;
    t.start();
    int loads = 0, mixed = 0;
    while (t.elapsed() < qint64(seconds * 1000)) {
        if (!e.dm->GetData(opts)) continue;
        ++loads;
        bool same = MatPtrTuqs.Count() >= FenroTuqs.Count();
        for (int i = 0; same && i < FenroTuqs.Count(); ++i) {
            const TFenroTuq& m = *FenroTuqs.Items(i);
            const TMatPtrTuq& ptr = *MatPtrTuqs.Items(i);
            same = m.IsLive() ? IsSameText(Trim(ptr.Mat()), Trim(m.Name_X())) : ptr.IsBlank();
        }
        if (!same) ++mixed;
    }
    std::printf("loads %d mixed %d\n", loads, mixed);
    return 0;
}

int writepairs(const QString& dir, int w, double seconds) {
    Env e;
    if (!start(dir, e)) return 93;
    rec::SetUpdateWaitMs(10000);
    QElapsedTimer t;
    t.start();
    int saves = 0, failed = 0, g = 0;
    while (t.elapsed() < qint64(seconds * 1000)) {
        TFenroTuqs mats;
        const QChar from = g % 2 ? QLatin1Char('B') : QLatin1Char('A');
        const QChar to = g % 2 ? QLatin1Char('A') : QLatin1Char('B');
        const auto r = rec::UpdateFile(
            e.dat, [&] { return rec::Reload(mats, e.dat); },
            [&] {
                int found = 0;
                for (int k = 0; k < kWriterMaterials; ++k) {
                    const QString name = QStringLiteral("W%1%2%3").arg(w).arg(from).arg(k);
                    TFenroTuq* m = mats.GetItemsByNameLot(name, kLot);
                    if (!m && g == 0) {
                        // First round: the writer's materials are made.
                        m = mats.Add();
                        m->Assign(*mats.Items(0));
                        m->SetLot(kLot);
                        m->SetNptr(1);
                    }
                    if (!m) continue;
                    m->SetName_X(QStringLiteral("W%1%2%3").arg(w).arg(to).arg(k));
                    ++found;
                }
                return found > 0;
            },
            [&] { return mats.SaveToDataAndPtrFile(e.dat, e.ptr); });
        ++saves;
        if (r != rec::UpdateResult::Saved) ++failed;
        ++g;
    }
    std::printf("saves %d failed %d\n", saves, failed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setDialogs(std::make_unique<PrintedDialogs>());
    const QStringList a = app.arguments();
    const QString usage = QStringLiteral(
        "usage: update-driver make DIR PROCS | run DIR P PATH ROUNDS [HOLD] | count DIR P | "
        "readpairs DIR SECONDS | writepairs DIR W SECONDS\n");
    if (tools::UnknownOption(a.mid(1), usage)) return 2;
    const QString cmd = a.value(1);
    const QString dir = QDir(a.value(2)).absolutePath();
    if (cmd == QLatin1String("make") && a.size() == 4) return make(dir, a[3].toInt());
    if (cmd == QLatin1String("run") && (a.size() == 6 || a.size() == 7))
        return run(dir, a[3].toInt(), a[4], a[5].toInt(), a.value(6));
    if (cmd == QLatin1String("count") && a.size() == 4) return count(dir, a[3].toInt());
    if (cmd == QLatin1String("readpairs") && a.size() == 4) return readpairs(dir, a[3].toDouble());
    if (cmd == QLatin1String("writepairs") && a.size() == 5) return writepairs(dir, a[3].toInt(), a[4].toDouble());
    QTextStream(stderr) << usage;
    return 2;
}

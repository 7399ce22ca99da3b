// Posting the receipt rows (TReceiptRows::SaveAll and its helpers).
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "engine/uFileUpdate.h"
#include "engine/uRecordFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "records/uFenroTuq.h"
#include "records/uLicenseTuq.h"
#include "uLogReceipt.h"
#include "uMatlReceiveRows.h"
#include "uRecLog.h"
#include "ugtsort.h"
#include "util/uJxUtils.h"

#include <QFileInfo>
#include <QSet>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

void errorBox(const QString& text) {
    platform::dialogs().message(text, platform::MsgKind::Error);
}

// Whether the data file holds a header and whole materials only.
bool isWhole(const QString& path) {
    const qint64 size = QFileInfo(platform::ResolveFileName(path)).size();
    const qint64 r = TFenroTuq::RecordLength;
    return size >= r && (size - r) % (r * TFenroTuq::RecordsPerItem) == 0;
}

// Loads a material data file again for a posting. A missing file is a failure when it must
// exist, else an empty collection; a file that is not whole is a failure (nothing may be
// written over what could not be read).
bool reload(TFenroTuqs& coll, const QString& path, bool mustExist) {
    if (!rec::DataFileExists(path)) {
        if (mustExist) return false;
        coll.Clear();
        return true;
    }
    if (!isWhole(path)) return false;
    return coll.LoadFromDataFile(path, false);
}

// The places new materials take in one collection during a posting: the deleted materials
// before the last live one, in file order, each once; then new ones at the end. The places are
// worked out once from the materials (the pointer file is derived from them), not per row.
class TNewPlaces {
public:
    TFenroTuq* Take(TFenroTuqs& Mats, QStringList& Reclaimed) {
        if (!m_planned) {
            m_planned = true;
            int last = -1;
            for (int i = Mats.Count() - 1; i >= 0; --i)
                if (Mats.Items(i)->IsLive()) {
                    last = i;
                    break;
                }
            for (int i = 0; i < last; ++i)
                if (!Mats.Items(i)->IsLive()) m_free.push_back(i);
        }
        while (m_next < m_free.size()) {
            const int i = m_free[m_next++];
            if (Reclaimed.contains(QString::number(i))) continue;
            Reclaimed << QString::number(i);
            return Mats.Items(i);
        }
        return Mats.Add();
    }

private:
    bool m_planned = false;
    std::vector<int> m_free;
    size_t m_next = 0;
};

void place(TFenroTuqs& Mats, TNewPlaces& Places, QStringList& Reclaimed, TFenroTuq& Copy) {
    Copy.SetNptr(1);
    Places.Take(Mats, Reclaimed)->Assign(Copy);
}

// The sort listings of the kind which, rewritten after its materials were saved to dat. When
// dat is the kind's data file they are made from the saved collection while it is being
// saved (it must not change until Saved() or the end), else read back from the kind's files.
class SortAfterSave {
public:
    SortAfterSave(const QString& which, const QString& dat, const TFenroTuqs& saved) {
        if (which.isEmpty()) return;
        m_which = which.at(0);
        const QString kindFile = TGTSORT::FilesOf(m_which).data;
        if (!kindFile.isEmpty() && QFileInfo(dat).fileName().compare(kindFile, Qt::CaseInsensitive) == 0)
            m_ahead = std::make_unique<TSortListings>(m_which, QLatin1Char('n'), saved);
    }
    // The save is over: nothing reads the collection any more once this returns.
    void Wait() {
        if (m_ahead) m_ahead->Wait();
    }
    // The save succeeded.
    void Saved() {
        if (m_ahead)
            m_ahead->Commit();
        else if (!m_which.isNull())
            TGTSORT::gtSort(QLatin1Char('o'), m_which, QLatin1Char('n'));
    }

private:
    QChar m_which;
    std::unique_ptr<TSortListings> m_ahead;
};

// One receipt line waiting for the save of its file.
struct PendingLine {
    QString which;
    TFenroTuq rec;
    float quantity = 0;
    bool older = false; // also a line of the older receipt log
};

// Writes the lines of one saved file; each log file that cannot be written is named once.
void writeLines(const TLogReceipt& logger, const std::vector<PendingLine>& lines, QSet<QString>& reported) {
    const int site = ZynSite.SerialNo, user = ZynIni.User_Number();
    auto report = [&reported](const QString& file) {
        if (reported.contains(file)) return;
        reported.insert(file);
        errorBox(QStringLiteral("Error writing %1.").arg(file));
    };
    // The receipt log takes the lines in one append (one open and lock of the shared file).
    QStringList logLines;
    logLines.reserve(qsizetype(lines.size()));
    for (const PendingLine& p : lines)
        logLines << logger.line(p.which, p.rec, p.quantity, QStringLiteral("R"), site, user);
    if (!logLines.isEmpty() && !logger.Append(logLines))
        report(logger.FullPath());
    for (const PendingLine& p : lines) {
        QString failed;
        if (p.older &&
            !TRecLog::RecLog(p.rec, p.which, QStringLiteral("w"), QString(), true, p.quantity, &failed) &&
            !failed.isEmpty())
            report(failed);
    }
}

} // namespace

bool TReceiptRows::_checkPrintReceiptsReport(bool& Update, bool& Print) {
    if (DM && DM->DirEdSpecialOptionAutoPostReceiptsRepeat()) return true;
    const bool printEnable = !(DM && DM->DirEdCustOptionDisablePrintReport());
    return FinishDialog ? FinishDialog(Update, Print, printEnable) : true;
}

void TReceiptRows::_resyncLiveRecord(TMaterialItem& Item, const TFenroTuq* Live) {
    if (Item.editMode != emEdit && Item.editMode != emView) return;
    if (!Live) return;
    Item.pMaterialData->Assign(*Live);
    Item.avail_qty = Live->Quant();
    Item.book_qty = Live->Bquant();
}

bool TReceiptRows::_saveTemplates() {
    SortAfterSave sort(FAvgOptions.Which(), FAvgOptions.SelectDatFileFullPath(), FAverageTemplateEdTuqs);
    const bool saved = FAverageTemplateEdTuqs.SaveToDataAndPtrFile(FAvgOptions.SelectDatFileFullPath(),
                                                                   FAvgOptions.SelectPtrFileFullPath());
    sort.Wait();
    if (!saved) {
        errorBox(QStringLiteral("ERROR: Failed to Save Template data."));
        return false;
    }
    setDirtyFlag(false);
    sort.Saved();
    return true;
}

bool TReceiptRows::SaveAll(bool& UpdateInventoryFiles, bool& PrintReceiptsReport) {
    bool result = false;
    bool avgAdded = false;
    bool update = UpdateInventoryFiles;
    bool print = PrintReceiptsReport;
    try {
        if (!_checkPrintReceiptsReport(update, print)) return false;
        // The files as they are now: other programs may have changed them meanwhile.
        const QString dat = FEditOptions.SelectDatFileFullPath(), ptr = FEditOptions.SelectPtrFileFullPath();
        const QString avgDat = FAvgOptions.SelectDatFileFullPath();
        // One update of both files: reloaded, posted and saved under their locks, so that no
        // other program's save lands in between and is written over. The locks go before any
        // window waits for the user.
        auto matLock = std::make_unique<rec::TFileUpdateLock>(dat);
        auto avgLock = std::make_unique<rec::TFileUpdateLock>(avgDat);
        if (!matLock->Lock() || !avgLock->Lock()) return false;
        if (!reload(FMaterialEdTuqs, dat, true)) {
            errorBox(QStringLiteral("ERROR: Failed to Refresh the latest Material data: %1").arg(dat));
            return false;
        }
        if (!reload(FAverageTemplateEdTuqs, avgDat, false)) {
            errorBox(QStringLiteral("ERROR: Failed to Refresh the latest Material data: %1").arg(avgDat));
            return false;
        }
        const TLogReceipt logger;
        QStringList matReclaim, avgReclaim;
        const QString which = FEditOptions.Which(), avgWhich = FAvgOptions.Which();

        // The first live material of each row's name and lot, found in one pass over the
        // materials (only the rows' keys are held).
        std::vector<QByteArray> rowKeys(static_cast<size_t>(Count()));
        std::unordered_map<std::string_view, int> live;
        for (int i = 0; i < Count(); ++i) {
            const TMaterialItem& e = *FMaterialList[size_t(i)];
            if (e.editMode != emEdit && e.editMode != emView) continue;
            rowKeys[size_t(i)] = receipt::MaterialKey(e.name, e.lot);
            live.emplace(std::string_view(rowKeys[size_t(i)].constData(), size_t(rowKeys[size_t(i)].size())), -1);
        }
        if (!live.empty()) {
            char buf[receipt::MaterialKeyBytes];
            const int count = FMaterialEdTuqs.Count();
            for (int i = 0; i < count; ++i) {
                // The materials are far apart in memory: the fields of one a few places ahead
                // are fetched while this one is looked at.
                if (i + 16 < count) {
                    const TFenroTuq* ahead = FMaterialEdTuqs.Items(i + 16);
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead->StoredBytes() + TFenroTuq::RecordLength * TFenroTuq::Name_XAt.record +
                                       TFenroTuq::Name_XAt.offset);
                }
                const TFenroTuq& m = *FMaterialEdTuqs.Items(i);
                if (!m.IsLive()) continue;
                const auto it = live.find(std::string_view(buf, size_t(receipt::MaterialKeyInto(m, buf))));
                if (it != live.end() && it->second < 0) it->second = i;
            }
        }
        TNewPlaces matPlaces, avgPlaces;
        auto findLive = [&](int row) -> TFenroTuq* {
            const QByteArray& key = rowKeys[size_t(row)];
            const auto it = live.find(std::string_view(key.constData(), size_t(key.size())));
            if (it == live.end() || it->second < 0) return nullptr;
            TFenroTuq* m = FMaterialEdTuqs.Items(it->second);
            return m->IsLive() ? m : nullptr;
        };

        // The lot-tag numbers of the new materials, drawn at once.
        int newCount = 0;
        for (const auto& e : FMaterialList)
            if (e->editMode == emAdd) ++newCount;
        const QStringList lics = LicTuq.GetNextLics(newCount);
        int nextLic = 0;

        std::vector<PendingLine> matLines, avgLines;
        QSet<int> toAverage; // entries bound for the average file
        QStringList notOnFile;
        QSet<int> notPosted; // entries named in the "not posted" message
        // The keys of the materials this posting adds, and whether each went to the average
        // file: a later row of the same name and lot receives into that new material.
        std::unordered_map<std::string, bool> added;
        std::vector<int> unfound; // rows whose material was not on file before this posting
        // A receipt of a material on file (rec: its live record, or none).
        auto receiveOnFile = [&](int i, TFenroTuq* rec, bool average) {
            TMaterialItem& e = *FMaterialList[size_t(i)];
            TFenroTuq& copy = *e.pMaterialData;
            _resyncLiveRecord(e, rec);
            if (e.editMode != emView) return;
            if (update) {
                e.avail_qty += e.totalRecv;
                e.book_qty += e.totalRecv;
                copy.SetQuant(e.avail_qty);
                copy.SetBquant(e.book_qty);
            }
            if (rec) {
                rec->Assign(copy);
                if (average)
                    avgLines.push_back({avgWhich, copy, e.totalRecv, false});
                else
                    matLines.push_back({which, copy, e.totalRecv, false});
            } else {
                notOnFile << QStringLiteral("%1 %2").arg(e.name, e.lot);
                notPosted.insert(i);
            }
        };
        for (int i = 0; i < Count(); ++i) {
            TMaterialItem& e = *FMaterialList[size_t(i)];
            TFenroTuq& copy = *e.pMaterialData;
            switch (e.editMode) {
            case emEdit:
            case emView: {
                TFenroTuq* rec = findLive(i);
                if (!rec) {
                    // Perhaps a material this posting adds: looked for once all are placed.
                    unfound.push_back(i);
                    break;
                }
                receiveOnFile(i, rec, false);
                break;
            }
            case emAdd: {
                copy.SetZyn_Lic_No(lics.value(nextLic++));
                copy.SetQuant(e.avail_qty);
                copy.SetBquant(e.book_qty);
                if (IsSameText(e.lot.trimmed(), QStringLiteral("AVERAGE"))) {
                    e.lot = QStringLiteral("AVERAGE");
                    copy.SetLot(e.lot);
                    place(FAverageTemplateEdTuqs, avgPlaces, avgReclaim, copy);
                    avgAdded = true;
                    toAverage.insert(i);
                    avgLines.push_back({avgWhich, copy, e.totalRecv, false});
                    added.emplace(receipt::MaterialKey(e.name, e.lot).toStdString(), true);
                } else {
                    place(FMaterialEdTuqs, matPlaces, matReclaim, copy);
                    matLines.push_back({which, copy, e.totalRecv, true});
                    added.emplace(receipt::MaterialKey(e.name, e.lot).toStdString(), false);
                }
                break;
            }
            default:
                break;
            }
        }
        // The rows not found on file: a material this posting added takes them as a
        // material on file; the others were deleted or renamed meanwhile.
        for (int i : unfound) {
            const TMaterialItem& e = *FMaterialList[size_t(i)];
            const auto it = added.find(receipt::MaterialKey(e.name, e.lot).toStdString());
            TFenroTuq* rec = nullptr;
            if (it != added.end()) {
                TFenroTuqs& coll = it->second ? FAverageTemplateEdTuqs : FMaterialEdTuqs;
                const int at =
                    receipt::IndexOfLive(coll, e.name, it->second ? QStringLiteral("AVERAGE") : e.lot);
                if (at >= 0) rec = coll.Items(at);
                if (rec && it->second) toAverage.insert(i);
            }
            receiveOnFile(i, rec, it != added.end() && it->second);
        }

        // The sort listings are made while the materials are saved.
        rec::BeforeUpdateSave(dat);
        SortAfterSave sort(which, dat, FMaterialEdTuqs);
        const bool matSaved = FMaterialEdTuqs.SaveToDataAndPtrFile(dat, ptr);
        sort.Wait();
        matLock.reset();
        if (matSaved) {
            result = true;
            setDirtyFlag(false);
            bool templatesSaved = true;
            if (avgAdded) templatesSaved = _saveTemplates();
            avgLock.reset();
            QSet<QString> reported;
            writeLines(logger, matLines, reported);
            sort.Saved();
            if (avgAdded) {
                if (templatesSaved) writeLines(logger, avgLines, reported);
                result = templatesSaved;
            }
            if (!notOnFile.isEmpty())
                platform::dialogs().message(
                    QStringLiteral(
                        "These receipts were not posted: their materials are no longer on file.\n") +
                        notOnFile.join(QLatin1Char('\n')),
                    platform::MsgKind::Warning);
            if ((print || (DM && DM->DirEdCustOptionDisablePrintReport())) && ReceiptsReport) {
                // The report lists what was posted.
                std::vector<TMaterialItem*> items;
                for (int i = 0; i < Count(); ++i)
                    if (!notPosted.contains(i)) items.push_back(FMaterialList[size_t(i)].get());
                ReceiptsReport(items);
            }
            if (!templatesSaved) {
                // The material file holds its rows: only the rows of the average file stay.
                for (int i = Count() - 1; i >= 0; --i)
                    if (!toAverage.contains(i)) DeleteEntry(i + 1);
                setDirtyFlag(true);
            }
        } else {
            avgLock.reset();
            errorBox(QStringLiteral("ERROR: Failed to Save Material data."));
            result = false;
        }
        PrintReceiptsReport = print;
        UpdateInventoryFiles = update;
    } catch (const std::exception& e) {
        errorBox(QStringLiteral("ERROR: Failed to Save data: ") + QString::fromLocal8Bit(e.what()));
        result = false;
    }
    return result;
}

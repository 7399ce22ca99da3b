// The material data module's search filters and outputs: the search export, the spooled
// search report, and the receipts and delete reports.
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/FormatSettings.h"
#include "uSearchOutput.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QFile>
#include <QGuiApplication>

namespace {

// The busy cursor while an output runs.
class BusyCursor {
public:
    // The cast fails when there is no application object or only a core one, so outputs also run
    // without a user interface. The answer is kept in m_on, so the destructor restores the cursor
    // only if this constructor set one.
    BusyCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (m_on) QGuiApplication::restoreOverrideCursor();
    }
    // Override cursors form a stack in Qt: a copy would restore twice for one set and take away a
    // cursor that other code had put on.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_on;
};

// Pads each part to two digits: with ":" as the separator, five past nine and three seconds gives
// "09:05:03", or "09:05" without seconds.
QString timeText(const QTime& t, bool seconds) {
    const QChar sep = platform::formatSettings().TimeSeparator;
    QString s = QStringLiteral("%1%2%3")
                    .arg(t.hour(), 2, 10, QLatin1Char('0'))
                    .arg(sep)
                    .arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (seconds) s += sep + QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
    return s;
}

// The spool file of the receipts and delete reports.
QString reportFileName(bool toDisk) {
    // Callers pass the same flag here and to finishReport, so the name goes with how the report
    // ends.
    return toDisk ? QStringLiteral("disk.dmp") : QStringLiteral("Spool.txt");
}

// With custom option 57 the report is saved as it is and not shown; else saved, shown, emptied.
void finishReport(TSpoolFile& spool, bool toDisk) {
    spool.BlankLine();
    if (toDisk)
        spool.Save(QString(), false);
    else
        spool.Show(true, true);
}

// The materials a search outputs, read as the data module's sorted list reads the kind (the
// same files, messages and results) but keeping only what the output needs: the live
// materials with a name that the filters take (all of them with SelectAll), in the order of
// the options' sort label. Listed counts every live material with a name. The files are read
// record by record, so a large file is never held whole.
bool loadSearchResults(TFenroOptions& SearchOptions, const searchout::TSearchFilterSet& Filters,
                       bool SelectAll, TFenroTuqs& Matches, TMaterialList& List, int& Listed) {
    constexpr int R = TFenroTuq::RecordLength;
    const bool expired = SearchOptions.FileType() == ftExpiredMaterial;
    const QString home = IncludeTrailingPathDelimiter(ZynIni.HomeDir());
    const QString sortBy = SearchOptions.Sort();
    Listed = 0;
    bool result = false;
    const int files = SearchOptions.TuqFileCount();
    for (int n = 0; n < files; ++n) {
        // SelectDatFile names the file of the index set here, so this must come first. The
        // caller's options are changed and stay at the last file tried.
        SearchOptions.SetnTuqFileIdx(n);
        const QString file = home + SearchOptions.SelectDatFile();
        // A missing file ends the whole search, even after earlier files gave matches, while a
        // missing file of expired materials is just passed over. After false the contents of
        // Matches and List may be partial, and both outputs drop them.
        if (!platform::FileExistsAnyCase(file)) {
            if (expired) continue;
            platform::dialogs().message(QStringLiteral("ERROR: File Not Found: ") + file,
                                        platform::MsgKind::Error);
            return false;
        }
        // Held to the end of this pass of the loop, so it covers the existence check, the reader
        // and the mapping below.
        const platform::FolderReadLock folder(file);
        if (!rec::DataFileExists(folder.fileToRead(file))) {
            platform::ShowMessage(rec::MissingFileMessage(file));
            continue;
        }
        const auto readError = [&](const QString& err) {
            platform::ShowMessage(QStringLiteral("Error reading %1: %2").arg(file, err));
        };
        rec::RecordFileReader in(R, TFenroTuq::RecordsPerItem);
        if (!in.open(file, &folder)) {
            readError(in.errorString());
            continue;
        }
        rec::ReportPartialRecord(in, file, platform::ShowMessage);
        // What this file adds counts only when the file loads (its last record reads).
        std::vector<std::pair<int, TFenroTuq>> taken;
        int listed = 0;
        // A file without records counts as loaded at once. Otherwise ok turns true only when
        // onItem runs, so a file whose records make up no whole item adds nothing.
        bool ok = in.recordCount() == 0;
        int index = 0;
        TFenroTuq m;
        const auto onItem = [&](const unsigned char* block) {
            // Each item read sets ok and each read error clears it, so the last one decides: of
            // five items, an error at the third loses just that one, but an error at the fifth
            // drops the whole file.
            ok = true;
            // Deleted, unnamed and unreadable items advance index too, so i stays the item's
            // position in the file, which List.Add receives below.
            const int i = index++;
            if (rec::getWord(block) != 1) return; // deleted: not even decoded
            m.LoadStored(block);
            if (!m.IsLive() || Trim(m.Name_X()).isEmpty()) return;
            ++listed;
            if (SelectAll || Filters.Includes(m)) taken.emplace_back(i, m);
        };
        // The file mapped where the system allows it (no copy of a large file), else read.
        const qint64 items = in.itemCount();
        const qint64 itemBytes = qint64(R) * TFenroTuq::RecordsPerItem;
        // The mapping lasts only as long as this QFile, so it is declared outside the condition
        // and outlives the loop over the items.
        QFile mapped(platform::ResolveFileName(folder.fileToRead(file)));
        const uchar* base =
            items > 0 && mapped.open(QIODevice::ReadOnly) ? mapped.map(0, R + items * itemBytes) : nullptr;
        // One record of R bytes stands before the items, so item 2 starts at R + 2 * itemBytes.
        // The mapped length ends exactly after the last item.
        if (base) {
            for (qint64 k = 0; k < items; ++k)
                onItem(base + R + k * itemBytes);
        } else {
            in.forEachItem(onItem, [&](const QString& err) {
                readError(err);
                ok = false;
                ++index;
            });
        }
        // Drops both the taken materials and the count of a file that did not load, which is why
        // they were gathered in locals first.
        if (!ok) continue;
        // One loaded file is enough for success, even if no material matched, so callers can tell
        // an empty search from a failed one.
        result = true;
        Listed += listed;
        Matches.reserve(Matches.Count() + int(taken.size()));
        for (auto& [i, t] : taken) {
            // The list item keeps a pointer to this copy, which the outputs read back as
            // pMaterialData, so Matches must outlive List.
            TFenroTuq* kept = Matches.Add();
            *kept = t;
            TMaterialItem* e = List.Add(kept, i);
            e->name = kept->Name_X();
            e->lot = kept->Lot();
            e->accptr = TDM::DTrim(kept->Acct());
            e->SetSortKey(sortBy);
        }
    }
    // Sorted once after the last file, so materials from different files are interleaved by the
    // sort key and not grouped by file.
    if (result) List.Sort();
    return result;
}

} // namespace

bool TDM::IsInRange(const TFenroSearchFilter& Filter, const QString& FieldStr) {
    return searchout::IsInRange(Filter, FieldStr);
}

// Builds a filter set for this single question. For many records build the set once and ask it
// repeatedly, as the two outputs do.
bool TDM::_includeRecord(const TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries,
                         const TMaterialItem& materialItem) {
    return searchout::TSearchFilterSet(SearchOptions, pFilterChemistries).Includes(materialItem);
}

bool TDM::OutputSearchResults(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries) {
    return SearchOptions.ExportFlag() ? OutputSearchResults_Export(SearchOptions, pFilterChemistries)
                                      : OutputSearchResults_Spool(SearchOptions, pFilterChemistries);
}

bool TDM::LaunchExcel(const QString& FileName) {
    return ExeNonZyn(FileName, QString(), Cur_User);
}

// Loads the matches, writes them as a CSV file and opens that file. False means that loading,
// writing or launching failed.
bool TDM::OutputSearchResults_Export(TFenroOptions& SearchOptions,
                                     const TFilterChemList& pFilterChemistries) {
    const BusyCursor busy;
    const searchout::TSearchFilterSet filters(SearchOptions, pFilterChemistries);
    TFenroTuqs source;
    TMaterialList list;
    int listed = 0;
    if (!loadSearchResults(SearchOptions, filters, SearchOptions.SelectAllRecords(), source, list, listed))
        return false;

    const QString fileName = ZynUsr() + QStringLiteral("Search.csv");
    // One clock reading serves both the date and the time, so a run at midnight cannot pair one
    // day's date with the next day's time.
    const QDateTime now = LogClock();
    searchout::ExportContext ctx = searchout::MakeExportContext(SearchOptions);
    ctx.runDate = platform::FormatDatePattern(now.date(), QStringLiteral("mm/dd/yyyy"));
    ctx.runTime = timeText(now.time(), true);
    // A borrowed pointer: the list stays with the data module.
    ctx.vendors = FVendorList.get();
    ctx.siteNumber = ZynSite.SerialNo;

    platform::AtomicFile out(fileName);
    bool ok = out.open();
    QByteArray buf;
    // Lines gather in buf and go out once it reaches 1 << 20 = 1048576 bytes. The buffer is
    // cleared even after a failed write, so memory stays bounded while ok remembers the failure.
    const auto put = [&](const QStringList& cells) {
        buf += platform::toAnsi(searchout::CsvLine(cells));
        buf += "\r\n";
        if (buf.size() >= (1 << 20)) {
            ok = ok && out.write(buf);
            buf.clear();
        }
    };
    if (ok) {
        put(searchout::ExportHeader(ctx));
        for (int i = 0; i < list.Count(); ++i) {
            put(searchout::ExportCells(ctx, *list.Items(i)->pMaterialData));
        }
        // Writes what is left in buf before the commit. After any failed step the short circuit
        // skips the commit.
        ok = ok && out.write(buf) && out.commit();
    }
    if (!ok) {
        platform::dialogs().message(
            QStringLiteral("The export file is currently in use: [%1]\rClose file and retry.").arg(fileName),
            platform::MsgKind::Warning);
        return false;
    }
    // listed counts materials before the filters: with 50 listed and none matching, the file
    // holding just the header row is still opened, and the message comes only when there was
    // nothing to filter.
    if (listed == 0) {
        platform::dialogs().message(QStringLiteral("No records found to export..."),
                                    platform::MsgKind::Information);
        return true;
    }
    return LaunchExcel(fileName);
}

bool TDM::OutputSearchResults_Spool(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries) {
    const BusyCursor busy;
    const searchout::TSearchFilterSet filters(SearchOptions, pFilterChemistries);
    TFenroTuqs source;
    TMaterialList list;
    int listed = 0;
    if (!loadSearchResults(SearchOptions, filters, SearchOptions.SelectAllRecords(), source, list, listed))
        return false;

    const QDateTime now = LogClock();
    const QString runDate = platform::ShortDateText(now.date());
    const QString runTime = timeText(now.time(), false);
    TSpoolFile spool;
    // The pager calls this for its page headers and the lambda holds references, so runDate and
    // runTime must stay alive as long as the pager.
    searchout::TReportPager pager(
        spool, [&](int page) { return searchout::SearchReportHeader(page, runDate, runTime); });
    pager.Start();

    // The combined list of every year file, each material once.
    double available = 0, reserved = 0;
    int no = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TMaterialItem& e = *list.Items(i);
        const TFenroTuq* m = e.pMaterialData;
        // Name, lot and account switch together, so a line never mixes the record's texts with
        // those of the list item.
        const bool blankName = Trim(m->Name_X()).isEmpty();
        pager.Line(searchout::SearchReportLine(++no, blankName ? e.name : m->Name_X(),
                                               blankName ? e.lot : m->Lot(), blankName ? e.accptr : m->Acct(),
                                               m->Class_X(), m->Quant(), m->Res(), m->Loc()));
        available += m->Quant();
        reserved += m->Res();
        // These lines pass through the pager before EndOfRecord, so they belong to the material's
        // record when pages are divided.
        if (SearchOptions.DisplayMaterialAnalysis)
            for (const QString& l : searchout::SearchReportAnalysis(*m))
                pager.Line(l);
        pager.EndOfRecord();
    }
    // Totals go straight to the spool, past the pager, which therefore does not count these lines.
    for (const QString& l : searchout::SearchReportTotals(available, reserved))
        spool.Write(l);
    spool.BlankLine();
    spool.Show(true, true);
    return true;
}

// Collects the pointers in list order for the overload below; the materials stay owned as before.
bool TDM::OutputReceiptsReport_Spool(const TMaterialList& MaterialList) {
    std::vector<TMaterialItem*> items;
    items.reserve(size_t(MaterialList.Count()));
    for (int i = 0; i < MaterialList.Count(); ++i)
        items.push_back(MaterialList.Items(i));
    return OutputReceiptsReport_Spool(items);
}

bool TDM::OutputReceiptsReport_Spool(const std::vector<TMaterialItem*>& MaterialList) {
    const BusyCursor busy;
    const bool toDisk = FDirEdCustOptionDisablePrintReport;
    const QDateTime now = LogClock();
    const QString runDate = platform::ShortDateText(now.date());
    const QString runTime = timeText(now.time(), false);
    const QString company = DirectTuq.Cname();
    TSpoolFile spool(reportFileName(toDisk));
    searchout::TReportPager pager(
        spool, [&](int page) { return searchout::ReceiptsReportHeader(page, company, runDate, runTime); });
    pager.Start();
    float received = 0, book = 0;
    double value = 0;
    int no = 0;
    for (const TMaterialItem* e : MaterialList) {
        // Entries without material data are passed over before ++no, so the printed numbers have
        // no gaps.
        if (!e || !e->pMaterialData) continue;
        pager.Line(searchout::ReceiptsReportLine(++no, e->name, e->lot, DTrim(e->accptr),
                                                 ZynFloatStr(FInvQtyOpt, e->totalRecv),
                                                 ZynFloatStr(FInvQtyOpt, e->book_qty), e->receiptValue));
        received += e->totalRecv;
        book += e->book_qty;
        // The total is built from quantity times costper and not from the receiptValue printed on
        // the line: 100 at 2.5 adds 250.
        value += double(e->totalRecv * e->costper);
        pager.EndOfRecord();
    }
    // An empty list gets headers and no totals. The test looks at the list itself, so one whose
    // entries were all passed over still prints totals of zero.
    if (!MaterialList.empty())
        for (const QString& l : searchout::ReceiptsReportTotals(ZynFloatStr(FInvQtyOpt, received),
                                                                ZynFloatStr(FInvQtyOpt, book), value))
            spool.Write(l);
    finishReport(spool, toDisk);
    return true;
}

// Runs like the receipts report, but the entries are held by value, so there is no null check, and
// no totals are kept.
bool TDM::OutputDeleteReport_Spool(const std::vector<TDeletedMatItem>& MaterialDeleteList) {
    const BusyCursor busy;
    const bool toDisk = FDirEdCustOptionDisablePrintReport;
    const QDateTime now = LogClock();
    const QString runDate = platform::ShortDateText(now.date());
    const QString runTime = timeText(now.time(), false);
    const QString company = DirectTuq.Cname();
    TSpoolFile spool(reportFileName(toDisk));
    searchout::TReportPager pager(
        spool, [&](int page) { return searchout::DeleteReportHeader(page, company, runDate, runTime); });
    pager.Start();
    int no = 0;
    for (const TDeletedMatItem& d : MaterialDeleteList) {
        pager.Line(searchout::DeleteReportLine(++no, d.Name, d.LotNo, d.FileName, d.ClassCode, d.BookQty,
                                               d.ReceivedDate, d.LastUsedDate));
        pager.EndOfRecord();
    }
    finishReport(spool, toDisk);
    return true;
}

// The material data module's search filters and outputs: the search export, the spooled
// search report, and the receipts and delete reports.
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynSite.h"
#include "dmFenro.h"
#include "forms/uSpool.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "uSearchOutput.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QGuiApplication>

namespace {

// The busy cursor while an output runs.
class BusyCursor {
public:
    BusyCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (m_on) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_on;
};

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

} // namespace

bool TDM::IsInRange(const TFenroSearchFilter& Filter, const QString& FieldStr) {
    return searchout::IsInRange(Filter, FieldStr);
}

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

bool TDM::OutputSearchResults_Export(TFenroOptions& SearchOptions,
                                     const TFilterChemList& pFilterChemistries) {
    const BusyCursor busy;
    TFenroTuqs source;
    TMaterialList list;
    if (!_loadandSortData(SearchOptions, source, list)) return false;

    const QString fileName = ZynUsr() + QStringLiteral("Search.csv");
    const QDateTime now = LogClock();
    searchout::ExportContext ctx = searchout::MakeExportContext(SearchOptions);
    ctx.runDate = platform::FormatDatePattern(now.date(), QStringLiteral("mm/dd/yyyy"));
    ctx.runTime = timeText(now.time(), true);
    ctx.vendors = FVendorList.get();
    ctx.siteNumber = ZynSite.SerialNo;
    const searchout::TSearchFilterSet filters(SearchOptions, pFilterChemistries);
    const bool all = SearchOptions.SelectAllRecords();

    platform::AtomicFile out(fileName);
    bool ok = out.open();
    QByteArray buf;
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
            const TMaterialItem& e = *list.Items(i);
            if (!e.pMaterialData || !e.pMaterialData->IsLive()) continue;
            if (!all && !filters.Includes(e)) continue;
            put(searchout::ExportCells(ctx, *e.pMaterialData));
        }
        ok = ok && out.write(buf) && out.commit();
    }
    if (!ok) {
        platform::dialogs().message(
            QStringLiteral("The export file is currently in use: [%1]\rClose file and retry.").arg(fileName),
            platform::MsgKind::Warning);
        return false;
    }
    if (list.Count() == 0) {
        platform::dialogs().message(QStringLiteral("No records found to export..."),
                                    platform::MsgKind::Information);
        return true;
    }
    return LaunchExcel(fileName);
}

bool TDM::OutputSearchResults_Spool(TFenroOptions& SearchOptions, const TFilterChemList& pFilterChemistries) {
    const BusyCursor busy;
    TFenroTuqs source;
    TMaterialList list;
    if (!_loadandSortData(SearchOptions, source, list)) return false;

    const QDateTime now = LogClock();
    const QString runDate = platform::ShortDateText(now.date());
    const QString runTime = timeText(now.time(), false);
    TSpoolFile spool;
    searchout::TReportPager pager(
        spool, [&](int page) { return searchout::SearchReportHeader(page, runDate, runTime); });
    pager.Start();

    // The combined list of every year file, each material once.
    const searchout::TSearchFilterSet filters(SearchOptions, pFilterChemistries);
    const bool all = SearchOptions.SelectAllRecords();
    double available = 0, reserved = 0;
    int no = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TMaterialItem& e = *list.Items(i);
        const TFenroTuq* m = e.pMaterialData;
        if (!m || !m->IsLive()) continue;
        if (!all && !filters.Includes(e)) continue;
        const bool blankName = Trim(m->Name_X()).isEmpty();
        pager.Line(searchout::SearchReportLine(++no, blankName ? e.name : m->Name_X(),
                                               blankName ? e.lot : m->Lot(), blankName ? e.accptr : m->Acct(),
                                               m->Class_X(), m->Quant(), m->Res(), m->Loc()));
        available += m->Quant();
        reserved += m->Res();
        if (SearchOptions.DisplayMaterialAnalysis)
            for (const QString& l : searchout::SearchReportAnalysis(*m))
                pager.Line(l);
        pager.EndOfRecord();
    }
    for (const QString& l : searchout::SearchReportTotals(available, reserved))
        spool.Write(l);
    spool.BlankLine();
    spool.Show(true, true);
    return true;
}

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
        if (!e || !e->pMaterialData) continue;
        pager.Line(searchout::ReceiptsReportLine(++no, e->name, e->lot, DTrim(e->accptr),
                                                 ZynFloatStr(FInvQtyOpt, e->totalRecv),
                                                 ZynFloatStr(FInvQtyOpt, e->book_qty), e->receiptValue));
        received += e->totalRecv;
        book += e->book_qty;
        value += double(e->totalRecv * e->costper);
        pager.EndOfRecord();
    }
    if (!MaterialList.empty())
        for (const QString& l : searchout::ReceiptsReportTotals(ZynFloatStr(FInvQtyOpt, received),
                                                                ZynFloatStr(FInvQtyOpt, book), value))
            spool.Write(l);
    finishReport(spool, toDisk);
    return true;
}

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

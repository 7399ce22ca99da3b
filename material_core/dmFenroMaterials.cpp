// The material data module's loading, listing, copying and deleting of materials.
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "engine/uFileUpdate.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/FormatSettings.h"
#include "records/uDfpTuq.h"
#include "records/uLicenseTuq.h"
#include "records/uMatPtrTuq.h"
#include "uMatLog.h"
#include "uMtdLog.h"
#include "ugtsort.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>
#include <future>

namespace {

// A list entry for material m at i, listed by its pointer entry p under name.
void addListed(TMaterialList& list, TFenroTuq* m, int i, const TMatPtrTuq& p, const QString& name,
               const QString& sortBy) {
    TMaterialItem* e = list.Add(m, i);
    e->name = name;
    e->lot = p.LotField().trimmedRight();
    e->accptr = Trim(p.AccPtrField().trimmedRight());
    e->SetSortKey(sortBy);
}

QString homeDir() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir());
}

// The first character of the kind's letter ("m" for the material file).
QChar kindLetter(const TFenroOptions& o) {
    const QString w = o.Which();
    return w.isEmpty() ? QChar(QLatin1Char(' ')) : w.at(0);
}

// Whether dat and ptr are the data and pointer file the sort listings of kind are made from.
bool areKindFiles(QChar kind, const QString& dat, const QString& ptr) {
    const TGTSORT::KindFiles own = TGTSORT::FilesOf(kind);
    if (own.data.isEmpty()) return false;
    const auto same = [](const QString& a, const QString& b) {
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    return same(dat, homeDir() + own.data) && same(ptr, homeDir() + own.ptr);
}

// IsSameText of a stored text and a text; stored bytes that are all ASCII are compared as
// they are, without making a text of them first.
template <class Stored> bool sameText(const Stored& stored, const QString& text) {
    const auto* p = reinterpret_cast<const uchar*>(stored.data());
    qsizetype n1 = stored.size();
    while (n1 > 0 && p[n1 - 1] <= 0x20)
        --n1;
    for (qsizetype i = 0; i < n1; ++i)
        if (p[i] >= 0x80) return IsSameText(platform::fromAnsi(stored.data(), stored.size()), text);
    qsizetype n2 = text.size();
    while (n2 > 0 && text.at(n2 - 1).unicode() <= 0x20)
        --n2;
    if (n1 != n2) return false;
    const auto lower = [](ushort c) { return (c >= 'A' && c <= 'Z') ? ushort(c + 32) : c; };
    const QChar* t = text.constData();
    for (qsizetype i = 0; i < n1; ++i)
        if (lower(p[i]) != lower(t[i].unicode())) return false;
    return true;
}

bool sameNameLot(const TFenroTuq& m, const QString& name, const QString& lot) {
    return sameText(m.Name_XBytes(), name) && sameText(m.LotBytes(), lot);
}

// The first live material of the collection with this name and lot.
TFenroTuq* firstLive(const TFenroTuqs& c, const QString& name, const QString& lot) {
    for (int i = 0; i < c.Count(); ++i) {
        TFenroTuq* m = c.Items(i);
        if (m->IsLive() && sameNameLot(*m, name, lot)) return m;
    }
    return nullptr;
}

// A hash of a name and lot that texts equal by IsSameText share (trailing blanks and control
// characters left out, A-Z as a-z); the stored bytes and the texts give the same hash, since
// every character beyond ASCII counts alike.
class NameLotHasher {
public:
    void add(ushort c) {
        if (c >= 'A' && c <= 'Z') c = ushort(c + 32);
        if (c > 0x7f) c = 0x80;
        h = (h ^ c) * 1099511628211ull;
    }
    quint64 h = 14695981039346656037ull;
};

template <class Char> qsizetype trimmedLength(const Char* p, qsizetype n) {
    while (n > 0 && quint32(p[n - 1]) <= 0x20)
        --n;
    return n;
}

quint64 nameLotHash(rec::TextBytes name, rec::TextBytes lot) {
    NameLotHasher x;
    const auto* n = reinterpret_cast<const unsigned char*>(name.data());
    for (qsizetype i = 0, e = trimmedLength(n, name.size()); i < e; ++i)
        x.add(n[i]);
    x.add(0x1f);
    const auto* l = reinterpret_cast<const unsigned char*>(lot.data());
    for (qsizetype i = 0, e = trimmedLength(l, lot.size()); i < e; ++i)
        x.add(l[i]);
    return x.h;
}

quint64 nameLotHash(const QString& name, const QString& lot) {
    NameLotHasher x;
    const ushort* n = name.utf16();
    for (qsizetype i = 0, e = trimmedLength(n, name.size()); i < e; ++i)
        x.add(n[i]);
    x.add(0x1f);
    const ushort* l = lot.utf16();
    for (qsizetype i = 0, e = trimmedLength(l, lot.size()); i < e; ++i)
        x.add(l[i]);
    return x.h;
}

// What a soft delete changes in a material, as stored: the in-use word, the delete date and
// where the deletion came from. Taken from a record before it is deleted, it puts the record
// back byte for byte.
struct DeletionFields {
    quint16 nptr = 0;
    rec::FixedText<8> date;
    rec::Letter from;

    static DeletionFields Of(TFenroTuq& m) { return {m.Nptr(), m.Del_DateField(), m.Del_FromField()}; }
    // The fields of a material deleted on that date by this program.
    static DeletionFields Deleted(const QString& deleteDate) {
        DeletionFields f;
        f.date.set(deleteDate);
        f.from.set(QStringLiteral("m"));
        return f;
    }
    void PutInto(TFenroTuq& m) const {
        m.SetNptr(nptr);
        m.SetDel_DateField(date);
        m.SetDel_FromField(from);
    }
};

} // namespace

bool TDM::HoldsKind(const TFenroOptions& Options) const {
    return MatPtrTuqs.IsLoaded && FenroTuqs.IsLoaded && !FHeldPtrFile.isEmpty() &&
           FHeldPtrFile == Options.SelectPtrFileFullPath() && FHeldDatFile == Options.SelectDatFileFullPath();
}

bool TDM::GetData(TFenroOptions& FenroOptions) {
    FPtrFile = FenroOptions.SelectPtrFileFullPath();
    FDatFile = FenroOptions.SelectDatFileFullPath();
    if (!DfpDatTuqs.IsLoaded) DfpDatTuqs.Execute(homeDir() + QStringLiteral("dfp.tuq"), false);
    // Both files of one commit of another program's save.
    const rec::PairLoad pair(FDatFile);
    if (platform::FileExistsAnyCase(FPtrFile)) {
        // A load that fails leaves the collection empty: it then holds no file.
        FHeldPtrFile = MatPtrTuqs.Execute(FPtrFile, false) ? FPtrFile : QString();
    }
    bool loaded = false;
    if (platform::FileExistsAnyCase(FDatFile)) {
        loaded = FenroTuqs.Execute(FDatFile, false);
        FHeldDatFile = loaded ? FDatFile : QString();
    }
    return loaded;
}

bool TDM::ReadTUQFiles(TFenroOptions& FenroOptions) {
    const QString ptr = FenroOptions.SelectPtrFileFullPath();
    const QString dat = FenroOptions.SelectDatFileFullPath();
    if (!platform::FileExistsAnyCase(ptr) || !platform::FileExistsAnyCase(dat)) return false;
    const rec::PairLoad pair(dat);
    if (!MatPtrTuqs.Execute(ptr, false)) {
        FHeldPtrFile.clear();
        return false;
    }
    FHeldPtrFile = ptr;
    const bool loaded = FenroTuqs.Execute(dat, false);
    FHeldDatFile = loaded ? dat : QString();
    return loaded;
}

bool TDM::RefreshTUQFiles(TFenroOptions& FenroOptions) {
    const QString ptr = FenroOptions.SelectPtrFileFullPath();
    const QString dat = FenroOptions.SelectDatFileFullPath();
    if (HoldsKind(FenroOptions) && FenroTuqs.LoadedStamp.valid() && MatPtrTuqs.LoadedStamp.valid() &&
        FenroTuqs.LoadedStamp == rec::StampOfFile(dat) && MatPtrTuqs.LoadedStamp == rec::StampOfFile(ptr))
        return true;
    return ReadTUQFiles(FenroOptions);
}

bool TDM::_loadandSortData(TFenroOptions& SearchOptions, TFenroTuqs& SourceFenroTuqList,
                           TMaterialList& SortMaterialList) {
    const bool expired = SearchOptions.FileType() == ftExpiredMaterial;
    const QString sortBy = SearchOptions.Sort();
    bool result = false;
    const int files = SearchOptions.TuqFileCount();
    for (int n = 0; n < files; ++n) {
        SearchOptions.SetnTuqFileIdx(n);
        const QString file = homeDir() + SearchOptions.SelectDatFile();
        if (!platform::FileExistsAnyCase(file)) {
            if (expired) continue;
            platform::dialogs().message(QStringLiteral("ERROR: File Not Found: ") + file, platform::MsgKind::Error);
            return false;
        }
        // Each year of the expired kind stays in a collection of its own, kept by the list.
        TFenroTuqs* source = &SourceFenroTuqList;
        std::unique_ptr<TFenroTuqs> year;
        if (expired) {
            year = std::make_unique<TFenroTuqs>();
            source = year.get();
        }
        if (!source->Execute(file, false)) continue;
        SortMaterialList.Reserve(SortMaterialList.Count() + source->Count());
        for (int i = 0; i < source->Count(); ++i) {
            TFenroTuq* m = source->Items(i);
            if (!m->IsLive() || Trim(m->Name_X()).isEmpty()) continue;
            TMaterialItem* e = SortMaterialList.Add(m, i);
            e->name = m->Name_X();
            e->lot = m->Lot();
            e->accptr = DTrim(m->Acct());
            e->SetSortKey(sortBy);
        }
        if (year) SortMaterialList.HoldCollection(std::move(year));
        result = true;
    }
    if (result) SortMaterialList.Sort();
    return result;
}

bool TDM::MaterialExists(QString& MaterialName, QString& LotNumber, TMatPtrTuq*& MatPtrTuq) {
    MatPtrTuq = nullptr;
    if (!MatPtrTuqs.IsLoaded) return false;
    TMatPtrTuq* e = MatPtrTuqs.GetItemsByNameLot(MaterialName, LotNumber);
    if (!e) return false;
    MatPtrTuq = e;
    MaterialName = TrimRight(e->Mat());
    LotNumber = TrimRight(e->Lot());
    return true;
}

bool TDM::FindClass(QString& Code, QString& Desc) {
    Desc.clear();
    const int ncl = qBound(0, DirectTuq.Ncl(), 15);
    for (int i = 1; i <= ncl; ++i) {
        if (IsSame(DirectTuq.Clas(i), Code)) {
            Code = TrimRight(DirectTuq.Clas(i));
            Desc = TrimRight(DirectTuq.Shop(i));
            return true;
        }
    }
    return false;
}

void TDM::LoadMaterial(TFenroOptions& pEditOptions, const QString& MaterialName, const QString& LotNumber,
                       TMaterialList& MaterialList) {
    if (!HoldsKind(pEditOptions)) return;
    pEditOptions.SelectMaterialName = MaterialName;
    pEditOptions.SelectLot = LotNumber;
    const QString name = Trim(MaterialName).toUpper();
    const QString lot = Trim(LotNumber).toUpper();
    if (name.isEmpty()) return;
    for (int i = 0; i < MatPtrTuqs.Count(); ++i) {
        const TMatPtrTuq& p = *MatPtrTuqs.Items(i);
        const QString entryName = p.MatField().trimmedRight();
        if (entryName.isEmpty() || i >= FenroTuqs.Count() || !FenroTuqs.Items(i)->IsLive()) continue;
        if (entryName.toUpper() != name || p.LotField().trimmedRight().toUpper() != lot) continue;
        addListed(MaterialList, FenroTuqs.Items(i), i, p, entryName.toUpper(), pEditOptions.Sort());
    }
}

void TDM::LoadMaterial(TFenroOptions& pEditOptions, const QString& MaterialFileNameFilter,
                       TMaterialList& MaterialList) {
    if (!HoldsKind(pEditOptions)) return;
    const QString filter = Trim(MaterialFileNameFilter);
    for (int i = 0; i < MatPtrTuqs.Count(); ++i) {
        const TMatPtrTuq& p = *MatPtrTuqs.Items(i);
        const QString entryName = p.MatField().trimmedRight();
        if (entryName.isEmpty() || i >= FenroTuqs.Count()) continue;
        TFenroTuq* m = FenroTuqs.Items(i);
        if (!m->IsLive() || Trim(m->File_X()) != filter) continue;
        addListed(MaterialList, m, i, p, entryName, pEditOptions.Sort());
    }
    MaterialList.Sort();
}

void TDM::LoadMaterial(TFenroOptions& pEditOptions, bool /*All*/, TMaterialList& MaterialList) {
    if (!HoldsKind(pEditOptions)) return;
    const QString namePrefix = TrimRight(pEditOptions.SelectMaterialName).toUpper();
    const QString lotPrefix = TrimRight(pEditOptions.SelectLot).toUpper();
    for (int i = 0; i < MatPtrTuqs.Count(); ++i) {
        const TMatPtrTuq& p = *MatPtrTuqs.Items(i);
        const QString entryName = p.MatField().trimmedRight();
        if (entryName.isEmpty() || i >= FenroTuqs.Count()) continue;
        TFenroTuq* m = FenroTuqs.Items(i);
        if (!m->IsLive()) continue;
        if (!namePrefix.isEmpty() && !entryName.toUpper().startsWith(namePrefix)) continue;
        if (!lotPrefix.isEmpty() && !p.LotField().trimmedRight().toUpper().startsWith(lotPrefix)) continue;
        addListed(MaterialList, m, i, p, namePrefix.isEmpty() ? entryName : entryName.toUpper(), pEditOptions.Sort());
    }
    MaterialList.Sort();
}

void TDM::processSpecialCopyTypes(const TFenroOptions& pCopyFromOption, const TFenroOptions& pCopyToOption,
                                  TFenroTuq& Dest) {
    const TFileType from = pCopyFromOption.FileType();
    const TFileType to = pCopyToOption.FileType();
    const bool fromPure = from == ftPureQuotedMarketPurchased;
    if (fromPure && (to == ftAverageMaterial || to == ftMaterial || to == ftScrapAverage || to == ftScrapMaterial))
        Dest.SetOcost(Dest.Cost());
    if (fromPure && !(Dest.Ocost() > 0)) Dest.SetOcost(0);
    const QString lot = pCopyToOption.SelectLot;
    if (to == ftPureQuotedMarketPurchased && (lot == QLatin1String("Quoted") || lot == QLatin1String("Market"))) {
        if (lot == QLatin1String("Quoted")) Dest.SetOcost(1000);
        const QString blank = QStringLiteral(" ");
        Dest.SetPrityp(blank);
        Dest.SetLoc(blank);
        Dest.SetTag(blank);
        Dest.SetRank(blank);
        Dest.SetIs4sal(blank);
        Dest.SetDlc(blank);
        Dest.SetXxx(blank);
        Dest.SetX_Chars(blank);
        Dest.SetMatusc(QStringLiteral("C"));
        Dest.SetReopt(0);
        Dest.SetFile_X(QStringLiteral("Market"));
    }
    if (to == ftScrapAverage) Dest.SetIs4sal(QStringLiteral("n"));
    if (fromPure && to != ftPureQuotedMarketPurchased) Dest.SetFile_X(pCopyToOption.MatlFilename);
}

bool TDM::CopyMaterial(TFenroOptions& pCopyFromOption, TFenroOptions& pCopyToOption) {
    const QDateTime now = LogClock();
    TFenroTuqs source, target;
    if (!source.LoadFromDataFile(homeDir() + pCopyFromOption.SelectDatFile(), false)) return false;
    TFenroTuq* from = firstLive(source, pCopyFromOption.SelectMaterialName, pCopyFromOption.SelectLot);
    if (!from) return false;
    const QString targetData = homeDir() + pCopyToOption.SelectDatFile();
    const QString targetPtr = homeDir() + pCopyToOption.SelectPtrFile();
    // One update of the target file: reloaded, the copy placed and the file saved under its
    // lock, so that copies of two programs at once both stay.
    TFenroTuq* dest = nullptr;
    const rec::UpdateResult r = rec::UpdateFile(
        targetData, [&] { return target.LoadFromDataFile(targetData, false); },
        [&] {
            if (target.AddFenroItem(targetPtr, *from, dest) < 0 || !dest) return false;
            dest->Assign(*from);
            dest->SetName_X(pCopyToOption.SelectMaterialName);
            dest->SetLot(pCopyToOption.SelectLot);
            dest->SetQuant(0);
            dest->SetBquant(0);
            dest->SetNptr(1);
            dest->SetDrec(ZynZyn_Date(now, ZynIni.Date_Style()));
            dest->SetOrg_Drec(dest->Drec());
            processSpecialCopyTypes(pCopyFromOption, pCopyToOption, *dest);
            dest->SetZyn_Lic_No(LicTuq.GetNextLic());
            return true;
        },
        [&] { return target.SaveToDataAndPtrFile(targetData, targetPtr); });
    // The log, the month-to-date file and the listings tell of the copy only once it is on file.
    if (r != rec::UpdateResult::Saved) return false;
    TfMatLog::Instance()->MatLog(91, dest, QString());
    if (pCopyToOption.FileType() == ftMaterial) {
        TMtdLog::MTDLog(dest, pCopyToOption.Which());
        TMtdLog::Instance()->SetFenroTuq(nullptr); // the record goes with this call
    }
    TGTSORT::gtSort(QLatin1Char('o'), kindLetter(pCopyToOption), QLatin1Char('n'));
    return true;
}

bool TDM::DeleteMaterial(TFenroTuq& MaterialItem) {
    return DeleteMaterial(MaterialItem, platform::ShortDateText(LogClock().date()));
}

bool TDM::DeleteMaterial(TFenroTuq& MaterialItem, const QString& DeleteDate) {
    DeletionFields::Deleted(DeleteDate).PutInto(MaterialItem);
    return true;
}

bool TDM::DeleteMaterialRecordList(TFenroOptions& EditOptions, std::vector<TDeletedMatItem>& MaterialDeletedList,
                                   QProgressBar* ProgressBar) {
    // One update of the kind's files: under their lock the collections are the files as they
    // are now (loaded again when another program saved meanwhile), the rows are found by name
    // and lot, deleted and saved.
    rec::TFileUpdateLock update(FDatFile);
    if (!update.Lock()) return false;
    if (HoldsKind(EditOptions) && !RefreshTUQFiles(EditOptions)) return false;
    // The loaded collection must be the options' kind, and the files it is saved to its own.
    if (!HoldsKind(EditOptions) || FHeldDatFile != FDatFile || FHeldPtrFile != FPtrFile) return false;
    // Each deleted record with what the deletion changed in it, to be put back.
    struct Deleted {
        TFenroTuq* record;
        DeletionFields before;
    };
    std::vector<Deleted> deleted;
    deleted.reserve(MaterialDeletedList.size());
    // The live materials by a hash of name and lot, built once and in file order when a row's
    // material is no longer where the row was listed from: a long list must not scan the file
    // per row. Equal hashes are then compared as texts.
    std::vector<std::pair<quint64, TFenroTuq*>> live;
    bool liveBuilt = false;
    const auto buildLive = [&] {
        live.reserve(size_t(FenroTuqs.Count()));
        for (int i = 0; i < FenroTuqs.Count(); ++i) {
            TFenroTuq* m = FenroTuqs.Items(i);
            if (m->IsLive()) live.push_back({nameLotHash(m->Name_XBytes(), m->LotBytes()), m});
        }
        std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        liveBuilt = true;
    };
    const DeletionFields deletion = DeletionFields::Deleted(platform::ShortDateText(LogClock().date()));
    // A bar never set holds one below its minimum.
    const int start = ProgressBar ? std::max(ProgressBar->value(), ProgressBar->minimum()) : 0;
    QElapsedTimer shown;
    shown.start();
    // Each row found with its material (the row is filled from it later).
    std::vector<std::pair<TDeletedMatItem*, const TFenroTuq*>> found;
    found.reserve(MaterialDeletedList.size());
    for (TDeletedMatItem& row : MaterialDeletedList) {
        TFenroTuq* m = row.RecordIndex >= 0 && row.RecordIndex < FenroTuqs.Count() ? FenroTuqs.Items(row.RecordIndex)
                                                                                    : nullptr;
        if (m && !(m->IsLive() && sameNameLot(*m, row.Name, row.LotNo))) m = nullptr;
        if (!m) {
            if (!liveBuilt) buildLive();
            const quint64 h = nameLotHash(row.Name, row.LotNo);
            auto it = std::lower_bound(live.begin(), live.end(), h,
                                       [](const auto& e, quint64 v) { return e.first < v; });
            for (; it != live.end() && it->first == h; ++it)
                if (it->second->IsLive() && sameNameLot(*it->second, row.Name, row.LotNo)) {
                    m = it->second;
                    break;
                }
        }
        if (!m) continue;
        found.push_back({&row, m});
        deleted.push_back({m, DeletionFields::Of(*m)});
        deletion.PutInto(*m);
        // The bar and the window are brought up to date a few times a second, not per row:
        // setting the bar measures its text and groove each time.
        if (shown.elapsed() >= 40) {
            if (ProgressBar) ProgressBar->setValue(start + int(deleted.size()));
            QCoreApplication::processEvents();
            shown.restart();
        }
    }
    if (ProgressBar) ProgressBar->setValue(start + int(deleted.size()));
    if (deleted.empty()) return true;
    std::vector<TFenroTuq*> logged;
    logged.reserve(deleted.size());
    for (const Deleted& d : deleted)
        logged.push_back(d.record);
    // The change log's lines are made while the files are written; they reach the log only
    // when the save succeeded.
    TfMatLog* log = TfMatLog::Instance();
    auto logRun = log->StartList(99, logged, QString());
    // So are the rows filled from their materials (a deletion changes none of the fields a
    // row takes); they are filled whether the save succeeds or not.
    auto rowsFilled = std::async(std::launch::async, [&found] {
        for (const auto& [row, m] : found)
            row->Copy(*m);
    });
    // And the sort listings, when the files are the kind's own: made from the collection as it
    // is being saved, put in place only when the save succeeded.
    const QChar kind = kindLetter(EditOptions);
    std::unique_ptr<TSortListings> listings;
    if (areKindFiles(kind, FDatFile, FPtrFile))
        listings = std::make_unique<TSortListings>(kind, QLatin1Char('n'), FenroTuqs);
    rec::BeforeUpdateSave(FDatFile);
    const bool saved = FenroTuqs.SaveToDataAndPtrFile(FDatFile, FPtrFile);
    rowsFilled.wait();
    if (listings) listings->Wait();
    update.Unlock();
    if (!saved) {
        log->FinishList(std::move(logRun), false);
        // The file keeps them: so does memory.
        for (const Deleted& d : deleted)
            d.before.PutInto(*d.record);
        return false;
    }
    log->FinishList(std::move(logRun), true);
    if (listings)
        listings->Commit();
    else
        TGTSORT::gtSort(QLatin1Char('o'), kind, QLatin1Char('n'));
    return true;
}

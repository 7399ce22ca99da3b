#include "uMaterialItem.h"

#include "engine/uRecordFile.h"

#include <algorithm>
#include <string>

namespace {

// The stored widths of the key fields: a loaded field holds its whole width already, a value
// set in memory is filled to it here.
QString padded(const QString& s, int width) {
    return s.leftJustified(width, QLatin1Char(' '));
}

} // namespace

TMaterialItem::TMaterialItem(TFenroTuq* TheMaterialData, int MatIndex)
    : Index(MatIndex), pMaterialData(TheMaterialData) {}

QString TMaterialItem::SetSortKey(const QString& SortFieldBy) {
    if (!pMaterialData) return sortfield;
    const TFenroTuq& m = *pMaterialData;
    const QString base = padded(m.Name_X(), 10) + padded(m.Lot(), 10);
    if (SortFieldBy == QLatin1String("Material Name"))
        sortfield = base;
    else if (SortFieldBy == QLatin1String("Account Number"))
        sortfield = padded(m.Acct(), 5) + base;
    else if (SortFieldBy == QLatin1String("Class Code"))
        sortfield = padded(m.Class_X(), 6) + base;
    else if (SortFieldBy == QLatin1String("File Name"))
        sortfield = padded(m.File_X(), 6) + base;
    else if (SortFieldBy == QLatin1String("Lot Number"))
        sortfield = padded(m.Lot(), 10) + base;
    else if (SortFieldBy == QLatin1String("Location"))
        sortfield = padded(m.Loc(), 8) + base;
    else if (SortFieldBy == QLatin1String("Vendor Code"))
        sortfield = padded(m.Vendor(), 6) + base;
    return sortfield;
}

void TMaterialItem::Copy(const TMaterialItem& Item) {
    if (&Item == this) return;
    Index = Item.Index;
    sortfield = Item.sortfield;
    name = Item.name;
    lot = Item.lot;
    accptr = Item.accptr;
    DirtyFlag = Item.DirtyFlag;
    pMaterialData = Item.pMaterialData;
}

void TMaterialItem::DupLocal() {
    if (!FlocalCopyMatl) FlocalCopyMatl = std::make_unique<TFenroTuq>();
    if (pMaterialData) FlocalCopyMatl->Assign(*pMaterialData);
}

TMaterialItem* TMaterialList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[size_t(Index)].get();
}

TMaterialItem* TMaterialList::Add(TFenroTuq* TheMaterialData, int MatIndex) {
    FItems.push_back(std::make_unique<TMaterialItem>(TheMaterialData, MatIndex));
    return FItems.back().get();
}

namespace {

QString foldAtoZ(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

} // namespace

int TMaterialList::CompareKeys(const QString& a, const QString& b) {
    return QString::compare(foldAtoZ(a), foldAtoZ(b), Qt::CaseSensitive);
}

void TMaterialList::Sort() {
    struct Keyed {
        QString key;
        std::unique_ptr<TMaterialItem> item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(FItems.size());
    for (auto& it : FItems) {
        QString key = foldAtoZ(it->sortfield);
        keyed.push_back({std::move(key), std::move(it)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0; });
    for (size_t i = 0; i < keyed.size(); ++i)
        FItems[i] = std::move(keyed[i].item);
}

void TMaterialList::Clear() {
    FItems.clear();
    FHeld.clear();
}

TFenroTuqs* TMaterialList::HoldCollection(std::unique_ptr<TFenroTuqs> Collection) {
    FHeld.push_back(std::move(Collection));
    return FHeld.back().get();
}

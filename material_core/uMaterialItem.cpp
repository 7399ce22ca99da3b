/*
 * Builds material list items over record data and orders them by a text key made in advance.
 * SetSortKey has to run on the items before Sort, which reads only the stored keys and so misses a
 * later change to a record. The list owns its items and the collections handed to HoldCollection,
 * and Clear ends both, along with the pointers given out.
 */
#include "uMaterialItem.h"

#include "engine/uRecordFile.h"

#include <algorithm>
#include <string>

TMaterialItem::TMaterialItem(TFenroTuq* TheMaterialData, int MatIndex)
    : Index(MatIndex), pMaterialData(TheMaterialData) {}

// Without a record, or with a field name not matched below, the earlier key stays in place and is
// returned.
QString TMaterialItem::SetSortKey(const QString& SortFieldBy) {
    if (!pMaterialData) return sortfield;
    const TFenroTuq& m = *pMaterialData;
    // The key is written in one piece: a list of a whole file makes one for every row.
    const auto key = [&m](const auto* first) {
        const int width = first ? first->Width : 0;
        // The 20 extra places are for name and lot. Their widths together must not exceed 20,
        // because put writes through a raw pointer with no bounds check.
        QString k(width + 20, QLatin1Char(' '));
        QChar* out = k.data();
        const auto put = [&out](const auto& f) {
            f.decodeInto(reinterpret_cast<char16_t*>(out));
            out += f.Width;
        };
        if (first) put(*first);
        // Name and lot follow the leading field at fixed widths, so rows with an equal class code,
        // for example, sort by name and then by lot.
        put(m.NameField());
        put(m.LotField());
        return k;
    };
    // A field's copy lives until the key is made.
    const auto keyOf = [&key](const auto& field) { return key(&field); };
    using None = const rec::FixedText<1>*;
    if (SortFieldBy == QLatin1String("Material Name"))
        sortfield = key(None());
    else if (SortFieldBy == QLatin1String("Account Number"))
        sortfield = keyOf(m.AcctField());
    else if (SortFieldBy == QLatin1String("Class Code"))
        sortfield = keyOf(m.ClassField());
    else if (SortFieldBy == QLatin1String("File Name"))
        sortfield = keyOf(m.FileField());
    else if (SortFieldBy == QLatin1String("Lot Number"))
        sortfield = keyOf(m.LotField());
    else if (SortFieldBy == QLatin1String("Location"))
        sortfield = keyOf(m.LocField());
    else if (SortFieldBy == QLatin1String("Vendor Code"))
        sortfield = keyOf(m.VendorField());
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
    // Both items now point to the same record. The local copy made by DupLocal is not carried
    // over.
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

// A key without a letter a to z is shared as it is, not copied.
QString foldAtoZ(const QString& s) {
    const auto lower = [](QChar c) { return c.unicode() >= 'a' && c.unicode() <= 'z'; };
    const qsizetype first = std::find_if(s.begin(), s.end(), lower) - s.begin();
    if (first == s.size()) return s;
    // Only a to z change, so "ab-1é" becomes "AB-1é" whatever the locale.
    QString out = s;
    for (qsizetype i = first; i < out.size(); ++i)
        if (lower(out.at(i))) out[i] = QChar(out.at(i).unicode() - ('a' - 'A'));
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
    // Each key is folded once here, not at every comparison. The slots of FItems are empty until
    // the last loop refills them.
    for (auto& it : FItems) {
        QString key = foldAtoZ(it->sortfield);
        keyed.push_back({std::move(key), std::move(it)});
    }
    // Items with equal keys keep their present order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0; });
    for (size_t i = 0; i < keyed.size(); ++i)
        FItems[i] = std::move(keyed[i].item);
}

void TMaterialList::Clear() {
    // Items go before the collections, as their record pointers may lead into them.
    FItems.clear();
    FHeld.clear();
}

TFenroTuqs* TMaterialList::HoldCollection(std::unique_ptr<TFenroTuqs> Collection) {
    FHeld.push_back(std::move(Collection));
    // The pointer survives later additions, since the vector moves only the owning pointers.
    return FHeld.back().get();
}

#include "uMaterialItem.h"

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

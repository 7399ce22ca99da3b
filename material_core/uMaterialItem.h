#pragma once
// One entry of a material list (TMaterialItem): a record of a loaded material collection with
// its position, its sort key and the quantities a list shows. An entry points at the record
// and never owns it; lists of entries own their entries. Callers that edit a material work on
// the entry's local copy (DupLocal) and leave the loaded record alone until they save.
//
// Thread rule: user-interface thread.

#include "records/uFenroTuq.h"

#include <QString>
#include <memory>
#include <vector>

// The mode of the material edit form and of a list entry.
enum TEditMode { emUndefined, emAdd, emEdit, emDelete, emView };

class TMaterialItem {
public:
    // An entry for the record TheMaterialData at MatIndex (0-based) of its collection: texts
    // empty, quantities 0, no local copy, mode undefined, not dirty.
    TMaterialItem(TFenroTuq* TheMaterialData, int MatIndex);
    TMaterialItem(const TMaterialItem&) = delete;
    TMaterialItem& operator=(const TMaterialItem&) = delete;

    // Builds sortfield from the record for a sort label and returns it. The key is the label's
    // field, then the name, then the lot, each at its full field width filled with blanks, so
    // the key has fixed columns:
    //   "Material Name"  Name_X Lot          "Account Number"  Acct Name_X Lot
    //   "Class Code"     Class_X Name_X Lot  "File Name"       File_X Name_X Lot
    //   "Lot Number"     Lot Name_X Lot      "Location"        Loc Name_X Lot
    //   "Vendor Code"    Vendor Name_X Lot
    // The label is compared exactly; any other label (or no record) leaves sortfield as it was.
    QString SetSortKey(const QString& SortFieldBy);
    // Copies Index, sortfield, name, lot, accptr, DirtyFlag and the record reference (not the
    // quantities, the mode or the local copy).
    void Copy(const TMaterialItem& Item);
    // Makes the local copy on first use and, when the entry has a record, fills it from it.
    void DupLocal();
    // The local copy (null until DupLocal).
    TFenroTuq* localCopyMatl() const { return FlocalCopyMatl.get(); }
    QString UniqueKey() const { return name + lot; }

    int Index = 0;
    QString sortfield;
    QString name;
    QString lot;
    QString accptr;
    float totalRecv = 0;
    float avail_qty = 0;
    float book_qty = 0;
    float costper = 0;
    float receiptValue = 0;
    TEditMode editMode = emUndefined;
    bool DirtyFlag = false;
    TFenroTuq* pMaterialData = nullptr; // not owned

private:
    std::unique_ptr<TFenroTuq> FlocalCopyMatl;
};

// A list of material entries (the lists the material windows show). It owns its entries and,
// where the list was built over collections of its own (the expired kind's year files), those
// collections, so every entry refers to a valid record for as long as the list lives.
class TMaterialList {
public:
    TMaterialList() = default;
    TMaterialList(const TMaterialList&) = delete;
    TMaterialList& operator=(const TMaterialList&) = delete;

    int Count() const { return int(FItems.size()); }
    // Entry Index (0-based); a list error outside.
    TMaterialItem* Items(int Index) const;
    TMaterialItem* operator[](int Index) const { return Items(Index); }
    // Makes room for n entries in all.
    void Reserve(int n) { FItems.reserve(size_t(qMax(0, n))); }
    // Appends an entry for record TheMaterialData at MatIndex of its collection.
    TMaterialItem* Add(TFenroTuq* TheMaterialData, int MatIndex);
    // Sorts the entries by sortfield, ignoring letter case: the letters a to z count as A to Z,
    // every other character by its code. Entries with equal keys keep their order.
    void Sort();
    // Drops every entry and every collection the list keeps.
    void Clear();
    // Keeps a collection that entries refer to until the list is cleared or freed.
    TFenroTuqs* HoldCollection(std::unique_ptr<TFenroTuqs> Collection);
    int HeldCollectionCount() const { return int(FHeld.size()); }

    // The sort comparison: negative, 0 or positive.
    static int CompareKeys(const QString& a, const QString& b);

private:
    std::vector<std::unique_ptr<TFenroTuqs>> FHeld; // freed after the entries
    std::vector<std::unique_ptr<TMaterialItem>> FItems;
};

#pragma once
// One material (TFenroTuq: two 512-byte records, keys Name_X and Lot) and the whole content
// of one material data file (TFenroTuqs). Every material file kind (inventory, averages,
// scrap, purchases, expired, ...) uses the same two records.

#include "engine/uRecordFile.h"

#include <QStringList>

class TMatPtrTuqs;

class TFenroTuq {
public:
    static constexpr int RecordLength = 512;
    static constexpr int RecordsPerItem = 2;

    void Clear() { *this = TFenroTuq(); }
    void Assign(const TFenroTuq& Source) { *this = Source; }

    // ---- record 1 (TFenro1, 510 bytes used) ----
    ZYN_NUM(quint16, Nptr)
    ZYN_NUM(quint16, N_dummy)
    ZYN_NUM(float, Cost)
    ZYN_NUM(float, Stcost)
    ZYN_NUM(float, Ocost)
    ZYN_NUM(float, Quant)
    ZYN_NUM(float, Res)
    ZYN_NUM(float, Bquant)
    ZYN_NUM(float, Reopt)
    ZYN_NUM(float, Punit)
    ZYN_NUM(quint16, Nel)
    ZYN_NUM(float, Balan)
    ZYN_NUM_ARRAY(float, Anal, 30)
    ZYN_NUM(float, Analm)
    ZYN_NUM(float, Mrecv)
    ZYN_NUM(quint16, Acurcy)
    ZYN_NUM(quint16, Ix)
    ZYN_NUM(float, Maxuse)
    ZYN_NUM(quint16, Ncom)
    ZYN_NUM(quint16, Nsubs)
    ZYN_TEXT_ARRAY(Sublot, 10, 20)
    ZYN_NUM(float, Bcost)
    ZYN_NUM_ARRAY(float, Ecost, 20)
    ZYN_TEXT(Org_name, 10)
    ZYN_TEXT(Org_Lot, 10)
    ZYN_TEXT(Del_Date, 8)
    ZYN_TEXT(R_Time, 5)
    ZYN_TEXT(Zyn_Lic_No, 5) // stored as Chr_spares
    ZYN_TEXT(Mtype, 2)
    ZYN_NUM(float, Org_Book_Qty)

    // ---- record 2 (TFenro2, 512 bytes) ----
    ZYN_TEXT(Name_X, 10)
    ZYN_TEXT(Lot, 10)
    ZYN_TEXT(File_X, 6)
    ZYN_TEXT(Acct, 5)
    ZYN_TEXT(Unam, 8)
    ZYN_TEXT(Class_X, 6)
    ZYN_TEXT(Wa, 1)
    ZYN_TEXT_ARRAY(Fcodes, 1, 5)
    ZYN_TEXT(Dlc, 9)
    ZYN_TEXT(Rank, 2)
    ZYN_TEXT(Xxx, 3)
    ZYN_TEXT(Star, 1)
    ZYN_TEXT(Drec, 9)
    ZYN_TEXT(Dlast, 9)
    ZYN_TEXT(Is4sal, 1)
    ZYN_TEXT(Bal, 5)
    ZYN_TEXT_ARRAY(Elmt, 5, 30)
    ZYN_TEXT(Tag, 8)
    ZYN_TEXT(Runits, 1)
    ZYN_TEXT(Matusc, 3)
    ZYN_TEXT(Loc, 8)
    ZYN_TEXT(Vendor, 6)
    ZYN_TEXT(Org_Drec, 8)
    ZYN_TEXT(Del_From, 1)
    ZYN_TEXT_ARRAY(Coment, 50, 2)
    ZYN_NUM_ARRAY(float, Subqty, 20)
    ZYN_TEXT(Lname, 15)
    ZYN_TEXT(X_Chars, 5)
    ZYN_TEXT(Prityp, 10)
    ZYN_NUM(float, Mfp1)
    ZYN_NUM(float, Mfp2)
    ZYN_NUM(float, Mfp3)
    ZYN_NUM(float, Mfp4)
    ZYN_NUM(float, Minuse)
    ZYN_NUM(float, Org_Cost_Lb)
    ZYN_TEXT(R_ss, 3)

public:
    // Other names of two fields.
    QString Src() const { return Xxx(); }
    void SetSrc(const QString& Value) { SetXxx(Value); }
    QString Po() const { return Prityp(); }
    void SetPo(const QString& Value) { SetPrityp(Value); }

    // The 30 analyses and the 30 element symbols as whole arrays.
    std::array<float, 30> Anals() const { return FAnal; }
    QStringList Elmts() const;
    // 1-based position of Element among Elmt[1..Nel] (trimmed, any case, "*" kept); 0 when absent.
    int ElmtIdx(const QString& Element) const { return GetElementIndex(Element); }
    int GetElementIndex(const QString& Element) const;
    // Analysis of an element ("*" after a symbol ignored), or Balan for the balance element.
    float ValByElmt(const QString& Elmt) const { return GetValByElmt(Elmt); }
    float GetValByElmt(const QString& Elmt) const;
    QString FurCodes() const;
    QString DTrecd() const { return Drec() + QLatin1Char(' ') + R_Time() + R_ss(); }
    QString TRecd() const { return R_Time() + R_ss(); }
    bool AvailForUse() const { return Wa().toLower() == QLatin1String("y"); }
    void SetAvailForUse(bool Value) { SetWa(Value ? QStringLiteral("y") : QStringLiteral("n")); }
    QString AvailForUseYN() const { return AvailForUse() ? QStringLiteral("Y-es") : QStringLiteral("N-o"); }
    // Punit, or Quant - Res when Punit is 0.
    float UnitWeight() const { return FPunit == 0 ? FQuant - FRes : FPunit; }

    bool IsLive() const { return FNptr == 1; }

    // Gives a new material the defaults of the plant configuration DirectTuq: in use, the
    // default balance element, class, file code, availability, usage codes, accuracy, type and
    // vendor, account "DUMMY", Ocost 0.00001, Maxuse, Mrecv and Balan 100, Punit 1, Runits
    // and Star "n", Rank empty, Stcost 0. Other fields stay as they are. A range error (and
    // nothing changed) when the default accuracy does not fit in a word.
    void SetDefaults();

    template <class V, class Self>
    static void Layout(V& v, Self& s) {
        v.record(0); // TFenro1
        v.field("Nptr", 0, s.FNptr);
        v.field("N_dummy", 2, s.FN_dummy);
        v.field("Cost", 4, s.FCost);
        v.field("Stcost", 8, s.FStcost);
        v.field("Ocost", 12, s.FOcost);
        v.field("Quant", 16, s.FQuant);
        v.field("Res", 20, s.FRes);
        v.field("Bquant", 24, s.FBquant);
        v.field("Reopt", 28, s.FReopt);
        v.field("Punit", 32, s.FPunit);
        v.field("Nel", 36, s.FNel);
        v.field("Balan", 38, s.FBalan);
        v.field("Anal", 42, s.FAnal);
        v.field("Analm", 162, s.FAnalm);
        v.field("Mrecv", 166, s.FMrecv);
        v.field("Acurcy", 170, s.FAcurcy);
        v.field("Ix", 172, s.FIx);
        v.field("Maxuse", 174, s.FMaxuse);
        v.field("Ncom", 178, s.FNcom);
        v.field("Nsubs", 180, s.FNsubs);
        v.field("Sublot", 182, s.FSublot);
        v.field("Bcost", 382, s.FBcost);
        v.field("Ecost", 386, s.FEcost);
        v.field("Org_name", 466, s.FOrg_name);
        v.field("Org_Lot", 476, s.FOrg_Lot);
        v.field("Del_Date", 486, s.FDel_Date);
        v.field("R_Time", 494, s.FR_Time);
        v.field("Chr_spares", 499, s.FZyn_Lic_No);
        v.field("Mtype", 504, s.FMtype);
        v.field("Org_Book_Qty", 506, s.FOrg_Book_Qty);
        v.record(1); // TFenro2
        v.field("Name_X", 0, s.FName_X);
        v.field("Lot", 10, s.FLot);
        v.field("File_X", 20, s.FFile_X);
        v.field("Acct", 26, s.FAcct);
        v.field("Unam", 31, s.FUnam);
        v.field("Class_X", 39, s.FClass_X);
        v.field("Wa", 45, s.FWa);
        v.field("Fcodes", 46, s.FFcodes);
        v.field("Dlc", 51, s.FDlc);
        v.field("Rank", 60, s.FRank);
        v.field("Xxx", 62, s.FXxx);
        v.field("Star", 65, s.FStar);
        v.field("Drec", 66, s.FDrec);
        v.field("Dlast", 75, s.FDlast);
        v.field("Is4sal", 84, s.FIs4sal);
        v.field("Bal", 85, s.FBal);
        v.field("Elmt", 90, s.FElmt);
        v.field("Tag", 240, s.FTag);
        v.field("Runits", 248, s.FRunits);
        v.field("Matusc", 249, s.FMatusc);
        v.field("Loc", 252, s.FLoc);
        v.field("Vendor", 260, s.FVendor);
        v.field("Org_Drec", 266, s.FOrg_Drec);
        v.field("Del_From", 274, s.FDel_From);
        v.field("Coment", 275, s.FComent);
        v.field("Subqty", 375, s.FSubqty);
        v.field("Lname", 455, s.FLname);
        v.field("X_Chars", 470, s.FX_Chars);
        v.field("Prityp", 475, s.FPrityp);
        v.field("Mfp1", 485, s.FMfp1);
        v.field("Mfp2", 489, s.FMfp2);
        v.field("Mfp3", 493, s.FMfp3);
        v.field("Mfp4", 497, s.FMfp4);
        v.field("Minuse", 501, s.FMinuse);
        v.field("Org_Cost_Lb", 505, s.FOrg_Cost_Lb);
        v.field("R_ss", 509, s.FR_ss);
    }

    // Raw field access for the collection's fast key scans.
    const rec::FixedText<10>& NameField() const { return FName_X; }
    const rec::FixedText<10>& LotField() const { return FLot; }
    const rec::FixedText<5>& AcctField() const { return FAcct; }
    // The same for the writers of exports that copy the stored bytes.
    const rec::FixedText<15>& LnameField() const { return FLname; }
    const rec::FixedText<6>& ClassField() const { return FClass_X; }
    const rec::FixedText<5>& BalField() const { return FBal; }
    // Element symbol Index (1..30) as stored.
    const rec::FixedText<5>& ElmtField(int Index) const { return FElmt[rec::checkIndex(Index, 30, "Elmt")]; }
    // The texts of a material list's columns and of the change log's lines as stored, turned
    // into texts only when shown or written.
    const rec::FixedText<6>& FileField() const { return FFile_X; }
    const rec::FixedText<8>& LocField() const { return FLoc; }
    const rec::FixedText<9>& DrecField() const { return FDrec; }
    const rec::FixedText<9>& DlastField() const { return FDlast; }
    const rec::FixedText<6>& VendorField() const { return FVendor; }
    const rec::FixedText<5>& Zyn_Lic_NoField() const { return FZyn_Lic_No; }
    // The two stamps of a soft delete as stored, so that a deletion can be undone exactly.
    rec::FixedText<8>& Del_DateField() { return FDel_Date; }
    rec::Letter& Del_FromField() { return FDel_From; }
};

class TFenroTuqs : public TTuqCollection<TFenroTuq> {
public:
    using TTuqCollection::TTuqCollection;

    TFenroTuq* Add(); // appends a cleared item

    bool Execute(const QString& AFileName, bool bIgnoreNonExist);
    bool LoadFromDataFile(const QString& AFileName) { return LoadFromDataFile(AFileName, false, false); }
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist) {
        return LoadFromDataFile(AFileName, bIgnoreNonExist, false);
    }
    // bTrimTrail is accepted and changes nothing: text fields hold their stored width.
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist, bool bTrimTrail);
    bool Refresh() { return Execute(FileName, false); }
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // Writes the data file and a pointer file rebuilt from the items, replaced together by the
    // engine's pair save: a failure leaves the old pair as it was, and after a crash at any
    // moment the next open finds the old pair or the new pair.
    bool SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr);

    // Index of a free place: a blank pointer entry before the last used one; -1 when none.
    // The entries of the pointer file are checked against the materials held: where they
    // disagree the materials win (one line in the program log), so a live place is never
    // handed out.
    int ReclaimIndexFromPtrs(const QString& AFilePtr);
    // The same, passing over places already in ReclaimedSessionList and listing the one
    // returned (as decimal text).
    int ReclaimIndexFromPtrs(const QString& AFilePtr, QStringList& ReclaimedSessionList);

    // The five ways to place a new material. The result is the reused index, or the new
    // Count after an append; -1 when the place cannot be had.
    int AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq);
    int AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, TFenroTuq*& Dest);
    int AddFenroItem(const QString& AFilePtr, int& Idx, TFenroTuq*& Dest);
    int AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, QStringList& ReclaimedSessionList);
    int AddFenroItem(const QString& AFilePtr, TFenroTuq& FenroTuq, QStringList& ReclaimedSessionList,
                     TFenroTuq*& Dest);

    void UpdateFenroItem(const TFenroTuq& Source, int Index) { Items(Index)->Assign(Source); }
    void ItemsByIndex(int Index, TFenroTuq& FenroTuq) const { FenroTuq.Assign(*Items(Index)); }
    TFenroTuq* GetItemsByIndex(int Index) const { return Items(Index); }
    // Copies Value into the item at Index.
    void SetItem(int Index, const TFenroTuq& Value) { Items(Index)->Assign(Value); }

    // The item whose first record is file record iRec.
    TFenroTuq* ItemsByIrec(int iRec) const { return Items(iRec / 2); }
    TFenroTuq* GetItemsByName(const QString& Value) const;
    TFenroTuq* ItemsByName(const QString& Value) const { return GetItemsByName(Value); }
    TFenroTuq* GetItemsByNameLot(const QString& sName, const QString& sLot) const;
    TFenroTuq* ItemsByNameLot(const QString& sName, const QString& sLot) const {
        return GetItemsByNameLot(sName, sLot);
    }
    int GetIndexOfMatLot(const QString& sName, const QString& sLot) const;
    int IndexOfMatLot(const QString& sName, const QString& sLot) const { return GetIndexOfMatLot(sName, sLot); }
    TFenroTuq* GetItemByLicenseNo(const QString& sLicNo) const;
    TFenroTuq* ItemByLicenseNo(const QString& sLicNo) const { return GetItemByLicenseNo(sLicNo); }

    int GetUsedCount() const;
    int UsedCount() const { return GetUsedCount(); }
    // The used-element list: sorted, distinct element symbols and balance elements of every
    // item, live or deleted, as held.
    QString GetU_El(int Index);
    QString U_El(int Index) { return GetU_El(Index); }
    int GetU_ElCnt();
    int U_ElCnt() { return GetU_ElCnt(); }

    // Empties XMat for reuse (the collection itself is not used).
    static void MatClr(TFenroTuq& XMat, const QString& def_mtype, const QString& def_vendor);

private:
    QStringList UsedElements() const;
    // The pointer entries the items give.
    void PointerEntries(TMatPtrTuqs& ptrs) const;
    // Loads the pointer file (a missing one gives False) and takes every entry that
    // disagrees with its material from the material.
    bool LoadPointerEntries(const QString& AFilePtr, TMatPtrTuqs& ptrs) const;
    int ReclaimFrom(const QString& AFilePtr, QStringList* session) const;
    // Finds a place for a new material: an item to reuse, or a new one at the end. false
    // (after the message) when the reclaimed index lies beyond the items.
    bool PlaceNew(const QString& AFilePtr, QStringList* session, int& result, int& reclaimed, TFenroTuq*& place);
    int m_uElCnt = 0;
};

extern TFenroTuqs FenroTuqs;

#pragma once
// One material (TFenroTuq: two 512-byte records, keys Name_X and Lot) and the whole content
// of one material data file (TFenroTuqs). Every material file kind (inventory, averages,
// scrap, purchases, expired, ...) uses the same two records.

#include "engine/uRecordFile.h"

#include <QStringList>

class TMatPtrTuqs;

class TFenroTuq : public rec::StoredRecords<512, 2> {
public:
    using StoredRecords::StoredRecords;

    void Clear() { *this = TFenroTuq(); }
    void Assign(const TFenroTuq& Source) { *this = Source; }

    // ---- record 1 (TFenro1, 510 bytes used) ----
    ZYN_STORED_NUM(quint16, Nptr, 0, 0)
    ZYN_STORED_NUM(quint16, N_dummy, 0, 2)
    ZYN_STORED_NUM(float, Cost, 0, 4)
    ZYN_STORED_NUM(float, Stcost, 0, 8)
    ZYN_STORED_NUM(float, Ocost, 0, 12)
    ZYN_STORED_NUM(float, Quant, 0, 16)
    ZYN_STORED_NUM(float, Res, 0, 20)
    ZYN_STORED_NUM(float, Bquant, 0, 24)
    ZYN_STORED_NUM(float, Reopt, 0, 28)
    ZYN_STORED_NUM(float, Punit, 0, 32)
    ZYN_STORED_NUM(quint16, Nel, 0, 36)
    ZYN_STORED_NUM(float, Balan, 0, 38)
    ZYN_STORED_NUM_ARRAY(float, Anal, 30, 0, 42)
    ZYN_STORED_NUM(float, Analm, 0, 162)
    ZYN_STORED_NUM(float, Mrecv, 0, 166)
    ZYN_STORED_NUM(quint16, Acurcy, 0, 170)
    ZYN_STORED_NUM(quint16, Ix, 0, 172)
    ZYN_STORED_NUM(float, Maxuse, 0, 174)
    ZYN_STORED_NUM(quint16, Ncom, 0, 178)
    ZYN_STORED_NUM(quint16, Nsubs, 0, 180)
    ZYN_STORED_TEXT_ARRAY(Sublot, 10, 20, 0, 182)
    ZYN_STORED_NUM(float, Bcost, 0, 382)
    ZYN_STORED_NUM_ARRAY(float, Ecost, 20, 0, 386)
    ZYN_STORED_TEXT(Org_name, 10, 0, 466)
    ZYN_STORED_TEXT(Org_Lot, 10, 0, 476)
    ZYN_STORED_TEXT(Del_Date, 8, 0, 486)
    ZYN_STORED_TEXT(R_Time, 5, 0, 494)
    ZYN_STORED_TEXT(Zyn_Lic_No, 5, 0, 499) // stored as Chr_spares
    ZYN_STORED_TEXT(Mtype, 2, 0, 504)
    ZYN_STORED_NUM(float, Org_Book_Qty, 0, 506)

    // ---- record 2 (TFenro2, 512 bytes) ----
    ZYN_STORED_TEXT(Name_X, 10, 1, 0)
    ZYN_STORED_TEXT(Lot, 10, 1, 10)
    ZYN_STORED_TEXT(File_X, 6, 1, 20)
    ZYN_STORED_TEXT(Acct, 5, 1, 26)
    ZYN_STORED_TEXT(Unam, 8, 1, 31)
    ZYN_STORED_TEXT(Class_X, 6, 1, 39)
    ZYN_STORED_TEXT(Wa, 1, 1, 45)
    ZYN_STORED_TEXT_ARRAY(Fcodes, 1, 5, 1, 46)
    ZYN_STORED_TEXT(Dlc, 9, 1, 51)
    ZYN_STORED_TEXT(Rank, 2, 1, 60)
    ZYN_STORED_TEXT(Xxx, 3, 1, 62)
    ZYN_STORED_TEXT(Star, 1, 1, 65)
    ZYN_STORED_TEXT(Drec, 9, 1, 66)
    ZYN_STORED_TEXT(Dlast, 9, 1, 75)
    ZYN_STORED_TEXT(Is4sal, 1, 1, 84)
    ZYN_STORED_TEXT(Bal, 5, 1, 85)
    ZYN_STORED_TEXT_ARRAY(Elmt, 5, 30, 1, 90)
    ZYN_STORED_TEXT(Tag, 8, 1, 240)
    ZYN_STORED_TEXT(Runits, 1, 1, 248)
    ZYN_STORED_TEXT(Matusc, 3, 1, 249)
    ZYN_STORED_TEXT(Loc, 8, 1, 252)
    ZYN_STORED_TEXT(Vendor, 6, 1, 260)
    ZYN_STORED_TEXT(Org_Drec, 8, 1, 266)
    ZYN_STORED_TEXT(Del_From, 1, 1, 274)
    ZYN_STORED_TEXT_ARRAY(Coment, 50, 2, 1, 275)
    ZYN_STORED_NUM_ARRAY(float, Subqty, 20, 1, 375)
    ZYN_STORED_TEXT(Lname, 15, 1, 455)
    ZYN_STORED_TEXT(X_Chars, 5, 1, 470)
    ZYN_STORED_TEXT(Prityp, 10, 1, 475)
    ZYN_STORED_NUM(float, Mfp1, 1, 485)
    ZYN_STORED_NUM(float, Mfp2, 1, 489)
    ZYN_STORED_NUM(float, Mfp3, 1, 493)
    ZYN_STORED_NUM(float, Mfp4, 1, 497)
    ZYN_STORED_NUM(float, Minuse, 1, 501)
    ZYN_STORED_NUM(float, Org_Cost_Lb, 1, 505)
    ZYN_STORED_TEXT(R_ss, 3, 1, 509)

public:
    // Other names of two fields.
    QString Src() const { return Xxx(); }
    void SetSrc(const QString& Value) { SetXxx(Value); }
    QString Po() const { return Prityp(); }
    void SetPo(const QString& Value) { SetPrityp(Value); }

    // The 30 analyses and the 30 element symbols as whole arrays.
    std::array<float, 30> Anals() const { return AnalStored(); }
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
    float UnitWeight() const {
        const float punit = Punit();
        return punit == 0 ? Quant() - Res() : punit;
    }

    bool IsLive() const { return Nptr() == 1; }

    // Gives a new material the defaults of the plant configuration DirectTuq: in use, the
    // default balance element, class, file code, availability, usage codes, accuracy, type and
    // vendor, account "DUMMY", Ocost 0.00001, Maxuse, Mrecv and Balan 100, Punit 1, Runits
    // and Star "n", Rank empty, Stcost 0. Other fields stay as they are. A range error (and
    // nothing changed) when the default accuracy does not fit in a word.
    void SetDefaults();

    template <class V, class Self>
    static void Layout(V& v, Self& s) {
        ZYN_VISIT(v, s, Nptr);
        ZYN_VISIT(v, s, N_dummy);
        ZYN_VISIT(v, s, Cost);
        ZYN_VISIT(v, s, Stcost);
        ZYN_VISIT(v, s, Ocost);
        ZYN_VISIT(v, s, Quant);
        ZYN_VISIT(v, s, Res);
        ZYN_VISIT(v, s, Bquant);
        ZYN_VISIT(v, s, Reopt);
        ZYN_VISIT(v, s, Punit);
        ZYN_VISIT(v, s, Nel);
        ZYN_VISIT(v, s, Balan);
        ZYN_VISIT(v, s, Anal);
        ZYN_VISIT(v, s, Analm);
        ZYN_VISIT(v, s, Mrecv);
        ZYN_VISIT(v, s, Acurcy);
        ZYN_VISIT(v, s, Ix);
        ZYN_VISIT(v, s, Maxuse);
        ZYN_VISIT(v, s, Ncom);
        ZYN_VISIT(v, s, Nsubs);
        ZYN_VISIT(v, s, Sublot);
        ZYN_VISIT(v, s, Bcost);
        ZYN_VISIT(v, s, Ecost);
        ZYN_VISIT(v, s, Org_name);
        ZYN_VISIT(v, s, Org_Lot);
        ZYN_VISIT(v, s, Del_Date);
        ZYN_VISIT(v, s, R_Time);
        ZYN_VISIT_AS(v, s, Zyn_Lic_No, "Chr_spares");
        ZYN_VISIT(v, s, Mtype);
        ZYN_VISIT(v, s, Org_Book_Qty);
        ZYN_VISIT(v, s, Name_X);
        ZYN_VISIT(v, s, Lot);
        ZYN_VISIT(v, s, File_X);
        ZYN_VISIT(v, s, Acct);
        ZYN_VISIT(v, s, Unam);
        ZYN_VISIT(v, s, Class_X);
        ZYN_VISIT(v, s, Wa);
        ZYN_VISIT(v, s, Fcodes);
        ZYN_VISIT(v, s, Dlc);
        ZYN_VISIT(v, s, Rank);
        ZYN_VISIT(v, s, Xxx);
        ZYN_VISIT(v, s, Star);
        ZYN_VISIT(v, s, Drec);
        ZYN_VISIT(v, s, Dlast);
        ZYN_VISIT(v, s, Is4sal);
        ZYN_VISIT(v, s, Bal);
        ZYN_VISIT(v, s, Elmt);
        ZYN_VISIT(v, s, Tag);
        ZYN_VISIT(v, s, Runits);
        ZYN_VISIT(v, s, Matusc);
        ZYN_VISIT(v, s, Loc);
        ZYN_VISIT(v, s, Vendor);
        ZYN_VISIT(v, s, Org_Drec);
        ZYN_VISIT(v, s, Del_From);
        ZYN_VISIT(v, s, Coment);
        ZYN_VISIT(v, s, Subqty);
        ZYN_VISIT(v, s, Lname);
        ZYN_VISIT(v, s, X_Chars);
        ZYN_VISIT(v, s, Prityp);
        ZYN_VISIT(v, s, Mfp1);
        ZYN_VISIT(v, s, Mfp2);
        ZYN_VISIT(v, s, Mfp3);
        ZYN_VISIT(v, s, Mfp4);
        ZYN_VISIT(v, s, Minuse);
        ZYN_VISIT(v, s, Org_Cost_Lb);
        ZYN_VISIT(v, s, R_ss);
    }


    // Raw field access for the collection's fast key scans.
    rec::FixedText<10> NameField() const { return Name_XStored(); }
    rec::FixedText<10> LotField() const { return LotStored(); }
    rec::FixedText<5> AcctField() const { return AcctStored(); }
    // The same for the writers of exports that copy the stored bytes.
    rec::FixedText<15> LnameField() const { return LnameStored(); }
    rec::FixedText<6> ClassField() const { return Class_XStored(); }
    rec::FixedText<5> BalField() const { return BalStored(); }
    // Element symbol Index (1..30) as stored.
    rec::FixedText<5> ElmtField(int Index) const {
        return textField<5>(at(ElmtAt) + int(rec::checkIndex(Index, 30, "Elmt")) * 5);
    }
    // The texts of a material list's columns and of the change log's lines as stored, turned
    // into texts only when shown or written.
    rec::FixedText<6> FileField() const { return File_XStored(); }
    rec::FixedText<8> LocField() const { return LocStored(); }
    rec::FixedText<9> DrecField() const { return DrecStored(); }
    rec::FixedText<9> DlastField() const { return DlastStored(); }
    rec::FixedText<6> VendorField() const { return VendorStored(); }
    rec::FixedText<5> Zyn_Lic_NoField() const { return Zyn_Lic_NoStored(); }
    // The two stamps of a soft delete as stored, so that a deletion can be undone exactly.
    rec::FixedText<8> Del_DateField() const { return Del_DateStored(); }
    void SetDel_DateField(const rec::FixedText<8>& Value) { setTextField(at(Del_DateAt), Value); }
    rec::Letter Del_FromField() const { return Del_FromStored(); }
    void SetDel_FromField(const rec::Letter& Value) { setTextField(at(Del_FromAt), Value); }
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

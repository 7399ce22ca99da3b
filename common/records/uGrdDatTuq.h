#pragma once
// Steel grades: one grade (TGrdDatTuq, fifteen 512-byte records of grddat.tuq) and the whole
// grade data file (TGrdDatTuqs), which also rebuilds the grade pointer file grdptr.tuq each
// time it saves.
//
// A grade holds its general information, the company specification (element ranges with an
// aim), a scrap profile, and for each of the three production stages up to ten comment lines,
// up to 30 chemistry aims and up to 45 (charge) or 40 (intermediate, final) restrictions.
// The stage words "mix" (charge, fields C_), "int" (intermediate, I_) and "tap" (final, F_)
// select a stage everywhere: SetMorT chooses the stage that the stage accessors (Get_El,
// Set_Rmin, GetNa ...) address.
//
// Grades are never removed from the file: a deleted grade keeps its place and its records
// with Grd_Rec_flag "y". The first save after the delete writes its pointer entry with its
// code, name and the flag "y"; every later save writes that entry blank with the flag "y".

#include "engine/uRecordFile.h"

#include <QStringList>
#include <vector>

class TGrdPtrTuqs;

class TGrdDatTuq {
public:
    static constexpr int RecordLength = 512;
    static constexpr int RecordsPerItem = 15;

    // Array bounds.
    static constexpr int MaxAims = 30;               // El, Amin, Amax, Rec, Con of a stage; Sel ...
    static constexpr int MaxChargeRestrictions = 45; // C_Rcode, C_Rmat, C_Rmin, C_Rmax, C_Polb
    static constexpr int MaxRestrictions = 40;       // the same of the intermediate and final stage
    static constexpr int MaxLines = 10;              // comment lines of a stage
    static constexpr int MaxScraps = 10;             // scrap profile lines

    TGrdDatTuq() = default;
    // Copies every record field, all arrays in full and all counts; the stage (MorT) and the
    // distinct-element count (U_Cnt) stay those of this grade.
    void Assign(const TGrdDatTuq& Source) { *this = Source; }

    // ---- record 1 (TGrdDat1, 503 bytes used): general information ----
    ZYN_TEXT(Grd_Rec_flag, 1) // "y" deleted, "n" live, blank when never flagged
    ZYN_TEXT(Gcode, 10)
    ZYN_TEXT(Grname, 15)
    ZYN_TEXT(Balel, 5)
    ZYN_NUM(qint32, Dcr) // date created, yyyymmdd
    ZYN_NUM(qint32, Dch) // date last changed, yyyymmdd
    ZYN_NUM(float, Stdhs)
    ZYN_NUM(float, Stdc)
    ZYN_NUM(float, Stdy)
    ZYN_NUM(float, Std_Temp)
    ZYN_NUM(float, Grv)
    ZYN_TEXT(Malloy, 1)
    ZYN_TEXT(Gg, 5)
    ZYN_TEXT(Std_Fce, 2)
    ZYN_TEXT(Rvt_Name, 10)
    ZYN_TEXT(Rvt_Lot, 10)
    ZYN_TEXT(Rvt_Class, 6)
    ZYN_NUM(float, Rvt_Stdc)
    ZYN_NUM(float, Std_Rfc)
    ZYN_TEXT_ARRAY(Sel, 5, 30)
    ZYN_NUM_ARRAY(float, Smin, 30)
    ZYN_NUM_ARRAY(float, Smax, 30)
    ZYN_NUM(qint32, Chg_Count)
    ZYN_TEXT(Gspare, 4)
    ZYN_NUM(qint32, D_stdc)

    // ---- record 2 (TGrdDat2, 510 bytes used): charge aims ----
    ZYN_TEXT_ARRAY(C_El, 5, 30)
    ZYN_NUM_ARRAY(float, C_Amin, 30)
    ZYN_NUM_ARRAY(float, C_Amax, 30)
    ZYN_NUM_ARRAY(float, C_Rec, 30)

    // ---- record 3 (TGrdDat3, 484 bytes used) ----
    ZYN_TEXT_ARRAY(C_Rmat, 10, 45)
    ZYN_TEXT(Vesk_Grade_Name, 30) // alternate (long) grade name
    ZYN_NUM(float, Grd_Def_Weight)

    // ---- record 4 (TGrdDat4, 415 bytes used) ----
    ZYN_NUM_ARRAY(float, C_Rmin, 45)
    ZYN_NUM_ARRAY(float, C_Rmax, 45)
    ZYN_TEXT_ARRAY(C_Polb, 1, 45)
    ZYN_TEXT(Grd_Acct, 5)
    ZYN_TEXT(Grd_License, 5)

    // ---- record 5 (TGrdDat5, 510 bytes used): intermediate aims ----
    ZYN_TEXT_ARRAY(I_El, 5, 30)
    ZYN_NUM_ARRAY(float, I_Amin, 30)
    ZYN_NUM_ARRAY(float, I_Amax, 30)
    ZYN_NUM_ARRAY(float, I_Rec, 30)

    // ---- record 6 (TGrdDat6, 485 bytes used): line counts ----
    ZYN_TEXT_ARRAY(I_Rmat, 10, 40)
    ZYN_TEXT_ARRAY(C_Rcode, 1, 45)
    ZYN_NUM(qint32, C_Nl)
    ZYN_NUM(qint32, I_Nl)
    ZYN_NUM(qint32, F_Nl)
    ZYN_NUM(qint32, C_Na)
    ZYN_NUM(qint32, I_Na)
    ZYN_NUM(qint32, F_Na)
    ZYN_NUM(qint32, C_Nr)
    ZYN_NUM(qint32, I_Nr)
    ZYN_NUM(qint32, F_Nr)
    ZYN_NUM(qint32, Nspc)

    // ---- record 7 (TGrdDat7, 400 bytes used) ----
    ZYN_NUM_ARRAY(float, I_Rmin, 40)
    ZYN_NUM_ARRAY(float, I_Rmax, 40)
    ZYN_TEXT_ARRAY(I_Polb, 1, 40)
    ZYN_TEXT_ARRAY(I_Rcode, 1, 40)

    // ---- record 8 (TGrdDat8, 510 bytes used): final aims ----
    ZYN_TEXT_ARRAY(F_El, 5, 30)
    ZYN_NUM_ARRAY(float, F_Amin, 30)
    ZYN_NUM_ARRAY(float, F_Amax, 30)
    ZYN_NUM_ARRAY(float, F_Rec, 30)

    // ---- record 9 (TGrdDat9, 400 bytes used) ----
    ZYN_TEXT_ARRAY(F_Rmat, 10, 40)

    // ---- record 10 (TGrdDat10, 404 bytes used) ----
    ZYN_NUM_ARRAY(float, F_Rmin, 40)
    ZYN_NUM_ARRAY(float, F_Rmax, 40)
    ZYN_TEXT_ARRAY(F_Polb, 1, 40)
    ZYN_TEXT_ARRAY(F_Rcode, 1, 40)
    ZYN_NUM(float, Charge_Var)

    // ---- record 11 (TGrdDat11, 480 bytes used): constraints, company specification aims ----
    ZYN_NUM_ARRAY(float, C_Con, 30)
    ZYN_NUM_ARRAY(float, I_Con, 30)
    ZYN_NUM_ARRAY(float, F_Con, 30)
    ZYN_NUM_ARRAY(float, Saim, 30)

    // ---- record 12 (TGrdDat12, 244 bytes used): scrap profile ----
    ZYN_NUM(qint32, No_Scraps)
    ZYN_TEXT_ARRAY(Scrap_Name, 10, 10)
    ZYN_TEXT_ARRAY(Scrap_Class, 6, 10)
    ZYN_NUM_ARRAY(float, Scrap_Pct, 10)
    ZYN_NUM_ARRAY(qint32, Scrap_Days, 10)

    // ---- records 13 to 15 (TGrdDat13..15, 500 bytes used each): comment lines ----
    ZYN_TEXT_ARRAY(C_Line, 50, 10)
    ZYN_TEXT_ARRAY(I_Line, 50, 10)
    ZYN_TEXT_ARRAY(F_Line, 50, 10)

public:
    // ---- the stage ----
    // The current stage word: "mix", "int", "tap" or empty. Not stored in the file.
    QString MorT() const;
    // Lower-cases Value; exactly "mix", "int" or "tap" selects that stage, anything else
    // (also a stage word with a blank around it) clears the stage.
    void SetMorT(const QString& Value);

    // The arrays and counts of the current stage. With no stage set the getters give an
    // empty string or 0 and the setters change nothing, whatever the index; with a stage set
    // an index outside the stage's bounds raises ERangeError.
    QString Get_El(int Index) const;
    void Set_El(int Index, const QString& Value);
    float Get_Amin(int Index) const;
    void Set_Amin(int Index, float Value);
    float Get_Amax(int Index) const;
    void Set_Amax(int Index, float Value);
    float Get_Rec(int Index) const;
    void Set_Rec(int Index, float Value);
    float Get_Con(int Index) const;
    void Set_Con(int Index, float Value);
    QString Get_Rcode(int Index) const; // 1..45 at "mix", 1..40 otherwise (as Rmat, Rmin, Rmax, Polb)
    void Set_Rcode(int Index, const QString& Value);
    QString Get_Rmat(int Index) const;
    void Set_Rmat(int Index, const QString& Value);
    float Get_Rmin(int Index) const;
    void Set_Rmin(int Index, float Value);
    float Get_Rmax(int Index) const;
    void Set_Rmax(int Index, float Value);
    QString Get_Polb(int Index) const;
    void Set_Polb(int Index, const QString& Value);
    QString Get_Line(int Index) const;
    void Set_Line(int Index, const QString& Value);
    // The counts of the stage; the setters store any number.
    int GetNa() const;
    void SetNa(int Value);
    int GetNr() const;
    void SetNr(int Value);
    int GetNl() const;
    void SetNl(int Value);

    // The same under their property names.
    QString El(int Index) const { return Get_El(Index); }
    float Amin(int Index) const { return Get_Amin(Index); }
    float Amax(int Index) const { return Get_Amax(Index); }
    float Rec(int Index) const { return Get_Rec(Index); }
    float Con(int Index) const { return Get_Con(Index); }
    QString Rcode(int Index) const { return Get_Rcode(Index); }
    QString Rmat(int Index) const { return Get_Rmat(Index); }
    float Rmin(int Index) const { return Get_Rmin(Index); }
    float Rmax(int Index) const { return Get_Rmax(Index); }
    QString Polb(int Index) const { return Get_Polb(Index); }
    QString Line(int Index) const { return Get_Line(Index); }
    int Na() const { return GetNa(); }
    int Nr() const { return GetNr(); }
    int Nl() const { return GetNl(); }
    int CountAims() const { return GetNa(); }
    void SetCountAims(int Value) { SetNa(Value); }
    int CountRestrictions() const { return GetNr(); }
    void SetCountRestrictions(int Value) { SetNr(Value); }
    int CountCommentLines() const { return GetNl(); }
    void SetCountCommentLines(int Value) { SetNl(Value); }

    // ---- element queries ----
    // A value of the first line whose symbol (trimmed, upper case) is Elmt (trimmed, upper
    // case). Typ (upper-cased) names the lines: "SEL" company specification, "CHG" charge,
    // "INT" intermediate, "FNL" final aims; NAXC (trimmed, upper-cased) the value: "MIN",
    // "MAX", "AIM" (company specification only), "REC" and "CON" (aims only). -1.0 when no
    // line matches or the words name nothing. A count beyond its bound counts as the bound.
    float ValByElmt(const QString& Elmt, const QString& NAXC, const QString& Typ) const {
        return GetValByElmt(Elmt, NAXC, Typ);
    }
    float GetValByElmt(const QString& Elmt, const QString& NAXC, const QString& Typ) const;
    // The line 1..30 of the first symbol equal to Elmt (IsSameText) in the list that the first
    // letter of CIFS names ("c", "i", "f" aims, "s" company specification), scanning all 30
    // lines whatever the counts; 0 when none. An empty CIFS raises ERangeError.
    int ElmtIdx(const QString& Elmt, const QString& CIFS) const { return GetElmtIdx(Elmt, CIFS); }
    int GetElmtIdx(const QString& Elmt, const QString& CIFS) const;
    // The same over the aims of the stage that the first letter of sCif names ("c", "i", "f").
    int GetIndexOfEle(const QString& sCif, const QString& sEle) const;
    // The Index-th (0-based) distinct element symbol of the grade, in case-sensitive order:
    // company specification, charge, intermediate and final aim symbols as held, within their
    // counts. EListError outside the list.
    QString U_El(int Index) { return GetU_El(Index); }
    QString GetU_El(int Index);
    // The number of distinct element symbols (the list is built anew).
    int U_Cnt() { return GetU_Cnt(); }
    int GetU_Cnt();

    // The count of a list bounded by its array (0 for a negative count).
    static int Bounded(int Count, int Bound) { return Count < 0 ? 0 : (Count > Bound ? Bound : Count); }
    // Sets any aim, restriction, company-specification or scrap count above its array's
    // bound to the bound; true when one was.
    bool LimitCounts();
    // Sets each stage's comment-line count to the number of its last non-blank line.
    void RecountCommentLines();

    template <class V, class Self> static void Layout(V& v, Self& s) {
        v.record(0); // TGrdDat1
        v.field("Grd_Rec_flag", 0, s.FGrd_Rec_flag);
        v.field("Gcode", 1, s.FGcode);
        v.field("Grname", 11, s.FGrname);
        v.field("Balel", 26, s.FBalel);
        v.field("Dcr", 31, s.FDcr);
        v.field("Dch", 35, s.FDch);
        v.field("Stdhs", 39, s.FStdhs);
        v.field("Stdc", 43, s.FStdc);
        v.field("Stdy", 47, s.FStdy);
        v.field("Std_Temp", 51, s.FStd_Temp);
        v.field("Grv", 55, s.FGrv);
        v.field("Malloy", 59, s.FMalloy);
        v.field("Gg", 60, s.FGg);
        v.field("Std_Fce", 65, s.FStd_Fce);
        v.field("Rvt_Name", 67, s.FRvt_Name);
        v.field("Rvt_Lot", 77, s.FRvt_Lot);
        v.field("Rvt_Class", 87, s.FRvt_Class);
        v.field("Rvt_Stdc", 93, s.FRvt_Stdc);
        v.field("Std_Rfc", 97, s.FStd_Rfc);
        v.field("Sel", 101, s.FSel);
        v.field("Smin", 251, s.FSmin);
        v.field("Smax", 371, s.FSmax);
        v.field("Chg_Count", 491, s.FChg_Count);
        v.field("Gspare", 495, s.FGspare);
        v.field("D_stdc", 499, s.FD_stdc);
        v.record(1); // TGrdDat2
        v.field("C_El", 0, s.FC_El);
        v.field("C_Amin", 150, s.FC_Amin);
        v.field("C_Amax", 270, s.FC_Amax);
        v.field("C_Rec", 390, s.FC_Rec);
        v.record(2); // TGrdDat3
        v.field("C_Rmat", 0, s.FC_Rmat);
        v.field("Vesk_Grade_Name", 450, s.FVesk_Grade_Name);
        v.field("Grd_Def_Weight", 480, s.FGrd_Def_Weight);
        v.record(3); // TGrdDat4
        v.field("C_Rmin", 0, s.FC_Rmin);
        v.field("C_Rmax", 180, s.FC_Rmax);
        v.field("C_Polb", 360, s.FC_Polb);
        v.field("Grd_Acct", 405, s.FGrd_Acct);
        v.field("Grd_License", 410, s.FGrd_License);
        v.record(4); // TGrdDat5
        v.field("I_El", 0, s.FI_El);
        v.field("I_Amin", 150, s.FI_Amin);
        v.field("I_Amax", 270, s.FI_Amax);
        v.field("I_Rec", 390, s.FI_Rec);
        v.record(5); // TGrdDat6
        v.field("I_Rmat", 0, s.FI_Rmat);
        v.field("C_Rcode", 400, s.FC_Rcode);
        v.field("C_Nl", 445, s.FC_Nl);
        v.field("I_Nl", 449, s.FI_Nl);
        v.field("F_Nl", 453, s.FF_Nl);
        v.field("C_Na", 457, s.FC_Na);
        v.field("I_Na", 461, s.FI_Na);
        v.field("F_Na", 465, s.FF_Na);
        v.field("C_Nr", 469, s.FC_Nr);
        v.field("I_Nr", 473, s.FI_Nr);
        v.field("F_Nr", 477, s.FF_Nr);
        v.field("Nspc", 481, s.FNspc);
        v.record(6); // TGrdDat7
        v.field("I_Rmin", 0, s.FI_Rmin);
        v.field("I_Rmax", 160, s.FI_Rmax);
        v.field("I_Polb", 320, s.FI_Polb);
        v.field("I_Rcode", 360, s.FI_Rcode);
        v.record(7); // TGrdDat8
        v.field("F_El", 0, s.FF_El);
        v.field("F_Amin", 150, s.FF_Amin);
        v.field("F_Amax", 270, s.FF_Amax);
        v.field("F_Rec", 390, s.FF_Rec);
        v.record(8); // TGrdDat9
        v.field("F_Rmat", 0, s.FF_Rmat);
        v.record(9); // TGrdDat10
        v.field("F_Rmin", 0, s.FF_Rmin);
        v.field("F_Rmax", 160, s.FF_Rmax);
        v.field("F_Polb", 320, s.FF_Polb);
        v.field("F_Rcode", 360, s.FF_Rcode);
        v.field("Charge_Var", 400, s.FCharge_Var);
        v.record(10); // TGrdDat11
        v.field("C_Con", 0, s.FC_Con);
        v.field("I_Con", 120, s.FI_Con);
        v.field("F_Con", 240, s.FF_Con);
        v.field("Saim", 360, s.FSaim);
        v.record(11); // TGrdDat12
        v.field("No_Scraps", 0, s.FNo_Scraps);
        v.field("Scrap_Name", 4, s.FScrap_Name);
        v.field("Scrap_Class", 104, s.FScrap_Class);
        v.field("Scrap_Pct", 164, s.FScrap_Pct);
        v.field("Scrap_Days", 204, s.FScrap_Days);
        v.record(12); // TGrdDat13
        v.field("C_Line", 0, s.FC_Line);
        v.record(13); // TGrdDat14
        v.field("I_Line", 0, s.FI_Line);
        v.record(14); // TGrdDat15
        v.field("F_Line", 0, s.FF_Line);
    }

private:
    enum class Stage : quint8 { None, Mix, Int, Tap };
    QStringList ElementSymbols() const;

    // The working state of a grade in a session: a copy of the grade does not take it.
    struct Session {
        Stage stage = Stage::None;
        int uCnt = 0;
        Session() = default;
        Session(const Session&) {}
        Session& operator=(const Session&) { return *this; }
    };
    Session m_session;
};

// How a lookup by code treats deleted grades. The grade editor passes over a grade whose
// Grd_Rec_flag is "y" (it must never edit or re-create a deleted grade); the material
// programs take the first grade with the code, deleted or not.
enum class TGrdCodeLookup { SkipDeleted, AnyGrade };

class TGrdDatTuqs : public TTuqCollection<TGrdDatTuq> {
public:
    static constexpr int RecordLength = TGrdDatTuq::RecordLength;

    using TTuqCollection::TTuqCollection;

    bool Execute(const QString& AFileName, bool bIgnoreNonExist);
    // Reads every whole grade (the records after the last whole grade are not read). The
    // result is the outcome of the last grade: a file holding only its header gives False.
    // Each grade's comment-line counts are recounted from its lines; a count above its
    // array's bound is read as the bound and the file is reported once. A missing file, one
    // that cannot be opened or is shorter than its header give their message and False.
    bool LoadFromDataFile(const QString& AFileName, bool bIgnoreNonExist);
    // Writes the header and fifteen records per grade; without grades the header alone and
    // False. A failed write leaves the old file as it was.
    bool SaveToDataFile(const QString& AFileName, bool AskOverwrite);
    // Writes the data file and rebuilds the pointer file from the grades: the entry of a grade
    // whose old entry was not live ("n") is blank with the flag "y", every other entry takes
    // the grade's code, name, alternate name and flag ("n" for a blank flag). The pointer file
    // never overrides the grades: an old entry that is not live over a live grade (flag "n")
    // is reported as before and then taken from the grade, and the program log counts the
    // entries that disagreed (that one, and live entries with another code). Both files are
    // replaced together by the engine's pair save: a failure leaves the old pair as it was,
    // and after a crash at any moment the next open finds the old pair or the new pair.
    // Without grades only the data file is written (header alone) and the result is False.
    // The grades of DeletedNow (deleted by the caller since the files were last written) get
    // a blank entry with the flag "y", as an entry that was not live does.
    bool SaveToDataAndPtrFile(const QString& AFileData, const QString& AFilePtr,
                              const std::vector<const TGrdDatTuq*>& DeletedNow = {});

    TGrdDatTuq* GetGrdDatTuq(int Index) const { return Items(Index); }
    // Copies Value into grade Index.
    void SetGrdDatTuq(int Index, const TGrdDatTuq& Value) { Items(Index)->Assign(Value); }

    // The first grade whose Gcode equals Name (IsSameText), passing over deleted grades when
    // Form says so; nullptr when none.
    TGrdDatTuq* GetGrdDatByCode(const QString& Name, TGrdCodeLookup Form) const;
    TGrdDatTuq* ItemByCode(const QString& Name, TGrdCodeLookup Form) const {
        return GetGrdDatByCode(Name, Form);
    }
    // The first live grade (flag "n") whose Grname, trimmed and lower-cased, equals Name
    // trimmed and lower-cased; grades flagged "y" or never flagged are passed over.
    TGrdDatTuq* GetGrdDatByName(const QString& Name) const;
    TGrdDatTuq* ItemByName(const QString& Name) const { return GetGrdDatByName(Name); }

    // Whether some grade, deleted ones included, has that code (name).
    bool IsValidGradeCode(const QString& AGrade) const;
    bool IsValidGradeName(const QString& AGrade) const;
    // One blank entry and the trimmed code of every grade, sorted without regard to case,
    // duplicates dropped, as comma-separated text (an entry holding a blank, comma or double
    // quote is quoted).
    QString ListOfGradeCodes() const;

private:
    // The pointer entries the grades give, from the old pointer file AFilePtr (above).
    void PointerEntries(const QString& AFilePtr, TGrdPtrTuqs& ptrs,
                        const std::vector<const TGrdDatTuq*>& DeletedNow = {}) const;
};

extern TGrdDatTuqs GrdDatTuqs;

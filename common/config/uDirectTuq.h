#pragma once
// The plant configuration: direct.tuq in the home data directory (header record and three
// 512-byte records) with the custom options of custom.tuq beside it. It holds the element
// symbols, material classes and file codes, up to 15 furnace slots, 25 standard switches,
// 100 special options, 99 custom options, the defaults of new materials, the site's words
// used in messages and a number of plant parameters. One object per program, DirectTuq,
// is loaded at start-up and queried everywhere.
//
// The file's bytes are described once, in the field table Layout(); load, save and the
// tests walk it. In memory the 16-bit words are held as int, the text fields as strings of
// their full stored width, and the two grids (furnace availability codes, sub-classes)
// slot first / group first, while the file stores them code first / entry first.
//
// Options are one letter each; an option is on when its value is "y" in either case. At
// start-up "b" and the first letter of the program's side word become "y"
// (ResolveOptionLetters), and the furnace list is then read again for the resolved letters
// (LoadFurnaceList).
//
// The two password fields of the file are kept as opaque data: their bytes are read, copied
// and written back exactly, and nothing else (no accessor, no text form, no listing) gives
// them out.
//
// Thread rule: user-interface thread only.

#include "util/uJxStreamableComp.h"
#include "engine/uRecordFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <type_traits>
#include <utility>

class TFurnaceTuqs;

// ---- the field helpers of the layout: file form <-> memory form ----
namespace direct_fields {

// A walk that finds the first number that does not fit in its 16-bit word.
struct WordRangeCheck {
    const char* bad = nullptr;
    void record(int) {}
    template <class T> void field(const char*, int, const T&) {}
    void word(const char* name, int value) {
        if (!bad && (value < 0 || value > 0xFFFF)) bad = name;
    }
};

template <class V> constexpr bool IsReader = std::is_same_v<V, rec::Reader>;
template <class V> constexpr bool IsWriter = std::is_same_v<V, rec::Writer>;
template <class V> constexpr bool IsRangeCheck = std::is_same_v<V, WordRangeCheck>;
// Any other walk (the describing one) only lists the field.

// A 16-bit word held as int.
template <class V, class I> void word(V& v, const char* name, int off, I& x) {
    if constexpr (IsReader<V>) {
        quint16 w = 0;
        v.field(name, off, w);
        x = int(w);
    } else if constexpr (IsWriter<V>) {
        v.field(name, off, quint16(x));
    } else if constexpr (IsRangeCheck<V>) {
        v.word(name, x);
    } else {
        v.field(name, off, quint16(0));
    }
}

template <class V, class A> void words(V& v, const char* name, int off, A& a) {
    constexpr size_t C = std::tuple_size_v<std::remove_const_t<A>>;
    if constexpr (IsReader<V> || IsWriter<V> || IsRangeCheck<V>) {
        for (size_t i = 0; i < C; ++i)
            word(v, name, off + int(2 * i), a[i]);
    } else {
        v.field(name, off, std::array<quint16, C>{});
    }
}

// A text field of N bytes held as a string: read at its full width, written as
// SetUniStrIntoCharArr writes it (trailing blanks removed, filled with spaces).
template <int N, class V, class S> void text(V& v, const char* name, int off, S& x) {
    if constexpr (IsReader<V>) {
        rec::FixedText<N> t;
        v.field(name, off, t);
        x = t.str();
    } else if constexpr (IsWriter<V>) {
        rec::FixedText<N> t;
        t.set(x);
        v.field(name, off, std::as_const(t));
    } else if constexpr (!IsRangeCheck<V>) {
        v.field(name, off, rec::FixedText<N>{});
    }
}

template <int N, class V, class A> void texts(V& v, const char* name, int off, A& a) {
    constexpr size_t C = std::tuple_size_v<std::remove_const_t<A>>;
    if constexpr (IsReader<V> || IsWriter<V>) {
        for (size_t i = 0; i < C; ++i)
            text<N>(v, name, off + int(i) * N, a[i]);
    } else if constexpr (!IsRangeCheck<V>) {
        v.field(name, off, std::array<rec::FixedText<N>, C>{});
    }
}

// A grid of text fields held as a[r][c] and stored at off + r * rowStep + c * colStep.
template <int N, class V, class A>
void grid(V& v, const char* name, int off, int rowStep, int colStep, A& a) {
    using Row = std::remove_const_t<typename std::remove_const_t<A>::value_type>;
    constexpr size_t R = std::tuple_size_v<std::remove_const_t<A>>;
    constexpr size_t C = std::tuple_size_v<Row>;
    if constexpr (IsReader<V> || IsWriter<V>) {
        for (size_t r = 0; r < R; ++r)
            for (size_t c = 0; c < C; ++c)
                text<N>(v, name, off + int(r) * rowStep + int(c) * colStep, a[r][c]);
    } else if constexpr (!IsRangeCheck<V>) {
        v.field(name, off, std::array<rec::FixedText<N>, R * C>{});
    }
}

// A text field whose bytes are kept exactly: written back as read (a shorter value is filled
// with spaces), nothing trimmed or replaced.
template <int N, class V, class S> void opaque(V& v, const char* name, int off, S& x) {
    if constexpr (IsWriter<V>) {
        rec::PaddedText<N> t;
        t.set(x);
        v.field(name, off, std::as_const(t));
    } else {
        text<N>(v, name, off, x);
    }
}

// One byte kept as it is read; written like a one-letter text field.
template <class V, class Ch> void rawChar(V& v, const char* name, int off, Ch& c) {
    if constexpr (IsReader<V>) {
        rec::Letter t;
        v.field(name, off, t);
        c = t.data()[0];
    } else if constexpr (IsWriter<V>) {
        rec::Letter t;
        t.setBytes(&c, 1);
        v.field(name, off, std::as_const(t));
    } else if constexpr (!IsRangeCheck<V>) {
        v.field(name, off, rec::Letter{});
    }
}

} // namespace direct_fields

// The fields of the three records, in file order.
struct TDirectRecord {
    // ---- record 1 (TDirect1) ----
    int FNelmts = 0, FNf = 0, FNcl = 0, FNfur = 0, FMaxopt = 0, FNdul = 0, FPctuse = 0;
    std::array<float, 15> FFcap{};
    int FDef_accurcy = 0, FChem_wait = 0, FDir_purge = 0, FReq_warning = 0;
    std::array<int, 33> FIspar{};
    int FCrg_factor = 0, FSel_for_avg = 0, FDummy_cost = 0, FMfur = 0, FMele = 0, FMcls = 0, FMfil = 0,
        FMswt = 0;
    std::array<QString, 60> FVele;
    float FDef_unit_weight = 0, FDef_max_usage = 0;
    QString FMaster_pw, FPgm_pw; // opaque: never given out
    QString FRam_drive, FDef_grade, FDef_melt_dev, FDef_furn;
    float FTramp_val = 0;
    // ---- record 2 (TDirect2) ----
    std::array<QString, 100> FSpopt;
    std::array<QString, 10> FDele;
    std::array<QString, 15> FClas, FShop, FPorlb, FFurn;
    std::array<std::array<QString, 4>, 15> FFa; // [slot][code]
    // ---- record 3 (TDirect3) ----
    std::array<QString, 25> FStdsw;
    QString FAkg, FBin, FCname, FCdate, FCtim;
    std::array<QString, 25> FFname;
    QString FNorc, FPrtlb;
    std::array<std::array<QString, 4>, 5> FSub_class; // [group][entry]
    std::array<int, 5> FNum_subs{};
    QString FDollar_sign, FOpt_25_date, FCif_aims;
    std::array<QString, 3> FDele_2;
    std::array<char, 3> FC_spare{};
    std::array<QString, 15> FFurn_type, FFurn1;
    QString FDef_bal, FDef_class, FDef_file, FDef_wa, FDef_usc;
    int FHelp_bkg = 0, FHelp_chr = 0, FError_bkg = 0, FError_chr = 0, FMax_solves = 0;
    QString FAorg, FHeat_txt;
    int FHigh_bkg = 0, FHigh_chr = 0, FNorm_bkg = 0, FNorm_chr = 0, FMp = 0;
    QString FDir_ver;
    int FMtd_warning = 0, FZyn_ton = 0, FMax_use = 0, FMax_forms = 0, FDb_index = 0;
    QString FDef_mtype, FDef_vendor;
};

// Getter Name() and setter SetName() of a plain field.
#define DIRECT_FIELD(Type, Name)                                                                             \
    Type Name() const {                                                                                      \
        return F##Name;                                                                                      \
    }                                                                                                        \
    void Set##Name(const Type& Value) {                                                                      \
        F##Name = Value;                                                                                     \
    }

// Name(i), GetName(i) and SetName(i, v) of an array field with 1-based indexes; a range error
// outside 1..Count.
#define DIRECT_ARRAY(Type, Name, Count)                                                                      \
    Type Name(int Index) const {                                                                             \
        return F##Name[rec::checkIndex(Index, Count, #Name)];                                                \
    }                                                                                                        \
    Type Get##Name(int Index) const {                                                                        \
        return Name(Index);                                                                                  \
    }                                                                                                        \
    void Set##Name(int Index, const Type& Value) {                                                           \
        F##Name[rec::checkIndex(Index, Count, #Name)] = Value;                                               \
    }

class TDirectTuq : public TJxStreamableComp, private TDirectRecord {
    Q_OBJECT
    Q_PROPERTY(int Nelmts READ Nelmts WRITE SetNelmts)
    Q_PROPERTY(int CountElements READ Nelmts WRITE SetNelmts STORED false)
    Q_PROPERTY(int Nf READ Nf WRITE SetNf)
    Q_PROPERTY(int CountMatFiles READ Nf WRITE SetNf STORED false)
    Q_PROPERTY(int Ncl READ Ncl WRITE SetNcl)
    Q_PROPERTY(int CountClasses READ Ncl WRITE SetNcl STORED false)
    Q_PROPERTY(int Nfur READ GetNFur WRITE SetNFur)
    Q_PROPERTY(int CountFurnaces READ GetNFur WRITE SetNFur STORED false)
    Q_PROPERTY(int Ndul READ Ndul WRITE SetNdul)
    Q_PROPERTY(int CountNonDilutions READ Ndul WRITE SetNdul STORED false)
    Q_PROPERTY(int Maxopt READ Maxopt WRITE SetMaxopt)
    Q_PROPERTY(int Pctuse READ Pctuse WRITE SetPctuse)
    Q_PROPERTY(int Def_accurcy READ Def_accurcy WRITE SetDef_accurcy)
    Q_PROPERTY(int Chem_wait READ Chem_wait WRITE SetChem_wait)
    Q_PROPERTY(int CountStdOpt READ CountStdOpt)
    Q_PROPERTY(int CountSpcOpt READ CountSpcOpt)
    Q_PROPERTY(int CountCusOpt READ CountCusOpt)
    Q_PROPERTY(int Dir_purge READ Dir_purge WRITE SetDir_purge)
    Q_PROPERTY(int Req_warning READ Req_warning WRITE SetReq_warning)
    Q_PROPERTY(int Crg_factor READ Crg_factor WRITE SetCrg_factor)
    Q_PROPERTY(int Sel_for_avg READ Sel_for_avg WRITE SetSel_for_avg)
    Q_PROPERTY(int Dummy_cost READ Dummy_cost WRITE SetDummy_cost)
    Q_PROPERTY(int Mfur READ Mfur WRITE SetMfur)
    Q_PROPERTY(int Mele READ Mele WRITE SetMele)
    Q_PROPERTY(int Mcls READ Mcls WRITE SetMcls)
    Q_PROPERTY(int Mfil READ Mfil WRITE SetMfil)
    Q_PROPERTY(int Mswt READ Mswt WRITE SetMswt)
    Q_PROPERTY(float Def_unit_weight READ Def_unit_weight WRITE SetDef_unit_weight)
    Q_PROPERTY(float Def_max_usage READ Def_max_usage WRITE SetDef_max_usage)
    Q_PROPERTY(QString Ram_drive READ Ram_drive WRITE SetRam_drive)
    Q_PROPERTY(QString Def_grade READ Def_grade WRITE SetDef_grade)
    Q_PROPERTY(QString Def_melt_dev READ Def_melt_dev WRITE SetDef_melt_dev)
    Q_PROPERTY(QString Def_furn READ Def_furn WRITE SetDef_furn)
    Q_PROPERTY(float Tramp_val READ Tramp_val WRITE SetTramp_val)
    Q_PROPERTY(QString Akg READ Akg WRITE SetAkg)
    Q_PROPERTY(QString Bin READ Bin WRITE SetBin)
    Q_PROPERTY(QString Cname READ Cname WRITE SetCname)
    Q_PROPERTY(QString Cdate READ Cdate WRITE SetCdate)
    Q_PROPERTY(QString Ctim READ Ctim WRITE SetCtim)
    Q_PROPERTY(QString Norc READ Norc WRITE SetNorc)
    Q_PROPERTY(QString Prtlb READ Prtlb WRITE SetPrtlb)
    Q_PROPERTY(QString Dollar_sign READ Dollar_sign WRITE SetDollar_sign)
    Q_PROPERTY(QString Opt_25_date READ Opt_25_date WRITE SetOpt_25_date)
    Q_PROPERTY(QString Cif_aims READ Cif_aims WRITE SetCif_aims)
    Q_PROPERTY(QString Def_bal READ Def_bal WRITE SetDef_bal)
    Q_PROPERTY(QString Def_class READ Def_class WRITE SetDef_class)
    Q_PROPERTY(QString Def_file READ Def_file WRITE SetDef_file)
    Q_PROPERTY(QString Def_wa READ Def_wa WRITE SetDef_wa)
    Q_PROPERTY(QString Def_usc READ Def_usc WRITE SetDef_usc)
    Q_PROPERTY(int Help_bkg READ Help_bkg WRITE SetHelp_bkg)
    Q_PROPERTY(int Help_chr READ Help_chr WRITE SetHelp_chr)
    Q_PROPERTY(int Error_bkg READ Error_bkg WRITE SetError_bkg)
    Q_PROPERTY(int Error_chr READ Error_chr WRITE SetError_chr)
    Q_PROPERTY(int Max_solves READ Max_solves WRITE SetMax_solves)
    Q_PROPERTY(QString Aorg READ Aorg WRITE SetAorg)
    Q_PROPERTY(QString Heat_txt READ Heat_txt WRITE SetHeat_txt)
    Q_PROPERTY(int High_bkg READ High_bkg WRITE SetHigh_bkg)
    Q_PROPERTY(int High_chr READ High_chr WRITE SetHigh_chr)
    Q_PROPERTY(int Norm_bkg READ Norm_bkg WRITE SetNorm_bkg)
    Q_PROPERTY(int Norm_chr READ Norm_chr WRITE SetNorm_chr)
    Q_PROPERTY(int Mp READ Mp WRITE SetMp)
    Q_PROPERTY(QString Dir_ver READ Dir_ver WRITE SetDir_ver)
    Q_PROPERTY(int Mtd_warning READ Mtd_warning WRITE SetMtd_warning)
    Q_PROPERTY(int Zyn_ton READ Zyn_ton WRITE SetZyn_ton)
    Q_PROPERTY(int Max_use READ Max_use WRITE SetMax_use)
    Q_PROPERTY(int Max_forms READ Max_forms WRITE SetMax_forms)
    Q_PROPERTY(int Db_index READ Db_index WRITE SetDb_index)
    Q_PROPERTY(QString Def_mtype READ Def_mtype WRITE SetDef_mtype)
    Q_PROPERTY(QString Def_vendor READ Def_vendor WRITE SetDef_vendor)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool IsLoaded READ IsLoaded)

public:
    static constexpr int RecordLength = 512;
    static constexpr int RecordsPerItem = 3;
    static constexpr int CountStdOpt_ = 25;
    static constexpr int CountSpcOpt_ = 100;
    static constexpr int CountCusOpt_ = 99;

    explicit TDirectTuq(QObject* AOwner = nullptr);
    ~TDirectTuq() override;

    // Copy of another configuration: every field of the three records (the furnace slots
    // through the furnace getters, so a source on the external list gives its furnaces 1..15),
    // Prtlb without trailing blanks, the custom options, their descriptions and header lines.
    // FileName, IsLoaded, HighestCusOptIdx and CustOptMissingOk stay as they are.
    void Assign(const TDirectTuq& Source);
    // Another TDirectTuq as above; any other object as the base class copies it.
    void Assign(const TJxStreamableComp& Source) override;

    // ---- loading and saving ----
    bool Execute(const QString& AFileName) { return LoadFromDataFile(AFileName); }
    // Loads direct.tuq (a blank name is the home directory's), then custom.tuq beside it, then
    // the furnace list (for special option 39 as stored). Messages: the name + " does not
    // exist" for a missing file, "Error reading direct.tuq." for a short or unreadable one
    // (both shown and written to the program log). The result is that of custom.tuq.
    bool LoadFromDataFile(const QString& AFileName);
    // The home directory's direct.tuq, whatever was loaded before.
    bool RefreshDataFromFile() { return LoadFromDataFile(QString()); }
    // Writes direct.tuq (a blank name is the home directory's); asks before replacing an
    // existing file when AAskOverwrite. A number outside 0..65535 in a word field, or a file
    // that cannot be written, gives "Error writing direct.tuq." and False, the old file
    // untouched. With special option 39 "y" the furnace list is then written too, beside it.
    bool SaveToDataFile(const QString& AFileName, bool AAskOverwrite);
    // Reads custom.tuq from the folder of AFileName (the name of direct.tuq; blank: the home
    // data directory).
    bool LoadCustomTuqFromDataFile(const QString& AFileName);
    // Writes custom.tuq to AFileName (blank: the home data directory's custom.tuq).
    bool SaveCustomTuqFromDataFile(const QString& AFileName, bool AAskOverwrite);

    // ---- start-up steps ----
    // Turns every standard switch from 3 to CountStd, special option 1 to CountSp and custom
    // option 1 to CountCust whose letter is "b" or the first letter of MorT (any case) into
    // "y". Counts beyond the families are taken as their size; counts of 0 change nothing.
    // An empty MorT resolves "b" alone.
    void ResolveOptionLetters(const QString& MorT, int CountStd = CountStdOpt_, int CountSp = CountSpcOpt_,
                              int CountCust = CountCusOpt_);
    // Empties the global furnace list and, when special option 39 is "y" now, reads
    // furnace.tuq from the folder of FileName (the home data directory when blank) if it is
    // there. Called by the load and again after ResolveOptionLetters, so that a plant whose
    // option 39 says "b" or "m" gets its furnaces. False only when the option asks for the
    // external list and none could be read.
    bool LoadFurnaceList();

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    bool IsLoaded() const { return FIsLoaded; }

    // ---- record 1 ----
    DIRECT_FIELD(int, Nelmts)
    DIRECT_FIELD(int, Nf)
    DIRECT_FIELD(int, Ncl)
    DIRECT_FIELD(int, Maxopt)
    DIRECT_FIELD(int, Ndul)
    DIRECT_FIELD(int, Pctuse)
    DIRECT_FIELD(int, Def_accurcy)
    DIRECT_FIELD(int, Chem_wait)
    DIRECT_FIELD(int, Dir_purge)
    DIRECT_FIELD(int, Req_warning)
    DIRECT_ARRAY(int, Ispar, 33)
    DIRECT_FIELD(int, Crg_factor)
    DIRECT_FIELD(int, Sel_for_avg)
    DIRECT_FIELD(int, Dummy_cost)
    DIRECT_FIELD(int, Mfur)
    DIRECT_FIELD(int, Mele)
    DIRECT_FIELD(int, Mcls)
    DIRECT_FIELD(int, Mfil)
    DIRECT_FIELD(int, Mswt)
    DIRECT_ARRAY(QString, Vele, 60)
    DIRECT_FIELD(float, Def_unit_weight)
    DIRECT_FIELD(float, Def_max_usage)
    DIRECT_FIELD(QString, Ram_drive)
    DIRECT_FIELD(QString, Def_grade)
    DIRECT_FIELD(QString, Def_melt_dev)
    DIRECT_FIELD(QString, Def_furn)
    DIRECT_FIELD(float, Tramp_val)
    // ---- record 2 ----
    QString Spopt(int Index) const { return FSpopt[rec::checkIndex(Index, 100, "Spopt")]; }
    QString GetSpopt(int Index) const { return Spopt(Index); }
    void SetSpOpt(int Index, const QString& Value) { FSpopt[rec::checkIndex(Index, 100, "Spopt")] = Value; }
    DIRECT_ARRAY(QString, Dele, 10)
    DIRECT_ARRAY(QString, Clas, 15)
    DIRECT_ARRAY(QString, Shop, 15)
    DIRECT_ARRAY(QString, Porlb, 15)
    // ---- record 3 ----
    DIRECT_ARRAY(QString, Stdsw, 25)
    // Standard option i (-1..23) is standard switch i + 2.
    QString StdOpt(int Index) const { return Stdsw(Index + 2); }
    void SetStdOpt(int Index, const QString& Value) { SetStdsw(Index + 2, Value); }
    DIRECT_FIELD(QString, Akg)
    DIRECT_FIELD(QString, Bin)
    DIRECT_FIELD(QString, Cname)
    DIRECT_FIELD(QString, Cdate)
    DIRECT_FIELD(QString, Ctim)
    DIRECT_ARRAY(QString, Fname, 25)
    DIRECT_FIELD(QString, Norc)
    DIRECT_FIELD(QString, Prtlb)
    // Sub-class Entry (1..4) of group Group (1..5).
    QString Sub_Class(int Group, int Entry) const;
    void SetSub_Class(int Group, int Entry, const QString& Value);
    DIRECT_ARRAY(int, Num_subs, 5)
    DIRECT_FIELD(QString, Dollar_sign)
    DIRECT_FIELD(QString, Opt_25_date)
    DIRECT_FIELD(QString, Cif_aims)
    DIRECT_ARRAY(QString, Dele_2, 3)
    // The 13 element slots: 1..10 are Dele, 11..13 Dele_2. Empty outside 1..13; the setter
    // does nothing there.
    QString DElmt(int Index) const;
    void SetDElmt(int Index, const QString& Value);
    DIRECT_ARRAY(char, C_spare, 3)
    DIRECT_FIELD(QString, Def_bal)
    DIRECT_FIELD(QString, Def_class)
    DIRECT_FIELD(QString, Def_file)
    DIRECT_FIELD(QString, Def_wa)
    DIRECT_FIELD(QString, Def_usc)
    DIRECT_FIELD(int, Help_bkg)
    DIRECT_FIELD(int, Help_chr)
    DIRECT_FIELD(int, Error_bkg)
    DIRECT_FIELD(int, Error_chr)
    DIRECT_FIELD(int, Max_solves)
    DIRECT_FIELD(QString, Aorg)
    DIRECT_FIELD(QString, Heat_txt)
    DIRECT_FIELD(int, High_bkg)
    DIRECT_FIELD(int, High_chr)
    DIRECT_FIELD(int, Norm_bkg)
    DIRECT_FIELD(int, Norm_chr)
    DIRECT_FIELD(int, Mp)
    DIRECT_FIELD(QString, Dir_ver)
    DIRECT_FIELD(int, Mtd_warning)
    DIRECT_FIELD(int, Zyn_ton)
    DIRECT_FIELD(int, Max_use)
    DIRECT_FIELD(int, Max_forms)
    DIRECT_FIELD(int, Db_index)
    DIRECT_FIELD(QString, Def_mtype)
    DIRECT_FIELD(QString, Def_vendor)

    // Other names of the counts.
    int CountElements() const { return FNelmts; }
    int CountMatFiles() const { return FNf; }
    int CountClasses() const { return FNcl; }
    int CountNonDilutions() const { return FNdul; }
    int CountFurnaces() const { return GetNFur(); }
    int CountStdOpt() const { return CountStdOpt_; }
    int CountSpcOpt() const { return CountSpcOpt_; }
    int CountCusOpt() const { return CountCusOpt_; }

    // ---- options (values compared by IsSameText) ----
    // Range errors outside 1..25 / -1..23 / 1..100.
    bool IsStdSw(int iOpt, const QString& sValue) const;
    bool IsStdOpt(int iOpt, const QString& sValue) const;
    bool IsSpOpt(int iOpt, const QString& sValue) const;
    // Custom options never raise: outside 1..99 an option reads as empty.
    bool IsCustOpt(int iOpt, const QString& sValue) const;
    QString GetCustOpt(int Index) const;
    QString CustOpt(int Index) const { return GetCustOpt(Index); }
    void SetCustOpt(int Index, const QString& Value);
    QString GetCustOptDesc(int Index) const;
    QString CustOptDesc(int Index) const { return GetCustOptDesc(Index); }
    void SetCustOptDesc(int Index, const QString& Value);
    // Header line Index (0-based) of custom.tuq; a range error outside the lines.
    QString GetCustOptHdr(int Index) const;
    QString CustOptHdr(int Index) const { return GetCustOptHdr(Index); }
    // Appends Value when Index is the number of header lines; any other index does nothing.
    void SetCustOptHdr(int Index, const QString& Value);
    int CustOptHdrCount() const { return int(FCustOptHdr.size()); }
    bool CustOptMissingOk() const { return FCustOptMissingOk; }
    void SetCustOptMissingOk(bool Value) { FCustOptMissingOk = Value; }

    // ---- the numbered system defaults 1..22 as text ----
    QString GetSysDef(int Index) const;
    QString SysDef(int Index) const { return GetSysDef(Index); }
    void SetSysDef(int Index, const QString& Value);

    // ---- element, class and file lookups ----
    // Position 1..60 of the first of all 60 symbols equal to Elmt; 0 when none.
    int GetElmtIdx(const QString& Elmt) const;
    int ElmtIdx(const QString& Elmt) const { return GetElmtIdx(Elmt); }
    // Whether AElmt is one of Vele[1..Nelmts]; AElName gets the stored symbol (empty when not
    // found), Idx its position (left as it was when not found).
    bool IsValidElement(const QString& AElmt) const;
    bool IsValidElement(const QString& AElmt, QString& AElName) const;
    bool IsValidElement(const QString& AElmt, QString& AElName, int& Idx) const;
    int GetClasNameIdx(const QString& Name) const;
    int ClasNameIdx(const QString& Name) const { return GetClasNameIdx(Name); }
    bool IsValidClass(const QString& AClass) const;
    bool IsValidClass(const QString& AClass, QString& AClasName) const;
    int GetFnameIdx(const QString& Name) const;
    int FnameIdx(const QString& Name) const { return GetFnameIdx(Name); }
    bool IsValidFile(const QString& AFile) const;
    bool IsValidFile(const QString& AFile, QString& AFileName) const;
    // Pick lists: comma text of a sorted list (letter case ignored, no duplicates) of one
    // blank entry and the trimmed entries in use.
    QString ListOfElements() const;
    QString ListOfMaterialClasses() const;
    QString ListOfMaterialFiles() const;

    void ClearVele();
    void ClearFname();
    void ClearClas();
    void ClearFurn();

    // ---- furnaces: the slots, or with special option 39 "y" the external list ----
    bool GetExternalFurnaces() const { return IsSpOpt(39, QStringLiteral("y")); }
    bool UseExternalFurnaces() const { return GetExternalFurnaces(); }
    int GetNFur() const;
    int Nfur() const { return GetNFur(); }
    // Stores the slot count; nothing on the external list.
    void SetNFur(int Value);
    // Slots: range error outside 1..15. External list: empty / 0 outside 1..n.
    QString GetFurnaceId(int Index) const;
    QString FurnaceId(int Index) const { return GetFurnaceId(Index); }
    float GetFcap(int Index) const;
    float Fcap(int Index) const { return GetFcap(Index); }
    QString GetFurn1(int Index) const;
    QString Furn1(int Index) const { return GetFurn1(Index); }
    QString GetFurn(int Index) const;
    QString Furn(int Index) const { return GetFurn(Index); }
    QString GetFurn_type(int Index) const;
    QString Furn_type(int Index) const { return GetFurn_type(Index); }
    void SetFurn_type(int Index, const QString& Value);
    // Availability code Indx (1..4) of slot Index (1..15). With the external list, a furnace
    // above 15 gives the list item's own code.
    QString GetFa(int Index, int Indx) const;
    QString Fa(int Index, int Indx) const { return GetFa(Index, Indx); }
    void SetFa(int Index, int Indx, const QString& Value);
    void SetFcap(int Index, float Value);
    void SetFurn(int Index, const QString& Value);
    void SetFurn1(int Index, const QString& Value);
    // A two-character id goes to Furn1 and Furn; any other length puts a blank in Furn1 and
    // the whole trimmed value in Furn.
    void SetFurnaceId(int Index, const QString& Value);
    // sFce trimmed, with a leading blank when shorter than 2 characters.
    static QString FixFceId(const QString& sFce);
    int GetFurnaceIdx(const QString& AFceId) const;
    int FurnaceIdxFromId(const QString& AFceId) const { return GetFurnaceIdx(AFceId); }
    bool IsValidFurnace(const QString& sFce) const;
    bool IsValidFurnace(const QString& sFce, QString& AFceName) const;
    QString ListOfFurnaceIds() const;
    static QString ListOfFurnaceTypes();
    TFurnaceTuqs* GetFurnaceTuqs() const;
    TFurnaceTuqs* FurnaceInfo() const { return GetFurnaceTuqs(); }

    // The field table of the three records after the header.
    template <class V, class Self> static void Layout(V& v, Self& s) {
        using namespace direct_fields;
        v.record(0); // TDirect1, 508 bytes
        word(v, "Nelmts", 0, s.FNelmts);
        word(v, "Nf", 2, s.FNf);
        word(v, "Ncl", 4, s.FNcl);
        word(v, "Nfur", 6, s.FNfur);
        word(v, "Maxopt", 8, s.FMaxopt);
        word(v, "Ndul", 10, s.FNdul);
        word(v, "Pctuse", 12, s.FPctuse);
        v.field("Fcap", 14, s.FFcap);
        word(v, "Def_accurcy", 74, s.FDef_accurcy);
        word(v, "Chem_wait", 76, s.FChem_wait);
        word(v, "Dir_purge", 78, s.FDir_purge);
        word(v, "Req_warning", 80, s.FReq_warning);
        words(v, "Ispar", 82, s.FIspar);
        word(v, "Crg_factor", 148, s.FCrg_factor);
        word(v, "Sel_for_avg", 150, s.FSel_for_avg);
        word(v, "Dummy_cost", 152, s.FDummy_cost);
        word(v, "Mfur", 154, s.FMfur);
        word(v, "Mele", 156, s.FMele);
        word(v, "Mcls", 158, s.FMcls);
        word(v, "Mfil", 160, s.FMfil);
        word(v, "Mswt", 162, s.FMswt);
        texts<5>(v, "Vele", 164, s.FVele);
        v.field("Def_unit_weight", 464, s.FDef_unit_weight);
        v.field("Def_max_usage", 468, s.FDef_max_usage);
        opaque<6>(v, "Master_pw", 472, s.FMaster_pw);
        opaque<6>(v, "Pgm_pw", 478, s.FPgm_pw);
        text<1>(v, "Ram_drive", 484, s.FRam_drive);
        text<10>(v, "Def_grade", 485, s.FDef_grade);
        text<7>(v, "Def_melt_dev", 495, s.FDef_melt_dev);
        text<2>(v, "Def_furn", 502, s.FDef_furn);
        v.field("Tramp_val", 504, s.FTramp_val);
        v.record(1); // TDirect2, 510 bytes
        texts<1>(v, "Spopt", 0, s.FSpopt);
        texts<5>(v, "Dele", 100, s.FDele);
        texts<6>(v, "Clas", 150, s.FClas);
        texts<12>(v, "Shop", 240, s.FShop);
        texts<1>(v, "Porlb", 420, s.FPorlb);
        texts<1>(v, "Furn", 435, s.FFurn);
        grid<1>(v, "Fa", 450, 1, 15, s.FFa); // code k of slot i at 450 + 15(k-1) + (i-1)
        v.record(2);                         // TDirect3, 500 bytes
        texts<1>(v, "Stdsw", 0, s.FStdsw);
        text<2>(v, "Akg", 25, s.FAkg);
        text<3>(v, "Bin", 27, s.FBin);
        text<30>(v, "Cname", 30, s.FCname);
        text<9>(v, "Cdate", 60, s.FCdate);
        text<8>(v, "Ctim", 69, s.FCtim);
        texts<6>(v, "Fname", 77, s.FFname);
        text<4>(v, "Norc", 227, s.FNorc);
        text<6>(v, "Prtlb", 231, s.FPrtlb);
        grid<6>(v, "Sub_Class", 237, 6, 30, s.FSub_class); // entry k of group g at 237 + 30(k-1) + 6(g-1)
        words(v, "Num_subs", 357, s.FNum_subs);
        text<1>(v, "Dollar_sign", 367, s.FDollar_sign);
        text<8>(v, "Opt_25_date", 368, s.FOpt_25_date);
        text<3>(v, "Cif_aims", 376, s.FCif_aims);
        texts<5>(v, "Dele_2", 379, s.FDele_2);
        for (int i = 0; i < 3; ++i)
            rawChar(v, "C_spare", 394 + i, s.FC_spare[size_t(i)]);
        texts<1>(v, "Furn_type", 397, s.FFurn_type);
        texts<1>(v, "Furn1", 412, s.FFurn1);
        text<5>(v, "Def_bal", 427, s.FDef_bal);
        text<6>(v, "Def_class", 432, s.FDef_class);
        text<6>(v, "Def_file", 438, s.FDef_file);
        text<1>(v, "Def_wa", 444, s.FDef_wa);
        text<3>(v, "Def_usc", 445, s.FDef_usc);
        word(v, "Help_bkg", 448, s.FHelp_bkg);
        word(v, "Help_chr", 450, s.FHelp_chr);
        word(v, "Error_bkg", 452, s.FError_bkg);
        word(v, "Error_chr", 454, s.FError_chr);
        word(v, "Max_solves", 456, s.FMax_solves);
        text<5>(v, "Aorg", 458, s.FAorg);
        text<6>(v, "Heat_txt", 463, s.FHeat_txt);
        word(v, "High_bkg", 469, s.FHigh_bkg);
        word(v, "High_chr", 471, s.FHigh_chr);
        word(v, "Norm_bkg", 473, s.FNorm_bkg);
        word(v, "Norm_chr", 475, s.FNorm_chr);
        word(v, "Mp", 477, s.FMp);
        text<3>(v, "Dir_ver", 479, s.FDir_ver);
        word(v, "Mtd_warning", 482, s.FMtd_warning);
        word(v, "Zyn_ton", 484, s.FZyn_ton);
        word(v, "Max_use", 486, s.FMax_use);
        word(v, "Max_forms", 488, s.FMax_forms);
        word(v, "Db_index", 490, s.FDb_index);
        text<2>(v, "Def_mtype", 492, s.FDef_mtype);
        text<6>(v, "Def_vendor", 494, s.FDef_vendor);
    }

    // Sizes of the tables.
    static constexpr int MaxElements = 60;
    static constexpr int MaxClasses = 15;
    static constexpr int MaxFiles = 25;
    static constexpr int MaxFurnaceSlots = 15;

private:
    bool LoadFurnaceListBeside(const QString& ADirectName);
    QString HomeDirectName() const;

    QString FFileName;
    bool FCustOptMissingOk = false;
    std::array<QString, 99> FCustOpt;
    std::array<QString, 99> FCustOptDesc;
    QStringList FCustOptHdr;
    bool FIsLoaded = false;

public:
    // Highest custom option number met in custom.tuq; the writer writes options 1 to it.
    int HighestCusOptIdx = 0;
};

#undef DIRECT_FIELD
#undef DIRECT_ARRAY

// The special options and standard switches that take the family letters "b", "m" and "t"
// besides "y" and "n".
inline constexpr std::array<int, 31> SpVal = {3,  4,  5,  6,  7,  9,  10, 12, 15, 20, 22, 24, 33, 39, 40, 43,
                                              53, 55, 56, 57, 58, 62, 67, 78, 79, 80, 81, 82, 84, 89, 90};
inline constexpr std::array<int, 3> SwVal = {7, 8, 14};

// The plant configuration of the running program.
extern TDirectTuq DirectTuq;

// Comma text of a pick list: a sorted list (letter case ignored, duplicates dropped) of the
// entries, where an entry holding a blank, a comma, a double quote or a control character is
// written in double quotes (inner quotes doubled).
QString SortedCommaText(const QStringList& Entries);

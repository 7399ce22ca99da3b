/*
 * Turns a stored material record into the texts, ticks and list positions the edit form shows, and
 * fills a fresh record with the plant's defaults. MaterialShown only reads the record and returns
 * a plain value, while SetDefaultFieldsAdd writes into the record it is handed and nothing else.
 * Flags and the accuracy become list positions, where -1 means that no entry is chosen. The
 * received date passes through both with a DateStyle, which must be the same for writing and for
 * showing.
 */
#include "uMaterialEditDisplay.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "platform/FormatSettings.h"

namespace {

// Cuts every trailing character up to and including the blank, so tabs and NULs go too, while
// leading blanks stay. An all-blank text ends at n = 0 and gives an empty one.
QString RTrim(const QString& S) {
    int n = S.size();
    while (n > 0 && S.at(n - 1) <= QChar(' ')) --n;
    return S.left(n);
}

QString Pattern2(float v) {
    return platform::FormatFloatPattern(QStringLiteral("#,###,##0.##"), v);
}

int YesNo(const QString& S) {
    const QString t = S.trimmed().toLower();
    if (t == QLatin1String("y")) return 0;
    if (t == QLatin1String("n")) return 1;
    return -1;
}

} // namespace

TMaterialShown MaterialShown(const TFenroTuq& Mat, const TInvQtyOpt& InvQty, int DateStyle, int AccuracyChoices) {
    TMaterialShown S;
    S.Name = RTrim(Mat.Name_X());
    S.Lot = RTrim(Mat.Lot());
    S.Mtype = RTrim(Mat.Mtype());
    S.FileName = TDM::DTrim(Mat.File_X());
    S.Acct = TDM::DTrim(Mat.Acct());
    S.ClassCode = TDM::DTrim(Mat.Class_X());
    S.AvailQty = TDM::ZynFloatStr(InvQty, Mat.Quant());
    S.BookQty = TDM::ZynFloatStr(InvQty, Mat.Bquant());
    S.ReservedQty = TDM::ZynFloatStr(InvQty, Mat.Res());
    S.ActCost = TDM::ZynFloatStr(Mat.Cost());
    S.OptCost = TDM::ZynFloatStr(Mat.Ocost());
    S.StdCost = TDM::ZynFloatStr(Mat.Stcost());
    S.MinSolve = Pattern2(Mat.Minuse());
    S.MaxUsage = Pattern2(Mat.Maxuse());
    S.Recovery = Pattern2(Mat.Mrecv());
    S.UnitWeight = Pattern2(Mat.UnitWeight());
    S.DateRecd = ZynUser_Date(Mat.Drec(), DateStyle);
    S.TimeRecd = Mat.TRecd();
    S.DateLast = Mat.Dlast();
    S.Po = Mat.Po();
    S.LicNo = Mat.Zyn_Lic_No();
    S.Bal = Mat.Bal();
    S.Vendor = Mat.Vendor().trimmed();
    S.Loc = Mat.Loc().trimmed();
    S.PrintOrder = Mat.Rank().trimmed();
    S.Tag = Mat.Tag().trimmed();
    S.Unam = Mat.Unam().trimmed();
    S.Matusc = Mat.Matusc().trimmed();
    S.Description = RTrim(Mat.Lname());
    S.Comment1 = RTrim(Mat.Coment(1));
    S.Comment2 = RTrim(Mat.Coment(2));
    S.FurCodes = Mat.FurCodes();
    S.Balan = Mat.Balan();
    S.Reopt = Mat.Reopt();
    // The stored letters are looked up as capitals: "CF" ticks Charge and Final and leaves
    // Intermediate clear.
    S.Charge = Mat.Matusc().contains(QLatin1Char('C'));
    S.Intermediate = Mat.Matusc().contains(QLatin1Char('I'));
    S.Final = Mat.Matusc().contains(QLatin1Char('F'));
    S.SolveForUnits = YesNo(Mat.Runits());
    // A flag other than y or n shows no choice, as "Solve for Units" does, and so does an
    // accuracy beyond the list: the previous record's choice would otherwise be shown (and
    // saved) for this one.
    S.AvailForUse = YesNo(Mat.Wa());
    S.Accuracy = Mat.Acurcy() < AccuracyChoices ? int(Mat.Acurcy()) : -1;
    return S;
}

// MatClr runs first, so the values set after it stand whatever it leaves in the same fields.
void SetDefaultFieldsAdd(TFenroTuq& Rec, const TDirectTuq& Dir, const QDate& Today, int DateStyle) {
    TFenroTuqs::MatClr(Rec, Dir.Def_mtype(), Dir.Def_vendor());
    Rec.SetNptr(1);
    Rec.SetBalan(100);
    Rec.SetMrecv(100);
    Rec.SetMaxuse(Dir.Def_max_usage());
    Rec.SetBal(Dir.Def_bal().trimmed());
    Rec.SetClass_X(Dir.Def_class().trimmed());
    Rec.SetFile_X(Dir.Def_file().trimmed());
    Rec.SetDrec(ZynZyn_Date(Today, DateStyle));
    Rec.SetAcurcy(quint16(Dir.Def_accurcy()));
    Rec.SetLot(QString());
    Rec.SetUnam(QString());
    Rec.SetWa(Dir.Def_wa());
    Rec.SetCost(0);
    Rec.SetMatusc(Dir.Def_usc().trimmed());
    Rec.SetMtype(Dir.Def_mtype());
    Rec.SetVendor(Dir.Def_vendor());
}

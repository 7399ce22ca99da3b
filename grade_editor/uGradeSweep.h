#pragma once
// Sweeping changes: a list of aims or restrictions added to, or deleted from, every selected
// grade in one run of the grade edit form (tab 16 restrictions, tab 17 aims). The items, the
// changes they make to one grade and the walk over grades and stages are plain code here
// (TSweep), so that a sweep runs without a screen; the form's sweep commands
// (TfrmGradeEdit::ExecuteUtil and the Start/Next/Add/Delete steps, in uGradeSweep.cpp) show
// each step in the grid and drive it one queued step at a time.
//
// A change becomes change-log lines in the buffers (uGradeLog) as it is made; the grade files
// are written once, at the end, and only when something changed.
//
// Thread rule: user-interface thread (the grade collection, the log buffers).

#include "uSortedGrades.h"
#include <QString>
#include <QStringList>
#include <vector>

class TGrdDatTuq;
class TGrdDatTuqs;

// The site words a restriction type takes (as stored, not trimmed).
struct TSweepWords {
    QString acct, cls, file, bin, matrl, loc, mtype, vendor;
    static TSweepWords Current();
};

// One aim (or company specification) of an aims sweep.
struct TSaveAim {
    QString FEle;
    float FMin = 0, FMax = 0, FRec = 0, FCon = 0;
    TSaveAim() = default;
    TSaveAim(const QString& AEle, float AMin, float AMax, float ARec, float ACon)
        : FEle(AEle), FMin(AMin), FMax(AMax), FRec(ARec), FCon(ACon) {}
    const QString& Element() const { return FEle; }
    float Minimum() const { return FMin; }
    float Maximum() const { return FMax; }
    float Recovery() const { return FRec; }
    float Constraint() const { return FCon; }
};

// One restriction of a restrictions sweep.
struct TSaveRestriction {
    QString rCode; // the type letter, lower case
    QString rDesc; // the site word of the type
    QString rMat;  // the restriction name
    float rMin = 0, rMax = 0;
    QString rCtrl; // control method "#" or "%"
    TSaveRestriction() = default;
    // AMin and AMax as numbers (0 when they are none).
    TSaveRestriction(const QString& ACode, const QString& AMat, const QString& AMin, const QString& AMax,
                     const QString& ACtrl, const TSweepWords& words);
    // The type from a type text: the site word vc_loc gives "o", vc_mtype "t", any other text
    // its first character in lower case; the description becomes the site word of the letter.
    void SetCode(const QString& text, const TSweepWords& words);
    const QString& Code() const { return rCode; }
    const QString& Mat() const { return rMat; }
    const QString& Desc() const { return rDesc; }
    float Min() const { return rMin; }
    float Max() const { return rMax; }
    const QString& Ctrl() const { return rCtrl; }
};

namespace gradesweep {

// "c", "i", "f" for "mix", "int", "tap".
QString StageLetter(const QString& MorT);
// "Charge", "Intermediate", "Final".
QString PhaseText(const QString& MorT);
// A grade takes part when it is not deleted and, with a family, its trimmed family is that
// family (trimmed).
bool Qualifies(const TGrdDatTuq* g, const QString& family);
// The first line of the sorted grade list from line `from` on whose grade takes part; each
// grade looked at is set to stage MorT. -1 when there is none.
int NextQualifyingLine(const TSortedGrades& sorted, int from, const QString& family, const QString& MorT);

// The trimmed element of one of the aims of g's current stage equals Element (letter case
// counts).
bool AimElementExists(const TGrdDatTuq& g, const QString& Element);
// At stage "mix": the trimmed element of one of g's company specifications equals Element.
bool SpecElementExists(const TGrdDatTuq& g, const QString& MorT, const QString& Element);

enum class TApply { Applied, Unchanged, Full };
// Each change stamps the grade's change date (today, yyyymmdd) and buffers its change lines.
// A grade whose lines are all taken is left as it is (Full).
TApply AddRestriction(TGrdDatTuq& g, const QString& MorT, const TSaveRestriction& r, int today);
// The number of lines removed.
int DeleteRestriction(TGrdDatTuq& g, const QString& MorT, const TSaveRestriction& r, int today);
// spec: the company specifications (with the constraint as the aim value), else the aims of
// stage MorT.
TApply AddAim(TGrdDatTuq& g, const QString& MorT, bool spec, const TSaveAim& a, int today);
int DeleteAim(TGrdDatTuq& g, const QString& MorT, bool spec, const TSaveAim& a, int today);

// A verify cell that answers no ("N-o", the site's no word, anything starting with N).
bool VerifyAnswerIsNo(const QString& cell, const QString& noWord);

// The walk of one sweep over the sorted grade list: item by item, stage by stage, grade by
// grade. Start, then Next until it returns false, each Next followed by Apply (or Apply with
// skip for a "no" answer).
class TSweep {
public:
    struct TConfig {
        bool aims = false; // an aims sweep (else restrictions)
        bool add = true;   // add (else delete)
        QString AddDelReq; // "mix", "int", "tap", or "all" (restrictions: every stage; aims:
                           // the company specifications)
        QString family;    // blank: every family
    };
    TSweep(const TConfig& c, std::vector<TSaveRestriction>* restrictions, std::vector<TSaveAim>* aims);

    // The first grade that takes part; false when there is none. Sets the grade being logged
    // and asks for a reason with the first change line.
    bool Start(const TSortedGrades& sorted);
    // The next item, stage and grade; false when the list of grades is exhausted.
    bool Next();
    // Applies the item in work to the grade in work (nothing with skip) and moves on by one.
    void Apply(bool skip, int today);

    int ItemCount() const;
    bool NewGroup() const { return Idx == 0; } // a new grade or stage starts with this step

    // State, named as the form names it.
    TConfig cfg;
    TSortedGrades Sorted;
    int CurrentListIdx = 0;
    QString MorT;
    int Idx = 0; // RestrictionIdx or AimIdx
    int SaveCnt = 0;
    TGrdDatTuq* Grade = nullptr;
    TSaveRestriction* SaveRestriction = nullptr;
    TSaveAim* SaveAim = nullptr;
    // "code stage item" of each grade that had no room for an item.
    QStringList Full;
    // Each change made, in order, so that the save makes the same changes to the grades as
    // they are on file by then.
    struct TDone {
        QString code;
        QString MorT;
        bool spec = false;
        TSaveAim aim;
        TSaveRestriction restriction;
    };
    std::vector<TDone> Done;
    // Makes the changes of Done again to grades (found by code; a grade not found is added to
    // gone once) without change lines: the walk made those. True when something changed.
    bool Replay(TGrdDatTuqs& grades, int today, QStringList& gone) const;

private:
    void enterLine(int line);
    std::vector<TSaveRestriction>* m_res;
    std::vector<TSaveAim>* m_aims;
};

} // namespace gradesweep

// Registers the four sweeps as the main window's utilities commands 1 to 4.
void RegisterSweepHandlers();

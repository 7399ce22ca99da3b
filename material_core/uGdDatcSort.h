#pragma once
// The usability analysis of one material lot: for which grades the material can be charged
// and what part of the charge it may make up at most. The charge-stage chemistry of each
// grade is checked against the material; rejected grades go to the reject report mgap.tmp,
// usable ones into the tables below, which the results window and the usability report read.
// All arithmetic of the evaluation is done in 32-bit floats.

#include "uGlobal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFenroOptions;
class TFenroTuq;
class TFenroTuqs;
class TGrdDatTuq;

// What the window collects at OK; the report reads only RptStart and RptEnd.
struct TMatAnalysisResult {
    int iDrop = 0;
    QString lblMaterialCaption;
    QString edMatlText;
    QString lblLotCaption;
    QString edLotText;
    QString edGradeCandidateCntText;
    QString edTotGradeCntText;
    QString lblAorgDesc1Caption;
    QString edGradePercText;
    QString lblAorgDesc2Caption;
    double RptStart = 0;
    double RptEnd = 0;
};

// The plant settings one evaluation needs.
struct TEvalRules {
    bool TrampAllowed = false; // special option 57
    float Tramp_val = 20;
    // Whether an aim element is complex (left out of the balance maximum); none when empty.
    std::function<bool(const QString&)> IsComplex;
};

// The outcome of one grade: Reason 0 usable (U, C, M), 1..5 the reject reason with its
// element and values.
struct TGradeEvaluation {
    int Reason = 0;
    float U = 100;
    QString C;
    float M = 0;
    QString Element;
    float Value1 = 0;
    float Value2 = 0;
};

class TGdDatcSort {
public:
    TGdDatcSort();
    virtual ~TGdDatcSort();

    // The caller's selection (file kind); not owned.
    TFenroOptions* pEditOptions = nullptr;

    // Remembers the material and loads the formula file (once), the grade file and the
    // material file of the selected kind; true when grades and materials were loaded.
    bool MGap(const QString& AMatName, const QString& AMatLot);
    // Loads the data file of the selected kind when it exists.
    bool GetData();
    // sWhat "o": the one grade sValueGrade; "a": every live grade of grdptr.tuq. Writes
    // gddatc.out (all grades) and mgap.tmp in the home directory, then ShowResults.
    void DoAnalysis(const QStringList& pGradeList, const QString& sWhat, const QString& sValueGrade);
    // Creates (or empties) a text file.
    static bool createFile(const QString& AName);

    // Evaluates one grade's charge stage against a material.
    static TGradeEvaluation Evaluate(const TGrdDatTuq& Grade, const TFenroTuq& Mat, const TEvalRules& Rules);
    // The reject report line of a rejected evaluation (without its line end).
    static QString RejectLine(int r, const QString& Gcode, const TGradeEvaluation& E, const QString& Aorg);
    // The reject report's page header (ends with its own line end).
    static QString RejectHeader(const QString& Aorg, int Page);

    // The results window; with OK the usability report. True when a report was made.
    virtual bool ShowResults(const QStringList& pGradeList, int rejects);
    // Builds the usability report into "spool.txt" and shows it.
    bool PrintAnalysisReport_Spool(const QStringList& pGradeList, const TMatAnalysisResult& RptResult);

    QString sValueGrade() const { return FsValGrade; }
    const TGradeCandidates& oGradeCandidates() const { return FoGradeCandidates; }
    int Rejects() const { return FRejects; }
    bool Analysed() const { return FAnalysed; }

    // The usable grades in order of acceptance (index 0 is the first).
    std::vector<QString> scode;
    std::vector<QString> sname;
    std::vector<float> Msmax;
    std::vector<QString> sEle;
    std::vector<float> MsAim;

protected:
    QString FMatName;
    QString FMatLot;
    QString FsValGrade;
    std::unique_ptr<TFenroTuqs> FxMats;
    TGradeCandidates FoGradeCandidates;
    int FiDays = -1;
    double FdPerc = 0;
    QString FsDate;
    int FRejects = 0;
    bool FAnalysed = false;
};

// The days since a last-used date: -1 when blank or not a date (the latter noted in the
// program log).
int DaysNotUsed(const QString& Dlast);

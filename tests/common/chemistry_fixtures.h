#pragma once
// Fixtures of the formula-file and balance tests: formulas built in memory, and a scope that
// lends the program's global formula collection, plant elements and data directory to a test
// and puts them back afterwards.

#include "TestSupport.h"
#include "records/uDfpTuq.h"
#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"

#include <initializer_list>

namespace chemistry_fixtures {

struct Term {
    const char* e1;
    const char* op;
    const char* e2;
    const char* join; // joins this term to the next
};

inline void SetFormula(TDfpDatTuq& t, const char* name, std::initializer_list<Term> terms) {
    t.SetFrmElmt(QString::fromLatin1(name));
    int k = 0;
    for (const Term& term : terms) {
        ++k;
        t.SetEorC1(k, QString::fromLatin1(term.e1));
        t.SetMult(k, QString::fromLatin1(term.op));
        t.SetEorC2(k, QString::fromLatin1(term.e2));
        t.SetSet_Mult(k, QString::fromLatin1(term.join));
    }
    t.SetN_Sets(k);
}

// The global DfpDatTuqs (with the non-metal list), the plant's element symbols and the data
// directory for the lifetime of the object.
class GlobalChemistry {
public:
    GlobalChemistry() : m_datDir(Zyn_Dat_Dir) {
        m_dfps.Assign(DfpDatTuqs);
        m_dfpLoaded = DfpDatTuqs.IsLoaded;
        m_dfpFile = DfpDatTuqs.FileName;
        m_plant.Assign(DirectTuq);
        bNonMetalsLoaded = false;
        u_nelmts = 0;
    }
    ~GlobalChemistry() {
        DfpDatTuqs.Assign(m_dfps);
        DfpDatTuqs.IsLoaded = m_dfpLoaded;
        DfpDatTuqs.FileName = m_dfpFile;
        DirectTuq.Assign(m_plant);
        Zyn_Dat_Dir = m_datDir;
        bNonMetalsLoaded = false;
        u_nelmts = 0;
    }
    GlobalChemistry(const GlobalChemistry&) = delete;
    GlobalChemistry& operator=(const GlobalChemistry&) = delete;

    // The plant's element symbols.
    static void SetPlantElements(std::initializer_list<const char*> symbols) {
        DirectTuq.ClearVele();
        int i = 0;
        for (const char* s : symbols)
            DirectTuq.SetVele(++i, QString::fromLatin1(s));
        DirectTuq.SetNelmts(i);
    }

private:
    TDfpDatTuqs m_dfps;
    bool m_dfpLoaded;
    QString m_dfpFile;
    TDirectTuq m_plant;
    QString m_datDir;
};

} // namespace chemistry_fixtures

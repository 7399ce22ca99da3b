#pragma once
// Builds a material record piece by piece, for the sample installation and the tests: each
// step sets the fields that belong together (a name and its lot, the four costs, the three
// quantities, the chemistry and the balance that makes it whole); what no step names keeps the
// value the record had.

#include "records/uFenroTuq.h"

#include <QString>
#include <initializer_list>

namespace sample {

struct Chem {
    const char* el;
    float pct;
};

class MaterialBuilder {
public:
    explicit MaterialBuilder(TFenroTuq& Rec) : m_rec(Rec) {}

    // The record cleared to the defaults of its material type and vendor.
    MaterialBuilder& Cleared(const char* Mtype, const char* Vendor) {
        TFenroTuqs::MatClr(m_rec, latin(Mtype), latin(Vendor));
        return *this;
    }
    // The pointer count: 1 live, 0 deleted.
    MaterialBuilder& Pointers(int Count) {
        m_rec.SetNptr(quint16(Count));
        return *this;
    }
    MaterialBuilder& Named(const char* Name, const char* Lot) {
        m_rec.SetName_X(latin(Name));
        m_rec.SetLot(latin(Lot));
        return *this;
    }
    // The original name and lot: the ones it has.
    MaterialBuilder& Original() {
        m_rec.SetOrg_name(m_rec.Name_X());
        m_rec.SetOrg_Lot(m_rec.Lot());
        return *this;
    }
    // Account, class code and location.
    MaterialBuilder& Placed(const char* Acct, const char* Cls, const char* Loc) {
        m_rec.SetAcct(latin(Acct));
        m_rec.SetClass_X(latin(Cls));
        m_rec.SetLoc(latin(Loc));
        return *this;
    }
    // The actual, standard, optimising and original cost per pound.
    MaterialBuilder& Costing(float Cost) {
        m_rec.SetCost(Cost);
        m_rec.SetStcost(Cost);
        m_rec.SetOcost(Cost);
        m_rec.SetOrg_Cost_Lb(Cost);
        return *this;
    }
    // The available, book and original book quantity.
    MaterialBuilder& Holding(float Quant) {
        m_rec.SetQuant(Quant);
        m_rec.SetBquant(Quant);
        m_rec.SetOrg_Book_Qty(Quant);
        return *this;
    }
    // The date received (also as the original) and the time of day.
    MaterialBuilder& Received(const char* Drec, const char* Time, const char* Seconds) {
        m_rec.SetDrec(latin(Drec));
        m_rec.SetOrg_Drec(latin(Drec));
        m_rec.SetR_Time(latin(Time));
        m_rec.SetR_ss(latin(Seconds));
        return *this;
    }
    // The elements and analyses in order (any range of items with el and pct).
    template <class Range> MaterialBuilder& Chemistry(const Range& Elements) {
        int i = 0;
        m_sum = 0;
        for (const auto& c : Elements) {
            ++i;
            m_rec.SetElmt(i, latin(c.el));
            m_rec.SetAnal(i, c.pct);
            m_sum += c.pct;
        }
        m_rec.SetNel(quint16(i));
        return *this;
    }
    MaterialBuilder& Chemistry(std::initializer_list<Chem> Elements) { return Chemistry<>(Elements); }
    // The balance element, and its analysis: what the chemistry leaves of 100.
    MaterialBuilder& BalanceRest(const char* Bal) {
        m_rec.SetBal(latin(Bal));
        m_rec.SetBalan(100.0f - m_sum);
        return *this;
    }

    TFenroTuq& Rec() { return m_rec; }

private:
    static QString latin(const char* s) { return QString::fromLatin1(s); }
    TFenroTuq& m_rec;
    float m_sum = 0;
};

// A material of the sample installation as one row of its tables describes it (name, lot,
// account, class, type, location, vendor, cost, quantity, balance element, chemistry,
// description, date received, licence plate): cleared to the defaults of its type and vendor,
// then the row and what the table says of all its rows.
struct SampleRowCommon {
    bool live;
    const char* file;
    float recovery;
    const char* time;
    const char* seconds;
};

template <class Row> void SampleMaterial(TFenroTuq& m, const Row& s, const SampleRowCommon& c) {
    MaterialBuilder(m)
        .Cleared(s.mtype, s.vendor)
        .Pointers(c.live ? 1 : 0)
        .Named(s.name, s.lot)
        .Original()
        .Placed(s.acct, s.cls, s.loc)
        .Costing(s.cost)
        .Holding(s.quant)
        .Received(s.drec, c.time, c.seconds)
        .Chemistry(s.chem)
        .BalanceRest(s.bal);
    m.SetFile_X(QString::fromLatin1(c.file));
    m.SetMrecv(c.recovery);
    m.SetMaxuse(100);
    m.SetAcurcy(2);
    m.SetWa(QStringLiteral("y"));
    m.SetMatusc(QStringLiteral("CIF"));
    m.SetUnam(QStringLiteral("LB"));
    m.SetLname(QString::fromLatin1(s.lname));
    m.SetZyn_Lic_No(QString::fromLatin1(s.lic));
}

} // namespace sample

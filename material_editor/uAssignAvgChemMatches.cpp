/*
 * Runs the chemistry assignment in two passes. The first walks the name/class list over the
 * material copy loaded by the constructor, finds each name's template, records the matches and,
 * when asked to verify, puts every match to the user in this modal window. The second reloads the
 * file and applies the accepted choices through CopyChemistry, whose dirty flag decides whether
 * anything is saved. Counts go back to the caller in the list items themselves.
 */
#include "uAssignAvgChemMatches.h"

#include "config/uDirectTuq.h"
#include "config/uZynCommon.h"
#include "config/uZynIni.h"
#include "dmFenro.h"
#include "engine/uFileUpdate.h"
#include "messages/uShop.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Strips trailing blanks only; a leading blank stays and still makes two names differ.
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Equality for names, classes and element symbols: "ABC  " equals "abc", and two blank texts are
// equal, so a blank class in the list matches materials that have no class.
bool same(const QString& a, const QString& b) { return trimRight(a).compare(trimRight(b), Qt::CaseInsensitive) == 0; }

// A material's value of one element: its analysis, or the balance for the balance element.
float valueOf(const TFenroTuq& m, const QString& element) {
    // The balance element is tested first, so its balance wins even if the same symbol also stands
    // among the analyses.
    if (!trimRight(m.Bal()).isEmpty() && same(m.Bal(), element)) return m.Balan();
    // Elements count from 1, and the cap of 30 keeps a bad element count in a record from reading
    // past that.
    for (int k = 1; k <= std::min<int>(m.Nel(), 30); ++k)
        if (same(m.Elmt(k), element)) return m.Anal(k);
    // An element the material does not list counts as 0, which lets the comparison show elements
    // that are added or dropped.
    return 0;
}

// The shop's own directory record when one is set, otherwise the global one.
const TDirectTuq& plant() { return Shop.xDir ? *Shop.xDir : DirectTuq; }

// Data rows in one grid, without the header row; the two grids together hold 30.
constexpr int GridRows = 15;
} // namespace

std::function<void(TAssignAvgChemMatchFrm&)> TAssignAvgChemMatchFrm::OnShown;

std::vector<TChemCompareRow> ChemCompareRows(const TFenroTuq& Template, const TFenroTuq& Material) {
    std::vector<TChemCompareRow> rows;
    const int n = std::clamp(plant().Nelmts(), 0, 60);
    // The plant's element count is held to 0 to 60, and the loop also ends once both grids would
    // be full, so later elements are left out of the display but are still copied.
    for (int r = 1; r <= n && rows.size() < size_t(2 * GridRows); ++r) {
        const QString e = trimRight(plant().Vele(r));
        if (e.trimmed().isEmpty()) continue;
        const float cur = valueOf(Material, e);
        const float now = valueOf(Template, e);
        // An element is left out when neither side is above 0; one positive side is enough to show
        // it, so an element the template removes stays visible.
        if (!(cur > 0) && !(now > 0)) continue;
        const float d = now - cur;
        QString diff;
        // A minus sign comes from the number itself, so only the plus is added. Going from 0.25 to
        // 0.5 shows "+0.25000", the reverse "-0.25000", and equal values leave the cell blank.
        if (d != 0) diff = (d > 0 ? QStringLiteral("+") : QString()) + QString::number(double(d), 'f', 5);
        rows.push_back({e, QString::number(double(cur), 'f', 5), QString::number(double(now), 'f', 5), diff});
    }
    return rows;
}

QString TAssignAvgChemMatchFrm::DataFile() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("Fenro.tuq");
}
QString TAssignAvgChemMatchFrm::PtrFile() {
    return IncludeTrailingPathDelimiter(ZynIni.HomeDir()) + QStringLiteral("Matptr.tuq");
}

TAssignAvgChemMatchFrm::TAssignAvgChemMatchFrm(QWidget* AOwner)
    : QDialog(AOwner), FFenroTuqs(std::make_unique<TFenroTuqs>()) {
    setObjectName(QStringLiteral("AssignAvgChemMatchFrm"));
    setWindowTitle(QStringLiteral("Matches - Assign Average Chemistry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* outer = new QVBoxLayout(this);
    auto* labels = new QGridLayout();
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    const auto caption = [&](const char* text, int col) {
        labels->addWidget(new QLabel(QString::fromLatin1(text), this), 0, col);
        auto* l = new QLabel(this);
        l->setFont(big);
        labels->addWidget(l, 1, col);
        return l;
    };
    lblMaterialName = caption("Material Name", 0);
    lblLotNumber = caption("Lot Number", 1);
    lblClass = caption("Class", 2);
    outer->addLayout(labels);
    auto* grids = new QHBoxLayout();
    // Iterates over the addresses of the two members, so the loop both creates the grids and
    // stores them in grdLeft and grdRight.
    for (platform::DataGrid** g : {&grdLeft, &grdRight}) {
        *g = new platform::DataGrid(this);
        (*g)->SetColCount(4);
        (*g)->SetRowCount(GridRows + 1);
        (*g)->SetFixedRows(1);
        (*g)->SetFixedCols(0);
        (*g)->SetEditing(false);
        (*g)->SetColumnHeaders({QStringLiteral("Element Symbol"), QStringLiteral("Current Analysis"),
                                QStringLiteral("New Analysis"), QStringLiteral("Analysis Difference")});
        (*g)->setStyleSheet(QStringLiteral("QTableView { gridline-color: purple; }"));
        grids->addWidget(*g);
    }
    outer->addLayout(grids, 1);
    auto* buttons = new QHBoxLayout();
    btnChange = new QPushButton(QStringLiteral("&Change Record"), this);
    btnBypass = new QPushButton(QStringLiteral("&Bypass/SKIP Record >>"), this);
    btnBypass->setToolTip(QStringLiteral("Bypass Record"));
    btnQuit = new QPushButton(QStringLiteral("&Quit / Exit"), this);
    for (QPushButton* b : {btnChange, btnBypass, btnQuit}) buttons->addWidget(b);
    outer->addLayout(buttons);
    // Answers are shifted by 10 to stay clear of QDialog's own result codes 0 and 1: Change ends
    // the dialog with 10, Bypass with 11 and Quit with 12. ConfirmChange takes the 10 off again.
    connect(btnChange, &QPushButton::clicked, this, [this] { done(int(TAnswer::Change) + 10); });
    connect(btnBypass, &QPushButton::clicked, this, [this] { done(int(TAnswer::Bypass) + 10); });
    connect(btnQuit, &QPushButton::clicked, this, [this] { done(int(TAnswer::Quit) + 10); });
    resize(760, 460);
    Refresh();
}

TAssignAvgChemMatchFrm::~TAssignAvgChemMatchFrm() = default;

void TAssignAvgChemMatchFrm::Refresh() {
    // A failed load leaves an empty list rather than stale records, so a run then finds no
    // matches.
    if (!FFenroTuqs->LoadFromDataFile(DataFile())) FFenroTuqs->Clear();
}

void TAssignAvgChemMatchFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    // The hook is queued rather than called here, so it runs from the event loop after the show
    // event is done and can press a button. It is tested again then because it may have been
    // cleared in between.
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            if (OnShown) OnShown(*this);
        });
}

TAssignAvgChemMatchFrm::TAnswer TAssignAvgChemMatchFrm::ConfirmChange(const TMaterialMatch& Match,
                                                                      const TFenroTuq& Template,
                                                                      const TFenroTuq& Material) {
    lblMaterialName->setText(Match.matlname);
    lblLotNumber->setText(Match.lot);
    lblClass->setText(Match.classname);
    // The window is reused for each material, so rows of the previous one must go first; row 0
    // keeps the headers.
    for (platform::DataGrid* g : {grdLeft, grdRight}) g->ClearRows(1, GridRows);
    const std::vector<TChemCompareRow> rows = ChemCompareRows(Template, Material);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first 15 rows fill the left grid and the rest the right. Index 17, for example,
        // lands in the right grid at row 17 % 15 + 1 = 3.
        platform::DataGrid* g = i < size_t(GridRows) ? grdLeft : grdRight;
        const int r = int(i % GridRows) + 1;
        g->SetCells(0, r, rows[i].Element);
        g->SetCells(1, r, rows[i].Current);
        g->SetCells(2, r, rows[i].New);
        g->SetCells(3, r, rows[i].Difference);
    }
    const int r = exec() - 10;
    // Any result other than Change or Bypass counts as Quit, so an unexpected end of the dialog
    // never approves a change.
    return r == int(TAnswer::Change) ? TAnswer::Change : r == int(TAnswer::Bypass) ? TAnswer::Bypass : TAnswer::Quit;
}

bool TAssignAvgChemMatchFrm::CopyChemistry(const TFenroTuq& Template, TFenroTuq& Material) {
    bool changed = false;
    const int n = std::min<int>(Template.Nel(), 30);
    for (int k = 1; k <= n; ++k) {
        Material.SetElmt(k, Template.Elmt(k));
        if (Material.Anal(k) != Template.Anal(k)) {
            Material.SetAnal(k, Template.Anal(k));
            changed = true;
        }
    }
    // A different element count or balance is a change even when the copied analyses agree: a
    // material with five elements whose first four equal a four-element template still has to lose
    // its fifth. Returning false here leaves the dirty flag alone.
    if (!changed && Material.Nel() == Template.Nel() && Material.Balan() == Template.Balan()) return false;
    Material.SetNel(Template.Nel());
    Material.SetBal(Template.Bal());
    Material.SetBalan(Template.Balan());
    FDirtyFlag = true;
    return true;
}

void TAssignAvgChemMatchFrm::ProcessMatches(TAvgChemList& List, const TFenroTuqs& Templates, bool VerifyEach) {
    bool anyMatch = false;
    bool quit = false;
    QStringList withoutTemplate;
    // What is to change is decided on the copy loaded at the start (a question may wait for
    // the user); the changes are then made on the file as it is at the save, under its lock.
    struct Chosen {
        // Points into the caller's fixed-size list, and the template pointer into the caller's
        // templates; both must stay in place until the update is done.
        TAvgChemItem* item;
        const TFenroTuq* tmpl;
        // The material is kept by its texts and not by pointer, because the reload before the save
        // replaces the loaded records.
        QString name, lot, cls;
    };
    std::vector<Chosen> chosen;
    for (TAvgChemItem& item : List) {
        if (trimRight(item.h_name).isEmpty()) continue;
        const TFenroTuq* tmpl = nullptr;
        // The first live template with the name is used; later ones of the same name are ignored.
        for (int i = 0; i < Templates.Count() && !tmpl; ++i)
            if (Templates.Items(i)->IsLive() && same(Templates.Items(i)->Name_X(), item.h_name)) tmpl = Templates.Items(i);
        // A template gone since the name was entered: its materials keep their chemistry.
        if (!tmpl) {
            if (!withoutTemplate.contains(trimRight(item.h_name))) withoutTemplate << trimRight(item.h_name);
            continue;
        }
        for (int i = 0; i < FFenroTuqs->Count() && !quit; ++i) {
            TFenroTuq& m = *FFenroTuqs->Items(i);
            if (!m.IsLive() || !same(m.Name_X(), item.h_name) || !same(m.Class_X(), item.h_class)) continue;
            auto match = std::make_unique<TMaterialMatch>();
            match->avgname = item.h_name;
            match->classname = trimRight(m.Class_X());
            match->matlname = trimRight(m.Name_X());
            match->lot = trimRight(m.Lot());
            // Refers to the object on the heap, so it stays valid after the pointer moves into the
            // match list.
            const TMaterialMatch& mm = *match;
            FMaterialMatchList.push_back(std::move(match));
            ++item.h_found;
            anyMatch = true;
            bool change = !VerifyEach;
            if (VerifyEach) {
                switch (ConfirmChange(mm, *tmpl, m)) {
                case TAnswer::Change:
                    change = true;
                    break;
                case TAnswer::Bypass:
                    ++item.h_skip;
                    break;
                case TAnswer::Quit:
                    // Quitting ends the search but does not undo earlier answers: materials
                    // already accepted are still written below. The material on show counts as
                    // found, but as neither changed nor skipped.
                    quit = true;
                    break;
                }
            }
            // If two list rows hold the same name and class, the material is chosen twice; the
            // second copy finds the template's values already in place, so the change is counted
            // for the first row.
            if (change) chosen.push_back({&item, tmpl, m.Name_X(), m.Lot(), m.Class_X()});
        }
        if (quit) break;
    }
    if (!withoutTemplate.isEmpty())
        platform::dialogs().message(
            QStringLiteral("No average template was found for %1: its materials were not changed.")
                .arg(withoutTemplate.join(QStringLiteral(", "))),
            platform::MsgKind::Warning);
    if (!anyMatch) {
        if (VerifyEach)
            platform::dialogs().message(QStringLiteral("No matching Materials were found."),
                                        platform::MsgKind::Information);
        // Without a match the material file is neither reloaded nor written; an unverified run
        // ends here without a message.
        return;
    }
    // One update of the material file: reloaded, the chosen materials found again by name and
    // lot and changed, saved. A material gone meanwhile is named and not written.
    FDirtyFlag = false;
    QStringList gone;
    const rec::UpdateResult r = rec::UpdateFile(
        DataFile(), [&] { return rec::Reload(*FFenroTuqs, DataFile()); },
        [&] {
            for (const Chosen& c : chosen) {
                TFenroTuq* m = FFenroTuqs->GetItemsByNameLot(c.name, c.lot);
                // The lookup uses name and lot alone, so the class is checked again: a material
                // moved to another class since it was chosen no longer qualifies.
                if (!m || !m->IsLive() || !same(m->Class_X(), c.cls)) {
                    gone << QStringLiteral("%1 - %2").arg(trimRight(c.name), trimRight(c.lot));
                    continue;
                }
                if (CopyChemistry(*c.tmpl, *m)) ++c.item->h_change;
            }
            if (!gone.isEmpty())
                platform::dialogs().message(
                    QStringLiteral("These materials were deleted or changed by another program and were not "
                                   "changed:\n") +
                        gone.join(QLatin1Char('\n')),
                    platform::MsgKind::Warning);
            // Tells the update whether there is anything to save; it is false when no chosen
            // material took new values, for instance after every match was bypassed.
            return FDirtyFlag;
        },
        [&] { return FFenroTuqs->SaveToDataAndPtrFile(DataFile(), PtrFile()); });
    if (r == rec::UpdateResult::SaveFailed) {
        // The dirty flag stays set after a failed save, so DirtyFlag() still reports changes that
        // are in memory but not stored.
        platform::dialogs().message(QStringLiteral("ERROR: Saving Material"), platform::MsgKind::Error);
        return;
    }
    if (r == rec::UpdateResult::Saved) {
        FDirtyFlag = false;
        if (VerifyEach)
            platform::dialogs().message(QStringLiteral("Chemistry Assignment is Finished"),
                                        platform::MsgKind::Information);
        return;
    }
    if (r == rec::UpdateResult::Refused && !FDirtyFlag && VerifyEach)
        platform::dialogs().message(QStringLiteral("No Materials Updated"), platform::MsgKind::Information);
}

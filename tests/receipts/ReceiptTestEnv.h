#pragma once
// A receipt bench: a sample installation in a folder of its own, its plant options changed by
// the test before the material data module is made, the data module and the messages module,
// the window's options and collections for the material kind (or the scrap kind), the rows
// over a plain sheet, and answers for the windows a row opens (the material edit form, the
// lists of valid entries, the file choice). The global collections are emptied afterwards.

#include "StartupTestEnv.h"
#include "config/uDirectTuq.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uDfpTuq.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"
#include "uMatlReceiveRows.h"

#include <QDir>
#include <functional>
#include <memory>

namespace testing_support {

// Writes plant options into the installation's direct.tuq (read again by the next data module).
inline void EditPlant(const QString& dataDir, const std::function<void(TDirectTuq&)>& edit) {
    TDirectTuq d;
    ASSERT_TRUE(d.Execute(dataDir + QStringLiteral("/direct.tuq")));
    edit(d);
    ASSERT_TRUE(d.SaveToDataFile(dataDir + QStringLiteral("/direct.tuq"), false));
    ASSERT_TRUE(d.SaveCustomTuqFromDataFile(dataDir + QStringLiteral("/custom.tuq"), false));
}

inline void ClearMaterialGlobals() {
    DfpDatTuqs.Clear();
    DfpDatTuqs.IsLoaded = false;
    MatPtrTuqs.Clear();
    MatPtrTuqs.IsLoaded = false;
    FenroTuqs.Clear();
    FenroTuqs.IsLoaded = false;
}

struct FormCall {
    QString name, lot;
    TEditMode mode;
};

class ReceiptBench {
public:
    // root: an empty folder; plant: options to set; scrap: the scrap kinds.
    ReceiptBench(const QString& root, const std::function<void(TDirectTuq&)>& plant = {}, bool scrap = false)
        : m_root(root) {
        QString why;
        ok = sample::MakeSampleInstallation(root, &why);
        EXPECT_TRUE(ok) << why.toStdString();
        if (!ok) return;
        QDir::setCurrent(root);
        if (plant) EditPlant(dataDir(), plant);
        Shop = TShopRecord();
        msgs = std::make_unique<TdmZynMsgsDb>();
        dm = std::make_unique<TDM>();
        EXPECT_TRUE(dm->IsConfigured());
        edit.SetFileType(scrap ? ftScrapMaterial : ftMaterial);
        search.SetFileType(edit.FileType());
        avg.SetFileType(scrap ? ftScrapAverage : ftAverageMaterial);
        mats.LoadFromDataFile(edit.SelectDatFileFullPath(), false);
        avgs.LoadFromDataFile(avg.SelectDatFileFullPath(), false);
        EXPECT_TRUE(dm->GetData(edit));
        rows = std::make_unique<TReceiptRows>(sheet, edit, avg, search, mats, avgs);
        rows->EditMaterial = [this](TFenroOptions&, const QString& n, const QString& l, TFenroTuq& r,
                                    TEditMode m) {
            forms.push_back({n, l, m});
            if (formEdit) formEdit(r);
            return formOk;
        };
        rows->Lookup = [this](int option, const QString&, const QString&, QString& second) {
            lookups.push_back(option);
            second = pickSecond;
            return pick;
        };
        rows->SelectFile = [this](TFenroOptions& o) {
            ++fileChoices;
            if (chooseKind != ftUndefined) o.SetFileType(chooseKind);
            return chooseOk;
        };
        rows->Setup();
    }
    ~ReceiptBench() {
        rows.reset();
        dm.reset();
        msgs.reset();
        ClearMaterialGlobals();
    }
    QString dataDir() const { return m_root + QStringLiteral("/data"); }

    // Types text into a cell and leaves it, as the grid does: the cell must be editable; the
    // validation decides; a taken text goes into the cell unless rows came or went meanwhile.
    bool type(int col, int row, const QString& text) {
        bool can = !sheet.ReadOnly(col, row);
        rows->grdMaterialsCanEditCell(row, col, can);
        if (!can) return false;
        sheet.FocusCell(col, row);
        QString value = text;
        bool valid = true;
        const int before = sheet.RowCount();
        rows->grdMaterialsCellValidate(col, row, value, valid);
        if (valid && sheet.RowCount() == before) sheet.SetCells(col, row, value);
        return valid;
    }
    // Names a material on a row: name, then lot.
    bool accept(int row, const QString& name, const QString& lot) {
        return type(receipt::colName, row, name) && type(receipt::colLot, row, lot) &&
               rows->IsMatlLocked(row);
    }
    void key(int k, int col, int row) {
        sheet.FocusCell(col, row);
        rows->grdMaterialsKeyDown(k);
    }
    QString cell(int col, int row) const { return sheet.Cells(col, row); }
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r < sheet.RowCount(); ++r)
            out << sheet.Cells(col, r);
        return out;
    }

    // The test's scripted dialogs.
    platform::ScriptedDialogs* dlgs = nullptr;
    int dlg_count() const { return dlgs ? dlgs->count() : 0; }
    QStringList dlg_texts() const { return dlgs ? dlgs->texts() : QStringList(); }
    void dlg_answer(platform::Answer a) {
        if (dlgs) dlgs->answers.push_back(a);
    }

    bool ok = false;
    std::unique_ptr<TdmZynMsgsDb> msgs;
    std::unique_ptr<TDM> dm;
    TFenroOptions edit, search, avg;
    TFenroTuqs mats, avgs;
    TReceiptSheet sheet;
    std::unique_ptr<TReceiptRows> rows;
    // the answers
    std::vector<FormCall> forms;
    std::function<void(TFenroTuq&)> formEdit;
    bool formOk = false;
    std::vector<int> lookups;
    QString pick, pickSecond;
    int fileChoices = 0;
    TFileType chooseKind = ftUndefined;
    bool chooseOk = true;

private:
    QString m_root;
};

} // namespace testing_support

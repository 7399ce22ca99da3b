#pragma once
// "Select Data to Export": which material fields and element symbols the search export
// writes, with named selection templates to save and reload.

#include "uOptionFile.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TFenroOptions;
namespace platform {
class DataGrid;
}

class TSelectFieldsExportFrm : public QDialog {
public:
    // Symbols: the plant's element symbols; HomeDir: where the templates live (the
    // installation's home directory when empty).
    TSelectFieldsExportFrm(QWidget* AOwner, TFenroOptions* Options, const QStringList& Symbols,
                           const QString& HomeDir = QString());
    ~TSelectFieldsExportFrm() override;

    platform::DataGrid* grdSelectFields = nullptr;
    platform::DataGrid* grdElements = nullptr;
    QCheckBox* cbSaveSelections = nullptr;
    QLineEdit* edSelectionName = nullptr;
    QListWidget* lbTemplateList = nullptr;
    QPushButton* btnExportUsing = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnOK = nullptr;

    TMatlOptionFile& OptionFile() { return *FOptionFile; }
    // Loads the template of list entry Index into both grids; an unreadable file gives
    // "Error reading <file>." and leaves the grids as they were.
    void ShowTemplateSelections(int Index);
    // OK: the chosen fields and elements into the options, the template saved when asked.
    // False (the dialog stays) when the name is refused or the template cannot be written.
    bool Accept();

private:
    void SyncCheckBoxOptions();
    TFenroOptions* pFenroOptions;
    std::unique_ptr<TMatlOptionFile> FOptionFile;
};

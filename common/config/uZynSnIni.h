#pragma once
// The company/area choice over the list file "zynsn.ini": each line holds a positive area
// number in columns 1-3 and the company name from column 4 on; lines beginning with "*" or a
// blank are comments. With several companies the dialog asks which one to use.

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

class TfZynSnIni : public QDialog {
    Q_OBJECT
public:
    explicit TfZynSnIni(QWidget* parent = nullptr);

    // Company_SN := 0; reads "zynsn.ini" of the current directory (a missing file is no
    // company); one company is taken at once, several are offered in the dialog. False when
    // the file cannot be read or the choice is cancelled.
    bool Execute();
    // Reads the list (a blank name: "zynsn.ini" in the current directory). A missing file
    // gives an empty list and True; a read error shows "Unable to open file ..." and False.
    bool LoadFromFile(const QString& sFile);
    // sDir with a trailing "\" without a chosen area; with one, its last folder replaced by
    // sLetter and the area in three digits (C:\ZYN\DATA\ with area 1 and D: C:\ZYN\D001\).
    QString GetDirWithSN(const QString& sDir, const QString& sLetter) const;
    QString GetNewHomeDir(const QString& sDir) const { return GetDirWithSN(sDir, QStringLiteral("D")); }
    QString GetNewAreaDir(const QString& sDir) const { return GetDirWithSN(sDir, QStringLiteral("L")); }

    int Company_SN() const { return FCompany_SN; }
    void SetCompany_SN(int v) { FCompany_SN = v; }
    // The entries as "area=company name", in file order.
    QStringList ZynSnSL;
    int FNum_Companies = 0;
    bool FOpt28 = false;

    // Picks one of several entries: the index in ZynSnSL, or -1 for Cancel. Empty: the
    // dialog is shown.
    std::function<int(const QStringList&)> Chooser;

private:
    int ShowChoice();

    QListWidget* lstCompanies;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    int FCompany_SN = 0;
};

// The dialog of a program that made one; null otherwise (TZynIni then makes its own).
extern TfZynSnIni* fZynSnIni;

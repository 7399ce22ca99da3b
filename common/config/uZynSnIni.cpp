/*
 * Lets the user pick a company area from a list file and derives folder names from the area
 * picked. Execute clears the chosen area, loads the list into ZynSnSL, settles on one entry and
 * keeps its number in FCompany_SN. GetDirWithSN reads that number, so it must be set, by Execute
 * or SetCompany_SN, before folders are asked for; at 0 a folder keeps its name. The index into
 * ZynSnSL is what ties the dialog, or a Chooser put in its place, to the entry.
 */
#include "config/uZynSnIni.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "util/uLoadNullFileToSL.h"
#include "config/uZynCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfZynSnIni* fZynSnIni = nullptr;

TfZynSnIni::TfZynSnIni(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Company you wish to Access"));
    // With only the title hint added, the title bar offers no system menu or close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(408);
    setMaximumWidth(416);
    lstCompanies = new QListWidget(this);
    lstCompanies->setObjectName(QStringLiteral("lstCompanies"));
    // Rows are sorted as text ("10=..." comes before "2=..."), so a row number is not an index
    // into ZynSnSL.
    lstCompanies->setSortingEnabled(true);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCompanies);
    layout->addLayout(buttons);
    // OK stays disabled until a row is clicked, so an untouched list cannot be accepted with it.
    connect(lstCompanies, &QListWidget::itemClicked, this, [this] { btnOk->setEnabled(true); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfZynSnIni::LoadFromFile(const QString& sFile) {
    const QString name = sFile.trimmed().isEmpty()
                             ? IncludeTrailingPathDelimiter(QDir::currentPath()) + QStringLiteral("zynsn.ini")
                             : sFile;
    ZynSnSL.clear();
    FNum_Companies = 0;
    FOpt28 = false;
    QStringList lines;
    QString why;
    if (!LoadNullFileToSL(name, lines, &why)) {
        // A folder that bears the list's name is treated like a missing file: an empty list and no
        // message.
        if (!platform::FileExistsAnyCase(name) || QFileInfo(platform::ResolveFileName(name)).isDir())
            return true;
        platform::ShowError(QStringLiteral("Unable to open file \"%1\" (%2)").arg(name, why));
        return false;
    }
    for (const QString& line : lines) {
        if (line.isEmpty() || line.at(0) == QLatin1Char('*') || line.at(0) == QLatin1Char(' ')) continue;
        // The number must start in column 1, since a leading blank marks a comment. "12 Brixwell"
        // is stored as "12=Brixwell" and "001Brixwell" as "1=Brixwell"; a number that is
        // unreadable or not positive drops the line.
        const int area = StrToIntDef(line.left(3).trimmed(), 0);
        if (area <= 0) continue;
        ZynSnSL << QStringLiteral("%1=%2").arg(area).arg(line.mid(3).trimmed());
    }
    FNum_Companies = int(ZynSnSL.size());
    FOpt28 = FNum_Companies > 0;
    return true;
}

int TfZynSnIni::ShowChoice() {
    lstCompanies->clear();
    lstCompanies->addItems(ZynSnSL);
    btnOk->setEnabled(false);
    if (exec() != QDialog::Accepted || !lstCompanies->currentItem()) return -1;
    // Looks the entry up by its text because the list is sorted. Two identical entries both give
    // the first one's index, which carries the same area number.
    return int(ZynSnSL.indexOf(lstCompanies->currentItem()->text()));
}

// FCompany_SN is cleared first, so a failed load or a cancelled choice leaves no area from an
// earlier run. An empty list succeeds with area 0, and a single company is taken without asking.
bool TfZynSnIni::Execute() {
    FCompany_SN = 0;
    if (!LoadFromFile(QString())) return false;
    if (FNum_Companies == 0) return true;
    int pick = 0;
    if (FNum_Companies > 1) {
        pick = Chooser ? Chooser(ZynSnSL) : ShowChoice();
        // Covers the -1 of a cancel as well as an index out of range from Chooser.
        if (pick < 0 || pick >= FNum_Companies) return false;
    }
    const QString entry = ZynSnSL.at(pick);
    // Only the digits before the first "=" are read, so a company name may contain "=".
    FCompany_SN = StrToIntDef(entry.left(entry.indexOf(QLatin1Char('='))), 0);
    return true;
}

QString TfZynSnIni::GetDirWithSN(const QString& sDir, const QString& sLetter) const {
    auto isDelim = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); };
    if (FCompany_SN <= 0) return (!sDir.isEmpty() && isDelim(sDir.back())) ? sDir : sDir + QLatin1Char('\\');
    QString d = sDir;
    // Trailing delimiters go first, else the search below would stop at the end and replace an
    // empty name. For "C:\ZYN\DATA\" with area 12 and "D", cut stops at 6, left(7) keeps "C:\ZYN\"
    // and the result is "C:\ZYN\D012\".
    while (!d.isEmpty() && isDelim(d.back()))
        d.chop(1);
    qsizetype cut = d.size() - 1;
    while (cut >= 0 && !isDelim(d.at(cut)))
        --cut;
    // With no delimiter left, cut is -1 and nothing is kept: "DATA" becomes "D012\".
    return d.left(cut + 1) + sLetter + QStringLiteral("%1").arg(FCompany_SN, 3, 10, QLatin1Char('0')) +
           QLatin1Char('\\');
}

#include "uChemExportCSV.h"

#include "config/uZynCommon.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"

#include <QHash>

namespace {

QString key(const QString& name, const QString& lot) {
    return TrimRight(name).toUpper() + QChar(0) + TrimRight(lot).toUpper();
}

QString noBlanks(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c != u' ') out += c;
    return out.toLower();
}

} // namespace

void TChemExportCSV::AddExportItem(const QString& MatlName, const QString& Lot) {
    FExportList.push_back({MatlName, Lot});
}

QString TChemExportCSV::CsvField(const QString& Text) {
    bool quote = false;
    for (QChar c : Text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    if (!quote) return Text;
    QString q = Text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString TChemExportCSV::HeaderLine() const {
    QString line = QStringLiteral("Name,Lot,Description,Class,Weight,Cost/Lb,Recv");
    for (const QString& s : FSelectedChemList)
        line += QLatin1Char(',') + CsvField(Trim(s));
    return line;
}

QString TChemExportCSV::MaterialLine(const TExportItem& Item, const TFenroTuq& m) const {
    QString line = CsvField(Item.MatlName);
    line += QLatin1Char(',') + CsvField(Item.Lot);
    line += QLatin1Char(',') + CsvField(TrimRight(m.Lname()));
    line += QLatin1Char(',') + CsvField(TrimRight(m.Class_X()));
    line += QLatin1Char(',') + platform::FormatFloatPattern(QStringLiteral("######0.##"), m.Quant());
    line += QLatin1Char(',') + platform::FormatFloatPattern(QStringLiteral("######0.00000"), m.Cost());
    line += QLatin1Char(',') + platform::FormatFloatPattern(QStringLiteral("######0.00000"), m.Mrecv());
    const QString bal = noBlanks(m.Bal());
    const int nel = std::min<int>(m.Nel(), 30);
    for (const QString& chosen : FSelectedChemList) {
        line += QLatin1Char(',');
        const QString want = noBlanks(chosen);
        if (want == bal) {
            line += platform::FormatFloatPattern(QStringLiteral("#####0.00000"), m.Balan());
            continue;
        }
        for (int k = 1; k <= nel; ++k)
            if (noBlanks(m.Elmt(k)) == want) {
                line += platform::FormatFloatPattern(QStringLiteral("#####0.00000"), m.Anal(k));
                break;
            }
    }
    return line;
}

QByteArray TChemExportCSV::ExportBytes(const TFenroTuqs& Materials) const {
    QHash<QString, const TFenroTuq*> live;
    live.reserve(Materials.Count());
    for (int i = 0; i < Materials.Count(); ++i) {
        const TFenroTuq* m = Materials.Items(i);
        if (!m->IsLive()) continue;
        const QString k = key(m->Name_X(), m->Lot());
        if (!live.contains(k)) live.insert(k, m);
    }
    QByteArray out = platform::toAnsi(HeaderLine());
    out += "\r\n";
    for (const TExportItem& item : FExportList) {
        const TFenroTuq* m = live.value(key(item.MatlName, item.Lot));
        if (!m) continue;
        out += platform::toAnsi(MaterialLine(item, *m));
        out += "\r\n";
    }
    return out;
}

QString TChemExportCSV::ExportFileName() {
    return ZynUsr() + QStringLiteral("spread.csv");
}

bool TChemExportCSV::ExportExcel() {
    return ExportExcel(FenroTuqs, ExportFileName());
}

bool TChemExportCSV::ExportExcel(const TFenroTuqs& Materials, const QString& Path) {
    platform::AtomicFile out(Path);
    if (out.open() && out.write(ExportBytes(Materials)) && out.commit()) return true;
    platform::dialogs().message(
        QStringLiteral("The export file is currently in use: [%1]\rClose file and retry.").arg(Path),
        platform::MsgKind::Warning);
    return false;
}

bool TChemExportCSV::LaunchExcel(const QString& FileName) {
    return ExeNonZyn(FileName, QString(), Cur_User);
}

#include "uChemExportCSV.h"

#include "config/uZynCommon.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"

#include <QHash>
#include <cmath>
#include <cstdio>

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

QString TChemExportCSV::FixedText(double Value, int Decimals, bool Optional) {
    static const long double scale[] = {1, 10, 100, 1000, 10000, 100000};
    const long double x = static_cast<long double>(Value) * scale[Decimals];
    if (!(x > -9e15L && x < 9e15L)) {
        QString pattern = QStringLiteral("0");
        if (Decimals > 0) pattern += QLatin1Char('.') + QString(Decimals, Optional ? QLatin1Char('#') : QLatin1Char('0'));
        return platform::FormatFloatPattern(pattern, Value);
    }
    long long r = std::llroundl(x); // halves away from zero
    const bool negative = r < 0;
    if (negative) r = -r;
    const long long whole = r / static_cast<long long>(scale[Decimals]);
    long long frac = r % static_cast<long long>(scale[Decimals]);
    char buf[48];
    int len = std::snprintf(buf, sizeof buf, "%s%lld", negative ? "-" : "", whole);
    if (Decimals > 0) {
        int d = Decimals;
        if (Optional)
            while (d > 0 && frac % 10 == 0) {
                frac /= 10;
                --d;
            }
        if (d > 0) len += std::snprintf(buf + len, sizeof buf - size_t(len), ".%0*lld", d, frac);
    }
    return QString::fromLatin1(buf, len);
}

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
    if (FChosen.size() != FSelectedChemList.size()) {
        FChosen.clear();
        for (const QString& s : FSelectedChemList)
            FChosen << noBlanks(s);
    }
    QString line = CsvField(Item.MatlName);
    line += QLatin1Char(',') + CsvField(Item.Lot);
    line += QLatin1Char(',') + CsvField(TrimRight(m.Lname()));
    line += QLatin1Char(',') + CsvField(TrimRight(m.Class_X()));
    line += QLatin1Char(',') + FixedText(m.Quant(), 2, true);
    line += QLatin1Char(',') + FixedText(m.Cost(), 5, false);
    line += QLatin1Char(',') + FixedText(m.Mrecv(), 5, false);
    const QString bal = noBlanks(m.Bal());
    const int nel = std::min<int>(m.Nel(), 30);
    QString have[30];
    for (int k = 1; k <= nel; ++k)
        have[k - 1] = noBlanks(m.Elmt(k));
    for (const QString& want : FChosen) {
        line += QLatin1Char(',');
        if (want == bal) {
            line += FixedText(m.Balan(), 5, false);
            continue;
        }
        for (int k = 1; k <= nel; ++k)
            if (have[k - 1] == want) {
                line += FixedText(m.Anal(k), 5, false);
                break;
            }
    }
    return line;
}

QByteArray TChemExportCSV::ExportBytes(const TFenroTuqs& Materials) const {
    FChosen.clear();
    for (const QString& s : FSelectedChemList)
        FChosen << noBlanks(s);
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

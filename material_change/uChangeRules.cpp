/*
 * Turns switches, site words and list positions into captions, kinds and choices, with no window
 * or state of its own. TSiteTerms::From gathers the site's words, and the caption functions build
 * their texts from them. Positions link the lists to the decisions: one in ChangeOptionLabels is
 * cast back to a field by ChooseField, and one in SortLabels picks the fixed text of
 * SortFixedLabel.
 */
#include "uChangeRules.h"

#include "config/uDirectTuq.h"
#include "config/uZynComTuq.h"
#include "util/uJxUtils.h"

namespace sovan {

TSwitches ReadSwitches(const QStringList& args) {
    TSwitches s;
    bool help = false, scrap = false;
    for (const QString& a : args) {
        if (a.size() < 2 || (a.at(0) != QLatin1Char('-') && a.at(0) != QLatin1Char('/'))) continue;
        const QString sw = a.mid(1).toLower();
        // The whole text after the sign must match: "/H" is help, "-help" is nothing.
        if (sw == QLatin1String("h")) help = true;
        if (sw == QLatin1String("s")) scrap = true;
    }
    s.help = help;
    // Decided after the whole list is read, so "-s -h" and "-h -s" both give help without scrap.
    s.scrap = !help && scrap;
    return s;
}

TSiteTerms TSiteTerms::From(const TZynComTuq& terms, const TDirectTuq& dir) {
    TSiteTerms t;
    // The defaults passed in are the initial member values of t, so "Material" is the fallback for
    // code m.
    const auto byCode = [&](const char* code, const QString& def) {
        return terms.VarByVarCodeDef(QString::fromLatin1(code), def).trimmed();
    };
    // A terminology with too few words gives an empty one, which later means that the standard
    // caption stays.
    const auto byPos = [&](int i) { return i < terms.Count() ? terms.UserVars(i).trimmed() : QString(); };
    t.material = byCode("m", t.material);
    t.file = byCode("f", t.file);
    t.klass = byCode("c", t.klass);
    t.code = byCode("vc_code", t.code);
    t.account = byCode("a", t.account);
    t.location = terms.VarByVarCode(QStringLiteral("o")).trimmed();
    t.vendor = byCode("v", t.vendor);
    t.materialVar = byPos(5);
    t.codeVar = byPos(7);
    t.accountVar = byPos(10);
    const QString bin = dir.Bin().trimmed();
    if (!bin.isEmpty()) t.bin = bin;
    return t;
}

QStringList TypeCaptions(const TSiteTerms& t) {
    return {QStringLiteral("Change One ") + t.material,
            QStringLiteral("Change a ") + t.file + QStringLiteral(" of ") + t.material,
            QStringLiteral("Change All ") + t.material + QStringLiteral("(s)")};
}

TFileCaptions FileCaptions(const TSiteTerms& t, bool scrap) {
    TFileCaptions c;
    c.average = (scrap ? QStringLiteral("Average(Scrap) ") : QStringLiteral("Average ")) + t.file;
    c.material = QStringLiteral("Scrap / ") + t.material + QLatin1Char(' ') + t.file;
    c.dummy = QStringLiteral("Dummy ") + t.file;
    return c;
}

TButtonTops ButtonTops(bool dummyVisible) {
    if (dummyVisible) return {20, 49, 79};
    return {-1, 24, 56};
}

TFileType AcceptKind(TFileButton b, bool scrap) {
    switch (b) {
    case TFileButton::Dummy:
        // A dummy file has one kind, with or without scrap.
        return ftDummyFile;
    case TFileButton::Average:
        return scrap ? ftScrapAverage : ftAverageMaterial;
    case TFileButton::Material:
        return scrap ? ftScrapMaterial : ftMaterial;
    case TFileButton::None:
        break;
    }
    return ftUndefined;
}

TTypeDialog TypeDialog(int itemIndex) {
    switch (itemIndex) {
    case 0:
        return TTypeDialog::OneMaterial;
    case 1:
        return TTypeDialog::FileOfMaterials;
    case 2:
        return TTypeDialog::AllMaterials;
    default:
        return TTypeDialog::None;
    }
}

QStringList ChangeOptionLabels(const TSiteTerms& t) {
    QStringList items;
    for (int i = 0; i < MaterialFieldCount; ++i)
        items << MaterialFieldCaption(TMaterialField(i));
    // Replaces a caption when the site has the word: "Metal" turns the cost item into "Metal
    // Costs", while an empty word leaves the standard caption.
    const auto whenSet = [&](TMaterialField f, const QString& term, const QString& tail) {
        if (!term.isEmpty()) items[f] = term + tail;
    };
    whenSet(mfAccount, t.accountVar, QStringLiteral(" Number"));
    whenSet(mfMatlAnalysis, t.materialVar, QStringLiteral(" Analysis"));
    whenSet(mfMatlCost, t.materialVar, QStringLiteral(" Costs"));
    items[mfClassCode] = t.klass + QLatin1Char(' ') + t.code;
    whenSet(mfMatlDesc, t.materialVar, QStringLiteral(" Description"));
    items[mfMatlFile] = t.material + QLatin1Char(' ') + t.file;
    if (!t.codeVar.isEmpty()) items[mfFurnCode] = QStringLiteral("Melter ") + t.codeVar;
    if (!t.location.isEmpty()) items[mfMatlLoc] = t.location;
    whenSet(mfMatlName, t.materialVar, QStringLiteral(" Name"));
    whenSet(mfMatlRecvPerc, t.materialVar, QStringLiteral(" Recovery %"));
    whenSet(mfMatlType, t.materialVar, QStringLiteral(" Type"));
    items[mfMatlUsageCode] = t.material + QStringLiteral(" Usage ") + t.code;
    items[mfVendorCode] = t.vendor + QLatin1Char(' ') + t.code;
    return items;
}

QStringList SortLabels(const TSiteTerms& t) {
    return {t.account + QStringLiteral(" Number"),
            t.klass + QLatin1Char(' ') + t.code,
            t.file + QStringLiteral(" Name"),
            t.bin + QStringLiteral(" Number"),
            t.location.isEmpty() ? QStringLiteral("Location") : t.location,
            t.vendor + QLatin1Char(' ') + t.code,
            t.material + QStringLiteral(" Name")};
}

// The rows must stay in the order of SortLabels: with the bin word "Heap", item 3 shows "Heap
// Number" and still gives "Lot Number" here.
QString SortFixedLabel(int itemIndex) {
    static const char* const labels[SortItemCount] = {"Account Number", "Class Code",  "File Name",    "Lot Number",
                                                      "Location",       "Vendor Code", "Material Name"};
    return itemIndex >= 0 && itemIndex < SortItemCount ? QString::fromLatin1(labels[itemIndex]) : QString();
}

// Item 0 stands for all fields, so it clears SingleField. The index is cast as it comes, so
// callers must rule out -1 first, as btnOKClick does.
void ChooseField(TRFieldChange& fc, int itemIndex, const QString& shownText) {
    fc.SingleField = itemIndex > 0;
    fc.theMatlField = TMaterialField(itemIndex);
    fc.fieldName = shownText;
}

// Excludes the same three fields as fieldtable::ListEditorField; the two must stay in step.
bool GoesToListEditor(const TRFieldChange& fc) {
    return fc.SingleField && fc.theMatlField != mfAll && fc.theMatlField != mfMatlAnalysis &&
           fc.theMatlField != mfComments;
}

QString ConfiguredFileName(const QString& name, const TDirectTuq& dir) {
    const QString wanted = TrimRight(name).trimmed();
    if (wanted.isEmpty()) return QString();
    // File numbers start at 1 and are searched up to 25, even if Nf is larger. The result is the
    // configured spelling: "SCRAP " finds and returns "Scrap".
    for (int i = 1; i <= dir.Nf() && i <= 25; ++i) {
        const QString f = TrimRight(dir.Fname(i)).trimmed();
        if (!f.isEmpty() && f.compare(wanted, Qt::CaseInsensitive) == 0) return f;
    }
    return QString();
}

} // namespace sovan

/*
 * Keeps the export options of a material search, one on/off flag per output field and per chemical
 * element, and stores them as fixed-column text templates named "sea*.opt". The base class splits
 * a file into lines and passes each one with its 0-based number to Parse; the derived class uses
 * that number as the index into both its field list and its element list. Line k of a template
 * therefore holds field k on the left and element k on the right. The lists must be filled before
 * a file is loaded, because lines beyond their ends are dropped. Saving writes the same columns
 * back.
 */
#include "uOptionFile.h"

#include "config/uZynIni.h"
#include "messages/uZynUtils.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "uSearchOutput.h"
#include "util/uJxUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// An empty directory stays empty; adding the separator would turn it into the root "/".
QString withSeparator(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/'))) return dir;
    return dir + QLatin1Char('/');
}

// Four characters whatever was read: a letter that a short line did not hold is written as a
// blank, so that the file read back gives the same columns.
QString half(const TOptionItem* item) {
    // A missing item still fills its four columns, so the other half of the line keeps its
    // position.
    if (!item) return QStringLiteral(" n 0");
    const QString yn = item->YN.isEmpty() ? QStringLiteral(" ") : item->YN.left(1);
    return QLatin1Char(' ') + yn + QLatin1Char(' ') + (item->Flag ? QLatin1Char('1') : QLatin1Char('0'));
}

} // namespace

// ---- TOptionFile ----

TOptionFile::TOptionFile() : FSavePath(withSeparator(ZynIni.HomeDir())) {}

TOptionFile::TOptionFile(const QString& FileName) : TOptionFile() {
    LoadFile(FileName);
}

TOptionFile::~TOptionFile() = default;

void TOptionFile::SetSavePath(const QString& Value) {
    // Changes the path only: the template list stays as it was until LoadTemplates runs again.
    FSavePath = withSeparator(Value);
}

void TOptionFile::Parse(const QString&, int) {}

// Returns false only when the file can't be opened; an empty file gives true and no Parse call.
// CR, LF and CR LF each end a line, and a blank line still uses up a number, which keeps later
// lines on their items.
bool TOptionFile::LoadFile(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString text = platform::fromAnsi(f.readAll());
    int k = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        Parse(text.mid(start, end - start), k++);
        // Steps over the CR of a CR LF pair, which would otherwise count as two line ends and
        // shift the numbering.
        if (end < n && text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n') ++end;
        start = end + 1;
    }
    return true;
}

// ---- TMatlOptionFile ----

TMatlOptionFile::TMatlOptionFile() {
    LoadMapping();
    LoadTemplates();
}

TMatlOptionFile::TMatlOptionFile(const QString& HomeDir) {
    // Must come before LoadTemplates, which searches the save path; the base constructor has set
    // that to the configured home directory.
    SetSavePath(HomeDir);
    LoadMapping();
    LoadTemplates();
}

void TMatlOptionFile::Parse(const QString& Line, int LineNo) {
    // Columns count from 1, and one past the end of a short line reads as empty, which leaves YN
    // empty and the flag false. In " y 1 n 0" the field has columns 2 and 4 ("y", on), the element
    // columns 6 and 8 ("n", off).
    const auto col = [&](int c) { return c <= Line.size() ? QString(Line.at(c - 1)) : QString(); };
    if (LineNo >= 0 && LineNo < FieldCount()) {
        TOptionItem& f = *FFieldOptionsList[size_t(LineNo)];
        f.YN = col(2);
        f.Flag = col(4) == QLatin1String("1");
    }
    if (LineNo >= 0 && LineNo < ElementCount()) {
        TOptionItem& e = *FElementOptionList[size_t(LineNo)];
        e.YN = col(6);
        e.Flag = col(8) == QLatin1String("1");
    }
}

void TMatlOptionFile::LoadMapping() {
    FFieldOptionsList.clear();
    for (const QString& name : searchout::ExportColumnLabels())
        FFieldOptionsList.push_back(std::make_unique<TOptionItem>(name, QStringLiteral("n"), false));
}

void TMatlOptionFile::LoadChemElements(const QStringList& Symbols) {
    // Appends without clearing, so a further call continues the indexes after the elements already
    // there.
    for (const QString& s : Symbols)
        FElementOptionList.push_back(std::make_unique<TOptionItem>(s, QStringLiteral("n"), false));
}

void TMatlOptionFile::LoadTemplates() {
    FTemplateList.clear();
    // QDir takes an empty path as the current directory, which would list templates from the wrong
    // place.
    if (FSavePath.isEmpty()) return;
    QDir dir(FSavePath);
    const QStringList names =
        dir.entryList({QStringLiteral("sea*.opt")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names)
        FTemplateList.push_back({ExtractTemplateName(n), dir.filePath(n)});
    // Sorting by file name isn't enough because the extension takes part: "seaA-1.opt" comes
    // before "seaA.opt" ('-' is below '.'), while the name "A" belongs before "A-1".
    std::stable_sort(FTemplateList.begin(), FTemplateList.end(), [](const TTemplateItem& a, const TTemplateItem& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
}

QStringList TMatlOptionFile::TemplateNames() const {
    QStringList out;
    for (const TTemplateItem& t : FTemplateList)
        out << t.name;
    return out;
}

// Cuts at the last dot and drops the first three characters without checking that they are "sea":
// "seaSteel.v2.opt" gives "Steel.v2".
QString TMatlOptionFile::ExtractTemplateName(const QString& FilePath) {
    QString base = QFileInfo(FilePath).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) base.truncate(dot);
    return base.mid(3);
}

QString TMatlOptionFile::GetFullName(const QString& TemplateName) const {
    return FSavePath + QStringLiteral("sea") + Trim(TemplateName) + QStringLiteral(".opt");
}

bool TMatlOptionFile::IsValidTemplateName(const QString& TemplateName) {
    return HasNoReservedChars(Trim(TemplateName));
}

QByteArray TMatlOptionFile::TemplateBytes() const {
    // The longer list sets the line count. With 2 fields and 1 element, the second line ends in
    // the filler " n 0".
    const int n = std::max(FieldCount(), ElementCount());
    QByteArray out;
    // Ten bytes a line: two halves of four columns plus CR LF.
    out.reserve(n * 10);
    for (int k = 0; k < n; ++k) {
        out += platform::toAnsi(half(FieldItem(k)) + half(ElementItem(k)));
        out += "\r\n";
    }
    return out;
}

bool TMatlOptionFile::SaveFile(const QString& FileName) const {
    platform::AtomicFile out(FileName);
    // The chain stops at the first failure, so commit is reached only after the open and the whole
    // write succeeded.
    return out.open() && out.write(TemplateBytes()) && out.commit();
}

// Gives null outside the list, which the getters below and the filler in TemplateBytes rely on.
// The list owns the item; LoadMapping destroys it.
const TOptionItem* TMatlOptionFile::FieldItem(int Index) const {
    return Index >= 0 && Index < FieldCount() ? FFieldOptionsList[size_t(Index)].get() : nullptr;
}

const TOptionItem* TMatlOptionFile::ElementItem(int Index) const {
    return Index >= 0 && Index < ElementCount() ? FElementOptionList[size_t(Index)].get() : nullptr;
}

bool TMatlOptionFile::FieldSelected(int Index) const {
    const TOptionItem* i = FieldItem(Index);
    return i && i->Flag;
}

void TMatlOptionFile::SetFieldSelected(int Index, bool Value) {
    // Only the flag changes; the YN letter stays as read and is written back that way. An index
    // outside the list is ignored.
    if (Index >= 0 && Index < FieldCount()) FFieldOptionsList[size_t(Index)]->Flag = Value;
}

bool TMatlOptionFile::ElementSelected(int Index) const {
    const TOptionItem* i = ElementItem(Index);
    return i && i->Flag;
}

void TMatlOptionFile::SetElementSelected(int Index, bool Value) {
    if (Index >= 0 && Index < ElementCount()) FElementOptionList[size_t(Index)]->Flag = Value;
}

QString TMatlOptionFile::FieldName(int Index) const {
    const TOptionItem* i = FieldItem(Index);
    return i ? i->mappingName : QString();
}

QString TMatlOptionFile::ElementName(int Index) const {
    const TOptionItem* i = ElementItem(Index);
    return i ? i->mappingName : QString();
}

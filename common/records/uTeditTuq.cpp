/*
 * Keeps several small code tables in one collection class, with a kind letter that selects the
 * file. Both Execute forms end in the one taking a letter, which stores it in m_kind by way of
 * GetFilenameFromType, builds the path and loads. GetTEditTuqByCode needs that stored kind to know
 * which field holds the code, so a direct LoadFromDataFile does not prepare it; ListOfCodes goes
 * by FileName instead. The status word of each record is read and written apart from Layout.
 */
#include "records/uTeditTuq.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "util/uJxUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TTEditTuqs TEditTuqs;

namespace {

struct CodeKind {
    char letter;
    // Must be lower case, because GetTypeFromFilename looks for it in a lower-cased name.
    const char* file;
};

// In the order a file name is tested against them.
const CodeKind kKinds[] = {
    {'a', "account.tuq"}, {'c', "customer.tuq"}, {'d', "delay.tuq"},  {'f', "family.tuq"}, {'i', "ingot.tuq"},
    {'o', "location.tuq"}, {'l', "lotnum.tuq"},  {'m', "mtypes.tuq"}, {'n', "names.tuq"},  {'s', "nozzle.tuq"},
    {'r', "reason.tuq"},  {'t', "treat.tuq"},    {'u', "users.tuq"},  {'v', "vendor.tuq"},
};

// The field that serves as the code depends on the table: the name for 'n', the location for 'o',
// the number for the rest.
QString keyOf(const TTEditTuq& e, QChar kind) {
    if (kind == QLatin1Char('n')) return e.Acct_Name();
    if (kind == QLatin1Char('o')) return e.Acct_Location();
    return e.Acct_No();
}

// An empty directory stays empty, so the path becomes the bare file name instead of one starting
// at the root.
QString withDelimiter(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))) return dir;
    return dir + QLatin1Char('/');
}

} // namespace

// Only the first character counts, and its case matters: "names" gives names.tuq, "N" gives an
// empty string. The letter is stored before the search, so one outside the table replaces the
// former kind as well.
QString TTEditTuqs::GetFilenameFromType(const QString& AType) {
    if (AType.isEmpty()) throw ERangeError("GetFilenameFromType: empty kind");
    const QChar c = AType.at(0);
    m_kind = QString(c);
    for (const CodeKind& k : kKinds)
        if (c == QLatin1Char(k.letter)) return QString::fromLatin1(k.file);
    return QString();
}

QString TTEditTuqs::GetTypeFromFilename(const QString& AFilename) {
    const QString name = AFilename.toLower();
    for (const CodeKind& k : kKinds)
        if (name.contains(QLatin1String(k.file))) return QString(QLatin1Char(k.letter));
    return QString();
}

bool TTEditTuqs::Execute(const QString& AType, const QString& ADir, bool AIgnoreIfNotExist) {
    if (AType.trimmed().isEmpty()) return false;
    const QString file = GetFilenameFromType(AType);
    if (file.isEmpty()) {
        // A kind outside the table names no file: an empty table when ignoring, else false.
        Clear();
        return AIgnoreIfNotExist;
    }
    const QString path = withDelimiter(ADir) + file;
    bool result = false;
    // A missing file that is not to be ignored ends here without a message, and the present
    // entries stay, because the load that would clear them is not called.
    if (AIgnoreIfNotExist || rec::DataFileExists(path)) result = LoadFromDataFile(path, AIgnoreIfNotExist);
    // Needed for an ignored missing file, where the load returns true before it sets FileName.
    if (result) FileName = path;
    return result;
}

bool TTEditTuqs::Execute(const QString& AFilename, bool AIgnoreIfNotExist) {
    const QString kind = GetTypeFromFilename(AFilename);
    if (kind.isEmpty()) return false;
    // Only the directory is taken over; the file name comes from the table. "data/Vendor.tuq" is
    // loaded as "data/vendor.tuq", and FileName then gets the caller's spelling back.
    const bool ok = Execute(kind, QFileInfo(AFilename).path(), AIgnoreIfNotExist);
    if (ok) FileName = AFilename;
    return ok;
}

bool TTEditTuqs::LoadFromDataFile(const QString& AFilename, bool AIgnoreIfNotExist) {
    Clear();
    const QString real = platform::ResolveFileName(AFilename);
    const QFileInfo fi(real);
    // A file of zero length is treated like a missing one. One with only a header passes this test
    // and loads as an empty table with the result true.
    if (!fi.exists() || (fi.isFile() && fi.size() == 0)) {
        if (AIgnoreIfNotExist) return true;
        platform::ShowMessage(
            QStringLiteral("ERROR: File \"%1\" does not exist or is blank.  Cannot continue").arg(AFilename));
        return false;
    }
    FileName = AFilename;
    rec::RecordFileReader in(TTEditTuq::RecordLength, 1);
    if (!in.open(AFilename)) {
        platform::ShowMessage(rec::ReadErrorMessage(FileName));
        return false;
    }
    if (in.recordCount() == 0) return false; // shorter than one record: no message
    bool result = true;
    in.forEachItem(
        [&](const unsigned char* block) {
            TTEditTuq* e = Add();
            // The status is a 16-bit word in the file and is fetched separately; Layout then fills
            // the other fields from the same block.
            e->SetAcct_Status(rec::getWord(block));
            rec::Reader r{block, TTEditTuq::RecordLength};
            TTEditTuq::Layout(r, *e);
            // Set on each good record, so the result is the outcome of the last record handled.
            result = true;
        },
        [&](const QString&) {
            platform::ShowMessage(rec::ReadErrorMessage(FileName));
            result = false;
        });
    return result;
}

bool TTEditTuqs::SaveToDataFile(const QString& AFilename, bool AAskOverwrite) {
    if (!rec::MayWrite(AFilename, AAskOverwrite)) return false;
    rec::RecordFileWriter out(AFilename, TTEditTuq::RecordLength);
    if (!out.open()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFilename));
        return false;
    }
    bool ok = true;
    for (int i = 0; i < Count(); ++i) {
        const TTEditTuq& e = *Items(i);
        // The status must fit the 16-bit word. Without this test the cast would turn 70000 into
        // 4464 and -1 into 65535. The loop goes on, so each entry out of range gives its own
        // message.
        if (e.Acct_Status() < 0 || e.Acct_Status() > 0xFFFF) {
            // Reported and passed over; the file is then not replaced.
            platform::ShowMessage(rec::WriteErrorMessage(AFilename));
            ok = false;
            continue;
        }
        unsigned char* block = out.nextItem(1);
        if (!block) break;
        rec::putWord(block, quint16(e.Acct_Status()));
        rec::Writer w{block, TTEditTuq::RecordLength};
        TTEditTuq::Layout(w, e);
    }
    if (!ok) return false;
    if (!out.commit()) {
        platform::ShowMessage(rec::WriteErrorMessage(AFilename));
        return false;
    }
    return true;
}

TTEditTuq* TTEditTuqs::GetTEditTuqByCode(const QString& ACode) const {
    // Without a kind it is not known which field to compare, so nothing is found.
    if (m_kind.isEmpty()) return nullptr;
    const QChar kind = m_kind.at(0);
    for (TTEditTuq* e : m_items)
        if (IsSameText(keyOf(*e, kind), ACode)) return e;
    return nullptr;
}

QString TTEditTuqs::ListOfCodes() const {
    const QString f = FileName.toLower();
    const QChar kind = f.contains(QLatin1String("names.tuq"))      ? QLatin1Char('n')
                       : f.contains(QLatin1String("location.tuq")) ? QLatin1Char('o')
                                                                    : QLatin1Char('a');
    // The list starts with an empty text, which sorts to the front as a blank choice and absorbs
    // blank codes. The codes B and a give ",a,B".
    QStringList l{QString()};
    for (const TTEditTuq* e : m_items) l << keyOf(*e, kind).trimmed();
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // unique removes only neighbours, so it depends on the sort above using the same comparison
    // without letter case. Of codes differing only in case one spelling remains, and which one is
    // not fixed.
    l.erase(std::unique(l.begin(), l.end(),
                        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
            l.end());
    QStringList quoted;
    for (const QString& s : l) {
        // A blank, comma or quote inside a code would confuse a reader of the comma-separated
        // text, so such a code is quoted and its quotes doubled: 5" becomes "5""".
        if (s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')))
            quoted << QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        else
            quoted << s;
    }
    return quoted.join(QLatin1Char(','));
}

#include "uChemExportCSV.h"

#include "config/uZynCommon.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "records/uFenroTuq.h"
#include "util/uJxUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// The lines are written as bytes into a buffer that goes out a megabyte at a time, so the file
// is never held whole in memory. The stored text fields are copied as they are on disk (they are Windows-1252 already: every byte below 0x21 stands for the character
// of that code and no other byte does, so trimming and the quoting test work on the bytes);
// the numbers are formatted in place; a text of the program goes through the code page once.
//
// Names, lots and element symbols are matched in a compared form kept as UTF-8. Plain ASCII is
// turned into it on the bytes (ASCII bytes are their own UTF-8); anything else goes through
// the text rules, so both ways give the same form.

namespace {

bool isAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// The size without trailing blanks and control characters.
qsizetype trimmedSize(const char* p, qsizetype n) {
    while (n > 0 && static_cast<unsigned char>(p[n - 1]) <= 0x20)
        --n;
    return n;
}

// The file's bytes, handed on in pieces: room is asked for once per line (reserve), then
// written through a cursor; a full piece goes to the sink before the next line.
class Writer {
public:
    using Sink = std::function<bool(const char*, qsizetype)>;
    static constexpr qsizetype kPiece = 1 << 20;
    explicit Writer(const Sink& S) : m_sink(S) {
        m_buf.resize(kPiece);
        m_p = m_buf.data();
    }
    // Room for n more bytes; false when handing the full piece on failed.
    bool reserve(qsizetype n) {
        if (used() + n <= m_buf.size()) return true;
        if (!flush()) return false;
        if (n > m_buf.size()) {
            m_buf.resize(n);
            m_p = m_buf.data();
        }
        return true;
    }
    bool flush() {
        const qsizetype n = used();
        m_p = m_buf.data();
        return n == 0 || m_sink(m_buf.constData(), n);
    }
    void put(char c) { *m_p++ = c; }
    void put(const char* s, qsizetype n) {
        std::memcpy(m_p, s, size_t(n));
        m_p += n;
    }
    char* cursor() { return m_p; }
    void advance(qsizetype n) { m_p += n; }

private:
    qsizetype used() const { return m_p - m_buf.constData(); }
    const Sink& m_sink;
    QByteArray m_buf;
    char* m_p = nullptr;
};

// The most bytes a field of n bytes takes (all quotes, doubled, enclosed).
constexpr qsizetype fieldRoom(qsizetype n) {
    return 2 * n + 2;
}

void putField(Writer& out, const char* p, qsizetype n) {
    qsizetype i = 0;
    while (i < n && p[i] != ',' && p[i] != '"' && p[i] != '\r' && p[i] != '\n')
        ++i;
    if (i == n) {
        out.put(p, n);
        return;
    }
    out.put('"');
    for (i = 0; i < n; ++i) {
        if (p[i] == '"') out.put('"');
        out.put(p[i]);
    }
    out.put('"');
}

// A text of the program as one field (room for fieldRoom(size) reserved): plain ASCII copied,
// anything else through the code page, which gives at most one byte per character.
void putField(Writer& out, const QString& s) {
    char buf[64];
    const qsizetype n = s.size();
    if (n <= qsizetype(sizeof buf)) {
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        qsizetype i = 0;
        for (; i < n && u[i] < 0x80; ++i)
            buf[i] = char(u[i]);
        if (i == n) {
            putField(out, buf, n);
            return;
        }
    }
    const QByteArray b = platform::toAnsi(s);
    putField(out, b.constData(), b.size());
}

template <int N>
void putField(Writer& out, const rec::FixedText<N>& f) {
    putField(out, f.data(), trimmedSize(f.data(), f.size()));
}

// ---- the compared forms ----

// A name or a lot: trailing blanks and control characters dropped, upper case.
void appendKeyPart(QByteArray& key, const char* p, qsizetype n) {
    n = trimmedSize(p, n);
    if (!isAscii(p, n)) {
        key += TrimRight(platform::fromAnsi(p, n)).toUpper().toUtf8();
        return;
    }
    const qsizetype at = key.size();
    key.resize(at + n);
    char* q = key.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        q[i] = (p[i] >= 'a' && p[i] <= 'z') ? char(p[i] - 32) : p[i];
}

void appendKeyPart(QByteArray& key, const QString& s) {
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype n = s.size();
    while (n > 0 && u[n - 1] <= 0x20)
        --n;
    for (qsizetype i = 0; i < n; ++i)
        if (u[i] >= 0x80) {
            key += TrimRight(s).toUpper().toUtf8();
            return;
        }
    const qsizetype at = key.size();
    key.resize(at + n);
    char* q = key.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        q[i] = (u[i] >= 'a' && u[i] <= 'z') ? char(u[i] - 32) : char(u[i]);
}

// An element symbol: no blanks, lower case. A form of up to 7 bytes is also kept packed in
// one number (its size + 1 in the low byte, then its bytes), so most matches are one compare;
// a longer form has the packed value 0 and is compared byte by byte.
struct SymbolForm {
    quint64 packed = 0;
    QByteArray bytes; // kept for a form of more than 7 bytes only

    void set(const char* p, qsizetype n) {
        if (n > 7) {
            packed = 0;
            bytes = QByteArray(p, n);
            return;
        }
        if (!bytes.isNull()) bytes = QByteArray();
        packed = quint64(n + 1);
        for (qsizetype i = 0; i < n; ++i)
            packed |= quint64(static_cast<unsigned char>(p[i])) << (8 * (i + 1));
    }
    void set(const QString& s) {
        QString out;
        out.reserve(s.size());
        for (QChar c : s)
            if (c != u' ') out += c;
        const QByteArray b = out.toLower().toUtf8();
        set(b.constData(), b.size());
    }
    // A stored symbol.
    template <int N>
    void set(const rec::FixedText<N>& f) {
        const char* p = f.data();
        const qsizetype n = f.size();
        if (!isAscii(p, n)) {
            set(platform::fromAnsi(p, n));
            return;
        }
        char buf[N];
        qsizetype len = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (p[i] != ' ') buf[len++] = (p[i] >= 'A' && p[i] <= 'Z') ? char(p[i] + 32) : p[i];
        set(buf, len);
    }
    bool operator==(const SymbolForm& o) const { return packed == o.packed && (packed != 0 || bytes == o.bytes); }
};

// ---- numbers ----

// The fixed-format text of Value into Buf (room for 32 bytes); -1 when it is too large for
// whole numbers. X is Value times 10^Decimals.
template <class Real>
int fixedChars(char* buf, Real x, int Decimals, bool Optional) {
    static const long long scale[] = {1, 10, 100, 1000, 10000, 100000};
    if (!(x > Real(-9e15) && x < Real(9e15))) return -1;
    long long r = std::llround(x); // halves away from zero
    char* q = buf;
    if (r < 0) {
        *q++ = '-';
        r = -r;
    }
    unsigned long long whole = static_cast<unsigned long long>(r / scale[Decimals]);
    unsigned long long frac = static_cast<unsigned long long>(r % scale[Decimals]);
    char digits[20];
    int d = 0;
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (d > 0)
        *q++ = digits[--d];
    int places = Decimals;
    if (Optional)
        while (places > 0 && frac % 10 == 0) {
            frac /= 10;
            --places;
        }
    if (places > 0) {
        *q++ = '.';
        for (int i = places - 1; i >= 0; --i) {
            q[i] = char('0' + frac % 10);
            frac /= 10;
        }
        q += places;
    }
    return int(q - buf);
}

// The room a number is given: the longest float in the fixed formats takes 46 bytes.
constexpr qsizetype kNumberRoom = 64;

// A stored number (room for kNumberRoom reserved). A float times a power of ten up to 10^5
// is exact in a double, so the double product rounds as the long double one does.
void putFixed(Writer& out, float Value, int Decimals, bool Optional) {
    static const double scale[] = {1, 10, 100, 1000, 10000, 100000};
    const int n = fixedChars(out.cursor(), double(Value) * scale[Decimals], Decimals, Optional);
    if (n >= 0) {
        out.advance(n);
        return;
    }
    const QByteArray b = TChemExportCSV::FixedText(Value, Decimals, Optional).toLatin1();
    out.put(b.constData(), std::min(b.size(), kNumberRoom));
}

// ---- the line of a material ----

// The compared forms of one material's balance element and elements, rebuilt per material.
struct MaterialSymbols {
    SymbolForm form[31]; // [0] the balance element, [k] element k
};

bool putMaterialLine(Writer& out, const TExportItem& item, const TFenroTuq& m, const std::vector<SymbolForm>& chosen,
                     MaterialSymbols& sym) {
    if (!out.reserve(fieldRoom(item.MatlName.size()) + fieldRoom(item.Lot.size()) + fieldRoom(m.LnameField().size()) +
                fieldRoom(m.ClassField().size()) + qsizetype(3 + chosen.size()) * (1 + kNumberRoom) + 8))
        return false;
    putField(out, item.MatlName);
    out.put(',');
    putField(out, item.Lot);
    out.put(',');
    putField(out, m.LnameField());
    out.put(',');
    putField(out, m.ClassField());
    out.put(',');
    putFixed(out, m.Quant(), 2, true);
    out.put(',');
    putFixed(out, m.Cost(), 5, false);
    out.put(',');
    putFixed(out, m.Mrecv(), 5, false);
    if (!chosen.empty()) {
        const int nel = std::min<int>(m.Nel(), 30);
        sym.form[0].set(m.BalField());
        for (int k = 1; k <= nel; ++k)
            sym.form[k].set(m.ElmtField(k));
        for (const SymbolForm& want : chosen) {
            out.put(',');
            if (want == sym.form[0]) {
                putFixed(out, m.Balan(), 5, false);
                continue;
            }
            for (int k = 1; k <= nel; ++k)
                if (want == sym.form[k]) {
                    putFixed(out, m.Anal(k), 5, false);
                    break;
                }
        }
    }
    out.put('\r');
    out.put('\n');
    return true;
}

// ---- the materials by name and lot ----

// The first live material of each name and lot, in a table of open addressing built once per
// export: a slot holds the key's hash and the material's position, and a key is compared by
// building the material's key again (a hash met by two keys is rare).
class LiveIndex {
public:
    explicit LiveIndex(const TFenroTuqs& Materials) : m_materials(Materials) {
        size_t size = 16;
        while (size < size_t(Materials.Count()) * 2)
            size *= 2;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
        for (int i = 0; i < Materials.Count(); ++i) {
            const TFenroTuq* m = Materials.Items(i);
            if (!m->IsLive()) continue;
            materialKey(*m, m_key);
            const quint32 h = hash(m_key);
            size_t at = h & m_mask;
            while (m_slots[at].position != 0 && !(m_slots[at].hash == h && sameKey(m_slots[at], m_key)))
                at = (at + 1) & m_mask;
            if (m_slots[at].position == 0) m_slots[at] = Slot{h, quint32(i + 1)};
        }
    }
    const TFenroTuq* find(const QString& Name, const QString& Lot) {
        m_key.resize(0);
        appendKeyPart(m_key, Name);
        m_key += '\0';
        appendKeyPart(m_key, Lot);
        const quint32 h = hash(m_key);
        for (size_t at = h & m_mask; m_slots[at].position != 0; at = (at + 1) & m_mask)
            if (m_slots[at].hash == h && sameKey(m_slots[at], m_key))
                return m_materials.Items(int(m_slots[at].position - 1));
        return nullptr;
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 position = 0; // 1-based; 0 for an empty slot
    };
    static void materialKey(const TFenroTuq& m, QByteArray& key) {
        key.resize(0);
        appendKeyPart(key, m.Name_XBytes().data(), m.Name_XBytes().size());
        key += '\0';
        appendKeyPart(key, m.LotBytes().data(), m.LotBytes().size());
    }
    static quint32 hash(const QByteArray& key) { // FNV-1a
        quint32 h = 2166136261u;
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }
    bool sameKey(const Slot& slot, const QByteArray& key) {
        materialKey(*m_materials.Items(int(slot.position - 1)), m_other);
        return m_other == key;
    }
    const TFenroTuqs& m_materials;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    QByteArray m_key, m_other;
};

} // namespace

QString TChemExportCSV::FixedText(double Value, int Decimals, bool Optional) {
    static const long double scale[] = {1, 10, 100, 1000, 10000, 100000};
    char buf[32];
    const int n = fixedChars(buf, static_cast<long double>(Value) * scale[Decimals], Decimals, Optional);
    if (n >= 0) return QString::fromLatin1(buf, n);
    QString pattern = QStringLiteral("0");
    if (Decimals > 0) pattern += QLatin1Char('.') + QString(Decimals, Optional ? QLatin1Char('#') : QLatin1Char('0'));
    return platform::FormatFloatPattern(pattern, Value);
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

bool TChemExportCSV::WriteBytes(const TFenroTuqs& Materials,
                                const std::function<bool(const char*, qsizetype)>& Sink) const {
    std::vector<SymbolForm> chosen(size_t(FSelectedChemList.size()));
    for (qsizetype i = 0; i < FSelectedChemList.size(); ++i)
        chosen[size_t(i)].set(FSelectedChemList[i]);
    LiveIndex live(Materials);
    Writer out(Sink);
    const QByteArray header = platform::toAnsi(HeaderLine());
    if (!out.reserve(header.size() + 2)) return false;
    out.put(header.constData(), header.size());
    out.put("\r\n", 2);
    auto sym = std::make_unique<MaterialSymbols>();
    for (const TExportItem& item : FExportList) {
        const TFenroTuq* m = live.find(item.MatlName, item.Lot);
        if (m && !putMaterialLine(out, item, *m, chosen, *sym)) return false;
    }
    return out.flush();
}

QByteArray TChemExportCSV::ExportBytes(const TFenroTuqs& Materials) const {
    QByteArray bytes;
    WriteBytes(Materials, [&bytes](const char* p, qsizetype n) {
        bytes.append(p, n);
        return true;
    });
    return bytes;
}

QString TChemExportCSV::ExportFileName() {
    return ZynUsr() + QStringLiteral("spread.csv");
}

bool TChemExportCSV::ExportExcel() {
    return ExportExcel(FenroTuqs, ExportFileName());
}

bool TChemExportCSV::ExportExcel(const TFenroTuqs& Materials, const QString& Path) {
    platform::AtomicFile out(Path);
    if (out.open() && WriteBytes(Materials, [&out](const char* p, qsizetype n) { return out.write(p, n); }) &&
        out.commit())
        return true;
    platform::dialogs().message(
        QStringLiteral("The export file is currently in use: [%1]\rClose file and retry.").arg(Path),
        platform::MsgKind::Warning);
    return false;
}

bool TChemExportCSV::LaunchExcel(const QString& FileName) {
    return ExeNonZyn(FileName, QString(), Cur_User);
}

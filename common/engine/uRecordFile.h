#pragma once
// The record-file engine: the one shape every binary .tuq file of the suite has.
//
// A file is a sequence of records of one length R. Record 0 is the header (type byte 247,
// then R as a little-endian word, then zeros); the records after it hold the items, k
// consecutive records per item. Each item class describes its bytes once, in a member
// template Layout(v, self) that lists every field with its record, offset and type; the
// reader, the writer and the tests that print a layout all walk that one list, so a field
// cannot be read at one offset and written at another.
//
// Text fields are single-byte Windows-1252 characters, right-padded with spaces. In memory a
// text field keeps its bytes (FixedText<N>); a loaded field holds its whole stored width,
// trailing spaces and zero bytes included, and a value set by a caller is kept as given, up
// to the field's width. The save writes it the way SetUniStrIntoCharArr does: trailing
// blanks and control characters removed, then filled with spaces to the width.
//
// Thread rule: record files are read and written on the user-interface thread.

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <QObject>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// An index outside an array field's bounds.
class ERangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An index outside a collection's items.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace rec {

constexpr unsigned char kHeaderType = 247;

// ---- little-endian numbers, decoded byte by byte ----
inline quint16 getWord(const unsigned char* p) { return quint16(p[0] | (p[1] << 8)); }
inline qint16 getSmallInt(const unsigned char* p) { return qint16(getWord(p)); }
inline qint32 getInteger(const unsigned char* p) {
    return qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24));
}
inline float getSingle(const unsigned char* p) {
    const quint32 u = quint32(getInteger(p));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void putWord(unsigned char* p, quint16 v) {
    p[0] = uchar(v & 0xff);
    p[1] = uchar(v >> 8);
}
inline void putSmallInt(unsigned char* p, qint16 v) { putWord(p, quint16(v)); }
inline void putInteger(unsigned char* p, qint32 v) {
    const quint32 u = quint32(v);
    p[0] = uchar(u);
    p[1] = uchar(u >> 8);
    p[2] = uchar(u >> 16);
    p[3] = uchar(u >> 24);
}
inline void putSingle(unsigned char* p, float f) {
    quint32 u;
    std::memcpy(&u, &f, 4);
    putInteger(p, qint32(u));
}

// The length of text bytes without their trailing blanks and control characters (bytes up to
// 0x20).
inline qsizetype TrimmedRightLength(const char* bytes, qsizetype len) {
    while (len > 0 && static_cast<unsigned char>(bytes[len - 1]) <= 0x20) --len;
    return len;
}

// Stores text bytes in a field of width n: trailing blanks and control characters removed,
// then filled with spaces to n and cut to n. bytes may be the field itself.
inline void storeText(unsigned char* dest, int n, const char* bytes, qsizetype len) {
    len = TrimmedRightLength(bytes, len);
    if (len > n) len = n;
    if (len > 0) std::memmove(dest, bytes, size_t(len));
    std::memset(dest + len, ' ', size_t(n - len));
}

// The header record of a file with record length r.
QByteArray MakeHeader(int r);

// A text field of N bytes as it is held in memory.
template <int N>
class FixedText {
public:
    static constexpr int Width = N;
    QString str() const { return platform::fromAnsi(m_b, m_len); }
    // str() without trailing blanks and control characters (TrimRight), made in one step.
    QString trimmedRight() const { return platform::fromAnsi(m_b, TrimmedRightLength(m_b, m_len)); }
    // The characters str() holds, written to out (room for N): for code that compares or
    // builds texts without making one per field. Their number.
    int decodeInto(char16_t* out) const {
        for (int i = 0; i < m_len; ++i) out[i] = platform::ansiCharCode(static_cast<unsigned char>(m_b[i]));
        return m_len;
    }
    void set(const QString& v) { setBytes(platform::toAnsi(v)); }
    void setBytes(const QByteArray& b) { setBytes(b.constData(), b.size()); }
    void setBytes(const char* p, qsizetype n) {
        m_len = quint8(n > N ? N : (n < 0 ? 0 : n));
        if (m_len) std::memcpy(m_b, p, m_len);
    }
    void clear() { m_len = 0; }
    const char* data() const { return m_b; }
    int size() const { return m_len; }
    QByteArray bytes() const { return QByteArray(m_b, m_len); }
    void load(const unsigned char* p) { setBytes(reinterpret_cast<const char*>(p), N); }
    void save(unsigned char* p) const { storeText(p, N, m_b, m_len); }
    bool operator==(const FixedText& o) const { return m_len == o.m_len && std::memcmp(m_b, o.m_b, m_len) == 0; }

private:
    static_assert(N > 0 && N < 256, "text field width");
    char m_b[N];
    quint8 m_len = 0;
};

// A one-letter field.
using Letter = FixedText<1>;

// A text field written as its value followed by blanks and cut to the width, without
// removing trailing blanks or control characters first (the code files are written so).
template <int N>
class PaddedText : public FixedText<N> {
public:
    void save(unsigned char* p) const {
        const int n = this->size();
        if (n > 0) std::memcpy(p, this->data(), size_t(n));
        if (n < N) std::memset(p + n, ' ', size_t(N - n));
    }
};

enum class FieldType { Text, Letter, Word, SmallInt, Integer, Single };

// One row of a layout as the describing walk reports it.
struct FieldInfo {
    std::string name;
    int record; // 0-based record of the item
    int offset; // byte offset in that record
    int width;  // bytes of one element
    int count;  // array elements, 1 for a single field
    FieldType type;
};

// ---- the three walks over a layout ----

// Fills fields from an item's k records.
struct Reader {
    const unsigned char* block;
    int R;
    const unsigned char* base = block;
    void record(int i) { base = block + i * R; }
    template <int N>
    void field(const char*, int off, FixedText<N>& f) { f.load(base + off); }
    void field(const char*, int off, quint16& v) { v = getWord(base + off); }
    void field(const char*, int off, qint16& v) { v = getSmallInt(base + off); }
    void field(const char*, int off, qint32& v) { v = getInteger(base + off); }
    void field(const char*, int off, float& v) { v = getSingle(base + off); }
    template <class T, size_t C>
    void field(const char* name, int off, std::array<T, C>& a) {
        for (size_t i = 0; i < C; ++i) field(name, off + int(i * elementWidth<T>()), a[i]);
    }
    template <class T>
    static constexpr int elementWidth();
};

// Stores fields into an item's k zeroed records.
struct Writer {
    unsigned char* block;
    int R;
    unsigned char* base = block;
    void record(int i) { base = block + i * R; }
    template <int N>
    void field(const char*, int off, const FixedText<N>& f) { f.save(base + off); }
    template <int N>
    void field(const char*, int off, const PaddedText<N>& f) { f.save(base + off); }
    void field(const char*, int off, quint16 v) { putWord(base + off, v); }
    void field(const char*, int off, qint16 v) { putSmallInt(base + off, v); }
    void field(const char*, int off, qint32 v) { putInteger(base + off, v); }
    void field(const char*, int off, float v) { putSingle(base + off, v); }
    template <class T, size_t C>
    void field(const char* name, int off, const std::array<T, C>& a) {
        for (size_t i = 0; i < C; ++i) field(name, off + int(i * Reader::elementWidth<T>()), a[i]);
    }
};

// Lists the fields (for tests and for printing a layout).
struct Describer {
    std::vector<FieldInfo> fields;
    int current = 0;
    void record(int i) { current = i; }
    template <int N>
    void field(const char* name, int off, const FixedText<N>&) {
        fields.push_back({name, current, off, N, 1, N == 1 ? FieldType::Letter : FieldType::Text});
    }
    void field(const char* name, int off, quint16) { fields.push_back({name, current, off, 2, 1, FieldType::Word}); }
    void field(const char* name, int off, qint16) { fields.push_back({name, current, off, 2, 1, FieldType::SmallInt}); }
    void field(const char* name, int off, qint32) { fields.push_back({name, current, off, 4, 1, FieldType::Integer}); }
    void field(const char* name, int off, float) { fields.push_back({name, current, off, 4, 1, FieldType::Single}); }
    template <class T, size_t C>
    void field(const char* name, int off, const std::array<T, C>& a) {
        const size_t before = fields.size();
        field(name, off, a[0]);
        fields[before].count = int(C);
    }
};

template <class T>
constexpr int Reader::elementWidth() {
    if constexpr (std::is_same_v<T, quint16> || std::is_same_v<T, qint16>)
        return 2;
    else if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, float>)
        return 4;
    else
        return T::Width;
}

// The 0-based position of a 1-based Index into an array field of Count elements; a range
// error outside 1..Count.
inline size_t checkIndex(int Index, int Count, const char* name) {
    if (Index < 1 || Index > Count)
        throw ERangeError(std::string(name) + " index " + std::to_string(Index) + " out of range 1.." +
                          std::to_string(Count));
    return size_t(Index - 1);
}

// The layout of an item class as a list of rows.
template <class Item>
std::vector<FieldInfo> DescribeLayout() {
    Describer d;
    const Item item{};
    Item::Layout(d, item);
    return d.fields;
}

// ---- items held as their stored bytes ----
// An item class built on StoredRecords keeps its k records as the bytes they were read as and
// decodes a field when it is asked for; a field it is given is encoded into those bytes at
// once. Its fields are declared with the ZYN_STORED_* macros, which carry each field's record
// and offset (the one place they are written), and its Layout lists them with ZYN_VISIT.
//
// What a text field reads as is what the byte-by-byte item gave: a loaded field its whole
// stored width, a set field the value as given (cut to the width), a field never set in a
// new item an empty text. Where the stored bytes do not read so (a value set shorter than
// its width into a loaded item, which is stored filled with blanks already), the value as
// given is kept beside the bytes until the item is loaded, cleared or set again.

// Where a field lies: its record (0-based) and its offset in that record.
struct FieldAt {
    int record;
    int offset;
};

struct StoredTag {};

// A text field's bytes as the field reads, pointing into its item: valid until the item is
// changed.
struct TextBytes {
    const char* p;
    int n;
    const char* data() const { return p; }
    int size() const { return n; }
};
inline constexpr StoredTag FromStored{};

// The text of stored bytes without the blanks and control characters at both ends (what Trim
// gives of the decoded text), or at its right only (TrimRight), made in one step: the bytes up
// to 0x20 decode to those characters and no other byte does.
QString TrimmedText(TextBytes b);
QString TrimmedRightText(TextBytes b);

// Text values as given, by the position of their field in the item's bytes; empty (no memory
// at all) for nearly every item.
class GivenTexts {
public:
    GivenTexts() = default;
    GivenTexts(const GivenTexts& o) : m_v(o.m_v ? std::make_unique<Vec>(*o.m_v) : nullptr) {}
    GivenTexts& operator=(const GivenTexts& o) {
        if (this != &o) m_v = o.m_v ? std::make_unique<Vec>(*o.m_v) : nullptr;
        return *this;
    }
    GivenTexts(GivenTexts&&) noexcept = default;
    GivenTexts& operator=(GivenTexts&&) noexcept = default;
    const QByteArray* find(int pos) const {
        if (!m_v) return nullptr;
        for (const auto& e : *m_v)
            if (e.first == pos) return &e.second;
        return nullptr;
    }
    void put(int pos, const char* b, qsizetype n);
    void erase(int pos);
    void clear() { m_v.reset(); }

private:
    using Vec = std::vector<std::pair<int, QByteArray>>;
    std::unique_ptr<Vec> m_v;
};

template <int R, int K>
class StoredRecords {
public:
    static constexpr int RecordLength = R;
    static constexpr int RecordsPerItem = K;
    static constexpr int Bytes = R * K;
    using IsStored = void;

    StoredRecords() { std::memset(m_b, 0, Bytes); }
    StoredRecords(StoredTag, const unsigned char* block) : m_fresh(false) { std::memcpy(m_b, block, Bytes); }

    // The item's records as read, with the fields set since then encoded; the save writes
    // them through StoreItem (text fields filled with blanks, bytes between fields zero).
    const unsigned char* StoredBytes() const { return m_b; }
    // Takes k records as read from a file.
    void LoadStored(const unsigned char* block) {
        std::memcpy(m_b, block, Bytes);
        m_given.clear();
        m_fresh = false;
    }

protected:
    static constexpr int at(FieldAt f) { return f.record * R + f.offset; }

    // The bytes a text field of width n at pos reads as.
    std::pair<const char*, int> textBytes(int pos, int n) const {
        if (const QByteArray* g = m_given.find(pos)) return {g->constData(), int(g->size())};
        const char* p = reinterpret_cast<const char*>(m_b) + pos;
        // A new item's field that was never set holds zeros and reads as empty; one set holds
        // the value as given followed by zeros.
        if (m_fresh)
            while (n > 0 && p[n - 1] == 0) --n;
        return {p, n};
    }
    QString textAt(int pos, int n) const {
        const auto [p, len] = textBytes(pos, n);
        return platform::fromAnsi(p, len);
    }
    template <int N>
    FixedText<N> textField(int pos) const {
        const auto [p, len] = textBytes(pos, N);
        FixedText<N> t;
        t.setBytes(p, len);
        return t;
    }
    void setTextBytes(int pos, int n, const char* b, qsizetype len) {
        len = std::clamp<qsizetype>(len, 0, n);
        unsigned char* d = m_b + pos;
        if (len == n) {
            std::memmove(d, b, size_t(n));
        } else if (m_fresh) {
            std::memmove(d, b, size_t(len));
            std::memset(d + len, 0, size_t(n - len));
        } else {
            storeText(d, n, b, len);
        }
        m_given.erase(pos);
        const auto [p, got] = textBytes(pos, n);
        if (got != len || std::memcmp(p, b, size_t(len)) != 0) m_given.put(pos, b, len);
    }
    void setText(int pos, int n, const QString& v) {
        const QByteArray b = platform::toAnsi(v);
        setTextBytes(pos, n, b.constData(), b.size());
    }
    template <int N>
    void setTextField(int pos, const FixedText<N>& t) {
        setTextBytes(pos, N, t.data(), t.size());
    }
    template <class T>
    T num(int pos) const {
        T v;
        Reader{m_b, R}.field(nullptr, pos, v);
        return v;
    }
    template <class T>
    void setNum(int pos, T v) {
        Writer{m_b, R}.field(nullptr, pos, v);
    }
    template <class T, size_t C>
    std::array<T, C> nums(int pos) const {
        std::array<T, C> a;
        for (size_t i = 0; i < C; ++i) a[i] = num<T>(pos + int(i * sizeof(T)));
        return a;
    }
    template <int N, size_t C>
    std::array<FixedText<N>, C> textFields(int pos) const {
        std::array<FixedText<N>, C> a;
        for (size_t i = 0; i < C; ++i) a[i] = textField<N>(pos + int(i) * N);
        return a;
    }

private:
    unsigned char m_b[Bytes];
    GivenTexts m_given;
    bool m_fresh = true;
};

// Lists a stored field for a layout walk: the walk sees the field's value at its record and
// offset, as a byte-by-byte item hands it its members.
template <class V, class T>
void VisitStored(V& v, const char* name, FieldAt at, const T& value) {
    v.record(at.record);
    v.field(name, at.offset, value);
}

// The bytes of a stored item kind that a save writes: the fields (runs of bytes) and, among
// them, the text fields, taken once from the kind's layout.
struct StoredShape {
    std::vector<std::pair<int, int>> runs;  // position and length of contiguous fields
    std::vector<std::pair<int, int>> texts; // position and width of every text element
    // Text elements that lie side by side, as one range of bytes: its position and length,
    // and its first and last element in texts.
    struct Span {
        int pos, len;
        size_t first, last;
    };
    std::vector<Span> textSpans;
};

StoredShape MakeStoredShape(const std::vector<FieldInfo>& layout, int recordLength);

template <class Item>
const StoredShape& ShapeOf() {
    static const StoredShape shape = MakeStoredShape(DescribeLayout<Item>(), Item::RecordLength);
    return shape;
}

// Writes an item's stored bytes into a zeroed block as the field-by-field save does: every
// field's bytes, trailing blanks and control characters of text fields made spaces.
void StoreItem(const StoredShape& shape, const unsigned char* item, unsigned char* out);

// ---- reading and writing whole files ----

// How a kind reports a failure; the text is the whole message.
using Report = std::function<void(const QString&)>;

// The folder's shared lock a load opens its file under. Within a PairLoad of this thread on
// the same folder it is the pair's lock; otherwise one of its own. opened() lets go of it as
// soon as the file is open (the open file keeps the old file when a commit replaces it), so
// a long read never keeps a writer of another program waiting.
class PairLoad;
class LoadLock {
public:
    explicit LoadLock(const QString& fileInFolder);
    ~LoadLock();
    LoadLock(const LoadLock&) = delete;
    LoadLock& operator=(const LoadLock&) = delete;
    const platform::FolderReadLock& folder() const;
    QString fileToRead(const QString& path) const { return folder().fileToRead(path); }
    // The file is open (or will not be): the own lock is let go, or the pair counts one file.
    void opened();

private:
    PairLoad* m_pair = nullptr;
    std::unique_ptr<platform::FolderReadLock> m_own;
    bool m_counted = false;
};

// Held while a program loads a data file and its pointer file, so that the two come from one
// commit of another program (never one file from before a save and one from after): the
// folder's shared lock is taken once and kept until `files` files of that folder have been
// opened by the loads of this thread (or the object ends), then let go before they are read.
//   { rec::PairLoad one(ptrFile); ptrs.LoadFromDataFile(ptrFile, false); data.LoadFromDataFile(dataFile, false); }
class PairLoad {
public:
    explicit PairLoad(const QString& fileInFolder, int files = 2);
    ~PairLoad();
    PairLoad(const PairLoad&) = delete;
    PairLoad& operator=(const PairLoad&) = delete;

private:
    friend class LoadLock;
    void countOpened();
    QString m_folder;
    platform::FolderReadLock m_lock;
    int m_left;
    PairLoad* m_outer;
};

// Which file a name stood for when it was opened: a save puts a new file in place by a rename,
// so a file with the same stamp is the same commit's file.
struct FileStamp {
    quint64 dev = 0, ino = 0;
    qint64 size = -1, mtimeNs = 0, ctimeNs = 0;
    bool valid() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a name stands for now (the file a symbolic link names); invalid when
// there is none.
FileStamp StampOfFile(const QString& path);

// Reads the items of a record file in large blocks. The header record is skipped unread.
class RecordFileReader {
public:
    RecordFileReader(int recordLength, int recordsPerItem) : m_R(recordLength), m_k(recordsPerItem) {}
    // Opens the file (looked up in any letter case); false with errorString() when it cannot
    // be opened or is a folder. The file is opened under the shared lock of its folder (held,
    // or taken for the open), so a save that replaces it together with its pointer file is
    // seen whole or not at all, and a commit a killed save left is completed first.
    bool open(const QString& path, const platform::FolderReadLock* held = nullptr);
    // The same under a load's lock, which is let go once the file is open.
    bool open(const QString& path, LoadLock& lock);
    qint64 recordCount() const { return m_records; }
    // The file opened.
    FileStamp stamp() const { return m_stamp; }
    // Bytes after the last whole record (a file whose size is not a whole number of records).
    qint64 tailBytes() const { return m_tail; }
    // Number of whole items after the header; a partial item at the end is not counted.
    qint64 itemCount() const;
    // Calls onItem(block) for every whole item, in order. A block that cannot be read is
    // passed to onError with the system's text and reading goes on with the next one.
    void forEachItem(const std::function<void(const unsigned char*)>& onItem,
                     const std::function<void(const QString&)>& onError);
    QString errorString() const { return m_error; }

private:
    int m_R;
    int m_k;
    qint64 m_records = 0;
    qint64 m_tail = 0;
    QString m_path;
    QString m_error;
    FileStamp m_stamp;
    std::unique_ptr<QFile> m_file;
};

// Writes a record file through an atomic file: header, then items; nothing reaches the
// target until commit() and a failed write leaves the old file as it was.
class RecordFileWriter {
public:
    RecordFileWriter(const QString& path, int recordLength);
    ~RecordFileWriter();
    bool open(); // writes the header
    // A zeroed block of k records to fill; valid until the next call.
    unsigned char* nextItem(int k);
    bool failed() const { return m_failed; }
    // Writes what is buffered and syncs; the target is not yet replaced.
    bool finish();
    // finish() and replace the target.
    bool commit();
    QString errorString() const;
    qint64 recordsWritten() const { return m_records; }
    // The file being written (for a commit of two files together).
    platform::AtomicFile& file() { return *m_out; }

private:
    bool flushBuffer();
    int m_R;
    std::unique_ptr<platform::AtomicFile> m_out;
    std::vector<unsigned char> m_buf;
    size_t m_used = 0;
    qint64 m_records = 0;
    bool m_failed = false;
};

} // namespace rec

// ---- the collection every kind's Tuqs class is ----

namespace rec {
// Raw memory for items. Large blocks come from the system in huge pages where it offers them:
// a whole data file is read into memory at once, and on some machines faulting in a hundred
// megabytes page by page costs more than reading the file.
void* AllocateItemBlock(size_t bytes);
// A large block freed is kept for the next large allocation until the program's event loop
// runs again: a reload allocates as soon as it has freed, and memory fresh from the system
// has every page cleared again.
void FreeItemBlock(void* p, size_t bytes);
// Gives the kept block back at once.
void ReleaseKeptItemBlock();
} // namespace rec

// Items in file order, owned by the collection; Items(i) is 0-based. Items live in blocks
// of memory that never move, so a pointer to an item stays valid until the collection is
// cleared.
template <class Item>
class TTuqCollection {
public:
    explicit TTuqCollection(QObject* AOwner = nullptr) : m_owner(AOwner) {}
    virtual ~TTuqCollection() { Clear(); }
    TTuqCollection(const TTuqCollection&) = delete;
    TTuqCollection& operator=(const TTuqCollection&) = delete;

    int Count() const { return int(m_items.size()); }
    // Appends an empty item.
    Item* Add() {
        Item* it = new (slot()) Item();
        m_items.push_back(it);
        return it;
    }
    // Appends an item holding k records as read (item kinds held as their stored bytes).
    Item* AddStored(const unsigned char* block) {
        Item* it = new (slot()) Item(rec::FromStored, block);
        m_items.push_back(it);
        return it;
    }
    Item* Items(int Index) const {
        if (Index < 0 || Index >= Count())
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
        return m_items[size_t(Index)];
    }
    Item* operator[](int Index) const { return Items(Index); }
    // Removes the last item (one appended and then given up); pointers to the others stay
    // valid, and its memory goes to the next Add.
    void DeleteLast() {
        if (m_items.empty()) return;
        Item* it = m_items.back();
        m_items.pop_back();
        it->~Item();
        if (!m_blocks.empty()) {
            Block& b = m_blocks.back();
            if (b.used > 0 && b.mem + (b.used - 1) == it) --b.used;
        }
    }
    // The same entry as Items(Index).
    Item* GetItem(int Index) const { return Items(Index); }
    void Clear() {
        for (Item* it : m_items) it->~Item();
        m_items.clear();
        for (const Block& b : m_blocks) rec::FreeItemBlock(b.mem, b.capacity * sizeof(Item));
        m_blocks.clear();
    }
    // Replaces all items by copies of Source's items.
    void Assign(const TTuqCollection& Source) {
        if (&Source == this) return;
        Clear();
        reserve(Source.Count());
        for (const Item* it : Source.m_items) m_items.push_back(new (slot()) Item(*it));
    }
    QObject* GetOwner() const { return m_owner; }
    // Makes room for n items in all without further allocation.
    void reserve(int n) {
        const size_t want = n > 0 ? size_t(n) : 0;
        if (want <= m_items.size()) return;
        m_items.reserve(want);
        const size_t free = m_blocks.empty() ? 0 : m_blocks.back().capacity - m_blocks.back().used;
        if (want - m_items.size() > free) newBlock(want - m_items.size());
    }

    QString FileName;      // the file last loaded
    bool IsLoaded = false; // outcome of the last load that found its file
    // The last load found its file but could not read it whole (it could not be opened, a
    // block could not be read, it is shorter than its header): the items held are not the
    // file's, and the saves refuse to write them over it. A load that reads the file, or finds
    // none, clears it.
    bool LoadFailed = false;
    // The file the last load read (invalid when none): a caller that holds the file's update
    // lock and finds the file's stamp unchanged may keep its items instead of reading again.
    rec::FileStamp LoadedStamp;

protected:
    std::vector<Item*> m_items;

private:
    struct Block {
        Item* mem;
        size_t capacity;
        size_t used;
    };
    void newBlock(size_t capacity) {
        void* p = rec::AllocateItemBlock(capacity * sizeof(Item));
        m_blocks.push_back({static_cast<Item*>(p), capacity, 0});
    }
    void* slot() {
        if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().capacity)
            newBlock(std::max<size_t>(16, m_items.size() / 2));
        Block& b = m_blocks.back();
        return b.mem + b.used++;
    }
    std::vector<Block> m_blocks;
    QObject* m_owner;
};

namespace rec {

// The file messages of the suite.
QString MissingFileMessage(const QString& fileName);   // "ERROR: File "..." does not exist.  Cannot continue"
QString OverwriteQuestion(const QString& fileName);    // "File "..." already exist.  Do you want to overwrite it?"
QString ReadErrorMessage(const QString& fileName);     // "Error reading <name>."
QString WriteErrorMessage(const QString& fileName);    // "Error writing <name>."

// The first two steps of every save: a blank name writes nothing; an existing file is
// replaced only when the user says Yes (when asked to ask). True when the save may go on.
bool MayWrite(const QString& AFileName, bool AskOverwrite);

// True when something of that name exists, in any letter case (a folder in place of a data
// file is then reported by the open, not as a missing file).
bool DataFileExists(const QString& AFileName);

// Reports bytes after the last whole record of a file just opened: "Error reading <name>: N
// bytes at the end do not make a whole record; they are left out." (so that the next save
// does not drop them unnoticed).
void ReportPartialRecord(const RecordFileReader& in, const QString& fileName, const Report& report);

// Writes a data file and its pointer file and puts them in place together: after a crash at
// any moment, or for a program that loads meanwhile, the pair is the old one or the new one,
// never a mix (platform::CommitTogether). writeData and writePtr fill the writer they are
// given (open, items, finish) and show their own messages when that fails; the pair is then
// left as it was. A failed commit shows the write message of the file that failed. False
// when either name is blank or anything failed; the system's reason of a failure goes to the
// program log.
bool SavePair(const QString& dataFile, int dataRecordLength, const std::function<bool(RecordFileWriter&)>& writeData,
              const QString& ptrFile, int ptrRecordLength, const std::function<bool(RecordFileWriter&)>& writePtr,
              const Report& report);

// Reads every whole item of a record file into coll with the standard steps: empty the
// collection; a missing file gives the missing-file message unless bIgnoreNonExist (False,
// IsLoaded as it was); FileName := AFileName; each item is decoded by Item::Layout and the
// result is the outcome of the last item. zeroLengthResult is the result for a file of no
// records at all. readFailure makes the message for an item (or the file) that cannot be
// read from the system's error text. With reportShortFile, a file shorter than its header
// record is reported through readFailure instead and gives False. With cutRecordFails, bytes
// after the last whole item are the last item read and it fails: reported through
// readFailure after the whole items, the result False and the collection not saved over the
// file (LoadFailed), which would drop those bytes; without it they are reported by
// ReportPartialRecord and left out.
template <class Item>
bool LoadItems(TTuqCollection<Item>& coll, const QString& AFileName, bool bIgnoreNonExist, int R, int k,
               bool zeroLengthResult, const std::function<QString(const QString&)>& readFailure,
               const Report& report, bool reportShortFile = false, bool cutRecordFails = false) {
    coll.Clear();
    coll.LoadFailed = false;
    coll.LoadedStamp = FileStamp();
    LoadLock folder(AFileName);
    if (!DataFileExists(folder.fileToRead(AFileName))) {
        folder.opened();
        if (!bIgnoreNonExist) report(MissingFileMessage(AFileName));
        return false;
    }
    coll.FileName = AFileName;
    RecordFileReader in(R, k);
    bool result = false;
    if (!in.open(AFileName, folder)) {
        report(readFailure(in.errorString()));
        coll.IsLoaded = false;
        coll.LoadFailed = true;
        return false;
    }
    if (in.recordCount() == 0 && reportShortFile) {
        report(readFailure(QStringLiteral("the file is shorter than its header")));
        coll.IsLoaded = false;
        coll.LoadFailed = true;
        return false;
    }
    const bool cut = cutRecordFails && in.tailBytes() > 0;
    const auto failCut = [&] {
        report(readFailure(QStringLiteral("%1 bytes at the end do not make a whole record").arg(in.tailBytes())));
        coll.IsLoaded = false;
        coll.LoadFailed = true;
        coll.LoadedStamp = FileStamp();
        return false;
    };
    if (!cutRecordFails) ReportPartialRecord(in, AFileName, report);
    coll.LoadedStamp = in.stamp();
    if (in.recordCount() == 0) {
        if (cut) return failCut();
        coll.IsLoaded = zeroLengthResult;
        return zeroLengthResult;
    }
    coll.reserve(int(in.itemCount()));
    in.forEachItem(
        [&](const unsigned char* block) {
            if constexpr (requires { typename Item::IsStored; }) {
                coll.AddStored(block);
            } else {
                Item* it = coll.Add();
                Reader r{block, R};
                Item::Layout(r, *it);
            }
            result = true;
        },
        [&](const QString& err) {
            report(readFailure(err));
            result = false;
            coll.LoadFailed = true;
        });
    if (cut) return failCut();
    coll.IsLoaded = result;
    if (coll.LoadFailed) coll.LoadedStamp = FileStamp();
    return result;
}

// A collection whose last load failed is not written over a file: the program log gets the
// reason, the user the write message.
void RefuseFailedLoad(const QString& loadedFile, RecordFileWriter& out, const QString& writeMessage,
                      const Report& report);

// Writes every item of coll after the header. A collection whose last load failed is
// refused (nothing written). False, with the write message through report,
// when anything could not be written; the old file is then untouched. The result for a
// collection without items is emptyResult (the file is written with its header alone).
// With commitNow false the file is finished but not yet put in place: the caller commits
// the writer (so that two files can be replaced together).
template <class Item>
bool SaveItems(const TTuqCollection<Item>& coll, RecordFileWriter& out, int R, int k, bool emptyResult,
               const QString& writeMessage, const Report& report, bool commitNow = true) {
    (void)R;
    if (coll.LoadFailed) {
        RefuseFailedLoad(coll.FileName, out, writeMessage, report);
        return false;
    }
    if (!out.open()) {
        report(writeMessage);
        return false;
    }
    for (int i = 0; i < coll.Count(); ++i) {
        unsigned char* block = out.nextItem(k);
        if (!block) break;
        if constexpr (requires { typename Item::IsStored; }) {
            StoreItem(ShapeOf<Item>(), coll.Items(i)->StoredBytes(), block);
        } else {
            Writer w{block, R};
            Item::Layout(w, *coll.Items(i));
        }
    }
    const bool ok = commitNow ? out.commit() : out.finish();
    if (!ok) {
        report(writeMessage);
        return false;
    }
    return coll.Count() > 0 ? true : emptyResult;
}

} // namespace rec

// ---- item properties ----
// Each record field is a member F<Name> with a getter <Name>() and a setter Set<Name>();
// array fields take the 1-based index of the format and raise ERangeError outside it.
// Each macro leaves the class in public access.
#define ZYN_TEXT(Name, N)                                                                        \
public:                                                                                          \
    QString Name() const { return F##Name.str(); }                                               \
    void Set##Name(const QString& Value) { F##Name.set(Value); }                                 \
                                                                                                 \
private:                                                                                         \
    rec::FixedText<N> F##Name;                                                                   \
                                                                                                 \
public:

#define ZYN_TEXT_ARRAY(Name, N, Count)                                                           \
public:                                                                                          \
    QString Name(int Index) const { return F##Name[rec::checkIndex(Index, Count, #Name)].str(); } \
    void Set##Name(int Index, const QString& Value) {                                            \
        F##Name[rec::checkIndex(Index, Count, #Name)].set(Value);                                \
    }                                                                                            \
                                                                                                 \
private:                                                                                         \
    std::array<rec::FixedText<N>, Count> F##Name;                                                \
                                                                                                 \
public:

#define ZYN_NUM(Type, Name)                                                                      \
public:                                                                                          \
    Type Name() const { return F##Name; }                                                        \
    void Set##Name(Type Value) { F##Name = Value; }                                              \
                                                                                                 \
private:                                                                                         \
    Type F##Name = 0;                                                                            \
                                                                                                 \
public:

#define ZYN_NUM_ARRAY(Type, Name, Count)                                                         \
public:                                                                                          \
    Type Name(int Index) const { return F##Name[rec::checkIndex(Index, Count, #Name)]; }         \
    void Set##Name(int Index, Type Value) { F##Name[rec::checkIndex(Index, Count, #Name)] = Value; } \
                                                                                                 \
private:                                                                                         \
    std::array<Type, Count> F##Name{};                                                           \
                                                                                                 \
public:

// ---- fields of items held as their stored bytes (StoredRecords) ----
// Each macro gives the getter and setter of the byte-by-byte item, Name##At (the field's
// record and offset) and Name##Stored() (the value a layout walk sees); a text field also
// Name##Bytes() (of an array: Name##Bytes(Index)), the bytes its getter decodes.
#define ZYN_STORED_TEXT(Name, N, Rec, Off)                                                       \
public:                                                                                          \
    static constexpr rec::FieldAt Name##At{Rec, Off};                                            \
    QString Name() const { return textAt(at(Name##At), N); }                                     \
    void Set##Name(const QString& Value) { setText(at(Name##At), N, Value); }                    \
    rec::FixedText<N> Name##Stored() const { return textField<N>(at(Name##At)); }                 \
    rec::TextBytes Name##Bytes() const {                                                         \
        const auto [p, n] = textBytes(at(Name##At), N);                                          \
        return {p, n};                                                                           \
    }

#define ZYN_STORED_TEXT_ARRAY(Name, N, Count, Rec, Off)                                          \
public:                                                                                          \
    static constexpr rec::FieldAt Name##At{Rec, Off};                                            \
    QString Name(int Index) const {                                                              \
        return textAt(at(Name##At) + int(rec::checkIndex(Index, Count, #Name)) * N, N);          \
    }                                                                                            \
    void Set##Name(int Index, const QString& Value) {                                            \
        setText(at(Name##At) + int(rec::checkIndex(Index, Count, #Name)) * N, N, Value);         \
    }                                                                                            \
    std::array<rec::FixedText<N>, Count> Name##Stored() const {                                  \
        return textFields<N, Count>(at(Name##At));                                               \
    }                                                                                            \
    rec::TextBytes Name##Bytes(int Index) const {                                                \
        const auto [p, n] = textBytes(at(Name##At) + int(rec::checkIndex(Index, Count, #Name)) * N, N); \
        return {p, n};                                                                           \
    }

#define ZYN_STORED_NUM(Type, Name, Rec, Off)                                                     \
public:                                                                                          \
    static constexpr rec::FieldAt Name##At{Rec, Off};                                            \
    Type Name() const { return num<Type>(at(Name##At)); }                                        \
    void Set##Name(Type Value) { setNum<Type>(at(Name##At), Value); }                            \
    Type Name##Stored() const { return Name(); }

#define ZYN_STORED_NUM_ARRAY(Type, Name, Count, Rec, Off)                                        \
public:                                                                                          \
    static constexpr rec::FieldAt Name##At{Rec, Off};                                            \
    Type Name(int Index) const {                                                                 \
        return num<Type>(at(Name##At) + int(rec::checkIndex(Index, Count, #Name) * sizeof(Type))); \
    }                                                                                            \
    void Set##Name(int Index, Type Value) {                                                      \
        setNum<Type>(at(Name##At) + int(rec::checkIndex(Index, Count, #Name) * sizeof(Type)), Value); \
    }                                                                                            \
    std::array<Type, Count> Name##Stored() const { return nums<Type, Count>(at(Name##At)); }

// One field of a stored item's Layout.
#define ZYN_VISIT(v, s, Name) rec::VisitStored(v, #Name, s.Name##At, s.Name##Stored())
// The same under another name in the layout.
#define ZYN_VISIT_AS(v, s, Name, Shown) rec::VisitStored(v, Shown, s.Name##At, s.Name##Stored())

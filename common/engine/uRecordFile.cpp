/*
 * Turns whole record files into item blocks and back, and supplies the memory and locks this
 * needs. A load takes the folder lock through LoadLock, opens the file with RecordFileReader, lets
 * the lock go, and then receives the items block by block from the still open file. A save runs
 * the other way: RecordFileWriter buffers the header and zeroed blocks, StoreItem fills them, and
 * the atomic file is committed alone or, through SavePair, together with a second one. Two pieces
 * of state outlive a call: the one large memory block kept for reuse, guarded by a mutex, and the
 * thread's current PairLoad.
 */
#include "engine/uRecordFile.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "util/uLogFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>

namespace rec {

namespace {
// Files are read and written in blocks of about this many bytes.
constexpr qint64 kBlockBytes = 1 << 20;
} // namespace

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
// Blocks this large are mapped on their own, aligned on a huge page.
constexpr size_t kMappedBlock = 2 * kHugePage;
// The start and length exactly as mmap gave them. munmap needs these, not the aligned address
// handed to the caller, so a copy is stored in the bytes just before each mapped block.
struct Mapping {
    void* start;
    size_t length;
};
} // namespace

namespace {
// The large block freed last, kept for the next large allocation: a reload frees the items'
// block and at once asks for one of the same size, and memory fresh from the system costs the
// clearing of every page again. The block is given back when a later one replaces it, when a
// request does not fit it, or when the program's event loop runs again after the free.
std::mutex g_keptMutex;
// g_kept and g_keptBlock describe the same block and change together under g_keptMutex; a null
// g_keptBlock means nothing is kept.
Mapping g_kept{nullptr, 0};
void* g_keptBlock = nullptr;

// The bytes a mapped block offers from its start.
size_t usableBytes(const Mapping& m, void* block) {
    // The part before the aligned block is lost to the caller: a mapping of 10 MiB whose block
    // starts 1 MiB in offers 9 MiB.
    return m.length - size_t(static_cast<char*>(block) - static_cast<char*>(m.start));
}

void releaseKept() {
    Mapping m{nullptr, 0};
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        // The kept block is taken out under the mutex and unmapped after it is released, so no
        // other thread can pick it up and none waits for the system call. With nothing kept this
        // does nothing.
        std::swap(m, g_kept);
        g_keptBlock = nullptr;
    }
    if (m.start) ::munmap(m.start, m.length);
}

// The kept block when it holds bytes without wasting more than half of it; null otherwise.
void* takeKept(size_t bytes) {
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    if (!g_keptBlock) return nullptr;
    const size_t usable = usableBytes(g_kept, g_keptBlock);
    // With 100 MiB usable, requests from 50 to 100 MiB are served; 49 MiB is refused because half
    // the block (50) exceeds it, and 101 MiB does not fit.
    if (usable < bytes || usable / 2 > bytes) return nullptr;
    void* block = g_keptBlock;
    g_keptBlock = nullptr;
    // Ownership passes to the caller. The note in front of the block is left untouched, so
    // FreeItemBlock can still read the mapping's full extent from it.
    g_kept = Mapping{nullptr, 0};
    return block;
}
} // namespace

void* AllocateItemBlock(size_t bytes) {
    // The size alone decides between operator new and a mapping, and FreeItemBlock repeats the
    // same test. The caller must therefore free with the byte count it allocated with.
    if (bytes < kMappedBlock) return ::operator new(bytes, std::align_val_t(64));
    if (void* block = takeKept(bytes)) return block;
    // One huge page of slack for the alignment and for the note of the mapping, which sits
    // just before the block.
    const size_t length = bytes + 2 * kHugePage;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        // The kept block may be what the system is short of.
        releaseKept();
        p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
    }
    const auto base = reinterpret_cast<uintptr_t>(p);
    // Rounds up to a huge page while leaving room for the note. With a 16-byte Mapping, base
    // 0x201000 gives 0x400000; a base already aligned at 0x200000 also moves on to 0x400000, since
    // the note would otherwise lie before the mapping. The shift stays below the two huge pages of
    // slack, so the requested bytes fit.
    const uintptr_t block = (base + sizeof(Mapping) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    reinterpret_cast<Mapping*>(block)[-1] = Mapping{p, length};
    ::madvise(reinterpret_cast<void*>(block), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(block);
}

void FreeItemBlock(void* p, size_t bytes) {
    if (!p) return;
    if (bytes < kMappedBlock) {
        ::operator delete(p, std::align_val_t(64));
        return;
    }
    Mapping older{nullptr, 0};
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        older = g_kept;
        // The note is read before the block counts as kept. The block kept until now is remembered
        // in older and unmapped below, outside the mutex, so at most one block is held back.
        g_kept = static_cast<Mapping*>(p)[-1];
        g_keptBlock = p;
    }
    if (older.start) ::munmap(older.start, older.length);
    // Given back once the program is idle again (a reload in the same step has taken it by then).
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &releaseKept, Qt::QueuedConnection);
}

void ReleaseKeptItemBlock() { releaseKept(); }

// Copies the n bytes, replacing the entry at the same position, so a field has at most one given
// value and find() can stop at its first match.
void GivenTexts::put(int pos, const char* b, qsizetype n) {
    if (!m_v) m_v = std::make_unique<Vec>();
    for (auto& e : *m_v)
        if (e.first == pos) {
            e.second = QByteArray(b, n);
            return;
        }
    m_v->emplace_back(pos, QByteArray(b, n));
}

void GivenTexts::erase(int pos) {
    if (!m_v) return;
    for (auto it = m_v->begin(); it != m_v->end(); ++it)
        if (it->first == pos) {
            m_v->erase(it);
            // Dropping the empty vector brings the item back to the state without extra memory,
            // where find() ends at a null test.
            if (m_v->empty()) m_v.reset();
            return;
        }
}

// Flattens the layout into absolute byte ranges within an item, so that a save can copy a few runs
// instead of walking the fields. Array fields are expanded into their elements, because each text
// element is trimmed on its own.
StoredShape MakeStoredShape(const std::vector<FieldInfo>& layout, int recordLength) {
    std::vector<std::pair<int, int>> fields, texts;
    for (const FieldInfo& f : layout)
        for (int e = 0; e < f.count; ++e) {
            // With records of 100 bytes, element 2 of an 8-byte array at offset 10 of record 1
            // lies at 1 * 100 + 10 + 2 * 8 = 126.
            const std::pair<int, int> element{f.record * recordLength + f.offset + e * f.width, f.width};
            fields.push_back(element);
            if (f.type == FieldType::Text || f.type == FieldType::Letter) texts.push_back(element);
        }
    // Merging compares a field with the last run only, so the fields must be in ascending position
    // whatever order the layout lists them in.
    std::sort(fields.begin(), fields.end());
    StoredShape shape;
    for (const auto& [pos, len] : fields) {
        // Fields that touch or overlap join: (1,4), (5,2) and (10,3) become the runs (1,6) and
        // (10,3). Bytes 7 to 9 belong to no field and stay out.
        if (!shape.runs.empty() && shape.runs.back().first + shape.runs.back().second >= pos) {
            auto& last = shape.runs.back();
            // The maximum keeps the run's length when the next field lies wholly inside it.
            last.second = std::max(last.second, pos + len - last.first);
        } else {
            shape.runs.push_back({pos, len});
        }
    }
    std::sort(texts.begin(), texts.end());
    shape.texts = std::move(texts);
    for (size_t i = 0; i < shape.texts.size(); ++i) {
        const auto [pos, n] = shape.texts[i];
        auto& spans = shape.textSpans;
        // Only text elements that touch exactly share a span. A number between two texts must end
        // the span, since its bytes may well be below a blank and would look like control
        // characters.
        if (!spans.empty() && spans.back().pos + spans.back().len == pos) {
            spans.back().len += n;
            spans.back().last = i;
        } else {
            spans.push_back({pos, n, i, i});
        }
    }
    return shape;
}

namespace {
// Whether any of n bytes is a control character (below a blank), eight at a time.
bool anyControl(const unsigned char* p, int n) {
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        // Copied rather than read through a cast pointer, because a field may start at any
        // address.
        std::memcpy(&w, p + i, 8);
        // A byte's high bit survives only if the byte is below 0x20: 0x1F - 0x20 borrows and sets
        // it, 0x20 gives 0 and does not, and for 0xE4 the ~w term masks it out. A borrow into the
        // next byte can start only at a byte that is itself a hit, so the yes or no answer is
        // exact.
        if (((w - ones * 0x20) & ~w & highs) != 0) return true;
    }
    for (; i < n; ++i)
        if (p[i] < 0x20) return true;
    return false;
}
} // namespace

void StoreItem(const StoredShape& shape, const unsigned char* item, unsigned char* out) {
    // Bytes outside the runs are not copied, so they keep the zeros the caller's block must
    // already hold.
    for (const auto& [pos, len] : shape.runs) std::memcpy(out + pos, item + pos, size_t(len));
    // A text field's trailing blanks and control characters are written as spaces; where the
    // fields hold no control character at all (as in every file this suite wrote) there is
    // nothing to change.
    for (const StoredShape::Span& span : shape.textSpans) {
        if (!anyControl(out + span.pos, span.len)) continue;
        for (size_t t = span.first; t <= span.last; ++t) {
            const auto [pos, n] = shape.texts[t];
            // Source and destination are the same bytes, which storeText allows. Control
            // characters in front of the last visible character stay as they are; only the
            // trailing ones become spaces.
            storeText(out + pos, n, reinterpret_cast<const char*>(out + pos), n);
        }
    }
}

// r must be at least 3 for the type byte and the length word to fit, and at most 65535 for the
// word to hold it. For r = 600 (0x258) the length bytes are 0x58, 0x02.
QByteArray MakeHeader(int r) {
    QByteArray h(r, '\0');
    h[0] = char(kHeaderType);
    h[1] = char(r & 0xff);
    h[2] = char((r >> 8) & 0xff);
    return h;
}

QString TrimmedText(TextBytes b) {
    // The right end is found first and bounds the scan from the left, so a field of nothing but
    // blanks gives an empty text.
    const qsizetype end = TrimmedRightLength(b.p, b.n);
    qsizetype first = 0;
    while (first < end && static_cast<unsigned char>(b.p[first]) <= 0x20)
        ++first;
    return platform::fromAnsi(b.p + first, end - first);
}

QString TrimmedRightText(TextBytes b) {
    return platform::fromAnsi(b.p, TrimmedRightLength(b.p, b.n));
}

QString MissingFileMessage(const QString& fileName) {
    return QStringLiteral("ERROR: File \"%1\" does not exist.  Cannot continue").arg(fileName);
}

QString OverwriteQuestion(const QString& fileName) {
    return QStringLiteral("File \"%1\" already exist.  Do you want to overwrite it?").arg(fileName);
}

QString ReadErrorMessage(const QString& fileName) { return QStringLiteral("Error reading %1.").arg(fileName); }

QString WriteErrorMessage(const QString& fileName) { return QStringLiteral("Error writing %1.").arg(fileName); }

bool DataFileExists(const QString& AFileName) { return platform::FileExistsAnyCase(AFileName); }

bool MayWrite(const QString& AFileName, bool AskOverwrite) {
    if (AFileName.trimmed().isEmpty()) return false;
    if (AskOverwrite && DataFileExists(AFileName))
        return platform::dialogs().confirm(OverwriteQuestion(AFileName));
    return true;
}

// ---- loads under the folder's shared lock ----

namespace {
// The innermost PairLoad alive on this thread. Outer ones are linked through m_outer, so PairLoad
// objects must end in the reverse order of their creation, as local variables do.
thread_local PairLoad* t_pair = nullptr;
QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }
} // namespace

PairLoad::PairLoad(const QString& fileInFolder, int files)
    : m_folder(folderOf(fileInFolder)), m_lock(fileInFolder), m_left(files), m_outer(t_pair) {
    t_pair = this;
}

PairLoad::~PairLoad() { t_pair = m_outer; }

void PairLoad::countOpened() {
    // Once the count is used up the lock is gone, and the test of m_left in LoadLock makes later
    // loads take a lock of their own even while this object lives on.
    if (--m_left <= 0) m_lock.release();
}

LoadLock::LoadLock(const QString& fileInFolder) {
    // Only the innermost pair is considered, and the folders are compared as absolute path texts;
    // a file in another folder neither uses the pair's lock nor counts against it.
    if (t_pair && t_pair->m_left > 0 && t_pair->m_folder == folderOf(fileInFolder))
        m_pair = t_pair;
    else
        m_own = std::make_unique<platform::FolderReadLock>(fileInFolder);
}

// Covers a load that leaves before calling opened(), so the lock is let go or the pair's count
// goes down in any case.
LoadLock::~LoadLock() { opened(); }

const platform::FolderReadLock& LoadLock::folder() const { return m_pair ? m_pair->m_lock : *m_own; }

void LoadLock::opened() {
    // A load normally calls opened() itself and the destructor calls it again; without this flag
    // one file would count twice and free the pair's lock before the second file is opened.
    if (m_counted) return;
    m_counted = true;
    if (m_pair)
        m_pair->countOpened();
    else
        m_own->release();
}

void RefuseFailedLoad(const QString& loadedFile, RecordFileWriter& out, const QString& writeMessage,
                      const Report& report) {
    LogToFile(QStringLiteral("Error writing %1: the last load of %2 failed; the items held are not saved "
                             "over the file.")
                  .arg(out.file().target(), loadedFile.isEmpty() ? out.file().target() : loadedFile));
    report(writeMessage);
}

// ---- RecordFileReader ----

bool RecordFileReader::open(const QString& path, LoadLock& lock) {
    const bool ok = open(path, &lock.folder());
    // Done after a failed open too: the file counts as dealt with, and the pair's lock does not
    // wait for it.
    lock.opened();
    return ok;
}

namespace {
FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.dev = quint64(st.st_dev);
    s.ino = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}
} // namespace

FileStamp StampOfFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(platform::ResolveFileName(path)).constData(), &st) != 0) return FileStamp();
    return stampOf(st);
}

bool RecordFileReader::open(const QString& path, const platform::FolderReadLock* held) {
    // A lock taken here lives until the function returns, which covers the choice of the file, the
    // open and the stamp.
    std::unique_ptr<platform::FolderReadLock> own;
    if (!held) {
        own = std::make_unique<platform::FolderReadLock>(path);
        held = own.get();
    }
    m_path = platform::ResolveFileName(held->fileToRead(path));
    m_error.clear();
    m_records = 0;
    m_tail = 0;
    m_stamp = FileStamp();
    QFileInfo fi(m_path);
    if (fi.isDir()) {
        m_error = QStringLiteral("%1 is a folder").arg(m_path);
        return false;
    }
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    struct stat st {};
    // Taken from the open handle, not from the name, so the stamp describes the file that will be
    // read even if a rename gives the name to another file.
    m_stamp = ::fstat(m_file->handle(), &st) == 0 ? stampOf(st) : FileStamp();
    // A file of 1050 bytes with records of 100 has 10 records, the header included, and a tail of
    // 50 bytes.
    m_records = m_file->size() / m_R;
    m_tail = m_file->size() % m_R;
    return true;
}

void ReportPartialRecord(const RecordFileReader& in, const QString& fileName, const Report& report) {
    if (in.tailBytes() > 0)
        report(QStringLiteral(
                   "Error reading %1: %2 bytes at the end do not make a whole record; they are left out.")
                   .arg(fileName)
                   .arg(in.tailBytes()));
}

bool SavePair(const QString& dataFile, int dataRecordLength,
              const std::function<bool(RecordFileWriter&)>& writeData, const QString& ptrFile,
              int ptrRecordLength, const std::function<bool(RecordFileWriter&)>& writePtr,
              const Report& report) {
    if (dataFile.trimmed().isEmpty() || ptrFile.trimmed().isEmpty()) return false;
    RecordFileWriter dataOut(dataFile, dataRecordLength);
    // Both files must be written in full before either is put in place. A false return here or
    // from writePtr leaves before the commit, with both targets unchanged.
    if (!writeData(dataOut)) return false;
    RecordFileWriter ptrOut(ptrFile, ptrRecordLength);
    if (!writePtr(ptrOut)) return false;
    if (platform::CommitTogether(dataOut.file(), ptrOut.file())) return true;
    // The pointer file is named only when it alone failed; otherwise the message names the data
    // file.
    report(WriteErrorMessage(ptrOut.file().failed() && !dataOut.file().failed() ? ptrFile : dataFile));
    return false;
}

qint64 RecordFileReader::itemCount() const {
    if (m_records <= 1) return 0;
    // The header is taken off before dividing: 12 records with 3 per item give 11 / 3 = 3 items,
    // and the last 2 records are not counted.
    return (m_records - 1) / m_k;
}

// Good for one pass after open(), as the file is closed at the end. The block given to onItem lies
// in a buffer that the next read overwrites, so the callback must copy what it keeps.
void RecordFileReader::forEachItem(const std::function<void(const unsigned char*)>& onItem,
                                   const std::function<void(const QString&)>& onError) {
    if (!m_file) return;
    const qint64 itemBytes = qint64(m_R) * m_k;
    const qint64 items = itemCount();
    // Items of 600 bytes are read 1747 at a time; an item larger than the block size is still read
    // whole, one per round.
    const qint64 perBlock = std::max<qint64>(1, kBlockBytes / itemBytes);
    std::vector<unsigned char> buf(size_t(perBlock * itemBytes));
    qint64 done = 0;
    qint64 pos = m_R; // after the header
    while (done < items) {
        const qint64 n = std::min(perBlock, items - done);
        const qint64 want = n * itemBytes;
        bool ok = m_file->seek(pos);
        qint64 got = 0;
        while (ok && got < want) {
            const qint64 r = m_file->read(reinterpret_cast<char*>(buf.data()) + got, want - got);
            // A read may give less than asked, hence the loop. Zero bytes counts as a failure too,
            // or a file that became shorter since the open would keep the loop going forever.
            if (r <= 0) {
                ok = false;
                break;
            }
            got += r;
        }
        // Whole items read before a failure are kept; the failing item is reported.
        const qint64 whole = got / itemBytes;
        for (qint64 i = 0; i < whole; ++i) onItem(buf.data() + i * itemBytes);
        if (!ok) {
            const QString why = m_file->errorString().isEmpty() ? QStringLiteral("read failed") : m_file->errorString();
            onError(why);
            // Go on with the next item after the one that failed.
            done += whole + 1;
            // If 2 items of a block were read and the third failed, done and the position both
            // move by 3 items. At least one item is passed each time, so a file that cannot be
            // read at all still comes to an end, with one onError call per item.
            pos += (whole + 1) * itemBytes;
            continue;
        }
        done += n;
        pos += want;
    }
    m_file->close();
}

// ---- RecordFileWriter ----

RecordFileWriter::RecordFileWriter(const QString& path, int recordLength)
    : m_R(recordLength), m_out(std::make_unique<platform::AtomicFile>(path)) {}

RecordFileWriter::~RecordFileWriter() = default;

bool RecordFileWriter::open() {
    m_failed = false;
    m_used = 0;
    m_records = 0;
    m_buf.assign(size_t(kBlockBytes), 0);
    if (!m_out->open()) {
        m_failed = true;
        return false;
    }
    const QByteArray h = MakeHeader(m_R);
    // The header only goes into the buffer here; it reaches the atomic file with the first flush.
    std::memcpy(m_buf.data(), h.constData(), size_t(m_R));
    m_used = size_t(m_R);
    m_records = 1;
    return true;
}

unsigned char* RecordFileWriter::nextItem(int k) {
    if (m_failed) return nullptr;
    const size_t need = size_t(m_R) * size_t(k);
    if (m_used + need > m_buf.size()) {
        // Flushing first empties the buffer, so a resize for an oversized item has no pending
        // bytes to keep. Both steps reuse or move the memory, which is why the block returned
        // earlier is no longer valid.
        if (!flushBuffer()) return nullptr;
        if (need > m_buf.size()) m_buf.resize(need);
    }
    unsigned char* p = m_buf.data() + m_used;
    // After a flush the buffer still holds old items, and their bytes would otherwise show up in
    // the gaps between fields.
    std::memset(p, 0, need);
    m_used += need;
    m_records += k;
    return p;
}

bool RecordFileWriter::flushBuffer() {
    // A failure sticks until open() is called again: later nextItem() and finish() calls fail as
    // well, so a file with a missing part is not committed.
    if (m_failed) return false;
    if (m_used > 0 && !m_out->write(reinterpret_cast<const char*>(m_buf.data()), qint64(m_used))) {
        m_failed = true;
        return false;
    }
    m_used = 0;
    return true;
}

bool RecordFileWriter::finish() {
    if (!flushBuffer()) return false;
    if (!m_out->finish()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool RecordFileWriter::commit() {
    if (!finish()) {
        // The incomplete file is dropped at once and the target keeps its old content.
        m_out->discard();
        return false;
    }
    if (!m_out->commit()) {
        m_failed = true;
        return false;
    }
    return true;
}

QString RecordFileWriter::errorString() const { return m_out->errorString(); }

} // namespace rec

/*
 * Turns a fatal signal into a small text report and then lets the process die of that same signal.
 * InstallCrashHandler does the work that needs Qt or the heap while the program is healthy,
 * leaving folder, program and version as plain characters in g_info. When a signal arrives,
 * onFatalSignal builds a file name and a text from g_info in stack buffers, writes them, appends
 * the backtrace and raises the signal again. The handler has no other source for its names, so
 * g_info is filled before any signal is hooked.
 */
#include "CrashHandler.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Everything the handler needs is prepared here, so that the handler itself only formats
// numbers and calls write().
struct CrashInfo {
    char folder[1024] = {};
    char program[128] = {};
    char version[64] = {};
};
CrashInfo g_info;
QString g_folder;

// Converts to the 8-bit encoding used for file names and cuts at n - 1 bytes. strncpy writes no
// terminator when the source fills the space, so the last byte is set by hand.
void copyOut(char* dst, size_t n, const QString& s) {
    const QByteArray b = QFile::encodeName(s);
    std::strncpy(dst, b.constData(), n - 1);
    dst[n - 1] = '\0';
}

// Appends text to buf at pos without allocating.
void add(char* buf, size_t n, size_t& pos, const char* s) {
    while (*s && pos + 1 < n) buf[pos++] = *s++;
    buf[pos] = '\0';
}

// Digits come out lowest first, so they are gathered in tmp and copied backwards. With v = 7 and
// width = 2, tmp holds '7', '0' and the buffer gets "07". A minus sign is added after the padding
// and does not count towards the width.
void addNum(char* buf, size_t n, size_t& pos, long v, int width = 0) {
    char tmp[24];
    int i = 0;
    const bool neg = v < 0;
    unsigned long u = neg ? static_cast<unsigned long>(-v) : static_cast<unsigned long>(v);
    do {
        tmp[i++] = char('0' + u % 10);
        u /= 10;
    } while (u && i < 22);
    while (i < width && i < 22) tmp[i++] = '0';
    if (neg) tmp[i++] = '-';
    while (i > 0 && pos + 1 < n) buf[pos++] = tmp[--i];
    buf[pos] = '\0';
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "fatal signal";
    }
}

void onFatalSignal(int sig) {
    const time_t now = time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);

    // Large enough for the longest folder and program that g_info can hold plus the time, the
    // process number and the extension, so the name is not cut.
    char path[1400];
    size_t p = 0;
    add(path, sizeof path, p, g_info.folder);
    add(path, sizeof path, p, "/");
    add(path, sizeof path, p, g_info.program);
    add(path, sizeof path, p, "_crash_");
    addNum(path, sizeof path, p, t.tm_year + 1900, 4);
    addNum(path, sizeof path, p, t.tm_mon + 1, 2);
    addNum(path, sizeof path, p, t.tm_mday, 2);
    add(path, sizeof path, p, "_");
    addNum(path, sizeof path, p, t.tm_hour, 2);
    addNum(path, sizeof path, p, t.tm_min, 2);
    addNum(path, sizeof path, p, t.tm_sec, 2);
    add(path, sizeof path, p, "_");
    addNum(path, sizeof path, p, long(getpid()));
    add(path, sizeof path, p, ".txt");

    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        char text[2048];
        size_t q = 0;
        add(text, sizeof text, q, "Program: ");
        add(text, sizeof text, q, g_info.program);
        add(text, sizeof text, q, "\nVersion: ");
        add(text, sizeof text, q, g_info.version);
        add(text, sizeof text, q, "\nSignal: ");
        addNum(text, sizeof text, q, sig);
        add(text, sizeof text, q, " ");
        add(text, sizeof text, q, signalName(sig));
        add(text, sizeof text, q, "\nTime (UTC): ");
        addNum(text, sizeof text, q, t.tm_year + 1900, 4);
        add(text, sizeof text, q, "-");
        addNum(text, sizeof text, q, t.tm_mon + 1, 2);
        add(text, sizeof text, q, "-");
        addNum(text, sizeof text, q, t.tm_mday, 2);
        add(text, sizeof text, q, " ");
        addNum(text, sizeof text, q, t.tm_hour, 2);
        add(text, sizeof text, q, ":");
        addNum(text, sizeof text, q, t.tm_min, 2);
        add(text, sizeof text, q, ":");
        addNum(text, sizeof text, q, t.tm_sec, 2);
        add(text, sizeof text, q, "\nProcess: ");
        addNum(text, sizeof text, q, long(getpid()));
        add(text, sizeof text, q, "\n\nBacktrace:\n");
        // Written before the stack is walked, so the head of the report is already in the file if
        // backtrace() itself faults on a damaged stack.
        if (write(fd, text, q) < 0) { /* nothing more can be done here */
        }
        void* frames[64];
        const int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        close(fd);
    }
    // End as the signal would have ended the program.
    signal(sig, SIG_DFL);
    // The signal is normally blocked while its own handler runs; this one then stays pending and
    // ends the process when the handler returns.
    raise(sig);
}

} // namespace

void InstallCrashHandler(const QString& reportFolder, const QString& program, const QString& version) {
    g_folder = QDir(reportFolder).absolutePath();
    copyOut(g_info.folder, sizeof g_info.folder, g_folder);
    copyOut(g_info.program, sizeof g_info.program, program);
    copyOut(g_info.version, sizeof g_info.version, version);
    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warm[2];
    backtrace(warm, 2);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // The default action is back in force as soon as the handler is entered, so a second fault of
    // the same kind inside it ends the program instead of starting the handler again.
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(sig, &sa, nullptr);
}

QString CrashReportFolder() { return g_folder; }

} // namespace platform

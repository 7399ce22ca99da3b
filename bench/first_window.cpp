// bench-first-window: starts a program on the X display and times it to its first visible
// window; then reads its resident memory.
//
//   bench-first-window [--settle MS] PROGRAM [ARGS...]
//
// The server is asked for the map events of the root window's children before the program
// starts, so the time is the server's own moment of the map, not a poll. MS milliseconds after
// the map (default 1000) the program's resident memory is read from /proc and the program is
// ended (SIGTERM, then SIGKILL). Prints "first-window MS.ms rss KB"; exit code 1 when no
// window appeared within 60 s or the program ended first.
#include "ProcMemory.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void end(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (exited(pid)) return;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 1000;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: bench-first-window [--settle MS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench-first-window: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "bench-first-window: cannot start %s: %s\n", argv[first], std::strerror(errno));
        return 2;
    }
    double mapped = -1;
    const int fd = ConnectionNumber(dpy);
    while (mapped < 0 && nowMs() - start < 60000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            // A top-level window of the program (menus and tips are override-redirect).
            if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0) mapped = nowMs();
        }
        if (mapped >= 0) break;
        if (exited(pid)) {
            std::fprintf(stderr, "bench-first-window: %s ended before showing a window\n", argv[first]);
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
    if (mapped < 0) {
        std::fprintf(stderr, "bench-first-window: %s showed no window within 60 s\n", argv[first]);
        end(pid);
        return 1;
    }
    usleep(useconds_t(settleMs) * 1000);
    const long rss = bench::ResidentKiB(pid);
    end(pid);
    XCloseDisplay(dpy);
    std::printf("first-window %.1f ms rss %ld KB\n", mapped - start, rss);
    return 0;
}

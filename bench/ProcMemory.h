#pragma once
// Memory figures of the benchmark drivers, from the system's own accounts (no Qt, so that
// the start-up watcher can use them too).
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace bench {

// The resident memory of a process in KiB (VmRSS); -1 when it cannot be read.
inline long ResidentKiB(pid_t pid = ::getpid()) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

// The highest resident memory of this process so far, in KiB.
inline long PeakKiB() {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

} // namespace bench

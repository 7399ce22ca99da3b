// A libFuzzer program for one target (ZYN_FUZZ_TARGET names it).
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Looks the target up on the first call and keeps the pointer. The initialise hook calls it once,
// so a name without a target aborts at start-up, before an input runs.
const fuzz::Target& target() {
    static const fuzz::Target* t = fuzz::FindTarget(QStringLiteral(ZYN_FUZZ_TARGET));
    if (!t) {
        std::fprintf(stderr, "no fuzz target %s\n", ZYN_FUZZ_TARGET);
        std::abort();
    }
    return *t;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialise();
    target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunOne(target(), data, size);
    return 0;
}

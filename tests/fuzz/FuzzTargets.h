#pragma once
// The fuzz targets: one per loader family. Each writes its input under the name the loader
// expects in a scratch folder, loads it (messages go to scripted dialogs), saves what loaded,
// loads that and saves again, and stops the process (abort) when an exception escapes, when
// the second save differs from the first or when the memory held grows beyond ten times the
// input (plus a fixed allowance for the objects themselves). Crashes and sanitizer reports
// stop it on their own.
//
// The same targets run under libFuzzer (the fuzz-<target> programs of a -DZYN_FUZZ=ON build)
// and in the replay program (fuzz-replay), which runs every saved input of the corpus in the
// normal test run.
//
// Thread rule: one thread; the targets use the library's global objects.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
    const char* files; // what the input holds, for the listing
};

const std::vector<Target>& Targets();
const Target* FindTarget(const QString& name);

// Sets up what every target needs once per process: an application object, scripted
// dialogs, no synced saves, and the scratch folder.
void Initialise();
// Runs one input through a target, as the fuzzer does.
void RunOne(const Target& t, const uint8_t* data, size_t size);

// Inputs that hold several files keep them apart with this line.
extern const char* const kFileSeparator;
QByteArray JoinFiles(const std::vector<QByteArray>& files);

// Writes the seed inputs of every target, taken from a sample installation, into
// dir/<target>/. False with a reason when the installation could not be made.
bool WriteSeeds(const QString& dir, QString* why);

} // namespace fuzz

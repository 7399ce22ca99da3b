#pragma once
// Writes a small, realistic installation into a folder through the library's own writers.
//
//   <root>/data   the home data directory: material files, later the plant configuration,
//                 code tables, grades ...
//
// Tests and scripts/run share it; each file kind the suite adds is added here too.

#include <QString>

namespace sample {

struct Layout {
    QString root;
    QString dataDir() const { return root + QStringLiteral("/data"); }
};

// Makes the folders and writes every sample file. False with a reason when something could
// not be written.
bool MakeSampleInstallation(const QString& root, QString* error = nullptr);

// The parts, for tests that want only one of them.
bool WriteMaterialFiles(const Layout& l, QString* error);
// grddat.tuq and grdptr.tuq: a handful of grades with aims in every stage, restrictions,
// comment lines, company specifications and scrap profiles, and one deleted grade.
bool WriteGradeFiles(const Layout& l, QString* error);

} // namespace sample

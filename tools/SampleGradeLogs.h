#pragma once
// The sample installation's grade change logs: last year's and this year's yearly logs
// ("adjg" + year + ".tuq" in the data directory) and the history file of each sample grade in
// the grade-log folder, written with the grade editor's change-log writers. This year's log
// holds lines dated the day the installation is made (for 1008, 1045, 4140 and A615) besides
// older ones.
//
// Kept apart from MakeSampleInstallation (which tests share and which writes no log, so that
// a test sees exactly the lines it makes); make-sample-install and scripts/run add them.

#include "SampleInstall.h"

#include <QDateTime>
#include <QString>

namespace sample {

// After MakeSampleInstallation: loads the installation's configuration and writes the logs.
// now stands for the moment the installation is made.
bool WriteGradeLogs(const Layout& l, const QDateTime& now, QString* error = nullptr);

} // namespace sample

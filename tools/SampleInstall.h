#pragma once
// Writes a small, realistic installation into a folder through the library's own writers.
//
//   <root>/zyn.ini the installation configuration (the root is the user directory); its
//                 folders are written "C:\data\" and so on, and a drive stands for the
//                 folder of zyn.ini
//   <root>/data   the home data directory: material files, later the plant configuration,
//                 code tables, grades ...
//   <root>/ZYN/HELP  the help directory (zyn.ini keeps only its drive letter)
//   <root>/logs   the logs directory, with GLOG, MLOG, ARCH and FLOG in it
//
// Tests and scripts/run share it; each file kind the suite adds is added here too.

#include <QString>

namespace sample {

struct Layout {
    QString root;
    QString dataDir() const { return root + QStringLiteral("/data"); }
    QString userDir() const { return root; }
    QString helpDir() const { return root + QStringLiteral("/ZYN/HELP"); }
    QString logsDir() const { return root + QStringLiteral("/logs"); }
};

// Makes the folders and writes every sample file. False with a reason when something could
// not be written.
bool MakeSampleInstallation(const QString& root, QString* error = nullptr);

// The parts, for tests that want only one of them.
// zyn.ini at the root, pointing at the sample's own folders (made here).
bool WriteZynIni(const Layout& l, QString* error);
bool WriteMaterialFiles(const Layout& l, QString* error);
// After WriteMaterialFiles: every other material file kind (scrap averages, quoted/market lots
// "Quoted" and "Market", scrap chemistry, dummy, expired materials of 2024 and 2025), each with
// live and deleted records, and a deleted record in the averages and the scrap; the material
// programs' help file WFenro.hlp in the help directory.
bool WriteMaterialProgramFiles(const Layout& l, QString* error);
// grddat.tuq and grdptr.tuq: a handful of grades with aims in every stage, restrictions,
// comment lines, company specifications and scrap profiles, and one deleted grade.
bool WriteGradeFiles(const Layout& l, QString* error);
// The messages database ZynMsgsDb.db3 in the help directory: the six tables with the texts
// of every numbered message the programs use, in language 1 (English) and 2 (Spanish), and
// the fallback texts of message file "0".
bool WriteMessagesDb(const Layout& l, QString* error);
// Small placeholder files for the help files the start-up check requires ("~" becomes the
// first digit of langCode).
bool WriteHelpFiles(const Layout& l, int langCode, QString* error);
// zynsite.ini beside zyn.ini: the installation's company name and site serial number.
bool WriteSiteSettings(const Layout& l, QString* error);
// direct.tuq, custom.tuq, furnace.tuq and zyncom1.tuq (language 1) in the data directory.
bool WritePlantConfiguration(const Layout& l, QString* error);
// After the material and grade files: the code tables names, mtypes, location, vendor,
// account, reason and family.tuq (the grades' families) with every code those files use,
// license.tuq with the highest licence plate they carry as its last number, dfp.tuq with a
// few formulas and NONMETAL.TUQ.
bool WriteCodesAndCounters(const Layout& l, QString* error);
// pspdat.tuq: purchase specifications for two sample materials, one of them also with a
// deleted older specification of the same name.
bool WritePurchaseSpecifications(const Layout& l, QString* error);

} // namespace sample

#pragma once
// The installation settings of the site that zyn.ini does not hold: the installation's
// company name and its site serial number. They live in the small text file "zynsite.ini"
// beside zyn.ini (the user directory), one "Key=Value" line each:
//
//   ; Installation settings of this site
//   CompanyName=Brixwell Sample Works
//   SerialNumber=7
//
// Keys are read without regard to letter case; blank lines and lines beginning with ";" or
// "#" are comments; the text is Windows-1252 unless it starts with a byte-order mark. A
// missing file or key gives an empty name and the number 0. Log headers, status bars,
// reports and the search export read them.
//
// Thread rule: user-interface thread.

#include <QString>

struct TZynSite {
    QString CompanyName;
    int SerialNo = 0;
    // The serial number as at least three digits ("007").
    QString CompNoStr() const;
};

// The settings of the running installation (empty name and 0 until loaded).
extern TZynSite ZynSite;

// dir + "zynsite.ini" (dir gets a trailing delimiter).
QString ZynSiteFileName(const QString& dir);
// Reads dir's zynsite.ini into site. A missing file gives the empty settings and True; a file
// that cannot be read gives the empty settings and False.
bool LoadZynSite(const QString& dir, TZynSite& site);
// The same into ZynSite.
bool LoadZynSite(const QString& dir);
// Writes dir's zynsite.ini (through a temporary file). False with a reason on failure.
bool SaveZynSite(const QString& dir, const TZynSite& site, QString* error = nullptr);

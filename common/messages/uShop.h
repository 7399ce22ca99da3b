#pragma once
// The start-up state of a program: what the start-up loader found and loaded (installation
// configuration, site terminology, plant configuration), read by the start-up logging, the
// message front end, the material data module and the forms.
//
// Shop never owns the objects it points to: each belongs to its own unit, which creates and
// frees it. A pointer is set only when its load succeeded.
//
// Thread rule: user-interface thread.

#include <QString>

class TZynIni;
class TZynComTuq;
class TDirectTuq;
class TTEditTuqs;

struct TShopRecord {
    bool IsMetric = false;       // standard switch 17 was "y" at load time
    bool IsShopLoaded = false;   // the last load that found zyn.ini loaded everything
    int CountStdOpt = 0;         // 25 after a successful load, else 0
    int CountSpOpt = 0;          // 100 after a successful load, else 0
    int CountCustOpt = 0;        // 99 after a successful load, else 0
    QString ZynMsgsDbFile;       // help directory + "ZynMsgsDb.db3"
    TZynIni* xIni = nullptr;     // the installation configuration once loaded
    TZynComTuq* xCom = nullptr;  // the site terminology once loaded
    TDirectTuq* xDir = nullptr;  // the plant configuration once loaded
    TTEditTuqs* xEdts = nullptr; // the code tables; the loader leaves it empty
};

// The running program's start-up state: flags false, counts 0, no references at start.
extern TShopRecord Shop;

// Loads the shared state from zyn.ini in the current directory, else in the executable's
// directory. MorT is the side's word ("mix" or "m" for every program of this suite).
bool LoadShop(const QString& MorT);
// Loads the installation configuration from ADir's zyn.ini, the company and serial number
// beside it, the site terminology and the plant configuration from its home directory;
// then resolves the option letters and reads the furnace list for the resolved letters.
// The result is also kept in Shop.IsShopLoaded. When zyn.ini is missing, or present but not
// loadable, nothing else is loaded.
bool LoadShop(const QString& MorT, const QString& ADir);
// Nothing to free: the loaded objects belong to their own units.
void FreeShop();
// Turns the option letters that mean "on" for this side ("b" and the first letter of MorT)
// into "y", within the counts of Shop.
void MortOptions(const QString& MorT);

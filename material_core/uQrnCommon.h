#pragma once
// The date and time texts of the sort outputs: GetDte sets dte (today in the installation's
// date style) and tim (now as "HH:NN:SS"); both keep their values until the next call.
//
// Thread rule: user-interface thread.

#include <QString>

// Today as "MM/dd/yy" rearranged for the installation's date style, and now as "HH:NN:SS",
// from the program's log clock.
extern QString dte;
extern QString tim;

void GetDte();

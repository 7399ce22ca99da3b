/*
 * Points three global pointers at the members of TKeptHelpers.
 */
#include "uKeptHelpers.h"

TKeptHelpers::TKeptHelpers() {
    dmHelpKludge = &help;
    frmPullSpc = &pullSpc;
    fGetItem = &getItem;
}

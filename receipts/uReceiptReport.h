#pragma once
// The receipts report of a posting: the entries that have a record (name, lot, account,
// weight received, book quantity, value, totals), shown through the spool viewer, or saved
// as "disk.dmp" under custom option 57.
//
// Thread rule: user-interface thread.

#include "uMaterialItem.h"

#include <vector>

bool OutputReceiptsReport(const std::vector<TMaterialItem*>& Items);

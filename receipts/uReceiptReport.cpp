/*
 * Passes the entries to DM's spool report; false when DM is null.
 */
#include "uReceiptReport.h"

#include "dmFenro.h"

bool OutputReceiptsReport(const std::vector<TMaterialItem*>& Items) {
    return DM && DM->OutputReceiptsReport_Spool(Items);
}

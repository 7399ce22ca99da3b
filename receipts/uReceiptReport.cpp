#include "uReceiptReport.h"

// SEAM: the material data module's receipts report (TDM.OutputReceiptsReport_Spool) is not in
// this build yet. Until it is, a posting produces no report.
bool OutputReceiptsReport(const std::vector<TMaterialItem*>& /*Items*/) {
    return false;
}

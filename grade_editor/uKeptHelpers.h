#pragma once
// The helpers the grade editor makes once, after its main window, and keeps until it ends: the
// help handler (F1 anywhere), the aims-retrieval window and the pick list. While they live the
// globals dmHelpKludge, frmPullSpc and fGetItem point at them; those are guarded pointers,
// cleared when the helpers end.
//
// Thread rule: user-interface thread.

#include "uGetItemDocked.h"
#include "uGradeDialogs.h"
#include "udmHelpKludge.h"

class TKeptHelpers {
public:
    TKeptHelpers();
    TKeptHelpers(const TKeptHelpers&) = delete;
    TKeptHelpers& operator=(const TKeptHelpers&) = delete;

    TdmHelpKludge help;
    TfrmPullSpc pullSpc;
    TfGetItem getItem;
};

#include "uDelZeroFilterType.h"

#include "dmFenro.h"
#include "util/uJxUtils.h"

TDelZeroFilterRec DelZeroFilter;

void TDeletedMatItem::Copy(const TFenroTuq& material) {
    Name = TrimRight(material.Name_X());
    LotNo = TrimRight(material.Lot());
    FileName = Trim(material.File_X());
    ClassCode = Trim(material.Class_X());
    ReceivedDate = Trim(material.Drec());
    LastUsedDate = Trim(material.Dlast());
    BookQty = TDM::ZynFloatStr(DM ? DM->InvQtyOpt() : TDM::DefaultInvQtyOpt(), material.Bquant());
}

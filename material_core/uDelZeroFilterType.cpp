#include "uDelZeroFilterType.h"

#include "dmFenro.h"
#include "platform/AnsiCodec.h"
#include "util/uJxUtils.h"

TDelZeroFilterRec DelZeroFilter;

namespace {

// A stored text without the blanks and control characters at its end (and, with both, at its
// start), as Trim and TrimRight leave its text: the bytes cut are the same characters.
template <int N> QString storedText(const rec::FixedText<N>& f, bool both) {
    const auto* p = reinterpret_cast<const uchar*>(f.data());
    qsizetype b = 0, e = f.size();
    while (e > 0 && p[e - 1] <= 0x20)
        --e;
    if (both)
        while (b < e && p[b] <= 0x20)
            ++b;
    return platform::fromAnsi(f.data() + b, e - b);
}

} // namespace

void TDeletedMatItem::Copy(const TFenroTuq& material) {
    Name = storedText(material.NameField(), false);
    LotNo = storedText(material.LotField(), false);
    FileName = storedText(material.FileField(), true);
    ClassCode = storedText(material.ClassField(), true);
    ReceivedDate = storedText(material.DrecField(), true);
    LastUsedDate = storedText(material.DlastField(), true);
    BookQty = TDM::ZynFloatStr(DM ? DM->InvQtyOpt() : TDM::DefaultInvQtyOpt(), material.Bquant());
}

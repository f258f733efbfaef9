// An .xlsx entry list through the readers' public entry: any bytes are read or refused with a reason; what
// is read keeps to the readers' bounds, its rows in ascending order.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    CheckEntriesFile(FuzzWrite(QStringLiteral("e.xlsx"), FuzzBytes(data, size)));
    return 0;
}

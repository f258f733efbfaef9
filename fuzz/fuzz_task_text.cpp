// The TASK lines of the work file: any line splits into comma-text fields that are written and read back
// as the same fields; a line that names two sportsmen of the category and a weight is a pair whose own
// line reads back as the same pair.
#include "FuzzSupport.h"

#include "base/CommaText.h"
#include "draw/NewDraw2.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 16)) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList fields = Text::FromCommaText(text);
    FUZZ_CHECK(Text::FromCommaText(Text::ToCommaText(fields)) == fields, Text::ToCommaText(fields));

    // The category: two sportsmen of one short name and a third.
    TKelGrid grid;
    grid.AppendLine(QStringLiteral("1;Иванов;Пётр;Север;;60 кг;;;;;"));
    grid.AppendLine(QStringLiteral("2;Иванов;Павел;Юг;;60 кг;;;;;"));
    grid.AppendLine(QStringLiteral("3;О\"Нил;Дэн;Юг;;60 кг;;;;;"));
    TSpList sportsmen(&grid);
    sportsmen.MakeList();
    TCLine line;
    if (!ParseLine(text, sportsmen, line)) return 0;
    TCLine again;
    FUZZ_CHECK(ParseLine(LineText(line), sportsmen, again), LineText(line));
    FUZZ_CHECK(again.Sp1 == line.Sp1 && again.Sp2 == line.Sp2 && again.Weight == line.Weight);
    return 0;
}

#include "reports/Printer.h"

#include "base/Common.h"
#include "reports/RprtKind.h"

#include <QSizeF>

QPageSize PageSizeForPaperCode(int paperSize, int widthTenths, int lengthTenths) {
    if (paperSize != PaperUser) {
        const QPageSize::PageSizeId id = QPageSize::id(paperSize);
        if (id != QPageSize::Custom) return QPageSize(id);
    }
    // The paper table gives the size of codes Qt has no page size for.
    const TPaperSizeMM mm = PaperSizeMM(paperSize, widthTenths, lengthTenths);
    return QPageSize(QSizeF(mm.Width, mm.Height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

int PaperCodeForPageSize(const QPageSize& size, int* widthTenths, int* lengthTenths) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const double w = qMin(mm.width(), mm.height());
    const double h = qMax(mm.width(), mm.height());
    if (widthTenths) *widthTenths = RoundHalfEven(w * 10);
    if (lengthTenths) *lengthTenths = RoundHalfEven(h * 10);
    const int code = size.isValid() ? size.windowsId() : PaperUser;
    return code > 0 && code < PaperUser ? code : PaperUser;
}

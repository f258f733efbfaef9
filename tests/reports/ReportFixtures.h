#pragma once
// What the report tests share: a paint device that records the texts and lines drawn on it, a printer that
// prints onto such a device, and views of generated sportsmen.
#include "reports/Preview.h"
#include "reports/Printer.h"
#include "reports/ReportState.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct DrawnText {
    QPointF Pos; // the left end of the baseline
    qreal Width;
    QString Text;
    QFont Font;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<DrawnText> Texts;
    std::vector<QLineF> Lines;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Texts.push_back({p, item.width(), item.text(), item.font()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            Lines.push_back(lines[i]);
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            Lines.push_back(QLineF(lines[i]));
    }
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

// A page of the given size and resolution that keeps what was drawn on it.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int width, int height, int dpi) : W(width), H(height), Dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &Engine; }
    const std::vector<DrawnText>& Texts() const { return Engine.Texts; }
    const std::vector<QLineF>& Lines() const { return Engine.Lines; }
    QStringList TextList() const {
        QStringList t;
        for (const DrawnText& d : Engine.Texts)
            t.append(d.Text);
        return t;
    }
    bool HasText(const QString& s) const { return TextList().contains(s); }
    const DrawnText* Find(const QString& s) const {
        for (const DrawnText& d : Engine.Texts)
            if (d.Text == s) return &d;
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return W;
        case PdmHeight:
            return H;
        case PdmWidthMM:
            return int(W * 25.4 / Dpi);
        case PdmHeightMM:
            return int(H * 25.4 / Dpi);
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return Dpi;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int W, H, Dpi;
    mutable RecordingEngine Engine;
};

// The box a drawn text takes: its advance, from its font's ascent above the baseline to its descent below.
inline QRectF TextRect(const DrawnText& t, const QPaintDevice* device) {
    const QFontMetricsF fm(t.Font, device);
    return QRectF(t.Pos.x(), t.Pos.y() - fm.ascent(), t.Width, fm.ascent() + fm.descent());
}

inline bool Inside(const QRectF& inner, const QRectF& outer) {
    constexpr double e = 0.01;
    return inner.left() >= outer.left() - e && inner.right() <= outer.right() + e &&
           inner.top() >= outer.top() - e && inner.bottom() <= outer.bottom() + e;
}

// No two texts of the page overlap.
inline void ExpectNoOverlaps(const RecordingDevice& page) {
    const auto& texts = page.Texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const QRectF a = TextRect(texts[i], &page);
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF b = TextRect(texts[j], &page);
            const QRectF both = a.intersected(b);
            EXPECT_FALSE(both.width() > 0.01 && both.height() > 0.01)
                << texts[i].Text.toStdString() << " overlaps " << texts[j].Text.toStdString();
        }
    }
}

// A printer that prints every page onto a recording page of its own size and resolution.
class FakePrinter : public IReportPrinter {
public:
    TDeviceMode Mode;
    bool HasDeviceMode = true;
    // Every page printed, in order; the page count and the title of each job.
    std::vector<std::unique_ptr<RecordingDevice>> Jobs;
    std::vector<int> JobPages;
    QStringList Titles;
    int SetPaperCalls = 0;

    explicit FakePrinter(int dpi = 600) {
        Mode.DpiX = Mode.DpiY = dpi;
        ApplySize();
    }
    void ApplySize() {
        const TPaperSizeMM mm = PaperSizeMM(Mode.PaperSize, Mode.PaperWidth, Mode.PaperLength);
        const int w = int(std::lround(mm.Width / 25.4 * Mode.DpiX));
        const int h = int(std::lround(mm.Height / 25.4 * Mode.DpiY));
        Mode.PhysWidth = Mode.Orientation == 2 ? h : w;
        Mode.PhysHeight = Mode.Orientation == 2 ? w : h;
    }
    bool GetDeviceMode(TDeviceMode& mode) override {
        if (!HasDeviceMode) return false;
        mode = Mode;
        return true;
    }
    bool SetPaper(int paperSize, int orientation) override {
        if (!HasDeviceMode) return false;
        ++SetPaperCalls;
        Mode.PaperSize = paperSize;
        Mode.Orientation = orientation;
        ApplySize();
        return true;
    }
    bool PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) override {
        return PrintPages(title, 1, [&drawPage](QPainter& p, int) { drawPage(p); });
    }
    bool PrintPages(const QString& title, int pageCount,
                    const std::function<void(QPainter&, int)>& drawPage) override {
        Titles.append(title);
        JobPages.push_back(pageCount);
        for (int i = 0; i < pageCount; ++i) {
            Jobs.push_back(std::make_unique<RecordingDevice>(Mode.PhysWidth, Mode.PhysHeight, Mode.DpiX));
            QPainter p(Jobs.back().get());
            drawPage(p, i);
        }
        return true;
    }
};

// The reports' state of one test: printing on `printer` (none: there is no printer), the metrics read from
// it.
class TestReports : public TReportState {
public:
    explicit TestReports(IReportPrinter* printer = nullptr) {
        ReportPrinter = printer;
        ReadPaperSettings();
    }
};

// A sportsman row numbered `i`.
inline QStringList SportsmanRow(int i) {
    static const char* const surnames[] = {"Иванов",  "Петров",  "Сидоров", "Кузнецов", "Смирнов", "Волков",
                                           "Соколов", "Лебедев", "Козлов",  "Новиков",  "Морозов", "Зайцев"};
    static const char* const teams[] = {"Север", "Юг", "Запад", "Восток", "Центр"};
    static const char* const weights[] = {"48 кг", "52 кг", "57 кг", "62 кг", "68 кг", "74 кг", "82 кг"};
    return {QString::number(i % 16 + 1),
            QString::fromUtf8(surnames[i % 12]) + (i >= 12 ? QString::number(i / 12) : QString()),
            QStringLiteral("Иван"),
            QString::fromUtf8(teams[i % 5]),
            QStringLiteral("Динамо"),
            QString::fromUtf8(weights[i % 7]),
            QString::number(1980 + i % 15),
            i % 3 == 0 ? QStringLiteral("КМС") : QStringLiteral("1"),
            QStringLiteral("Сидоров А.В."),
            QString::number(i % 5 + 1)};
}

// Fills the view with `n` sportsmen (none leaves the single empty row) and sizes its columns.
inline void FillView(TKelGrid& grid, int n) {
    grid.ClearRows();
    for (int i = 0; i < n; ++i)
        grid.AppendRow(SportsmanRow(i));
    grid.AutoSizeColumns();
}

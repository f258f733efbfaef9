#pragma once
// The reports' long-lived windows (the header line editor, the preview, the report kind and the page setup),
// made at start-up and given what they work on, and the opening of the preview.
#include <QString>
#include <QStringList>

class QWidget;
class TAddStrForm;
class TKelGrid;
class TPreviewForm;
class TReportKind;
class TReportOptionsDialog;
class TReportState;
struct TDeskIo;

struct TReportWindows {
    TAddStrForm* LineEditor = nullptr;
    TPreviewForm* Preview = nullptr;
    TReportKind* Kind = nullptr;
    TReportOptionsDialog* Setup = nullptr;
};

// Each is made once, owned by `parent`, in the start-up order of the long-lived dialogs, over the reports'
// state of the desk.
TReportWindows CreateReportWindows(TReportState& reports, const TDeskIo& io, QWidget* parent);

// Opens the preview of the current report kind over the view: the header lines name the kind, the
// tournament (its list row) and the weight category, the paper is A4 in the kind's orientation.
void OpenPreview(const TReportWindows& windows, TReportState& reports, const TKelGrid* view,
                 const QStringList& tournamentRow, const QString& weightCategory);

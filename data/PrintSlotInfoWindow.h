#pragma once
// The device view of the IP loggers: front and rear of the logger with the
// card fitted in each slot, from the slot information the logger reported.
// The window itself is never shown; it holds the report layout, whose four
// logger pictures the terminal plan borrows.
#include "app/DataServices.h"
#include "data/Report.h"

class TPrintSlotInfoWindow : public TFrmPrintSlotInfo
{
    Q_OBJECT
public:
    explicit TPrintSlotInfoWindow(QWidget* owner);

    // Checks the slot information, fills and previews the device view.
    void ShowReport(const QByteArray& slotInfo) override;
    void PrintKlemmenansicht();
    void GetKlemmenplanImages(const TSlotInfoArray&) {}
    void FormClose();

    bool ClosecaFree = false;
    TReport frxReportPrtSlotInfo;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// A picture file of the program folder (found without regard to case); a
// null image when it is missing or cannot be read.
QImage ProgramFolderPicture(const QString& fileName);

// Sets the fonts of both objects bold, italic and red.
void HighlightSlotLabels(TReportObject* first, TReportObject* second);

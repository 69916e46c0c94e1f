#pragma once
// The terminal plan: every terminal of the logger with what is connected to
// it, a row per terminal fed through the report's dataset, and for the IP
// loggers the front and rear with the card positions the configuration
// needs. The window itself is never shown.
#include "app/DataServices.h"
#include "data/Report.h"

#include <QHash>

class TPrintConfigWindow : public TFrmPrintConfig
{
    Q_OBJECT
public:
    explicit TPrintConfigWindow(QWidget* owner);

    // Sets up and previews the terminal plan, then closes the window.
    void PrintKlemmenplan() override;
    // Title texts, first dataset position and the IP loggers' graphic.
    void PrepareReport();
    void frxUserDataSetPrtCfgFirst();
    void frxUserDataSetPrtCfgNext();
    bool frxUserDataSetPrtCfgCheckEOF() const;
    QVariant frxUserDataSetPrtCfgGetValue(const QString& field);
    void FormClose();

    bool ClosecaFree = false;
    bool BeforePrintDone = false;
    int LineCounter = 0;
    QString VarNameSave;
    QVariant VarValueSave;
    TReport frxReportPrtCfg;

    // Where the rows come from: the main window's tree unless replaced.
    std::function<void(int index, TPrintTreeDataRec& rec, TSlotInfoArray& slotData)> PrintTreeData;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the terminal's picture from the program folder, "unknown.bmp"
    // in its place, or none.
    void showTerminalPicture(int imageNr);
    QHash<QString, QImage> pictures_;
};

// Number of terminal pictures (ImageNr 0 to 44).
inline constexpr int TerminalPictureCount = 45;
// File name of a terminal picture ("UIn.BMP"); empty outside the table.
QString TerminalPictureFile(int imageNr);

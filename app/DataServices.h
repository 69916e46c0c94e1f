#pragma once
// What the main window uses of the data-management windows (read-out,
// stored configurations, exports). The windows live with the data
// library, which installs its creators here; until then the plain forms
// below stand in.
#include "app/OnlineServices.h"

#include <functional>

class QProgressBar;

// Forgets the windows and puts the plain creators back (used by tests).
void ResetDataServices();

// ---- read-out windows of the operations 28 to 30 ----

// Shown modally on the open link like the online operations' windows; the
// plain forms note their names in OnlineWindowsShown.

// Download of the IP logger's storage files (operations 28 and 29).
class TFrmDataReadStorage : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmDataReadStorage(QWidget* owner) : TOnlineOpWindow(owner, "FrmDataReadStorage") {}
    bool IsFendral = false; // disdrometer storage (operation 29)
};

// Stored-data read-out (operation 30); the transfers move its progress bar.
class TFrmKomDataRead : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKomDataRead(QWidget* owner);
    QProgressBar* ProgBarDaten = nullptr;
};

// The windows while they are shown, else nullptr.
extern TFrmDataReadStorage* FrmDataReadStorage;
extern TFrmKomDataRead* FrmKomDataRead;
extern std::function<TFrmDataReadStorage*(QWidget* owner)> CreateFrmDataReadStorage;
extern std::function<TFrmKomDataRead*(QWidget* owner)> CreateFrmKomDataRead;

// Start and end of the last read-out period of both windows; a start of 0
// makes them propose the last seven days.
extern double DataReadPeriodStart;
extern double DataReadPeriodEnd;

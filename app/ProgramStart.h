#pragma once
// Start-up and shut-down of the program: the command line, the program and
// data folders, the side files, CUSTOMIZE.TXT, the instance check and the
// temporary files.
#include "app/CommandLine.h"
#include "common/FileUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TFrmLP;

// Start-up state of the main window's unit.
extern QString StationIDArg;
extern QByteArray PhoneNrArg;
extern int PortArg;
extern QByteArray LinkKindArg;
extern QString ImportFileName;
extern bool MultiUserMode;

// The program's arguments without the program name; set by main().
extern QStringList ProgramArguments;

// Application title.
inline constexpr const char* ApplicationTitle = "ZAV Data Logger Operating Program";
// The application's names: name, organisation (the settings' folder) and
// the title of plain message boxes. No display name: the toolkit would
// append it to every window title.
void SetApplicationNames();
// Shown by a start that finds a display-only instance running already.
inline constexpr const char* ThirdInstanceMessage =
    "A second instance of ZAV Data Logger Operating Program is already running!";

// Folders the start-up uses instead of the usual ones (tests); empty: usual.
struct TStartupFolders
{
    QString ProgramFolder;
    QString DataFolder;
};
extern TStartupFolders StartupFoldersOverride;

// Registry settings: read in the create handler, written in the close
// handler. The settings unit installs its store in SettingsStore; without
// one nothing is read or written.
class TSettingsStore
{
public:
    virtual ~TSettingsStore() = default;
    virtual void LoadSettings(TFrmLP& w) = 0;
    virtual void SaveSettings(TFrmLP& w) = 0;
};
extern TSettingsStore* SettingsStore;

// The block libraries above the main window register their creators with
// the configuration reader's factory after the core ones; main() installs
// them. Without one only the core blocks and stand-ins are created.
class TBlockLibraries
{
public:
    virtual ~TBlockLibraries() = default;
    virtual void RegisterFuncCreators() = 0;
};
extern TBlockLibraries* BlockLibraries;

// The program folder: the executable's folder when writable, else a
// per-user folder seeded from the installed share folder. Ends with '/'.
QString DetermineProgDir();
// The per-user data folder ".../ZAV/TAVIK0/", ending with '/'.
QString DetermineDataDir();

struct TCustomize
{
    bool MultiUserMode = false;
    int CustomerMode = 0; // 1 "VAV", 2 "VEVORO"
};
// Reads CUSTOMIZE.TXT: name=value lines up to the first line shorter than two characters.
TCustomize ReadCustomizeFile(const QString& path);

// Copies the side files into the data folder where they are missing there.
void CopySideFilesToDataDir(const QString& progDir, const QString& dataDir);

// Deletes every "TAVIK0$Tmp*" file of the data folder; files that cannot be deleted stay.
void DeleteTempFiles(const QString& dataDir);

// A desktop application is registered for .xlsx files.
bool SpreadsheetViewerRegistered();

// Puts the start-up state above back to its start values (tests).
void ResetStartupState();
// At program end: releases the instance locks and runs the main window's
// close handler if it has not run yet.
void MainUnitFinalize();

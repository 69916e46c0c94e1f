/*
 * Names the application, keeps the arguments after the program name, installs a keyring-backed
 * settings store, then shows the main form and runs the event loop.
 */
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAVIK0");
    QApplication::setOrganizationName("Zav-Tellmora");
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    ProgramArguments = app.arguments().mid(1);
    MainUnitInit();
    TDesktopKeyring keyring;
    TRegistrySettings settings(QString(), &keyring);
    // This points at a local, so the store lives only until main returns.
    SettingsStore = &settings;
    TFrmLP w;
    w.show();
    return app.exec();
}

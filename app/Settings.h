#pragma once
// The per-user settings of the main window: one INI file (mode 0600) with
// the registry's key paths, one root per logger family. The two IP
// passwords go to the desktop keyring instead of the file.
#include "app/ProgramStart.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <optional>

class QSettings;

// Where the passwords are kept. The real one is the desktop keyring; tests
// install a fake.
class TKeyring
{
public:
    virtual ~TKeyring() = default;
    // The secret of (service, key); nullopt when none is stored or the
    // keyring cannot be reached.
    virtual std::optional<QByteArray> ReadSecret(const QString& service, const QString& key) = 0;
    // false when the keyring cannot be reached.
    virtual bool WriteSecret(const QString& service, const QString& key, const QByteArray& secret) = 0;
};

// The desktop keyring through QtKeychain (Secret Service, KWallet).
class TDesktopKeyring final : public TKeyring
{
public:
    std::optional<QByteArray> ReadSecret(const QString& service, const QString& key) override;
    bool WriteSecret(const QString& service, const QString& key, const QByteArray& secret) override;
};

class TRegistrySettings final : public TSettingsStore
{
public:
    // iniFile empty: DefaultSettingsFile(); keyring nullptr: no passwords kept.
    TRegistrySettings(QString iniFile, TKeyring* keyring);
    void LoadSettings(TFrmLP& w) override;
    void SaveSettings(TFrmLP& w) override;

    QString FileName() const { return file_; }
    // The primary screen's size; tests set another one.
    QSize ScreenSize;

private:
    void loadGeneral(QSettings& s, const QString& root, TFrmLP& w);
    void loadCommunication(QSettings& s, const QString& root, TFrmLP& w);
    void loadExport(QSettings& s, const QString& root);

    QString file_;
    TKeyring* keyring_;
};

// "<user configuration folder>/Zav-Tellmora/TAVIK0.ini".
QString DefaultSettingsFile();

// Key path of the family code, read first to pick the root.
inline constexpr const char* FirstFamilyGeneralKey = "Software/Zav-Tellmora/TAVIK0/General";
// Key path of the folders the file dialogs last used, by kind of file.
inline constexpr const char* FileDialogFoldersKey = "Software/Zav-Tellmora/TAVIK0/FileDialogs";
// "Software/Zav-Tellmora/TAVIM0/", ".../TAVIL0/" or ".../TAVIK0/" by the family flags.
QString FamilyRootKey();

// The window position text: four fields of five characters (top, left,
// width, height), zero-padded on the left.
QByteArray FormatPositionText(const QRect& geometry);
// Applies a position text to `geometry` within the screen; fewer than 10
// characters change nothing, fewer than 20 only top and left.
void ApplyPositionText(const QByteArray& text, const QSize& screen, QRect& geometry);

#pragma once
// The side files the communication pages read: the GPRS operator presets
// (GPRS_settings.INI, program folder), the modem presets of the IP device
// page (Modem_Settings.ini, data folder) and the GSM operator codes
// (OperatorCodes.txt, program folder). File names match without regard to
// case; a missing file gives empty lists.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class TKeyring;

inline constexpr const char* GprsSettingsFileName = "GPRS_settings.INI";
inline constexpr const char* ModemSettingsFileName = "Modem_Settings.ini";
inline constexpr const char* OperatorCodesFileName = "OperatorCodes.txt";

// The operators in file order, without the reserved section "GPRS_SETTINGS".
QByteArrayList GprsOperatorNames(const QString& progDir);

struct TGprsOperatorPreset
{
    QByteArray APN;
    QByteArray UserName;
    QByteArray Password;
    QByteArray PriDNS;
    QByteArray SecDNS;
};
// The preset of an operator; none for an empty name or a section without APN.
std::optional<TGprsOperatorPreset> GprsOperatorPreset(const QString& progDir, const QByteArray& name);

// The modem presets of the IP device page; nullopt when the file is missing.
std::optional<QByteArrayList> ModemPresetNames(const QString& dataDir);

struct TModemSettingsPreset
{
    int Retries = 0;
    int CommandTimeout = 10;
    bool DTRControl = false;
    bool RTSCTSFlowControl = false;
    // The texts with each "\n" turned into CR LF.
    QByteArray InitConnectCommand, InitConnectResponse;
    QByteArray DisconnectCommand, DisconnectResponse;
    QByteArray ResetCommand, ResetResponse;
};
TModemSettingsPreset ModemSettingsPreset(const QString& dataDir, const QByteArray& name);

// The lines of the operator code file as they stand (empty when missing).
QByteArrayList OperatorCodeLines(const QString& progDir);
// The first line that begins with the trimmed code; -1 when none or the code is empty.
int OperatorCodeLineIndex(const QByteArrayList& lines, const QByteArray& code);
// The code a picked line sets: its first 6 characters without blanks, digits only.
QByteArray OperatorCodeOfLine(const QByteArray& line);

// The user's own FTP and SMTP settings of the GPRS transmission
// (GPRS_settings_local.INI in the data folder, section "GPRS_FTP_SMTP").
// The passwords go to the keyring under their key names, never into the file.
inline constexpr const char* GprsLocalFileName = "GPRS_settings_local.INI";
inline constexpr const char* GprsLocalSection = "GPRS_FTP_SMTP";
inline constexpr const char* GprsLocalKeyringService = "Zav-Tellmora/TAVIK0/GPRS_FTP_SMTP";
enum class TGprsLocalGroup { FTP, FTP2, SMTP };
using TGprsLocalValues = QList<QPair<QByteArray, QByteArray>>; // key, value
// The keys of a group in file order.
QByteArrayList GprsLocalKeys(TGprsLocalGroup group);
// Writes the group's values trimmed (passive as "1" or "0"); false when the
// file or the keyring could not be written.
bool SaveGprsLocalSettings(const QString& dataDir, TKeyring* keyring, const TGprsLocalValues& values);
// The keyring the pages keep these passwords in (the program installs the
// desktop's; none: they are not kept).
extern TKeyring* GprsLocalKeyring;
// The group's values as stored; a password from the keyring, else from an
// older file that still holds one.
TGprsLocalValues LoadGprsLocalSettings(const QString& dataDir, TKeyring* keyring, TGprsLocalGroup group);

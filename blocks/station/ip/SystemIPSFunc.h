#pragma once
// The IP server block of the Korvo loggers: one server the logger reaches
// over IP (HTTP, FTP, SMTP, HTTPS, plain socket, MQTT, MQTTS, FTPS) with its
// address, port, credentials, time-outs and, for the HTTP and FTP kinds,
// the server-side scripts and paths. The fields of all kinds live side by
// side; only those of the selected kind are stored. Its page is
// TFrameSysIPS (blocks/station/ip/FrameSysIPS.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QVector>
#include <array>

// Values of ServerType (5 is not used; a stored 5 is shown as MQTT).
enum : int32_t {
    IPServerHTTP = 0,
    IPServerFTP = 1,
    IPServerSMTP = 2,
    IPServerHTTPS = 3,
    IPServerSocket = 4,
    IPServerMQTT = 6,
    IPServerMQTTS = 7,
    IPServerFTPS = 8,
};

// The type combo's items in order, and the mapping between item index and
// ServerType (indexes 5..7 are the types 6..8).
inline constexpr std::array<const char*, 8> IPServerTypeItems = {"HTTP",   "FTP",  "SMTP",  "HTTPS",
                                                                 "Socket", "MQTT", "MQTTS", "FTPS"};
int IPServerTypeOfComboIndex(int index);
int IPServerComboIndexOfType(int serverType);

// Script of the data-management server; its workspace suffix follows.
inline constexpr const char* Jx3netScript = "ZAVML.htm";

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSystemIPSFields : TIPListedFields
{
    int32_t ServerType = IPServerHTTP;
    int32_t ServerRetries = 1;

    QByteArray HTTPServerAdr; // with its scheme prefix, except while the page shows it
    int32_t HTTPServerPort = 80;
    int32_t HTTPBasicAuthentication = 0;
    int32_t HTTPMode = 1; // 0 GET, 1 POST
    QByteArray HTTPUsername;
    QByteArray HTTPPassword;
    int32_t HTTPTimeout = 20;
    int32_t HTTPIsProxySSL = 0;
    int32_t HTTPSSLTLSMode = 1; // 0 SSL, 1 TLS 1.0, 2 TLS 1.1, 3 TLS 1.2
    int32_t HTTPPostWithURLParams = 0;
    QByteArray HTTPDataScript;
    QByteArray HTTPAlarmScript;
    QByteArray HTTPCommandScript;
    QByteArray HTTPACKScript;
    QByteArray HTTPConfigScript;
    QByteArray HTTPFirmwareScript;
    QByteArray HTTPExtDataScript;
    QByteArray HTTPSSLCertificatePath;

    QByteArray FTPUserName;
    QByteArray FTPPassword;
    QByteArray FTPServerAdr;
    int32_t FTPServerPort = 21;
    QByteArray FTPDataPath;
    QByteArray FTPAlarmPath;
    QByteArray FTPCommandPath;
    QByteArray FTPACKPath;
    QByteArray FTPConfigPath;
    QByteArray FTPFirmwarePath;
    int32_t FTPActive = 0;
    int32_t FTPSecure = 0;
    int32_t FTPTimeout = 20;
    QByteArray FTPReserve;

    QByteArray SMTPSenderName;
    QByteArray SMTPSenderAdrEmail;
    QByteArray SMTPUserName;
    QByteArray SMTPPassword;
    QByteArray SMTPServerAdr;
    int32_t SMTPServerPort = 25;
    QByteArray POP3ServerAdr;
    int32_t POP3ServerPort = 110;
    QByteArray SMTPDomainName;
    int32_t SMTPAuthentication = 0;
    int32_t SMTPafterPOP = 0;
    int32_t SMTPMaxMessageSize = 2;
    QByteArray SMTPReserve;

    QByteArray SocketIPAdr;
    int32_t SocketIPPort = 0;
    int32_t SocketProtocol = 0;
    int32_t SocketTimeout = 10;

    QByteArray MQTTServerAdr;
    int32_t MQTTServerPort = 1883;
    QByteArray MQTTTopicData;
    QByteArray MQTTTopicCmd;
    QByteArray MQTTClientID = "KORVO";
    QByteArray MQTTSASresource;
    QByteArray MQTTSASexpiration;
    int32_t MQTTBasicAuthentication = 1;
    QByteArray MQTTUsername;
    QByteArray MQTTPrivateKey;
    int32_t MQTTTimeout = 20;
    int32_t MQTTSTLSMode = 3;
};

class TSystemIPSFunc : public TTableBlock<TSystemIPSFunc>, public TSystemIPSFields
{
public:
    TSystemIPSFunc();
    // The common parameters and those of ServerType's kind.
    TParamTable<TSystemIPSFunc> Params() const;
    // Every kind's own parameters (3, 4 and 8 up), shown on the page.
    static std::span<const TParamTable<TSystemIPSFunc>> KindParamTables();
    static constexpr const char* RawTemplate = "Server";
    static constexpr int TypLineLevel = 0;

    // Parameters of the kind read before the kind itself wait for it.
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    void DispParams() override;
    void CloneMore(TSystemIPSFunc& c);
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Server A  [HTTP]".
    QByteArray Caption() const;

private:
    // Kind parameters read before the kind itself, applied once it is known.
    void ApplyHeldParams();
    void readKindParam(const TReadParam& p);
    bool typeRead_ = false;
    QVector<TReadParam> held_;
};

extern const TFrameClassInfo FrameSysIPSClass;

// A host as entered: trimmed, then stripped of every trailing character
// that is not an ASCII letter or digit.
QByteArray CleanServerAdr(const QByteArray& s);
// s cut to maxLen, or padded with c to at least minLen.
// A workspace identifier reduced to its ASCII letters and digits.
QByteArray WorkspaceIdentifier(const QByteArray& s);

// The data-management server's scripts as a block stores them, and what the
// page derives from them: the mode, the workspace selector (0 none,
// 1 number, 2 identifier), the number and the identifier.
struct TJx3netWorkspace
{
    bool Active = false;
    int Selector = 0;
    int Number = 0;
    QByteArray Identifier;
};
TJx3netWorkspace Jx3netWorkspaceOf(const TSystemIPSFields& f);
// "?ws=07", "?uid=ABC" or nothing, as the scripts carry it.
QByteArray Jx3netSuffix(int selector, int number, const QByteArray& identifier);

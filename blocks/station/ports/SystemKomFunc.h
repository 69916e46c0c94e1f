#pragma once
// The serial-port block of the older families: one per port below the
// station, with the port's line settings and address, a modem or terminal
// adapter with its power switching, a GSM modem or a LAN adapter. Its page
// is TFrameSysKom (blocks/station/ports/FrameSysKom.h).
#include "blocks/station/shared/SysKomTransmission.h"
#include "config/StationServices.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QVector>

// Unused activation time (29:59 in seconds).
inline constexpr int32_t SysKomUnusedTime = 107940;

extern const TFrameClassInfo FrameSysKomClass;
class TFrameSysKom;

class TSystemKomFunc : public TTableBlock<TSystemKomFunc, TSysKomPort>, public TSysKomTransmission
{
public:
    explicit TSystemKomFunc(int instance = 1);
    static TParamTable<TSystemKomFunc> Params();
    static std::unique_ptr<TSystemKomFunc> CreateExt(int instance)
    {
        return std::make_unique<TSystemKomFunc>(instance);
    }

    int32_t Datenbits = 8;
    int32_t Parity = 0; // 0 none, 1 even, 2 odd
    int32_t Stopbits = 1;
    QByteArray GeraetAdresse = "0000";
    QByteArray BedienCode1; // the port's password
    int32_t IrDAdisable = 0;
    int32_t ModemAktiv = 0;
    QByteArray ModemInitStr = "AT";
    QByteArray MdmEigeneRufNr;
    int32_t MdmManagerAktiv = 0;
    int32_t MdmKlemmeCtrl = 0; // 0 none, 1 and 2 the two relay outputs
    QVector<int32_t> MdmSchaltzeit = QVector<int32_t>(4, SysKomUnusedTime);
    int32_t MdmSchaltDauer = 60; // minutes; 0 off, 99 always on
    int32_t MdmLagTime = 10;     // seconds
    int32_t MdmGSMLANAktiv = 0;  // 0 ordinary modem, 1 GSM, 2 LAN adapter
    QByteArray MdmGsmSmsNo;
    QByteArray MdmGsmEmailNo;
    QByteArray MdmGsmFaxNo;
    QByteArray MdmGsmSimPIN;
    QByteArray MdmGsmSmsPduStr1 = "001100";
    QByteArray MdmGsmSmsPduStr2 = "00F6AA";
    int32_t MdmLANIPDHCP = 1;
    QByteArray MdmLANIPAdr = "000.000.000.000";
    QByteArray MdmLANIPSubnetMask = "255.255.255.000";
    QByteArray MdmLANIPGateway = "000.000.000.000";

    // The port's fields and the transmission go with the clone.
    void Clone() override;
    // The page side (FrameSysKom.cpp) and the printout (SystemKomPrint.cpp).
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void PassPrintContext(TPrintContext& pc) const override;

    // ---- Transmission (fields in TSysKomTransmission, encoded by the sub-modules) ----
    // Creates the port's missing sub-modules and frees those its mode and
    // device flags no longer ask for.
    void UpdateSubModules();
    // A port that uses the other port as backup hands it its data transmission
    // settings; one that stopped doing so releases it.
    void MirrorBackupSettings();

private:
    // The transmission part of the page moves (SysKomTransmissionPage.cpp).
    void dispTransmission(TFrameSysKom& f);
    void reDispTransmission(TFrameSysKom& f);
    // The transmission lines of the printout (SystemKomPrint.cpp).
    void printTransmission(QByteArray& s);
};

#pragma once
// The port object through which the serial, modem and (where available) ISDN
// and voice links are used: it holds one handle of the link layer and passes
// the calls on. Texts go down and come back as single-byte strings of at most
// 256 characters.
#include <QByteArray>
#include <QtGlobal>

class Vport
{
public:
    // Handle of the open link; negative while closed (a failed Vopen leaves
    // its error code here).
    qint32 port = -1;

    Vport() = default;
    Vport(const Vport&) = delete;
    Vport& operator=(const Vport&) = delete;
    // Does not close: the owner closes before freeing the object.
    virtual ~Vport() = default;

    // -1 without touching anything when a link is already open.
    qint32 Vopen(const QByteArray& LinkIdentifier);
    // Always leaves the object closed.
    qint32 Vclose();
    qint32 Vsetpar(const QByteArray& parameter);
    // `value` changes only when the result is 0 or greater.
    qint32 Vgetpar(const QByteArray& parameter, QByteArray& value);
    qint32 Vread(void* buffer, qint32 max);
    qint32 Vwrite(const void* buffer, qint32 max);
    qint32 Vctl(qint32 action, qint32 timeout);
    qint32 Vstat(qint32 action);
    // Stacks layers on the open link of `underlaying`.
    qint32 Vpush(const Vport* underlaying, const QByteArray& LinkIdentifier);
    // The port object of the link on which an event of `eventmask` came
    // within `timeout` ms; null when none came.
    static Vport* Vwait(qint32 eventmask, qint32 timeout);
    // `errorstr` is replaced in every case.
    qint32 Verror(QByteArray& errorstr);

    // Event operations; called from Vwait for the events it finds.
    virtual void OnCONNECT() {}
    virtual void OnCANREAD() {}
    virtual void OnCANWRITE() {}
    virtual void OnDISCONNECT() {}
    virtual void OnERROR() {}
    virtual void OnNONSTD() {}
    virtual void OnPROTOCOL() {}

private:
    void RegisterEvents();
};

// The identifier of serial port n as the link layer takes it; with `trace`
// (service mode) the traffic goes to "TAVIK0KTrace" + the first two digits of
// n + ".LOG" in the current folder.
QByteArray ComLinkIdentifier(int comNr, bool trace);

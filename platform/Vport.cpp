/*
 * Wraps one link-layer handle in a Vport. Texts are copied into NUL-terminated buffers on the way
 * down, and once a handle opens, seven event callbacks are registered that lead back to the
 * object's virtual handlers. Events are registered only after Vopen or Vpush returns a handle of 0
 * or more. Vwait finds the Vport for an event through the handle's user pointer, and Vclose resets
 * the handle to -1.
 */
#include "platform/Vport.h"

#include "platform/CommLibrary.h"

#include <cstring>

namespace {
// Texts go to the link layer NUL-terminated, at most 256 characters.
struct TextBuffer
{
    char bytes[commlib::TextBufferSize];
    explicit TextBuffer(const QByteArray& text)
    {
        // Longer texts are cut to TextBufferSize - 1 bytes so the terminating NUL always fits; a
        // NUL inside the text ends it early for the link layer.
        const qsizetype n = qMin<qsizetype>(text.size(), commlib::TextBufferSize - 1);
        std::memcpy(bytes, text.constData(), size_t(n));
        bytes[n] = '\0';
    }
};

// The event value is ignored, and a null user pointer calls nothing. The pointer is the Vport
// handed to Vsetevent, and the call is virtual, so subclass overrides are reached.
template <void (Vport::*Handler)()> void Dispatch(qint32, void* user)
{
    if (user)
        (static_cast<Vport*>(user)->*Handler)();
}

struct Binding
{
    qint32 bit;
    commlib::EventHandler handler;
};

const Binding kBindings[] = {
    {commlib::EvConnect, &Dispatch<&Vport::OnCONNECT>},
    {commlib::EvCanRead, &Dispatch<&Vport::OnCANREAD>},
    {commlib::EvCanWrite, &Dispatch<&Vport::OnCANWRITE>},
    {commlib::EvDisconnect, &Dispatch<&Vport::OnDISCONNECT>},
    {commlib::EvError, &Dispatch<&Vport::OnERROR>},
    {commlib::EvNonStd, &Dispatch<&Vport::OnNONSTD>},
    {commlib::EvProtocol, &Dispatch<&Vport::OnPROTOCOL>},
};
} // namespace

void Vport::RegisterEvents()
{
    for (const Binding& b : kBindings)
        commlib::Vsetevent(port, b.bit, b.handler, this);
}

qint32 Vport::Vopen(const QByteArray& LinkIdentifier)
{
    if (port >= 0)
        return -1;
    const TextBuffer id(LinkIdentifier);
    port = commlib::Vopen(id.bytes);
    if (port >= 0)
        RegisterEvents();
    return port;
}

qint32 Vport::Vclose()
{
    qint32 result = 0;
    try {
        // An exception from the link layer is swallowed and reported as 0; in both cases the
        // handle is reset afterwards.
        result = commlib::Vclose(port);
    } catch (...) {
        result = 0;
    }
    port = -1;
    return result;
}

qint32 Vport::Vsetpar(const QByteArray& parameter)
{
    const TextBuffer text(parameter);
    return commlib::Vsetpar(port, text.bytes);
}

qint32 Vport::Vgetpar(const QByteArray& parameter, QByteArray& value)
{
    const TextBuffer name(parameter);
    char buffer[commlib::TextBufferSize] = {};
    const qint32 result = commlib::Vgetpar(port, name.bytes, buffer);
    if (result >= 0)
        value = QByteArray(buffer);
    return result;
}

qint32 Vport::Vread(void* buffer, qint32 max)
{
    return commlib::Vread(port, buffer, max);
}

qint32 Vport::Vwrite(const void* buffer, qint32 max)
{
    return commlib::Vwrite(port, buffer, max);
}

qint32 Vport::Vctl(qint32 action, qint32 timeout)
{
    return commlib::Vctl(port, action, timeout);
}

qint32 Vport::Vstat(qint32 action)
{
    return qint32(commlib::Vstat(port, action));
}

qint32 Vport::Vpush(const Vport* underlaying, const QByteArray& LinkIdentifier)
{
    const TextBuffer id(LinkIdentifier);
    // Without an underlying object, -1 is passed as the handle to stack on.
    port = commlib::Vpush(underlaying ? underlaying->port : -1, id.bytes);
    if (port >= 0)
        RegisterEvents();
    return port;
}

Vport* Vport::Vwait(qint32 eventmask, qint32 timeout)
{
    const qint32 handle = commlib::Vwait(eventmask, timeout);
    if (handle < 0)
        return nullptr;
    const std::intptr_t user = commlib::Vstat(handle, commlib::StatUserPointer);
    // A handle whose user value is not positive gives null.
    return user > 0 ? reinterpret_cast<Vport*>(user) : nullptr;
}

qint32 Vport::Verror(QByteArray& errorstr)
{
    char buffer[commlib::TextBufferSize] = {};
    const qint32 result = commlib::Verror(port, buffer);
    errorstr = QByteArray(buffer);
    return result;
}

QByteArray ComLinkIdentifier(int comNr, bool trace)
{
    const QByteArray n = QByteArray::number(comNr);
    const QByteArray link = "ASYNC/COM:" + n;
    // Example: comNr 5 without trace gives "ASYNC/COM:5"; with trace the same link sits under a
    // TRACE layer, and for comNr 123 only "12" enters the log file name.
    return trace ? "TRACE:TAVIK0KTrace" + n.left(2) + ".LOG/" + link : link;
}

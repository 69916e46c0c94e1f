#pragma once
// IPv4 addresses and port numbers as the user types them into the settings
// pages, brought to the form the loggers and the links take.
#include <QByteArray>

// "a.b.c.d", with ":port" when WithPort is set and the text had one.
QByteArray NormalizeIPAdr(const QByteArray& text, bool WithPort);
// A host name stays as typed (trimmed); a text of digits, dots and colons
// only is normalised as an address with port.
QByteArray NormalizeIPAdrOrName(const QByteArray& text);

// Whether a text names a logger as the links take it: empty, or an IPv4
// address (four numbers 0..255) or a host name (letters, digits, "-", "_",
// dots between non-empty labels), each with an optional ":port" (1..65535).
bool ValidIPAdrOrName(const QByteArray& text);

// The port number a text gives: the default when it is no number, clamped to
// 1..65535 unless both number and default are 0 (0 meaning "none").
int PortNrCheck(const QByteArray& text, int defaultNr);

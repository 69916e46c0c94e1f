#pragma once
// Protocol logging of the logger byte-stream ports: log lines only in the
// service mode; received and sent texts go to the main window's logs and,
// in the service mode, to the communication log file.
#include <QByteArray>
#include <QString>

void PortServiceLogLine(const QString& text);
void PortLogReceived(const QByteArray& bytes);
void PortLogSent(const QByteArray& bytes);

// The four-digit access code of a firmware command ("OXU+1234", or "sup 1234"
// on its way to the bootloader) as stars, for logs and status texts.
QString MaskFirmwareAccessCode(const QString& text);

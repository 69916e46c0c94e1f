#pragma once
// The channel exchange identifiers of the ZAV-ML data format, as the
// station block keeps them: records of the channel number (4 characters),
// CR, one kind character ('0' stored, '1' instantaneous, '2' observer), CR,
// the identifier, CR.
#include <QByteArray>
#include <QVector>
#include <memory>

struct TXchIDRecord
{
    QByteArray Nr;
    char Kind = 0;
    QByteArray ID;
};

// Every record of the text in order, duplicates included; a rest shorter
// than a record is dropped.
QVector<TXchIDRecord> ParseXchIDRecords(QByteArray text);

// The main window's station page host (exchange-ID tree, coordinates,
// tab help), installed while the main window lives.
class TFrmLP;
class TSystemPageHost;
std::unique_ptr<TSystemPageHost> CreateMainWindowSystemPageHost(TFrmLP& window);

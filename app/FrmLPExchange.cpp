// Exchange with the data-management software (configurations handed over
// for editing and sent back) and configuration files dropped on the window.
#include "app/FrmLP.h"
#include "app/HostConfigExchange.h"
#include "app/ProgramStart.h"
#include "app/SmallDialogs.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/XmlText.h"
#include "config/SystemFunc.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QTimeEdit>
#include <QUrl>

void TFrmLP::StartExchangeServer()
{
    // The server is created once and routes each received message to WMCopyData, whose return
    // value goes back to the sender. Listen runs on every call.
    if (!exchangeServer_)
        exchangeServer_ = std::make_unique<THostExchangeServer>(
            [this](quint32 dwData, const QByteArray& bytes) { return WMCopyData(dwData, bytes); });
    exchangeServer_->Listen(ExchangeSocketPath(QString::fromLatin1(TavikExchangeSocketName)));
}

// ---- receiving ----

quint32 TFrmLP::WMCopyData(quint32 dwData, const QByteArray& message)
{
    restartIdleCountdown();
    // With an empty tree, stale change flags are dropped so that no prompt appears.
    if (!FuncTreeNodes.GetFirstNode())
        BrixConfigChanged = BrixParamsChanged = false;
    // If the user keeps the unsaved changes, 0 is returned to the sender and the stored origin
    // fields stay as they were.
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return 0;
    // The origin fields are cleared before parsing. A message without STATIONID therefore leaves
    // all of them empty.
    Jx3netStationID.clear();
    Jx3netWorkspace.clear();
    Jx3netFilename.clear();
    Jx3netFileDatetime.clear();

    QByteArray text = message, envelope, value;
    // The sender counts the terminating zero byte.
    if (text.endsWith('\0'))
        text.chop(1);
    XMLExtractTag("EDITCONFIG", text, false, envelope);
    if (envelope.isEmpty()) {
        DialogService().ShowMessage(QStringLiteral("Call by Solvyn 3: no EDITCONFIG found"));
        return 0;
    }
    XMLExtractTag("STATIONID", envelope, false, value);
    if (value.isEmpty()) {
        DialogService().ShowMessage(QStringLiteral("Call by Solvyn 3: no STATIONID found"));
        return 0;
    }
    Jx3netStationID = value;
    struct
    {
        const char* tag;
        QByteArray* field;
    } const optional[] = {
        {"WS", &Jx3netWorkspace}, {"FILENAME", &Jx3netFilename}, {"FILEDATETIME", &Jx3netFileDatetime}};
    // A missing optional tag leaves its field cleared from above.
    for (const auto& [tag, field] : optional) {
        XMLExtractTag(tag, envelope, false, value);
        if (!value.isEmpty())
            *field = value;
    }
    QByteArray config;
    XMLExtractTag("BINARYCONFIG", envelope, false, config);
    // Without a configuration the station ID is cleared as well, so the File menu then offers
    // creating a station instead of writing back.
    if (config.isEmpty()) {
        Jx3netStationID.clear();
        DialogService().ShowMessage(QStringLiteral("Call by Solvyn 3: no BINARYCONFIG found"));
        return 0;
    }

    const QString temp = DataDir + QStringLiteral("TAVIK0$tmpConfigFile.bin");
    QSaveFile f(temp);
    // Opening, writing all bytes and committing must each succeed, or the import does not run.
    if (!f.open(QIODevice::WriteOnly) || f.write(config) != config.size() || !f.commit()) {
        MessageDlgLang(LangTextSubst1(5331, temp), mtError, mbOK, 0);
        return 0;
    }
    // The origin fields are copied before the import and put back after it. This way they keep the
    // values of this message whatever the import does to them.
    const QByteArray origin[4] = {Jx3netStationID, Jx3netWorkspace, Jx3netFilename, Jx3netFileDatetime};
    ImportFileName = temp;
    MnuImportKonfigClick(nullptr);
    Jx3netStationID = origin[0];
    Jx3netWorkspace = origin[1];
    Jx3netFilename = origin[2];
    Jx3netFileDatetime = origin[3];
    ActiveFunctionDispParams();
    ImportFileName.clear();
    // Returning dwData tells the sender the configuration was taken. Every early exit returns 0.
    return dwData;
}

// ---- sending ----

void TFrmLP::MnuExportKonfigJx3netClick()
{
    restartIdleCountdown();
    if (!FuncTreeNodes.GetFirstNode())
        return;
    // The local file is written before it is read back below. If that fails, nothing is sent.
    if (!WriteConfigBin(false))
        return;
    const TSystemFunc* station = stationBlock();
    // The station block's number goes into STATIONID, or nothing if there is no station block.
    QByteArray body = "<STATIONID>" + (station ? station->Nr : QByteArray()) + "</STATIONID>";
    // Without a station ID from an earlier message, only STATIONID is sent and there is no
    // confirmation dialog. With one, the workspace, the file name and its time when known, and a
    // confirmation follow.
    if (!Jx3netStationID.isEmpty()) {
        body += "<WS>" + Jx3netWorkspace + "</WS>";
        if (!Jx3netFilename.isEmpty())
            body += "<FILENAME>" + Jx3netFilename + "</FILENAME><FILEDATETIME>" + Jx3netFileDatetime +
                    "</FILEDATETIME>";
        TConfirmCommandForm& confirm = *ConfirmCommandForm;
        confirm.Label1->setText(
            LanguageOffset == 0
                ? QStringLiteral("Soll Solvyn 3 net ein Kommando zum Update des Korvo auf diese "
                                 "Konfiguration generieren?")
                : QStringLiteral(
                      "Should Solvyn 3 net generate a command to update the Korvo to this configuration?"));
        // Declining cancels the whole send, not only the command.
        if (confirm.exec() != mrYes) {
            FocusFuncTree();
            return;
        }
        body += "<CREATECMD>true</CREATECMD>";
        // The command time is the picked date and time as fourteen digits, from the year down to
        // the seconds.
        if (confirm.StartDateCheckBox->isChecked())
            body += "<CMDTIME>" +
                    QDateTime(confirm.DatePicker->date(), confirm.TimePicker->time())
                        .toString(QStringLiteral("yyyyMMddHHmmss"))
                        .toLatin1() +
                    "</CMDTIME>";
    }
    const QString peer = ExchangeSocketPath(QString::fromLatin1(Solvyn3SocketName));
    // The peer is checked before the file is read, so nothing is built for a peer that is gone.
    if (!CopyDataPeerListening(peer)) {
        MessageDlgLang(QStringLiteral("Solvyn 3 (net) is no more active!"), mtError, mbOK, 0);
        FocusFuncTree();
        return;
    }
    QFile local(localConfigFile());
    // An unreadable local file still sends the message, with an empty BINARYCONFIG.
    const QByteArray bytes = local.open(QIODevice::ReadOnly) ? local.readAll() : QByteArray();
    const QByteArray message = "<EDITEDCONFIG><DEVICETYPE>ZAV Korvo</DEVICETYPE>" + body + "<BINARYCONFIG>" +
                               bytes + "</BINARYCONFIG></EDITEDCONFIG>" + QByteArray(1, '\0');
    quint32 result = 0;
    // Only a returned 1 counts as accepted. A failed send and any other value each show their own
    // error.
    if (!SendCopyData(peer, 1, message, result))
        MessageDlgLang(QStringLiteral("Solvyn 3 (net) is no more active!"), mtError, mbOK, 0);
    else if (result != 1)
        MessageDlgLang(QStringLiteral("Solvyn 3 (net) has NOT accepted this configuration!"), mtError, mbOK,
                       0);
    FocusFuncTree();
}

void TFrmLP::MnuDateiClick()
{
    auto* item = Ctl<QAction>("MnuExportKonfigJx3net");
    if (!item)
        return;
    // Evaluated each time the menu opens: the item appears only for type 28 and only while the
    // peer listens.
    item->setVisible(DeviceType28Flag &&
                     CopyDataPeerListening(ExchangeSocketPath(QString::fromLatin1(Solvyn3SocketName))));
    if (Jx3netStationID.isEmpty())
        item->setText(LanguageOffset == 0 ? QStringLiteral("Station in Solvyn 3 anlegen/ändern")
                                          : QStringLiteral("Create/change station in Solvyn 3"));
    else
        item->setText(LanguageOffset == 0 ? QStringLiteral("Konfiguration an Solvyn 3 net zurückschreiben")
                                          : QStringLiteral("Write back configuration to Solvyn 3 net"));
}

// ---- dropped files ----

void TFrmLP::WMDropFiles(const QStringList& paths)
{
    restartIdleCountdown();
    // Only the first dropped path is used.
    if (paths.isEmpty())
        return;
    const QString path = paths.first();
    // The type comes from the last four characters in any case. For example, "a.bin" imports a
    // configuration, while "a.xml" imports a template only with DeviceType28Flag set.
    const QString ext = path.right(4).toUpper();
    if (ext == QLatin1String(".BIN"))
        ImportDroppedConfig(path);
    else if (ext == QLatin1String(".XML") && DeviceType28Flag)
        ImportDroppedTemplate(path);
    else
        MessageDlgLang(QStringLiteral("Unknown file type!"), mtError, mbOK, 0);
}

void TFrmLP::ImportDroppedConfig(const QString& path)
{
    restartIdleCountdown();
    // Uses the same discard prompt as a received configuration.
    if (!FuncTreeNodes.GetFirstNode())
        BrixConfigChanged = BrixParamsChanged = false;
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    if (path.isEmpty())
        return;
    // A dropped file counts as saved, unlike a menu import.
    ImportConfigFile(path, true);
}

void TFrmLP::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL is accepted on enter. Paths that are not local files are dropped at the drop itself,
    // and an empty list only restarts the idle countdown.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        TFrmLPBase::dragEnterEvent(event);
}

void TFrmLP::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        TFrmLPBase::dropEvent(event);
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    WMDropFiles(paths);
}

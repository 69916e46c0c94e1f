// The sensor page's command rows at work: Get and Set runs, cyclic runs with
// their interval, value exchanges, measurements with service request, CRC
// and metadata, and the value list with its export.
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SDI12IO.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/BinaryParameterFrame.h"
#include "sensortool/ui/ParameterQueryForm.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "sensortool/ui/SmallForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// Indices into the language text table, passed to GetLanguageText, SetLangTag and SetColumnTags;
// the numbers only select texts.
constexpr int CancelText = 8;
constexpr int MeasuringCaptionText = 12;
constexpr int UnknownText = 13;
constexpr int MeasuringTitleText = 66;
constexpr int NameColumnText = 80;
constexpr int ValueColumnText = 81;
constexpr int DescriptionColumnText = 82;
constexpr int CommandSentText = 83;
constexpr int TimeText = 84;
constexpr int MeasurementFailedText = 95;
constexpr int BucketTypeText = 193;
constexpr int NextIntervalText = 737;
constexpr int ShefCodeText = 969;
constexpr int UnitText = 968;
constexpr int FieldText = 970;
constexpr int ClearText = 934;
constexpr int ExportText = 76; // "Export to text file"
// The value list's columns that are always there: name, value and description. InsertValueRow
// appends metadata columns after them.
constexpr int FirstFixedColumns = 3;
// The rows' fixed part: separator, time and command.
constexpr int BlockHeaderRows = 3;

// Plain and CRC measurements share the wait-for-service-request and value-retrieval path in
// RunMeasurement.
bool IsMeasurementType(quint8 type)
{
    return type == ctMeasurement || type == ctMeasurementCrc;
}

// A text shown in the list: what came from the sensor is single-byte text.
QString Shown(const QByteArray& bytes)
{
    return FromAnsi(bytes);
}
} // namespace

// Accepts only ASCII digits and letters, so '3' or 'b' pass while '?' or a space fail.
// RunValueCommand checks with it before taking over a new address.
bool IsSdi12AddressChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The list starts with the three fixed columns. The two buttons sit on the value tab and are wired
// to clearing and exporting the list.
void TSDIDeviceFrame::BuildValueListControls()
{
    ValueListView->setColumnCount(FirstFixedColumns);
    SetColumnTags(ValueListView, {NameColumnText, ValueColumnText, DescriptionColumnText});
    TranslateListViewColumns(ValueListView);
    ClearListButton = new QPushButton(ValueTabSheet);
    ClearListButton->setObjectName(QStringLiteral("ClearListButton"));
    SetLangTag(ClearListButton, ClearText);
    ClearListButton->resize(120, 25);
    ExportToFileButton = new QPushButton(ValueTabSheet);
    ExportToFileButton->setObjectName(QStringLiteral("ExportToFileButton"));
    SetLangTag(ExportToFileButton, ExportText);
    ExportToFileButton->resize(120, 25);
    connect(ClearListButton, &QPushButton::clicked, this, &TSDIDeviceFrame::ClearListButtonClick);
    connect(ExportToFileButton, &QPushButton::clicked, this, &TSDIDeviceFrame::ExportToFileButtonClick);
}

// Each lambda captures its own button, so the shared handlers can find the row again through
// FindRowCommand. Controls that a row lacks are skipped.
void TSDIDeviceFrame::ConnectRowControls(TCommand& command)
{
    if (QAbstractButton* b = command.CommandButton)
        connect(b, &QAbstractButton::clicked, this, [this, b] { CommandButtonClick(b); });
    if (QAbstractButton* b = command.GetCheckBox)
        connect(b, &QAbstractButton::clicked, this, [this, b] { GetCheckBoxClick(b); });
    if (QAbstractButton* b = command.SetCheckBox)
        connect(b, &QAbstractButton::clicked, this, [this, b] { SetCheckBoxClick(b); });
}

// Searches the groups in a fixed order and returns the first row that owns the control, or null
// when none does. Missing groups are skipped, and the firmware group is searched only when
// withFirmware is set.
TCommand* TSDIDeviceFrame::FindRowCommand(const QObject* control, bool withFirmware) const
{
    for (TCommandGroup* group : {Model.Basic.get(), Model.Extended.get(), Model.Service.get(),
                                 Model.Calibration.get(), withFirmware ? Model.Firmware.get() : nullptr}) {
        if (!group)
            continue;
        if (TCommand* command = group->FindCommandByControl(control))
            return command;
    }
    return nullptr;
}

void TSDIDeviceFrame::LogLine(const QString& text)
{
    MainLogLine(text);
}

void TSDIDeviceFrame::CommandButtonClick(QAbstractButton* button)
{
    // Cleared first, so a cancel left over from an earlier run does not stop this one at once.
    CancelRequested = false;
    if (!button)
        return;
    button->setEnabled(false);
    // Re-enabled however the run ends.
    const QPointer<QAbstractButton> guard(button);
    const auto enableAgain = qScopeGuard([guard] {
        if (guard) {
            guard->setEnabled(true);
            guard->repaint();
        }
    });

    TCommand* command = FindRowCommand(button, true);
    if (!command)
        return;
    // Firmware rows skip the Get/Set logic. After the update the step display is reset and the
    // version is read again, which also refreshes the device label.
    if (command->CommandType == ctFirmware) {
        RunFirmwareUpdate(command, command->GetBootloaderOption());
        ShowFirmwareStep(GetLanguageText(45), Qt::white);
        ReadFirmwareVersion();
        return;
    }

    // Only a checked Get box with an interval of at least one second makes the run cyclic.
    // RepeatCount 3 gives three passes, RepeatCount 0 repeats until CancelRequested is set, and a
    // run that is not cyclic does one pass.
    const bool getChecked = command->GetCheckBox && command->GetCheckBox->isChecked();
    int loops = 1;
    bool cyclic = false;
    bool endless = false;
    if (getChecked && command->RepeatInterval >= 1) {
        cyclic = true;
        if (command->RepeatCount != 0) {
            loops = command->RepeatCount;
            CancelRequested = false;
        } else {
            endless = true;
        }
    }
    while ((loops > 0 || endless) && !CancelRequested) {
        for (const auto& sub : command->GetCommands) {
            // Confirmed is cleared on every pass, so a subcommand with a message asks again before
            // each pass.
            sub->Confirmed = false;
            RunSubCommand(*command, sub.get());
        }
        // The interval wait follows every measurement pass, the last one included; value rows
        // repeat without waiting.
        if (IsMeasurementType(command->CommandType) && cyclic && !CancelRequested)
            WaitForInterval(command->RepeatInterval);
        if (loops > 0)
            --loops;
        if (CancelRequested || !cyclic)
            break;
    }

    // Set subcommands run once, after the Get loop. When both boxes are checked, the Set box is
    // then unchecked, so a further click only reads.
    if (command->SetCheckBox && command->SetCheckBox->isChecked()) {
        for (const auto& sub : command->SetCommands)
            RunSubCommand(*command, sub.get());
        if (command->GetCheckBox && command->GetCheckBox->isChecked())
            command->SetCheckBox->setChecked(false);
    }
}

// ctBoth rows choose per subcommand by its Kind, and other command types do nothing here.
// Measurements started here always ask for metadata and list output.
void TSDIDeviceFrame::RunSubCommand(TCommand& command, TSubCommand* sub)
{
    switch (command.CommandType) {
    case ctValue:
        RunValueCommand(sub);
        break;
    case ctMeasurement:
    case ctMeasurementCrc:
        RunMeasurement(sub, command.CommandType, true, true);
        break;
    case ctBoth:
        if (sub->Kind == ctValue)
            RunValueCommand(sub);
        else if (IsMeasurementType(sub->Kind))
            RunMeasurement(sub, sub->Kind, true, true);
        break;
    default:
        break;
    }
}

// Polls every 100 ms until a cancel is requested or the form's count reaches zero, then closes the
// form before the next pass.
void TSDIDeviceFrame::WaitForInterval(int seconds)
{
    std::unique_ptr<TWaitForm> wait = MakeWaitDialog(seconds, GetLanguageText(NextIntervalText),
                                                     GetLanguageText(NextIntervalText), QStringLiteral("OK"));
    wait->SetMessage(QString::number(seconds));
    while (!CancelRequested && wait->Count() > 0)
        DelayMs(100);
    wait->CloseWait();
}

// Returns the form already counting down and shown. The caller owns it and closes it with
// CloseWait.
std::unique_ptr<TWaitForm> TSDIDeviceFrame::MakeWaitDialog(int seconds, const QString& caption,
                                                           const QString& title, const QString& cancelCaption)
{
    auto wait = std::make_unique<TWaitForm>(this);
    wait->SetCount(seconds);
    wait->SetMessage(QString::number(seconds));
    wait->SetCaption(caption);
    wait->SetTitle(title);
    wait->SetCancelCaption(cancelCaption);
    // Over the section column, its bottom just above the page's bottom.
    const int width = std::max(100, MenuPanel->width() - 50);
    const int height = 150;
    wait->setFixedSize(width, height);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int menuLeft = MenuPanel->mapTo(this, QPoint(0, 0)).x();
    // A menu panel 300 pixels wide gives a form width of 250 and a left edge 150 - 125 = 25 pixels
    // into the panel; the bottom sits 5 pixels above the frame's bottom.
    wait->move(origin.x() + menuLeft + MenuPanel->width() / 2 - width / 2,
               origin.y() + this->height() - height - 5);
    wait->StartCountdown();
    wait->ShowWait();
    return wait;
}

void TSDIDeviceFrame::GetCheckBoxClick(QAbstractButton* box)
{
    SyncRowBoxes(box, true);
}

void TSDIDeviceFrame::SetCheckBoxClick(QAbstractButton* box)
{
    SyncRowBoxes(box, false);
}

// A row's Get and Set boxes choose between reading and writing.
void TSDIDeviceFrame::SyncRowBoxes(QAbstractButton* box, bool getChanged)
{
    // Text command rows are searched first, without the firmware group. If none matches, each
    // binary group whose Get or Set box (chosen by getChanged) is the clicked box is synchronised.
    if (TCommand* command = FindRowCommand(box, false)) {
        command->SyncGetSetCheckBoxes(getChanged);
        return;
    }
    for (const auto& group : Model.BinaryGroups) {
        TBinaryCommand* binary = group->BinaryCommand.get();
        if (binary && (getChanged ? binary->GetCheckBox : binary->SetCheckBox) == box)
            binary->SyncGetSetCheckBoxes(getChanged);
    }
}

// Clears the list, finds the section whose content holds the button and runs its rows through
// CommandButtonClick: every row in the basic section, but only Get-checked rows in the extended
// and service sections. Only the first matching section runs, and the calibration and firmware
// sections are not in the list.
void TSDIDeviceFrame::HandleAllCommandButtonClick(QAbstractButton* button)
{
    ValueListView->clear();
    const std::pair<TSectionId, TCommandGroup*> sections[] = {
        {sBasic, Model.Basic.get()}, {sExtended, Model.Extended.get()}, {sService, Model.Service.get()}};
    for (const auto& [id, group] : sections) {
        if (!group || !Sections[id].Content->isAncestorOf(button))
            continue;
        for (const auto& command : group->Commands) {
            if (id != sBasic && !(command->GetCheckBox && command->GetCheckBox->isChecked()))
                continue;
            if (command->CommandButton)
                CommandButtonClick(command->CommandButton);
        }
        return;
    }
}

// Without parameters the command is just the prefix; otherwise a modal form asks for the values.
// The string "ERROR" is a sentinel that each caller checks for before sending.
QByteArray TSDIDeviceFrame::BuildCommandString(TSubCommand* sub)
{
    if (sub->Parameters.empty())
        return sub->Prefix;
    TParameterQueryForm form(this);
    form.InitQuery(sub->DisplayName(), sub);
    for (const auto& parameter : sub->Parameters)
        form.AddParameter(parameter.get());
    form.exec();
    if (form.ParameterString == "ERROR")
        return "ERROR";
    return sub->CommandText(form.ParameterString);
}

// Returns the answer with any echoed prefix removed. It returns "ERROR" when sending fails and an
// empty array when the user cancels the message or the parameter form.
QByteArray TSDIDeviceFrame::RunValueCommand(TSubCommand* sub)
{
    if (!sub->ValuesInitialised)
        sub->ResetValues();
    if (sub->HasMessage &&
        ShowTranslatedMessageDialog(sub->GetMessageText(), mtConfirmation, mbOK | mbCancel) != mrOk)
        return {};
    const QByteArray command = BuildCommandString(sub);
    if (command == "ERROR")
        return {};
    const QByteArray address = Address.toLatin1();
    // Only used for display, since address and command go to SendSDICommand separately. Address
    // "0" and command "I" give "0I!".
    const QByteArray sent = address + command + '!';
    QByteArray answer;
    const bool ok = connection_ && connection_->SendSDICommand(command, answer, address);
    if (!ok) {
        ShowValueAnswer("ERROR", sub, sent);
        return "ERROR";
    }
    answer = sub->RemoveEchoedPrefix(answer);
    ShowValueAnswer(answer, sub, sent);
    // An answer of "3" to the "A" command makes every later command on this page go to address 3.
    if (sub->Prefix == "A") {
        // Only one address character is taken over: a garbled answer would
        // send every later command to a sensor that is not there.
        const QString newAddress = Shown(answer);
        if (newAddress.size() == 1 && IsSdi12AddressChar(newAddress.at(0))) {
            Address = newAddress;
            ShowTranslatedMessageDialog(QStringLiteral("Addresse wurde geändert auf: ") + Address,
                                        mtInformation, mbOK);
        } else {
            LogLine(QStringLiteral("Address not changed, answer: ") + newAddress);
        }
    }
    return answer;
}

// Returns true only when at least as many values arrived as the sensor announced and no cancel was
// requested. Without a connection, waitMs and valueCount stay zero, so the failure branch runs and
// RetrieveValues is never reached.
bool TSDIDeviceFrame::RunMeasurement(TSubCommand* sub, quint8 commandType, bool withMetadata, bool showInList)
{
    if (!sub)
        return false;
    if (!sub->ValuesInitialised)
        sub->ResetValues();
    const QByteArray command = BuildCommandString(sub);
    if (command == "ERROR")
        return false;
    // Calls that leave Confirmed set ask only once. A refused message sets CancelRequested, which
    // also ends a cyclic run.
    if (sub->HasMessage && !sub->Confirmed) {
        if (ShowTranslatedMessageDialog(sub->GetMessageText(), mtConfirmation, mbOK | mbCancel) != mrOk) {
            CancelRequested = true;
            return false;
        }
        sub->Confirmed = true;
    }
    const QByteArray address = Address.toLatin1();
    const QByteArray sent = address + command + '!';
    bool result = false;
    qint32 valueCount = 0;
    const qint32 waitMs = connection_ ? connection_->StartMeasurement(command, valueCount, address) : 0;
    // The countdown shows whole seconds, so 2500 ms shows 2. The form closes once
    // WaitForServiceRequest returns.
    if (waitMs > 0) {
        std::unique_ptr<TWaitForm> wait = MakeWaitDialog(
            waitMs / 1000, GetLanguageText(MeasuringCaptionText),
            DeviceType + u' ' + GetLanguageText(MeasuringTitleText) + u'(' + Shown(command) + u')',
            GetLanguageText(CancelText));
        connection_->WaitForServiceRequest(waitMs, address);
        wait->CloseWait();
    }
    const bool withCrc = commandType == ctMeasurementCrc;
    QStringList values;
    bool crcOk = false;
    if (valueCount > 0)
        crcOk = connection_->RetrieveValues(valueCount, values, withCrc, address);
    // Values the sensor announced but did not send leave the old ones in
    // place: a chart would take them for a new measurement.
    if (valueCount > 0 && values.size() >= valueCount) {
        // Stored first, so that values beyond the defined answers can take their info too.
        for (int i = 0; i < values.size(); ++i)
            sub->SetValue(i, values[i].toLatin1());
        // Metadata is requested only when SDI12Version is above 13, with one command per value:
        // prefix "M" and value 2 give "IM_002". With CRC, the answer loses its semicolons and line
        // ends and is tagged with the CRC outcome, which InsertValueRow then shows as one more
        // field column.
        if (withMetadata && SDI12Version > 13) {
            for (int n = 1; n <= values.size(); ++n) {
                const QByteArray metaCommand =
                    'I' + sub->Prefix + '_' + QByteArray::number(n).rightJustified(3, '0');
                QByteArray answer;
                if (withCrc) {
                    QByteArray crc;
                    const bool ok = connection_->SendSDICommandCRC(metaCommand, answer, crc, address);
                    answer.replace(";", "");
                    answer.replace("\r\n", "");
                    sub->SetValueInfo(n - 1, answer + (ok ? ",CRC OK" : ",CRC FAIL") + "\r\n");
                } else if (connection_->SendSDICommand(metaCommand, answer, address)) {
                    sub->SetValueInfo(n - 1, answer);
                }
            }
        }
        // With CRC, the status becomes the extra CRC row that follows the values.
        if (showInList) {
            if (withCrc)
                sub->SetStatusValue({}, crcOk);
            ShowMeasurementValues(sub, sent);
        }
        result = true;
    } else {
        ShowTranslatedMessageDialog(GetLanguageText(MeasurementFailedText), mtError, mbOK);
        CancelRequested = true;
    }
    if (CancelRequested) {
        // Stops a measurement the sensor may still be running.
        SDI12SendBreak(20);
        // A cancel turns even a complete measurement into a false result.
        result = false;
    }
    return result;
}

// The separator goes in at the top, so each new block appears above the older ones: separator at
// row 0, time at row 1, command at row 2, and values from row 3 on.
void TSDIDeviceFrame::InsertSeparatorRow()
{
    auto* item = new QTreeWidgetItem({QStringLiteral(" "), QStringLiteral("."), QStringLiteral("-")});
    const QColor grey(128, 128, 128);
    for (int c = 0; c < ValueListView->columnCount(); ++c) {
        item->setBackground(c, grey);
        item->setForeground(c, grey);
    }
    ValueListView->insertTopLevelItem(0, item);
}

void TSDIDeviceFrame::InsertTimeRow()
{
    ValueListView->insertTopLevelItem(
        1, new QTreeWidgetItem({GetLanguageText(TimeText), QDateTime::currentDateTime().toString(
                                                               QStringLiteral("dd.MM.yyyy hh:mm:ss"))}));
}

void TSDIDeviceFrame::InsertCommandRow(const QByteArray& sentText)
{
    ValueListView->insertTopLevelItem(
        2, new QTreeWidgetItem({GetLanguageText(CommandSentText), Shown(sentText)}));
}

// Hidden subcommands leave the list untouched. The answer fields take their names from Answers, in
// the same order.
void TSDIDeviceFrame::ShowValueAnswer(const QByteArray& answer, TSubCommand* sub, const QByteArray& sentText)
{
    if (sub->Hidden)
        return;
    InsertSeparatorRow();
    InsertTimeRow();
    InsertCommandRow(sentText);
    const QList<QByteArray> values = sub->SplitAnswer(answer);
    for (int i = 0; i < values.size(); ++i) {
        InsertValueRow(i + BlockHeaderRows, sub->Answers[size_t(i)]->DisplayName(), {},
                       sub->GetValueDisplayText(i), Shown(values[i]));
    }
}

// Shows ValueCount values. Values beyond the defined Answers are listed as unknown with "N/A", and
// an empty defined value shows "ERROR". With ValueCount 2, the CRC row lands at row 5.
void TSDIDeviceFrame::ShowMeasurementValues(TSubCommand* sub, const QByteArray& sentText)
{
    InsertSeparatorRow();
    InsertTimeRow();
    InsertCommandRow(sentText);
    const int count = sub->ValueCount;
    for (int i = 0; i < count; ++i) {
        QString raw = Shown(sub->GetValue(i));
        if (i >= int(sub->Answers.size())) {
            if (raw.isEmpty())
                raw = GetLanguageText(UnknownText);
            InsertValueRow(i + BlockHeaderRows, GetLanguageText(UnknownText), {}, QStringLiteral("N/A"), raw);
            continue;
        }
        if (raw.isEmpty())
            raw = QStringLiteral("ERROR");
        InsertValueRow(i + BlockHeaderRows, sub->Answers[size_t(i)]->DisplayName(), sub->GetValueInfo(i),
                       sub->GetValueDisplayText(i), raw);
    }
    if (sub->HasStatusValue()) {
        InsertValueRow(count + BlockHeaderRows, QStringLiteral("CRC"), {}, QStringLiteral("CRC"),
                       sub->GetStatusFlag() ? QStringLiteral("CRC OK") : QStringLiteral("CRC FAIL"));
    }
}

// The item's columns are name, raw and display, so raw fills the value column and display fills
// the description column. Rows whose raw text contains "Fehler" are red and those with the bucket
// type text are orange, in the fixed columns only. The index is clamped to the list's length.
void TSDIDeviceFrame::InsertValueRow(int index, const QString& name, const QByteArray& info,
                                     const QString& display, const QString& raw)
{
    auto* item = new QTreeWidgetItem({name, raw, display});
    if (raw.contains(QStringLiteral("Fehler"))) {
        for (int c = 0; c < FirstFixedColumns; ++c) {
            item->setBackground(c, QColor(255, 0, 0));
            item->setForeground(c, Qt::black);
        }
    } else if (raw.contains(GetLanguageText(BucketTypeText))) {
        for (int c = 0; c < FirstFixedColumns; ++c) {
            item->setBackground(c, QColor(255, 200, 0));
            item->setForeground(c, Qt::black);
        }
    }
    ValueListView->insertTopLevelItem(std::min(index, ValueListView->topLevelItemCount()), item);
    if (info.isEmpty())
        return;
    // Info is split on commas after a leading comma, line ends and semicolons are removed:
    // ",RP,mm\r\n" puts "RP" in column 3 and "mm" in column 4. Missing columns are added on
    // demand, captioned SHEF code, then unit, then numbered field texts, so a third field goes
    // into column 5 headed with the field text and 3.
    QByteArray fields = info;
    if (fields.startsWith(','))
        fields.remove(0, 1);
    fields.replace("\r\n", "");
    fields.replace(";", "");
    const QList<QByteArray> lines = fields.split(',');
    QList<int> tags = ColumnTags(ValueListView);
    for (int k = 0; k < lines.size(); ++k) {
        if (ValueListView->columnCount() < k + 4) {
            const int tag = k == 0 ? ShefCodeText : k == 1 ? UnitText : FieldText;
            const QString caption =
                k < 2 ? GetLanguageText(tag) : GetLanguageText(tag) + u' ' + QString::number(k + 1);
            ValueListView->setColumnCount(k + 4);
            ValueListView->headerItem()->setText(k + 3, caption);
            tags.append(tag);
            SetColumnTags(ValueListView, tags);
        }
        item->setText(k + 3, Shown(lines[k]));
    }
    // Reached only when metadata columns were filled. It repaints, processes pending events and
    // resizes the frame for the wider list.
    repaint();
    QCoreApplication::processEvents();
    FrameResize();
}

// Cutting the column tags back to the first three lets later measurements create the metadata
// columns again with fresh captions.
void TSDIDeviceFrame::ClearListButtonClick()
{
    ValueListView->clear();
    ValueListView->setColumnCount(FirstFixedColumns);
    SetColumnTags(ValueListView, ColumnTags(ValueListView).mid(0, FirstFixedColumns));
    FrameResize();
}

// Each row is written as all its columns, each followed by two tabs, converted with ToAnsi and
// ended by CRLF. QSaveFile writes to a temporary file and replaces the target only on commit, so a
// failed write leaves an existing file as it was.
void TSDIDeviceFrame::ExportToFileButtonClick()
{
    const QString fileName = DialogService().SaveFileName(QString(), QStringLiteral("Export.txt"),
                                                          QStringLiteral("Text files (*.txt)"));
    if (fileName.isEmpty())
        return;
    QByteArray text;
    for (int i = 0; i < ValueListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ValueListView->topLevelItem(i);
        QString line = item->text(0) + QStringLiteral("\t\t");
        for (int c = 1; c < ValueListView->columnCount(); ++c)
            line += item->text(c) + QStringLiteral("\t\t");
        text += ToAnsi(line) + "\r\n";
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowExportFailed(fileName, file.errorString());
    }
}

// Finds the binary group whose command name equals the button's caption (the last match wins) and
// hides the value list. The current tab is renamed to the caption, and reading runs before writing
// when both boxes are checked.
void TSDIDeviceFrame::BinaryCommandButtonClick(QAbstractButton* button)
{
    repaint();
    ValueListView->hide();
    TCommandGroup* group = nullptr;
    for (const auto& g : Model.BinaryGroups) {
        if (g->BinaryCommand && QString::fromLatin1(g->BinaryCommand->Name) == button->text())
            group = g.get();
    }
    if (!group)
        return;
    TBinaryCommand* command = group->BinaryCommand.get();
    const bool get = command->GetCheckBox && command->GetCheckBox->isChecked();
    const bool set = command->SetCheckBox && command->SetCheckBox->isChecked();
    if (get) {
        FrameResize();
        repaint();
    }
    button->setEnabled(false);
    const QPointer<QAbstractButton> guard(button);
    const auto enableAgain = qScopeGuard([guard] {
        if (guard)
            guard->setEnabled(true);
    });
    QCoreApplication::processEvents();
    if (const int index = DisplayPageControl->currentIndex(); index >= 0)
        DisplayPageControl->setTabText(index, button->text());
    if (!BinaryPage)
        return;
    if (get)
        BinaryPage->ReadFromSensor(command, Address.toLatin1());
    if (set)
        BinaryPage->WriteToSensor(command, Address.toLatin1());
}

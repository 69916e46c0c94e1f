/*
 * Shows one binary command's fields as grid rows (name, hex value, setting), moves the command's
 * block between sensor and fields, and saves or loads it as a .bca or text file. ShowBinaryCommand
 * sets the shared current_ and address_ and builds rowFields_, which maps grid rows to fields
 * because hidden fields get no row. A read from the sensor goes ReadFromSensor, ReadBlock, then an
 * XMODEM or a command-by-command transfer, then DecodeBlock and ShowFieldRow. Edits go from an
 * overlay line edit or combo box into ApplySetting, which changes the field and redraws its row.
 * The connection's progress callback is set only for the length of an XMODEM transfer.
 */
#include "sensortool/ui/BinaryParameterFrame.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace {
const QColor Silver(192, 192, 192);
const QColor LightBlue(166, 202, 240);
// Shown in both value columns while a field has no raw hex yet.
const QString HexPlaceholder = QStringLiteral(" - - - ");
const QString SettingPlaceholder = QStringLiteral("- - -");
const QString BcaFilter = QStringLiteral("Binary Configuration Files (*.bca *.BCA)");
const QString TxtFilter = QStringLiteral("ASCII Configuration Files (*.txt *.TXT);; All Files (*)");
const QString BcaFormatError =
    QStringLiteral("Binary calibration format not correct, could not read values!");
const QString TxtFormatError = QStringLiteral("Text configuration file not correct, could not read values!");
const QString WriteError = QStringLiteral("Fehler beim schreiben der Parameter!");

// The grid scrolls one line per wheel step.
class TBinaryStringGrid final : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    // Scrolls by rows instead of by pixels.
    void wheelEvent(QWheelEvent* event) override
    {
        // One wheel notch reports 120 units, so one notch up gives steps 1 and lowers the scroll
        // bar by one row. A smaller delta, as some touchpads send, divides to 0 and does not
        // scroll.
        const int steps = event->angleDelta().y() / 120;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
        // Accepted so the wheel event does not go on to the parent widget.
        event->accept();
    }
};

// Tells when its list closes.
class TInPlaceComboBox final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> OnCloseUp;

    // The base class closes the list first, so OnCloseUp runs after the pick has reached the combo
    // box.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (OnCloseUp)
            OnCloseUp();
    }
};

// A string field's padding bytes are NUL characters: what the user sees
// ends at the first of them.
QString VisibleSetting(const QString& setting)
{
    // For example "AB" followed by two NULs gives "AB". A string without a NUL is returned whole.
    const qsizetype end = setting.indexOf(QChar(u'\0'));
    return end < 0 ? setting : setting.left(end);
}

void ShowError(const QString& text)
{
    ShowTranslatedMessageDialog(text, mtError, mbOK);
}

// Adds the suffix only when the name has none: "cal" becomes "cal.bca", while "cal.dat" stays as
// it is.
QString WithSuffix(const QString& fileName, const QString& suffix)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + suffix : fileName;
}

// True when the text converts as hex. The converted bytes are thrown away.
bool IsBlockText(const QByteArray& text)
{
    QByteArray bytes;
    return ::HexToBytes(text, bytes);
}
} // namespace

TBinaryParameterFrame::TBinaryParameterFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("BinaryParameterFrame");
    // The start folder for file dialogs. Each .bca dialog and the text export store the chosen
    // file's folder here.
    folder_ = QDir::currentPath();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName("MainPanel");
    MainPanel->setAutoFillBackground(true);
    QPalette white = MainPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    MainPanel->setPalette(white);
    outer->addWidget(MainPanel);
    auto* layout = new QVBoxLayout(MainPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Three columns and no rows. Cells cannot be edited in place, because editing goes through the
    // overlay editors that BinaryStringGridClick positions.
    BinaryStringGrid = new TBinaryStringGrid(0, 3, MainPanel);
    BinaryStringGrid->setObjectName("BinaryStringGrid");
    BinaryStringGrid->verticalHeader()->hide();
    BinaryStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    BinaryStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BinaryStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BinaryStringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    BinaryStringGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    BinaryStringGrid->setPalette(white);
    BinaryStringGrid->hide();
    layout->addWidget(BinaryStringGrid, 1);
    // Only the new row and column are passed on; the previous cell is not needed.
    connect(BinaryStringGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { BinaryStringGridSelectCell(row, column); });
    connect(BinaryStringGrid, &QTableWidget::cellClicked, this,
            &TBinaryParameterFrame::BinaryStringGridClick);

    // A child of the viewport, so the viewport coordinates from visualItemRect place it directly
    // over a cell. The same holds for BinaryEdit below.
    auto* combo = new TInPlaceComboBox(BinaryStringGrid->viewport());
    combo->OnCloseUp = [this] { BinaryFieldComboBoxCloseUp(); };
    BinaryFieldComboBox = combo;
    BinaryFieldComboBox->setObjectName("BinaryFieldComboBox");
    BinaryFieldComboBox->hide();
    // The filter sees its focus-out events, which eventFilter turns into BinaryFieldComboBoxExit.
    BinaryFieldComboBox->installEventFilter(this);
    connect(BinaryFieldComboBox, &QComboBox::currentTextChanged, this,
            &TBinaryParameterFrame::BinaryFieldComboBoxChange);

    BinaryEdit = new QLineEdit(BinaryStringGrid->viewport());
    BinaryEdit->setObjectName("BinaryEdit");
    QPalette blue = BinaryEdit->palette();
    blue.setColor(QPalette::Base, LightBlue);
    BinaryEdit->setPalette(blue);
    BinaryEdit->hide();
    BinaryEdit->installEventFilter(this);
    connect(BinaryEdit, &QLineEdit::returnPressed, this, &TBinaryParameterFrame::BinaryEditKeyDown);

    BottomPanel = new QFrame(MainPanel);
    BottomPanel->setObjectName("BottomPanel");
    BottomPanel->setFixedHeight(100);
    layout->addWidget(BottomPanel);

    // Creates a bottom-panel button that carries a Tag property and calls its handler on click.
    auto button = [this](const char* name, int tag, void (TBinaryParameterFrame::*handler)()) {
        auto* b = new QPushButton(BottomPanel);
        b->setObjectName(name);
        b->setProperty("Tag", tag);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    BinaryCalibrationExportToASCIIButton =
        button("BinaryCalibrationExportToASCIIButton", 76,
               &TBinaryParameterFrame::BinaryCalibrationExportToASCIIButtonClick);
    BinaryCalibrationExportButton = button("BinaryCalibrationExportButton", 74,
                                           &TBinaryParameterFrame::BinaryCalibrationExportButtonClick);
    BinaryCalibrationImportFromASCIIButton =
        button("BinaryCalibrationImportFromASCIIButton", 77,
               &TBinaryParameterFrame::BinaryCalibrationImportFromASCIIButtonClick);
    BinaryCalibrationImportButton = button("BinaryCalibrationImportButton", 75,
                                           &TBinaryParameterFrame::BinaryCalibrationImportButtonClick);

    ProgressPanel = new QFrame(BottomPanel);
    ProgressPanel->setObjectName("ProgressPanel");
    auto* progressLayout = new QVBoxLayout(ProgressPanel);
    ProgressLabel = new QLabel(ProgressPanel);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressLabel->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(ProgressPanel);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setFixedHeight(20);
    ProgressBar->setTextVisible(false);
    progressLayout->addStretch();
    progressLayout->addWidget(ProgressLabel);
    progressLayout->addWidget(ProgressBar);
    progressLayout->addStretch();

    // Buttons are sized after translation, because their size hint depends on the translated text.
    // Each is at least 150 pixels wide.
    TranslateComponentTexts(this);
    for (QPushButton* b : {BinaryCalibrationExportToASCIIButton, BinaryCalibrationExportButton,
                           BinaryCalibrationImportFromASCIIButton, BinaryCalibrationImportButton})
        b->resize(qMax(150, b->sizeHint().width()), 30);
    // Nothing to export before a block was read.
    BinaryCalibrationExportToASCIIButton->setEnabled(false);
    BinaryCalibrationExportButton->setEnabled(false);
    // Lets eventFilter lay out the buttons again whenever the bottom panel changes size.
    BottomPanel->installEventFilter(this);
    ResetGrid();
}

// Only the Setting column can be edited. Any other column, or a row outside rowFields_, gives
// null, so a click on (0, 1) opens no editor.
TBinaryField* TBinaryParameterFrame::FieldOfCell(int row, int column) const
{
    if (column != 2 || row < 0 || row >= rowFields_.size())
        return nullptr;
    return rowFields_[row];
}

void TBinaryParameterFrame::ResetGrid()
{
    // Hidden before the rows go, so a pending edit is applied while its row still exists.
    HideEditors();
    BinaryStringGrid->setRowCount(0);
    rowFields_.clear();
    BinaryStringGrid->setColumnCount(3);
    BinaryStringGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("HEX value"), QStringLiteral("Setting")});
    BinaryStringGrid->show();
    FrameResize();
}

int TBinaryParameterFrame::AddBinaryCmdGroup(TCommandGroup* group)
{
    BinaryCmdGroups.append(group);
    // The index of the group just appended. Adding the same group twice is allowed.
    return int(BinaryCmdGroups.size()) - 1;
}

void TBinaryParameterFrame::ShowBinaryCommand(TBinaryCommand* command, const QByteArray& address)
{
    // Runs before current_ changes, so a pending edit is applied to a field of the command that
    // was shown until now.
    HideEditors();
    current_ = command;
    address_ = address;
    BinaryStringGrid->setRowCount(0);
    rowFields_.clear();
    // A null command leaves an empty grid and a null current_, which disables most actions further
    // down.
    if (!command)
        return;
    for (const auto& field : command->Fields) {
        if (field->IsHidden())
            continue;
        // Grid rows count only visible fields, so a row number can differ from the field's index
        // in Fields.
        const int row = BinaryStringGrid->rowCount();
        BinaryStringGrid->insertRow(row);
        rowFields_.append(field.get());
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // Rows alternate white and silver, counted with the header row.
            item->setBackground((row + 1) % 2 == 0 ? QColor(Qt::white) : Silver);
            item->setForeground(Qt::black);
            BinaryStringGrid->setItem(row, column, item);
        }
        BinaryStringGrid->item(row, 0)->setText(FromAnsi(field->Name));
        ShowFieldRow(row);
    }
    if (BinaryStringGrid->rowCount() > 0)
        BinaryStringGrid->setCurrentCell(0, 1);
    FrameResize();
    ShowCurrentLabel();
}

void TBinaryParameterFrame::ShowFieldRow(int row)
{
    // value() gives null for a row outside the list, so a bad row is ignored.
    const TBinaryField* field = rowFields_.value(row);
    if (!field)
        return;
    const QByteArray raw = field->GetRawHex();
    BinaryStringGrid->item(row, 1)->setText(raw.isEmpty() ? HexPlaceholder : FromAnsi(raw));
    BinaryStringGrid->item(row, 2)->setText(raw.isEmpty() ? SettingPlaceholder
                                                          : VisibleSetting(field->GetSetting()));
}

// ---- Reading and writing

bool TBinaryParameterFrame::ReadFromSensor(TBinaryCommand* command, const QByteArray& address)
{
    // The grid is rebuilt even when the read fails, so the old values disappear either way.
    ShowBinaryCommand(command, address);
    QList<QByteArray> chunks;
    const bool read = command && ReadBlock(chunks);
    if (read) {
        // The chunks are joined into one hex text for the command to decode.
        DecodeBlock(chunks.join());
        BinaryCalibrationExportToASCIIButton->setEnabled(true);
        BinaryCalibrationExportButton->setEnabled(true);
    }
    ShowCurrentLabel();
    return read;
}

void TBinaryParameterFrame::WriteToSensor(TBinaryCommand* command, const QByteArray& address)
{
    ShowBinaryCommand(command, address);
    if (!command)
        return;
    // A block that lacks a field would overwrite the sensor's layout.
    QByteArray block = GetBlockHexText();
    // For an XMODEM command with a checksum, setCRC recomputes the checksum in the fields, and the
    // block is read again so that it includes the new value.
    if (!block.isEmpty() && command->XModem && command->ChecksumPresent && setCRC())
        block = GetBlockHexText();
    // Only a block whose hex length equals the command's Width is sent. Otherwise nothing is
    // written and no message is shown.
    if (!block.isEmpty() && block.size() == command->Width) {
        if (command->XModem) {
            WriteBlockByXModem(block);
        } else {
            QList<QByteArray> chunks;
            if (SplitBlockIntoChunks(block, chunks))
                WriteBlockByCommands(chunks);
        }
    }
    // Runs whatever the write's outcome: the get box ends up checked and the set box unchecked.
    if (command->GetCheckBox)
        command->GetCheckBox->setChecked(true);
    if (command->SetCheckBox)
        command->SetCheckBox->setChecked(false);
    ShowCurrentLabel();
}

bool TBinaryParameterFrame::ReadBlock(QList<QByteArray>& chunks)
{
    chunks.clear();
    if (!current_)
        return false;
    ProgressPanel->show();
    ProgressBar->show();
    ProgressBar->setValue(0);
    const bool read = current_->XModem ? ReadBlockByXModem(chunks) : ReadBlockByCommands(chunks);
    ProgressBar->setValue(0);
    // A transfer that reports success but returns no chunk still counts as a failed read.
    return read && !chunks.isEmpty();
}

bool TBinaryParameterFrame::ReadBlockByXModem(QList<QByteArray>& chunks)
{
    ShowLabel(GetLanguageText(1108));
    QByteArray answer;
    // The get command starts the transfer on the sensor side. Its answer is not used.
    Send(current_->GetCommand, answer);
    InstallProgress();
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadWrite);
    qint32 received = 0;
    // Fails at once when there is no connection. The baud rate comes from the command, with a
    // default shown in BaudRate.
    bool read = connection_ && connection_->ReadBinaryBlock(stream, BaudRate(), received, current_->DataSize);
    RemoveProgress();
    if (!read) {
        LogAndLabel(1109);
    } else {
        // Only the first received bytes count; a negative count gives an empty result, which is
        // treated as a failed read.
        const QByteArray bytes = data.left(qMax(0, received));
        if (bytes.isEmpty()) {
            read = false;
        } else if (current_->ChecksumPresent && !current_->VerifyChecksum(bytes)) {
            MainLogLine(QStringLiteral("Checksum of the binary block is wrong"));
            LogAndLabel(1109);
            read = false;
        } else {
            chunks.append(BytesToHex(bytes));
        }
    }
    if (read) {
        LogAndLabel(1117);
        DelayMs(150);
    } else {
        LogAndLabel(1116);
    }
    return read;
}

bool TBinaryParameterFrame::ReadBlockByCommands(QList<QByteArray>& chunks)
{
    // At least 1, so a command that declares no chunks still has a usable bar.
    ProgressBar->setMaximum(qMax(1, current_->ChunkCount));
    ProgressBar->setValue(0);
    QByteArray answer;
    // Without a first chunk there is no block to continue.
    if (!Send(current_->GetCommand, answer) || answer.size() <= 1) {
        LogAndLabel(1109);
        return false;
    }
    // chopped(1) removes the flag. For example "0A1B2C3D1" becomes the chunk "0A1B2C3D", with flag
    // '1'.
    chunks.append(answer.chopped(1));
    ProgressBar->setValue(1);
    // The first continuation is asked whatever the first answer's flag said.
    bool more = true;
    while (more) {
        // A failed or empty continuation ends the loop. The chunks read so far are still returned
        // as a successful read.
        if (!Send(current_->AppendCommand, answer) || answer.size() <= 1)
            break;
        chunks.append(answer.chopped(1));
        // Only a trailing '1' asks for another chunk; any other last character ends the loop.
        more = answer.endsWith('1');
        ProgressBar->setValue(qMin(ProgressBar->maximum(), int(chunks.size())));
        // Lets the progress bar repaint between the blocking commands.
        QCoreApplication::processEvents();
    }
    return true;
}

bool TBinaryParameterFrame::SplitBlockIntoChunks(const QByteArray& blockText, QList<QByteArray>& chunks) const
{
    chunks.clear();
    // XMODEM commands and empty or odd-length hex are refused, because chunks take whole bytes,
    // two hex characters each.
    if ((current_ && current_->XModem) || blockText.isEmpty() || blockText.size() % 2 != 0)
        return false;
    QByteArray chunk;
    for (qsizetype at = 0; at < blockText.size(); at += 2) {
        chunk += blockText.mid(at, 2);
        if (chunk.size() == 16) {
            // Each full chunk is 16 hex characters (8 bytes) plus a flag: '1' while more text
            // follows, '0' on the last. With exactly 32 characters the second chunk gets '0' and
            // no remainder is left.
            chunk += at + 2 < blockText.size() ? '1' : '0';
            chunks.append(chunk);
            chunk.clear();
        }
    }
    if (!chunk.isEmpty())
        chunks.append(chunk.leftJustified(16, 'F') + '0');
    return !chunks.isEmpty();
}

void TBinaryParameterFrame::WriteBlockByCommands(const QList<QByteArray>& chunks)
{
    if (!current_ || chunks.isEmpty())
        return;
    ProgressBar->setMaximum(int(chunks.size()));
    ProgressBar->setValue(0);
    auto fail = [this] {
        ShowError(WriteError);
        ProgressBar->setValue(0);
    };
    QByteArray answer;
    // The first chunk goes with the set command, the rest with the append command, and then the
    // store command. Each answer must be exactly "1".
    if (!Send(current_->SetCommand + chunks.first(), answer) || answer != "1")
        return fail();
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        const bool sent = Send(current_->AppendCommand + chunks[i], answer);
        ProgressBar->setValue(int(i));
        QCoreApplication::processEvents();
        // The first failure stops the sequence, so the store command is never sent after a
        // rejected chunk.
        if (!sent || answer != "1")
            return fail();
    }
    if (!Send(current_->StoreCommand, answer) || answer != "1")
        return fail();
    ShowTranslatedMessageDialog(QStringLiteral("Binäre Parameter erfolgreich übertragen"), mtInformation,
                                mbOK);
    ProgressBar->setValue(0);
}

bool TBinaryParameterFrame::WriteBlockByXModem(const QByteArray& blockText)
{
    if (!current_)
        return false;
    ShowLabel(GetLanguageText(1108));
    ProgressBar->setValue(0);
    QByteArray answer;
    // The set command prepares the sensor for receiving. Its answer is not used.
    Send(current_->SetCommand, answer);
    InstallProgress();
    QByteArray bytes;
    bool written = HexToBytes(blockText, bytes) && !bytes.isEmpty();
    if (written) {
        // A block shorter than DataSize is padded with 0xFF bytes. With DataSize 256 and 250
        // decoded bytes, 6 bytes of 0xFF are added.
        if (current_->DataSize > 0 && bytes.size() < current_->DataSize)
            bytes.append(QByteArray(current_->DataSize - bytes.size(), '\xFF'));
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // The padded length is sent as the size, in blocks of the command's BlockSize.
        written = connection_ && connection_->WriteBinaryBlock(stream, BaudRate(), qint32(bytes.size()),
                                                               current_->BlockSize);
    }
    RemoveProgress();
    LogAndLabel(written ? 1119 : 1118);
    DelayMs(150);
    ProgressBar->setValue(0);
    ShowCurrentLabel();
    return written;
}

TCommandGroup* TBinaryParameterFrame::FindGroupByGetCommand(const QByteArray& getCommand,
                                                            Qt::CaseSensitivity cs) const
{
    TCommandGroup* found = nullptr;
    // The loop does not stop at a match, so when two groups share a get command the last one added
    // wins.
    for (TCommandGroup* group : BinaryCmdGroups) {
        // Both sides go through FromAnsi, so the case-insensitive compare works on characters
        // rather than on bytes.
        if (group && group->BinaryCommand &&
            QString::compare(FromAnsi(group->BinaryCommand->GetCommand), FromAnsi(getCommand), cs) == 0)
            found = group;
    }
    return found;
}

bool TBinaryParameterFrame::HexToBytes(const QByteArray& text, QByteArray& bytes)
{
    return ::HexToBytes(text, bytes);
}

QByteArray TBinaryParameterFrame::BytesToHex(const QByteArray& bytes)
{
    return ::BytesToHex(bytes);
}

// Kind 0 starts a transfer, kind 3 advances it, kinds 1 and 4 log text, and kinds 2 and 4 set the
// caption.
void TBinaryParameterFrame::TransferProgress(quint8 kind, const QString& text, qint32 number,
                                             const QString& label)
{
    switch (kind) {
    case 0:
        // A total of 0 or less becomes a maximum of 1.
        ProgressBar->setMaximum(qMax(1, number));
        ProgressBar->setValue(0);
        ProgressLabel->clear();
        break;
    case 3:
        // A count of 0 or less leaves the bar unchanged. A larger count is capped at the maximum.
        if (number > 0)
            ProgressBar->setValue(qMin(number, ProgressBar->maximum()));
        break;
    default:
        break;
    }
    if (kind == 1 || kind == 4)
        MainLogLine(text);
    if (kind == 2 || kind == 4)
        ProgressLabel->setText(label);
    // The transfer blocks the event loop, so without this the bar and the caption would not
    // repaint.
    QCoreApplication::processEvents();
}

bool TBinaryParameterFrame::DecodeBlock(const QByteArray& blockText)
{
    if (!current_)
        return false;
    // The rows are redrawn whatever the decode returned.
    const bool decoded = current_->DecodeBlock(blockText);
    for (int row = 0; row < rowFields_.size(); ++row)
        ShowFieldRow(row);
    return decoded;
}

QByteArray TBinaryParameterFrame::GetBlockHexText() const
{
    return current_ ? current_->GetBlockHexText() : QByteArray();
}

bool TBinaryParameterFrame::setCRC()
{
    // Rows are redrawn only when the checksum was set.
    if (!current_ || !current_->setCRC())
        return false;
    for (int row = 0; row < rowFields_.size(); ++row)
        ShowFieldRow(row);
    return true;
}

// ---- Files

void TBinaryParameterFrame::BinaryCalibrationExportButtonClick()
{
    if (!current_)
        return;
    const QByteArray block = GetBlockHexText();
    if (block.isEmpty())
        return;
    QString fileName =
        DialogService().SaveFileName(BinaryCalibrationExportButton->text(), folder_, BcaFilter);
    if (fileName.isEmpty())
        return;
    fileName = WithSuffix(fileName, QStringLiteral(".bca"));
    folder_ = QFileInfo(fileName).absolutePath();
    // The file is a single line: "TYPE", the get command, ';', then the block's hex text.
    WriteTextFile(fileName, {"TYPE" + current_->GetCommand + ';' + block});
}

void TBinaryParameterFrame::BinaryCalibrationImportButtonClick()
{
    const QString fileName =
        DialogService().OpenFileName(BinaryCalibrationImportButton->text(), folder_, BcaFilter);
    if (fileName.isEmpty())
        return;
    folder_ = QFileInfo(fileName).absolutePath();
    QList<QByteArray> lines;
    if (!ReadTextLines(fileName, lines))
        return;
    // Only the first line counts. Every "TYPE" in it is removed, and the rest splits on ';' into
    // the get command and the block.
    QByteArray line = lines.value(0);
    TCommandGroup* group = nullptr;
    QByteArray block;
    if (line.contains("TYPE")) {
        line.replace("TYPE", "");
        const QList<QByteArray> pieces = line.split(';');
        if (pieces.size() >= 2) {
            group = FindGroupByGetCommand(pieces[0]);
            block = pieces[1];
        }
    }
    // A block that is no hex text or too short for the layout would be
    // decoded only in part.
    if (!group || !IsBlockText(block) || block.size() < group->BinaryCommand->Width) {
        ShowError(BcaFormatError);
        ShowCurrentLabel();
        return;
    }
    // Loads the block into the fields of the matching command only. Nothing is sent to the sensor,
    // and the current address is kept.
    ShowBinaryCommand(group->BinaryCommand.get(), address_);
    DecodeBlock(block);
    ShowCurrentLabel();
}

void TBinaryParameterFrame::BinaryCalibrationExportToASCIIButtonClick()
{
    if (!current_)
        return;
    QString fileName =
        DialogService().SaveFileName(BinaryCalibrationExportToASCIIButton->text(), folder_, TxtFilter);
    if (fileName.isEmpty())
        return;
    fileName = WithSuffix(fileName, QStringLiteral(".txt"));
    folder_ = QFileInfo(fileName).absolutePath();
    QList<QByteArray> lines{"Type=" + current_->GetCommand};
    // Writes every field, hidden ones too, as "Name=setting", in the order of Fields. The importer
    // relies on that order.
    for (const auto& field : current_->Fields)
        lines.append(field->Name + '=' + ToAnsi(field->GetSetting()));
    WriteTextFile(fileName, lines);
}

void TBinaryParameterFrame::BinaryCalibrationImportFromASCIIButtonClick()
{
    // This dialog opens in the program folder rather than folder_, and its choice does not update
    // folder_.
    const QString fileName = DialogService().OpenFileName(BinaryCalibrationImportFromASCIIButton->text(),
                                                          SensorToolProgDir, TxtFilter);
    if (fileName.isEmpty())
        return;
    QList<QByteArray> lines;
    if (!ReadTextLines(fileName, lines) || lines.isEmpty())
        return;
    QByteArray key = lines.first();
    const QByteArray upper = key.toUpper();
    // Without "TYPE" in the first line, the whole line is used as the key, neither upper-cased nor
    // trimmed.
    if (upper.contains("TYPE"))
        key = QByteArray(upper).replace("TYPE", "").replace("=", "").trimmed();
    // The key is upper-cased, so a command of lower-case letters is found only
    // without regard to case.
    TCommandGroup* group = FindGroupByGetCommand(key, Qt::CaseInsensitive);
    if (!group) {
        ShowCurrentLabel();
        return;
    }
    const TBinaryCommand& command = *group->BinaryCommand;
    // Every field is converted on a copy first: a file that is short, has a
    // line without a value or holds a value of the wrong kind changes nothing.
    QByteArray block;
    QString problem;
    // Line i+1 belongs to field i, the first line being the type. The loop runs over all fields,
    // hidden ones included, in export order.
    for (size_t i = 0; i < command.Fields.size() && problem.isEmpty(); ++i) {
        if (qsizetype(i) + 1 >= lines.size()) {
            problem =
                QStringLiteral("The file ends before the field %1.").arg(FromAnsi(command.Fields[i]->Name));
            break;
        }
        QByteArray line = lines[qsizetype(i) + 1];
        for (const char* sign : {"<=", ">=", "=>", "=<"})
            line.replace(sign, "");
        QList<QByteArray> pieces;
        // The text splits on '=' and then on ';', so the value is the second piece. "Gain=12;note"
        // gives "Gain", "12", "note", and the value is "12".
        for (const QByteArray& part : line.split('='))
            pieces.append(part.split(';'));
        if (pieces.size() < 2) {
            // i+2 is the field's line number in the file, counted from 1.
            problem = QStringLiteral("No value in line %1.").arg(i + 2);
            break;
        }
        TBinaryField copy = *command.Fields[i];
        QString error;
        if (!copy.SetSetting(FromAnsi(pieces[1]), &error)) {
            problem = FromAnsi(command.Fields[i]->Name) + QStringLiteral(": ") + error;
            break;
        }
        // The block is built from the converted copies in field order. DecodeBlock then loads it
        // into the real fields.
        block += copy.GetBlockHex();
    }
    if (!problem.isEmpty()) {
        ShowError(TxtFormatError + QStringLiteral("\r\n") + problem);
        ShowCurrentLabel();
        return;
    }
    ShowBinaryCommand(group->BinaryCommand.get(), address_);
    DecodeBlock(block);
    ShowCurrentLabel();
}

bool TBinaryParameterFrame::WriteTextFile(const QString& fileName, const QList<QByteArray>& lines)
{
    // QSaveFile keeps the old file unless every write and the final commit succeed.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QByteArray& line : lines)
        ok = ok && file.write(line + "\r\n") == line.size() + 2;
    ok = ok && file.commit();
    if (!ok)
        ShowError(QStringLiteral("Could not write the file %1").arg(QDir::toNativeSeparators(fileName)));
    return ok;
}

bool TBinaryParameterFrame::ReadTextLines(const QString& fileName, QList<QByteArray>& lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Could not read the file %1").arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // Splitting on '\n' leaves an empty last piece after a final newline, which is removed.
    lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        // Dropping '\r' lets both CRLF and LF files read the same: "a\r\nb\r\n" gives "a" and "b".
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

// ---- Editing

void TBinaryParameterFrame::BinaryStringGridSelectCell(int row, int column)
{
    // Any move of the selection closes the open editor, applying a pending line edit.
    HideEditors();
    selectedColumn_ = column;
    selectedRow_ = row;
}

void TBinaryParameterFrame::BinaryStringGridClick(int row, int column)
{
    TBinaryField* field = FieldOfCell(row, column);
    QTableWidgetItem* item = BinaryStringGrid->item(row, column);
    // Check-box fields get no overlay editor.
    if (!field || !item || field->IsHidden() || field->InputControl == icCheckBox)
        return;
    const QRect cell = BinaryStringGrid->visualItemRect(item);
    // The row that BinaryEditExit and BinaryFieldComboBoxChange apply to.
    editorRow_ = row;
    if (field->IsComboBox()) {
        {
            // Signals are blocked so that filling the list does not fire currentTextChanged and
            // apply an entry.
            const QSignalBlocker block(BinaryFieldComboBox);
            BinaryFieldComboBox->clear();
            int selected = -1;
            for (const TValue& value : field->ValueTable) {
                if (value.DisplayText() == field->GetSetting())
                    selected = BinaryFieldComboBox->count();
                BinaryFieldComboBox->addItem(value.DisplayText());
            }
            // Index -1 when the current setting matches no entry, which leaves the combo box text
            // empty.
            BinaryFieldComboBox->setCurrentIndex(selected);
        }
        BinaryFieldComboBox->setProperty("row", row);
        BinaryFieldComboBox->setGeometry(cell);
        BinaryFieldComboBox->show();
        BinaryFieldComboBox->setFocus();
        BinaryFieldComboBox->showPopup();
        return;
    }
    BinaryEdit->setText(VisibleSetting(field->GetSetting()));
    BinaryEdit->setProperty("row", row);
    // As tall as the row, because the item rectangle can differ from the row height.
    BinaryEdit->setGeometry(cell.x(), cell.y(), cell.width(), BinaryStringGrid->rowHeight(row));
    BinaryEdit->show();
    BinaryEdit->setFocus();
}

void TBinaryParameterFrame::HideEditors()
{
    // A pending edit counts as left when the editor goes away.
    BinaryEditExit();
    BinaryEdit->hide();
    BinaryFieldComboBox->hide();
}

void TBinaryParameterFrame::BinaryEditExit()
{
    // Hiding the editor before applying means a second call finds it invisible and does nothing,
    // so one edit is applied once. While ApplySetting runs, calls do nothing either.
    if (applying_ || !BinaryEdit->isVisible() || editorRow_ < 0)
        return;
    BinaryEdit->hide();
    ApplySetting(editorRow_, BinaryEdit->text());
}

void TBinaryParameterFrame::BinaryEditKeyDown()
{
    if (!BinaryEdit->isVisible())
        return;
    BinaryEditExit();
    // Enter applies the text and puts the selection back on the hex column of the selected row.
    BinaryStringGrid->setCurrentCell(selectedRow_, 1);
    BinaryStringGrid->setFocus();
}

void TBinaryParameterFrame::BinaryFieldComboBoxChange()
{
    // An empty text, from index -1 or a cleared list, is not applied. Every other change is
    // applied at once.
    if (applying_ || editorRow_ < 0 || BinaryFieldComboBox->currentText().isEmpty())
        return;
    ApplySetting(editorRow_, BinaryFieldComboBox->currentText());
}

void TBinaryParameterFrame::BinaryFieldComboBoxExit()
{
    // Leaving the combo box without a value shows an error and opens the list again.
    if (!BinaryFieldComboBox->isVisible() || !BinaryFieldComboBox->currentText().isEmpty())
        return;
    ShowError(QStringLiteral("Please select a valid value"));
    BinaryFieldComboBox->showPopup();
}

void TBinaryParameterFrame::BinaryFieldComboBoxCloseUp()
{
    // After the pick has been taken.
    QTimer::singleShot(0, BinaryFieldComboBox, &QWidget::hide);
}

void TBinaryParameterFrame::ApplySetting(int row, const QString& text)
{
    TBinaryField* field = rowFields_.value(row);
    if (!field)
        return;
    applying_ = true;
    // The grid stays disabled while the field takes the new setting.
    BinaryStringGrid->setEnabled(false);
    // The typed text shows at once. ShowFieldRow then replaces it with the field's actual setting,
    // so a rejected value is shown as the old one again.
    BinaryStringGrid->item(row, 2)->setText(text);
    QString error;
    if (!field->SetSetting(text, &error))
        ShowError(error);
    ShowFieldRow(row);
    BinaryStringGrid->setEnabled(true);
    applying_ = false;
    // Moves to the name column, away from the edited cell.
    BinaryStringGrid->setCurrentCell(row, 0);
}

// ---- Layout, progress and helpers

void TBinaryParameterFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

bool TBinaryParameterFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A new bottom-panel size places the buttons and the progress panel again.
    if (watched == BottomPanel && event->type() == QEvent::Resize) {
        FrameResize();
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == BinaryEdit)
            BinaryEditExit();
        else if (watched == BinaryFieldComboBox)
            BinaryFieldComboBoxExit();
    }
    // Events are passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void TBinaryParameterFrame::FrameResize()
{
    QTableWidget* grid = BinaryStringGrid;
    const int client = grid->viewport()->width();
    // Up to 600 pixels only the Setting column changes width, filling what the other two leave,
    // minus 25, and at least 20.
    if (client <= 600) {
        grid->setColumnWidth(2, qMax(20, grid->width() - grid->columnWidth(0) - grid->columnWidth(1) - 25));
    } else {
        // Above 600 pixels the first two columns take a quarter each. With 800 pixels the widths
        // are 200, 200 and 800 - 400 - 15 = 385.
        grid->setColumnWidth(0, client / 4);
        grid->setColumnWidth(1, client / 4);
        grid->setColumnWidth(2, client - 2 * (client / 4) - 15);
    }
    // Cell rectangles have moved, so the overlay editors would be misplaced. Closing them applies
    // a pending line edit.
    HideEditors();

    const int gap = 5;
    QPushButton* exportText = BinaryCalibrationExportToASCIIButton;
    exportText->move(30, 10);
    BinaryCalibrationExportButton->move(30, exportText->y() + exportText->height() + gap);
    // The import buttons sit 30 pixels from the right edge, the export buttons 30 from the left,
    // and the progress panel fills the gap between them.
    const int importLeft = BottomPanel->width() - 30 - BinaryCalibrationImportFromASCIIButton->width();
    BinaryCalibrationImportFromASCIIButton->move(importLeft, 10);
    BinaryCalibrationImportButton->move(importLeft, BinaryCalibrationExportButton->y());
    const int left = exportText->x() + exportText->width() + gap;
    ProgressPanel->setGeometry(left, 0, qMax(0, importLeft - gap - left), BottomPanel->height());
}

void TBinaryParameterFrame::ShowLabel(const QString& text)
{
    ProgressLabel->setText(text);
}

void TBinaryParameterFrame::ShowCurrentLabel()
{
    // Before any command was shown there is nothing to name.
    if (current_)
        ShowLabel(GetLanguageText(1115) + QStringLiteral(" ") + FromAnsi(current_->Name));
}

void TBinaryParameterFrame::LogAndLabel(int textId)
{
    // The same language text goes to the main log and to the caption.
    const QString text = GetLanguageText(textId);
    MainLogLine(text);
    ShowLabel(text);
}

void TBinaryParameterFrame::InstallProgress()
{
    if (connection_)
        connection_->SetProgressCallback(
            [this](quint8 kind, const QString& text, const QString& caption, qint32 value) {
                // The connection passes the caption before the value; TransferProgress takes them
                // the other way round.
                TransferProgress(kind, text, value, caption);
            });
}

void TBinaryParameterFrame::RemoveProgress()
{
    // The facade outlives the page; it must not call into a freed one.
    if (connection_)
        connection_->SetProgressCallback({});
}

bool TBinaryParameterFrame::Send(const QByteArray& command, QByteArray& answer)
{
    // Cleared first, so a missing connection or a failed call leaves an empty answer, which
    // callers test by its size.
    answer.clear();
    return connection_ && connection_->SendSDICommand(command, answer, address_);
}

int TBinaryParameterFrame::BaudRate() const
{
    bool ok = false;
    // The text is trimmed before parsing, so " 9600 " gives 9600. No command, text that is not a
    // number, or a value of 0 or less gives 4800.
    const int baud = current_ ? current_->BaudRate.trimmed().toInt(&ok) : 0;
    return ok && baud > 0 ? baud : 4800;
}

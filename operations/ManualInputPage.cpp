/*
 * Builds the manual-values page: a group box with one label and edit per sensor row, date and time
 * pickers, a store button, and an INI editor that appears only in service mode. The constructor
 * reads the INI through LoadIni, which records each shown row's sensor line in SsList; CheckValue
 * checks the edits against those lines. ButStoreClick checks every row and the picked time, leaves
 * the formatted values in W and the time in WDT, and then starts exchange 21 on KomObj.
 * ManualInput_SendData reads W and WDT, so they must be filled by ButStoreClick before it runs.
 */
#include "operations/ManualInputPage.h"

#include "comm/KomObj.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "operations/ManualInputValues.h"
#include "operations/OP1Dialogue.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const char* const IniName = "MANUALSENSOR.INI";
const char* const Section = "STATION_STANDARD";

// The edit button reads "Store  " plus the file name while the memo is open, and "Edit  "
// otherwise.
QString EditIniCaption(bool editing)
{
    return (editing ? QStringLiteral("Store  ") : QStringLiteral("Edit  ")) + QString::fromLatin1(IniName);
}

} // namespace

TManualInputPage::TManualInputPage(QWidget* owner) : TFrameManualInput(owner)
{
    GrpBoxManualInput = new QGroupBox(this);
    GrpBoxManualInput->setObjectName("GrpBoxManualInput");
    // This title stays only if the INI's GENERAL section has no CAPTION.
    GrpBoxManualInput->setTitle(u' ' + LangText(5980) + QStringLiteral(" (") + LangText(5981) + u')');
    auto* grid = new QGridLayout(GrpBoxManualInput);
    LblCustom = new QLabel(GrpBoxManualInput);
    LblCustom->setObjectName("LblCustom");
    LblCustom->setAlignment(Qt::AlignCenter);
    grid->addWidget(LblCustom, 0, 0, 1, 2);
    for (int i = 0; i < Rows; ++i) {
        LblW[i] = new QLabel(GrpBoxManualInput);
        LblW[i]->setObjectName(QStringLiteral("LblW%1").arg(i + 1));
        EditW[i] = new QLineEdit(GrpBoxManualInput);
        EditW[i]->setObjectName(QStringLiteral("EditW%1").arg(i + 1));
        grid->addWidget(LblW[i], i + 1, 0);
        grid->addWidget(EditW[i], i + 1, 1);
        connect(EditW[i], &QLineEdit::textEdited, this, [] {
            if (KomObj)
                KomObj->RefreshModemVerbindungsTimer(0);
        });
        // Leaving an edit reformats its value and warns at once when it is out of limits. The text
        // is dropped here because ButStoreClick checks every row again.
        connect(EditW[i], &QLineEdit::editingFinished, this, [this, i] {
            QByteArray text;
            CheckValue(i, text);
        });
    }
    LblDateTime = new QLabel(GrpBoxManualInput);
    LblDateTime->setObjectName("LblDateTime");
    SetLangTag(LblDateTime, 5155);
    DateTimePickerDate = new QDateEdit(QDate::currentDate(), GrpBoxManualInput);
    DateTimePickerDate->setObjectName("DateTimePickerDate");
    DateTimePickerDate->setCalendarPopup(true);
    DateTimePickerTime = new QTimeEdit(QTime::currentTime(), GrpBoxManualInput);
    DateTimePickerTime->setObjectName("DateTimePickerTime");
    DateTimePickerTime->setDisplayFormat("hh:mm:ss");
    for (QDateTimeEdit* e :
         {static_cast<QDateTimeEdit*>(DateTimePickerDate), static_cast<QDateTimeEdit*>(DateTimePickerTime)})
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [this, e] {
            // Only the user's change keeps the main window's clock off the pickers.
            if (e->hasFocus())
                SetDTEditing = true;
        });
    auto* when = new QHBoxLayout;
    when->addWidget(DateTimePickerDate);
    when->addWidget(DateTimePickerTime);
    when->addStretch();
    grid->addWidget(LblDateTime, Rows + 1, 0);
    grid->addLayout(when, Rows + 1, 1);
    ButStore = new QPushButton(LangText(5796) + u' ' + LangText(5981), GrpBoxManualInput);
    ButStore->setObjectName("ButStore");
    grid->addWidget(ButStore, Rows + 2, 0, 1, 2);
    connect(ButStore, &QPushButton::clicked, this, &TManualInputPage::ButStoreClick);
    grid->setColumnStretch(1, 1);

    iniPath_ = ManualSensorPath();
    ButEditIniFile = new QPushButton(EditIniCaption(false), this);
    ButEditIniFile->setObjectName("ButEditIniFile");
    // The file's existence is tested once, here, so a file created later does not show the button.
    ButEditIniFile->setVisible(ServiceMode && QFile::exists(iniPath_));
    connect(ButEditIniFile, &QPushButton::clicked, this, &TManualInputPage::ButEditIniFileClick);
    MemoEditIni = new QPlainTextEdit(this);
    MemoEditIni->setObjectName("MemoEditIni");
    MemoEditIni->setMinimumSize(580, 215);
    MemoEditIni->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(GrpBoxManualInput);
    outer->addWidget(ButEditIniFile);
    outer->addWidget(MemoEditIni);
    outer->addStretch();

    // If the section is missing, LoadIni never runs. All rows then stay visible with SsList empty,
    // CheckValue passes every row with empty text, and a store ends with the "nothing entered"
    // message.
    IniFile = std::make_unique<TIniFile>(iniPath_);
    if (IniFile->SectionExists(Section))
        LoadIni();
    else
        MessageDlgLang(LangText(5982), mtWarning, mbOK, 0);
}

TManualInputPage::~TManualInputPage() = default;

void TManualInputPage::LoadIni()
{
    const QByteArray caption = IniFile->ReadString("GENERAL", "CAPTION");
    if (!caption.isEmpty())
        GrpBoxManualInput->setTitle(u' ' + QString::fromLocal8Bit(caption) + u' ');
    LblCustom->setText(QString::fromLocal8Bit(IniFile->ReadString(Section, "CUSTOMER", "-")));
    // SsList is cleared so that rows removed from the INI after an edit are no longer checked or
    // sent.
    SsList.clear();
    for (int i = 0; i < Rows; ++i) {
        // Row 0 reads key "SENSOR01". A line such as "12;Level;..." labels the row "12 / Level",
        // while the default "-" hides the row.
        const QByteArray line = IniFile->ReadString(Section, "SENSOR" + IntToStrZero(i + 1, 2), "-");
        const bool shown = line != "-";
        if (shown) {
            SsList.insert(i, line);
            LblW[i]->setText(QString::fromLocal8Bit(IniField(line, 1) + " / " + IniField(line, 2)));
        }
        LblW[i]->setVisible(shown);
        EditW[i]->setVisible(shown);
    }
}

// The text is cleared first, so an empty or unconfigured row returns true with empty text. A
// configured row gets the formatted text even when it is out of limits, and the warning shows the
// value with five decimals.
bool TManualInputPage::CheckValue(int row, QByteArray& text)
{
    text.clear();
    QLineEdit* edit = EditW[row];
    const QByteArray entered = edit->text().toLatin1().trimmed();
    if (entered.isEmpty() || !SsList.contains(row)) {
        edit->setText(QString::fromLatin1(entered));
        return true;
    }
    const TManualValue v = CheckManualValue(entered, ParseManualSensor(SsList.value(row)));
    edit->setText(QString::fromLatin1(v.Text));
    text = v.Text;
    if (v.Check == TManualCheck::Ok)
        return true;
    MessageDlgLang(QString::fromLatin1(FloatToStrDec(5, v.Value)) + u' ' +
                       LangText(v.Check == TManualCheck::BelowLimit ? 5983 : 5984),
                   mtWarning, mbOK, 0);
    return false;
}

void TManualInputPage::ButStoreClick()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    // Storing hands the pickers back to the main window's clock.
    SetDTEditing = false;
    for (QByteArray& w : W)
        w.clear();
    for (int i = 0; i < Rows; ++i) {
        // The first row out of limits stops the store, and W is left partly filled.
        if (!CheckValue(i, W[i])) {
            MessageDlgLang(LangText(5987), mtWarning, mbOK, 0);
            return;
        }
    }
    if (std::all_of(std::begin(W), std::end(W), [](const QByteArray& w) { return w.isEmpty(); })) {
        MessageDlgLang(LangText(5988), mtInformation, mbOK, 0);
        return;
    }
    // A picked time later than today 23:59:59 is clamped to that time. The pickers are moved to
    // the clamped time, and the user must press Store again before anything is sent.
    const QDateTime picked(DateTimePickerDate->date(), DateTimePickerTime->time());
    WDT = LimitManualDateTime(picked, QDate::currentDate());
    if (WDT != picked) {
        MessageDlgLang(LangText(5989), mtError, mbOK, 0);
        DateTimePickerDate->setDate(WDT.date());
        DateTimePickerTime->setTime(WDT.time());
        return;
    }
    if (KomObj)
        KomObj->DoBrixKommunikation(21, {}, false);
}

// Returns at once without an open link. The answer to the first command is not checked.
void TManualInputPage::ManualInput_SendData()
{
    if (!KomObj || !KomObj->VerbindungIsOpen)
        return;
    TKomObj& kom = *KomObj;
    kom.RefreshModemVerbindungsTimer(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        TOP1Dialogue dialogue(kom);
        if (dialogue.IsOpen()) {
            dialogue.Command("F0000", "K23", -1, -1);
            const QByteArray when = ManualDateTimeText(WDT);
            for (int i = 0; i < Rows; ++i) {
                if (W[i].isEmpty() || !SsList.contains(i))
                    continue;
                // For W "2,50" the command is "F0024G" + sensor number + "W+250M0" + the date and
                // time text from WDT. An answer containing '*' counts as stored.
                const QByteArray command = "F0024G" + ParseManualSensor(SsList.value(i)).Nr + "W" +
                                           ManualValueDigits(W[i]) + "M0" + when;
                const QByteArray answer = dialogue.Command(command, "*", 2000, 2);
                if (answer.contains('*')) {
                    LblW[i]->setEnabled(false);
                } else {
                    MessageDlgLang(LangText(5985).replace(u'~', QString::fromLatin1(W[i])), mtError, mbOK, 0);
                    // The other values are still sent.
                    kom.ProtokollIsOpen = true;
                }
            }
            // The labels disabled for stored rows are enabled again once every row has been tried.
            for (QLabel* l : LblW)
                l->setEnabled(true);
            dialogue.Close();
        } else {
            dialogue.Drop();
        }
    }
    // The cursor is restored only after the block, so the dialogue has been closed or dropped
    // first.
    QGuiApplication::restoreOverrideCursor();
}

// The first click loads the file (empty text if it cannot be read) and hides ButStore, so no
// values are stored while editing. The second click writes the file back. On any write or commit
// failure the error is shown and the page stays in edit mode.
void TManualInputPage::ButEditIniFileClick()
{
    if (!EditIni) {
        QFile f(iniPath_);
        MemoEditIni->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll())
                                                              : QString());
        MemoEditIni->show();
        ButStore->hide();
        ButEditIniFile->setText(EditIniCaption(true));
        EditIni = true;
        return;
    }
    QSaveFile out(iniPath_);
    QByteArray text = MemoEditIni->toPlainText().toLocal8Bit();
    // Line endings are reduced to "\n" first, so existing CRLF pairs do not become "\r\r\n".
    text.replace("\r\n", "\n").replace("\n", "\r\n");
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        MessageDlgLang(out.errorString(), mtError, mbOK, 0);
        return;
    }
    // Reloading the file before LoadIni makes new sensor lines take effect without reopening the
    // page.
    IniFile->Reload();
    LoadIni();
    MemoEditIni->hide();
    ButStore->show();
    ButEditIniFile->setText(EditIniCaption(false));
    EditIni = false;
}

void InstallManualInputPage()
{
    // After this call, each frame made through CreateFrameManualInput is a TManualInputPage.
    CreateFrameManualInput = [](QWidget* owner) -> TFrameManualInput* { return new TManualInputPage(owner); };
}

/*
 * Holds the global pointers of the online windows and frames together with replaceable creator
 * functions that build them. ResetOnlineServices sets every pointer, every creator, the shown list
 * and the bubbler parameters back to their starting values. TOnlineOpWindow::exec runs a dialog
 * modally, or when plain_ is set only appends its object name to OnlineWindowsShown. The frames
 * and the voice window clear their global pointer on destruction when it still points at them. The
 * rest reads the manual-sensor file and works out the daylight-time correction.
 */
#include "app/OnlineServices.h"

#include "app/BubblerParams.h"
#include "common/IniFile.h"
#include "common/ProgramState.h"
#include "config/MesstaktFunc.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

TFrameRUVBasicOp* FrameRUVBasicOp = nullptr;
TFrameManualInput* FrameManualInput = nullptr;
TFrmVoiceMain* FrmVoiceMain = nullptr;
std::function<TFrameManualInput*(QWidget*)> CreateFrameManualInput = CreatePlain<TFrameManualInput>;
std::function<TFrmVoiceMain*(QWidget*)> CreateFrmVoiceMain = CreatePlain<TFrmVoiceMain>;
QByteArrayList OnlineWindowsShown;
TBubblerOperations* BubblerOperations = nullptr;

TFrmDateTime* FrmDateTime = nullptr;
TFrmObserve* FrmObserve = nullptr;
TFrmKomMom* FrmKomMom = nullptr;
TFrmKomRUVVEKSDI12* FrmKomRUVVEKSDI12 = nullptr;
TFrmKomJuv1200* FrmKomJuv1200 = nullptr;
TFrmKorvoDiagnosis* FrmKorvoDiagnosis = nullptr;
TFrmKorvoDBDump* FrmKorvoDBDump = nullptr;
std::function<TFrmDateTime*(QWidget*)> CreateFrmDateTime = CreatePlainOnlineWindow<TFrmDateTime>;
std::function<TFrmObserve*(QWidget*)> CreateFrmObserve = CreatePlainOnlineWindow<TFrmObserve>;
std::function<TFrmKomMom*(QWidget*)> CreateFrmKomMom = CreatePlainOnlineWindow<TFrmKomMom>;
std::function<TFrmKomRUVVEKSDI12*(QWidget*)> CreateFrmKomRUVVEKSDI12 =
    CreatePlainOnlineWindow<TFrmKomRUVVEKSDI12>;
std::function<TFrmKomJuv1200*(QWidget*)> CreateFrmKomJuv1200 = CreatePlainOnlineWindow<TFrmKomJuv1200>;
std::function<TFrmKorvoDiagnosis*(QWidget*)> CreateFrmKorvoDiagnosis =
    CreatePlainOnlineWindow<TFrmKorvoDiagnosis>;
std::function<TFrmKorvoDBDump*(QWidget*)> CreateFrmKorvoDBDump = CreatePlainOnlineWindow<TFrmKorvoDBDump>;
// Each creator is a variable, so it can be swapped for another function;
// SetPlainOnlineWindowCreators restores these defaults.
std::function<TFrmRUVGFormel*(QWidget*)> CreateFrmRUVGFormel = CreatePlain<TFrmRUVGFormel>;

namespace {
// Must list the same defaults as the initializers above, or a reset would leave a creator
// differing from its start value.
void SetPlainOnlineWindowCreators()
{
    CreateFrmDateTime = CreatePlainOnlineWindow<TFrmDateTime>;
    CreateFrmObserve = CreatePlainOnlineWindow<TFrmObserve>;
    CreateFrmKomMom = CreatePlainOnlineWindow<TFrmKomMom>;
    CreateFrmKomRUVVEKSDI12 = CreatePlainOnlineWindow<TFrmKomRUVVEKSDI12>;
    CreateFrmKomJuv1200 = CreatePlainOnlineWindow<TFrmKomJuv1200>;
    CreateFrmKorvoDiagnosis = CreatePlainOnlineWindow<TFrmKorvoDiagnosis>;
    CreateFrmKorvoDBDump = CreatePlainOnlineWindow<TFrmKorvoDBDump>;
    CreateFrmRUVGFormel = CreatePlain<TFrmRUVGFormel>;
}
} // namespace

std::function<TFrameRUVBasicOp*(QWidget* owner)> CreateFrameRUVBasicOp = CreatePlain<TFrameRUVBasicOp>;

void ResetOnlineServices()
{
    // The basic-operation frame's creator is reset here, not in SetPlainOnlineWindowCreators.
    FrameRUVBasicOp = nullptr;
    CreateFrameRUVBasicOp = CreatePlain<TFrameRUVBasicOp>;
    FrameManualInput = nullptr;
    FrmVoiceMain = nullptr;
    CreateFrameManualInput = CreatePlain<TFrameManualInput>;
    CreateFrmVoiceMain = CreatePlain<TFrmVoiceMain>;
    OnlineWindowsShown.clear();
    BubblerOperations = nullptr;
    // The parameters go back to a default-constructed TBubblerParams.
    BubblerParams = TBubblerParams();
    FrmDateTime = nullptr;
    FrmObserve = nullptr;
    FrmKomMom = nullptr;
    FrmKomRUVVEKSDI12 = nullptr;
    FrmKomJuv1200 = nullptr;
    FrmKorvoDiagnosis = nullptr;
    FrmKorvoDBDump = nullptr;
    SetPlainOnlineWindowCreators();
}

QByteArray BasicOpOP1Command(const QByteArray& command)
{
    // Without a BubblerOperations object the reply is empty.
    return BubblerOperations ? BubblerOperations->BasicOpOP1Command(command) : QByteArray();
}

QByteArray SDITranspRequest(const QByteArray& command)
{
    return BubblerOperations ? BubblerOperations->SDITranspRequest(command) : QByteArray();
}

void ResetBubblerParams()
{
    // The global interval and the record are reset first; the operations object, if any, resets
    // after them.
    BubblerPurgeInterval = 86400;
    ResetBubblerParamsRecord();
    if (BubblerOperations)
        BubblerOperations->ResetBubblerParams();
}

TOnlineOpWindow::TOnlineOpWindow(QWidget* owner, const char* name) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(name));
    setModal(true);
}

int TOnlineOpWindow::exec()
{
    if (!plain_)
        return QDialog::exec();
    // No dialog is shown: each call appends one entry, repeats included, and Rejected is returned.
    OnlineWindowsShown.append(objectName().toLatin1());
    return QDialog::Rejected;
}

TFrameManualInput::TFrameManualInput(QWidget* owner) : QFrame(owner)
{
    setObjectName("FrameManualInput");
}

TFrameManualInput::~TFrameManualInput()
{
    // Only a pointer that still refers to this frame is cleared, so a newer frame stored in it is
    // kept.
    if (FrameManualInput == this)
        FrameManualInput = nullptr;
}

void TFrameManualInput::SetPickers(const QDateTime& at)
{
    // Nothing happens until both pickers exist.
    if (!DateTimePickerDate || !DateTimePickerTime)
        return;
    // The blockers keep the pickers from signalling the programmatic change; they unblock at the
    // end of the function.
    const QSignalBlocker blockDate(DateTimePickerDate);
    const QSignalBlocker blockTime(DateTimePickerTime);
    DateTimePickerDate->setDate(at.date());
    DateTimePickerTime->setTime(at.time());
}

TFrameRUVBasicOp::TFrameRUVBasicOp(QWidget* owner) : QFrame(owner)
{
    setObjectName("FrameRUVBasicOp");
    auto* outer = new QVBoxLayout(this);
    PanelBasicOp = new QFrame(this);
    PanelBasicOp->setObjectName("PanelBasicOp");
    outer->addWidget(PanelBasicOp);
    auto* column = new QVBoxLayout(PanelBasicOp);
    // Each label becomes a child of PanelBasicOp, gets the object name of its member and is
    // stacked in the column in call order.
    auto label = [&](QLabel*& l, const char* name) {
        l = new QLabel(PanelBasicOp);
        l->setObjectName(QString::fromLatin1(name));
        column->addWidget(l);
    };
    label(LblSysDTZeit, "LblSysDTZeit");
    label(LblSeriennummer, "LblSeriennummer");
    label(LblLastKonfig, "LblLastKonfig");
    label(LblLastKonfigDT, "LblLastKonfigDT");
    label(LblLastParam, "LblLastParam");
    label(LblLastParamDT, "LblLastParamDT");
    ChkBoxWertNeuDruck = new QCheckBox(PanelBasicOp);
    ChkBoxWertNeuDruck->setObjectName("ChkBoxWertNeuDruck");
    column->addWidget(ChkBoxWertNeuDruck);
    auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(PanelBasicOp);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
    };
    button(ButCommunication, "ButCommunication");
    button(ButAlarmmanagement, "ButAlarmmanagement");
    button(ButLimit, "ButLimit");
    button(ButObserver, "ButObserver");
    button(ButCBS, "ButCBS");
    button(ButSetDT, "ButSetDT");
    button(ButReadMom, "ButReadMom");
}

void TFrameRUVBasicOp::SetControlsEnabled(bool on)
{
    PanelBasicOp->setEnabled(on);
    // The panel and each button are switched together.
    for (QPushButton* b :
         {ButCommunication, ButAlarmmanagement, ButLimit, ButObserver, ButCBS, ButSetDT, ButReadMom})
        b->setEnabled(on);
}

TFrameRUVBasicOp::~TFrameRUVBasicOp()
{
    if (FrameRUVBasicOp == this)
        FrameRUVBasicOp = nullptr;
}

TFrmVoiceMain::TFrmVoiceMain(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmVoiceMain");
}

TFrmVoiceMain::~TFrmVoiceMain()
{
    if (FrmVoiceMain == this)
        FrmVoiceMain = nullptr;
}

void TFrmVoiceMain::SetStatusPanelText(int panel, const QByteArray& text)
{
    // There are three panels, 0 to 2; any other number is ignored.
    if (panel >= 0 && panel < 3)
        panels_[panel] = text;
}

QByteArray TFrmVoiceMain::StatusPanelText(int panel) const
{
    // An out-of-range panel reads as empty.
    return panel >= 0 && panel < 3 ? panels_[panel] : QByteArray();
}

QString ManualSensorPath()
{
    // The file name is matched without regard to case, as on the loggers' home system.
    const QDir dir(DataDir);
    // When several names differ only in case, the first in entryList order wins; with none the
    // upper-case name in DataDir is returned even though it does not exist.
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(QLatin1String("MANUALSENSOR.INI"), Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return dir.filePath(QStringLiteral("MANUALSENSOR.INI"));
}

bool ReadManualSensorCaption(QByteArray& caption)
{
    const QString path = ManualSensorPath();
    // A missing file gives false and leaves caption unchanged; an existing file gives true even
    // when CAPTION is empty.
    if (!QFileInfo(path).isFile())
        return false;
    caption = TIniFile(path).ReadString("GENERAL", "CAPTION").trimmed();
    return true;
}

int DaylightCorrectionMinutes(const QTimeZone& zone, const QDateTime& at)
{
    if (!zone.isValid() || !zone.isDaylightTime(at))
        return 0;
    // daylightTimeOffset is in seconds; for 3600 the result is -60 minutes, and 0 outside daylight
    // time or for an invalid zone.
    return -zone.daylightTimeOffset(at) / 60;
}

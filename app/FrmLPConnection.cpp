// The main window's PC connection controls: which controls a connection type
// shows, the serial port remembered per type, the search for the USB
// IrDA-Plon adapter, the IP address history with its address book, and the
// window's size limits.
#include "app/FrmLPBase.h"

#include "app/OnlineServices.h"
#include "comm/FrmKomMdmDlg.h"
#include "comm/IrDAPlon.h"
#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace {

constexpr int MinFormWidth = 903;
constexpr int MinFormHeight = 665;
constexpr int MaxFormSize = 10000;

// Leaving the address box counts as a choice of its text.
class TLeaveFilter final : public QObject
{
public:
    TLeaveFilter(QObject* parent, std::function<void()> onLeave)
        : QObject(parent), onLeave_(std::move(onLeave))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            onLeave_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onLeave_;
};

} // namespace

void TFrmLPBase::connectConnectionControls()
{
    // A choice in the list runs the click (adapter search) before the change.
    connect(CmbBoxPCKomTyp, &QComboBox::activated, this, [this] {
        CmbBoxPCKomTypClick();
        CmbBoxPCKomTypChange(CmbBoxPCKomTyp);
    });
    connect(CmbBoxPCIPAdr, &QComboBox::activated, this, [this] { CmbBoxPCIPAdrSelect(); });
    if (QLineEdit* edit = CmbBoxPCIPAdr->lineEdit())
        edit->installEventFilter(new TLeaveFilter(CmbBoxPCIPAdr, [this] { CmbBoxPCIPAdrSelect(); }));
    connect(BitBtnIPAdrBook, &QPushButton::clicked, this, [this] { BitBtnIPAdrBookClick(); });
    setMinimumSize(MinFormWidth, MinFormHeight);
    setMaximumSize(MaxFormSize, MaxFormSize);
}

void TFrmLPBase::CmbBoxPCKomTypChange(QObject*)
{
    const int i = CmbBoxPCKomTyp->currentIndex();
    const bool ipFamily = DeviceType28Flag;
    const bool modemOpen = KomObj && KomObj->ModemVerbindungAktiv;
    auto setEnabledByName = [this](const char* name, bool on) {
        if (auto* a = qobject_cast<QAction*>(Control(name)))
            a->setEnabled(on);
    };

    if (ipFamily && (i == 3 || i == 4 || i == 5)) {
        CmbBoxPCComNr->hide();
        CmbBoxPCBaudrate->hide();
        CmbBoxPCIPAdr->setVisible(i != 4);
        BitBtnIPAdrBook->setVisible(i != 4);
        setEnabledByName("MnuKorvoDataReadStorage", true);
        SetKomBiosItemsEnabled(false);
        return;
    }
    CmbBoxPCIPAdr->hide();
    BitBtnIPAdrBook->hide();
    CmbBoxPCComNr->show();
    CmbBoxPCBaudrate->show();

    // A cable (or the modem on it) takes any rate; the adapters run at 19200.
    const bool direct = ipFamily ? (i == 0 || i == 1) : (i == 0 || i == 5);
    if (direct) {
        if (!modemOpen)
            CmbBoxPCBaudrate->setEnabled(true);
    } else {
        CmbBoxPCBaudrate->setEnabled(false);
        CmbBoxPCBaudrate->setCurrentIndex(DeviceType27Flag || ipFamily ? 4 : 5);
    }

    // The port is found by the adapter search or not used at all.
    const bool portFixed = ipFamily ? i == 2 : (i == 2 || i == 6);
    if (!modemOpen)
        CmbBoxPCComNr->setEnabled(!portFixed);

    // Each connection type remembers its own port.
    if (PCPortGroup < 256) {
        const quint32 port = quint32(std::max(0, CmbBoxPCComNr->currentIndex()) + 1);
        PCPortGroup = qint32(port | port << 8 | port << 16 | port << 24);
    } else if (i != CmbBoxPCComTypIndexOld) {
        const int slot = PCPortGroupSlot(i, ipFamily);
        if (slot >= 0) {
            const int port = int((quint32(PCPortGroup) >> (8 * slot)) & 0xFF);
            if (port >= 1 && port <= CmbBoxPCComNr->count())
                CmbBoxPCComNr->setCurrentIndex(port - 1);
        }
    }
    CmbBoxPCComTypIndexOld = i;

    const bool dialUp = ipFamily ? (i == 1 || i == 2) : (i == 5 || i == 6);
    SetKomBiosItemsEnabled(!dialUp);
}

void TFrmLPBase::CmbBoxPCKomTypClick()
{
    if (DeviceType28Flag || CmbBoxPCKomTyp->currentIndex() != 2)
        return;
    int comNr = -1;
    {
        const THourglass hourglass;
        comNr = SelectIrDAPlonComPort(this);
    }
    if (comNr >= 1 && comNr <= 255) {
        IrDAPlonComNr = comNr;
        CmbBoxPCComNr->setCurrentIndex(comNr - 1);
    } else {
        IrDAPlonComNr = -1;
        MessageDlgLang(LangTextSubst1(5342, QStringLiteral("ZAV IrDA-Plon")), mtInformation, mbOK, 0);
    }
}

void TFrmLPBase::CmbBoxPCIPAdrSelect()
{
    QComboBox* box = CmbBoxPCIPAdr;
    const int current = box->currentIndex();
    const bool typed = current < 0 || box->currentText() != box->itemText(current);
    QString address;
    if (typed) {
        address = box->currentText().trimmed();
        if (address.isEmpty())
            return;
        const int at = box->findText(address);
        if (at >= 0)
            box->removeItem(at);
        box->insertItem(0, address);
    } else {
        address = box->itemText(current);
        if (current > 0) {
            box->removeItem(current);
            box->insertItem(0, address);
        }
    }
    box->setCurrentIndex(0);
    box->setEditText(address);
}

void TFrmLPBase::BitBtnIPAdrBookClick()
{
    if (PhoneBookOpener) {
        QByteArray address;
        bool https = false;
        PhoneBookOpener->OpenPhoneBookIP(this, CmbBoxPCIPAdr->currentText().toLatin1(), address, https);
        if (!address.isEmpty()) {
            CmbBoxPCIPAdr->setCurrentIndex(-1);
            CmbBoxPCIPAdr->setEditText(QString::fromLatin1(address));
            CmbBoxPCKomTyp->setCurrentIndex(https ? 5 : 3);
            CmbBoxPCIPAdrSelect();
        }
    }
    CmbBoxPCIPAdr->setFocus();
}

bool TFrmLPBase::FormCanResize(int& newWidth, int& newHeight) const
{
    // The basic-operation page has a fixed size.
    if (AdvancedOp == 0)
        return false;
    const QSize least = FormMinimumSize();
    newWidth = std::clamp(newWidth, least.width(), MaxFormSize);
    newHeight = std::clamp(newHeight, least.height(), MaxFormSize);
    return true;
}

QSize TFrmLPBase::FormMinimumSize() const
{
    // The designed size is the least; captions in a wider language or font
    // make the controls need more.
    return QSize(MinFormWidth, MinFormHeight)
        .expandedTo(minimumSizeHint())
        .boundedTo(QSize(MaxFormSize, MaxFormSize));
}

void TFrmLPBase::SetFormSizeable(bool on)
{
    // Hints of controls just filled or shown count at once.
    RenewSizeHints(this);
    if (on) {
        setMinimumSize(FormMinimumSize());
        setMaximumSize(MaxFormSize, MaxFormSize);
    } else {
        // The window keeps the size the user gave it, grown where the page
        // needs more room.
        setFixedSize(size().expandedTo(FormMinimumSize()));
    }
}

void TFrmLPBase::FitFormToControls()
{
    // Other texts or another family's controls may need more room than the
    // window leaves them; it never shrinks here.
    // The connection lists keep the room of their longest entry (the
    // toolkit remembers a list's least width from before it was filled).
    for (QComboBox* c : {CmbBoxPCKomTyp, CmbBoxPCComNr, CmbBoxPCBaudrate})
        KeepRoomOfItems(c);
    RenewSizeHints(this);
    // The tool palette takes what the window leaves its column, but never
    // less than its pages' scroll bars need.
    PageControlFunctions->setMinimumWidth(0);
    PageControlFunctions->setMinimumWidth(PageControlFunctions->minimumSizeHint().width());
    if (AdvancedOp == 0 && FrameRUVBasicOp)
        SetFormSizeable(false);
    else if (minimumSize() != FormMinimumSize())
        setMinimumSize(FormMinimumSize());
}

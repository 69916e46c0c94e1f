// The main window's side of the numbered logger operations: the modal
// windows some of them show on the open link, and the bubbler pages they
// call.
#include "app/DataServices.h"
#include "app/FrmLPBase.h"
#include "app/OnlineServices.h"

#include <QProgressBar>
#include <memory>

namespace {

// Shows the window modally, published in its global while it is open.
template <class W, class Prepare>
void ShowOperationWindow(QWidget* owner, W*& instance, const std::function<W*(QWidget*)>& create,
                         Prepare prepare)
{
    // If there is no factory, or it returns nothing, no window is shown. prepare runs before the
    // pointer is published, so code that reaches the window through its global finds it already
    // set up. The global is null again once exec returns, and the window is deleted when it goes
    // out of scope.
    if (!create)
        return;
    std::unique_ptr<W> window(create(owner));
    if (!window)
        return;
    prepare(*window);
    instance = window.get();
    window->exec();
    instance = nullptr;
}

// The same, with nothing to prepare.
template <class W>
void ShowOperationWindow(QWidget* owner, W*& instance, const std::function<W*(QWidget*)>& create)
{
    ShowOperationWindow(owner, instance, create, [](W&) {});
}

} // namespace

void TFrmLPBase::KomOperationWindow(int aktion, bool usbTransparent)
{
    // Numbers with a window of their own are handled here; 28 and 29 share one window, and
    // IsFendral tells them apart.
    switch (aktion) {
    case 1:
        ShowOperationWindow(this, FrmDateTime, CreateFrmDateTime);
        break;
    case 16:
        ShowOperationWindow(this, FrmObserve, CreateFrmObserve);
        break;
    case 17:
        ShowOperationWindow(this, FrmKomMom, CreateFrmKomMom);
        break;
    case 23:
        ShowOperationWindow(this, FrmKomRUVVEKSDI12, CreateFrmKomRUVVEKSDI12);
        break;
    case 25:
        ShowOperationWindow(this, FrmKomJuv1200, CreateFrmKomJuv1200,
                            [usbTransparent](TFrmKomJuv1200& w) { w.USBTransparent = usbTransparent; });
        break;
    case 27:
        ShowOperationWindow(this, FrmKorvoDiagnosis, CreateFrmKorvoDiagnosis);
        break;
    case 28:
    case 29:
        ShowOperationWindow(this, FrmDataReadStorage, CreateFrmDataReadStorage,
                            [aktion](TFrmDataReadStorage& w) { w.IsFendral = aktion == 29; });
        break;
    case 30:
        ShowOperationWindow(this, FrmKomDataRead, CreateFrmKomDataRead);
        break;
    case 31:
        ShowOperationWindow(this, FrmKorvoDBDump, CreateFrmKorvoDBDump);
        break;
    default:
        // The terminal windows (12, 13).
        TKomWindow::KomOperationWindow(aktion, usbTransparent);
        break;
    }
}

void TFrmLPBase::KomSetDataProgressBar(int position)
{
    // The bar moves only while the data-read window is open, which ShowOperationWindow publishes
    // for operation 30, and only while the bar is visible.
    if (FrmKomDataRead && FrmKomDataRead->ProgBarDaten && FrmKomDataRead->ProgBarDaten->isVisible())
        FrmKomDataRead->ProgBarDaten->setValue(position);
}

bool TFrmLPBase::KomBasicOpShown() const
{
    // True only in basic mode with the bubbler frame present.
    return FrameRUVBasicOp && AdvancedOp == 0;
}

void TFrmLPBase::KomBasicOpWriteWertaenderung()
{
    if (FrameRUVBasicOp)
        FrameRUVBasicOp->BasicOpWriteWertaenderung();
}

QByteArray TFrmLPBase::KomBasicOpOP1Command(const QByteArray& command)
{
    return BasicOpOP1Command(command);
}

QByteArray TFrmLPBase::KomSDITranspRequest(const QByteArray& command)
{
    return SDITranspRequest(command);
}

void TFrmLPBase::KomManualInputSendData()
{
    if (FrameManualInput)
        FrameManualInput->ManualInput_SendData();
}

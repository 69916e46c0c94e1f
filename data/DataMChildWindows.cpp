#include "data/DataMChildWindows.h"

#include "common/LangText.h"

#include <QCloseEvent>
#include <QTimer>

TGrafikForms GrafikForms;
TTextlistForms TextlistForms;

void ClearDataMSlots()
{
    for (auto& slot : GrafikForms)
        slot.InUse = false;
    for (auto& slot : TextlistForms)
        slot.InUse = false;
}

TFrmDataMChild::TFrmDataMChild(QWidget* owner, const char* name) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(name));
    setModal(false);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFrmDataMChild::Timer1Timer);
}

TFrmDataMChild::~TFrmDataMChild() = default;

void TFrmDataMChild::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Timer1->start();
    }
}

void TFrmDataMChild::Timer1Timer()
{
    Timer1->stop();
    move(pos() + QPoint(20 * FormIdx - 20, 20 * FormIdx + 30));
    LoadContent();
}

void TFrmDataMChild::closeEvent(QCloseEvent* event)
{
    FreeSlot();
    QDialog::closeEvent(event);
    // The management window owns it; freed when it closes, or now.
    deleteLater();
}

void TFrmDataMGrafik::FreeSlot()
{
    if (FormIdx >= 1 && FormIdx <= 9 && GrafikForms[FormIdx - 1].Form == this)
        GrafikForms[FormIdx - 1].InUse = false;
}

TFrmDataMTextlist::TFrmDataMTextlist(QWidget* owner) : TFrmDataMChild(owner, "FrmDataMTextlist")
{
    LangTranslateForm(this);
}

void TFrmDataMTextlist::FreeSlot()
{
    if (FormIdx >= 1 && FormIdx <= 9 && TextlistForms[FormIdx - 1].Form == this)
        TextlistForms[FormIdx - 1].InUse = false;
}

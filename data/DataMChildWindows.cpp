/*
 * Implements the start-up and close steps shared by the raw-data child windows, and the state of
 * the two slot tables. A window's first show starts its one-shot timer, which cascades the window
 * by its slot number and then loads its content. Closing frees the slot and schedules deletion.
 */
#include "data/DataMChildWindows.h"

#include "common/LangText.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

bool ShowPrintDialog(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

TGrafikForms GrafikForms;
TTextlistForms TextlistForms;
int TextlistFontSize = 10;
int TextlistSelection = 0;
int TextlistMarking = 0;
TDataMPrintDialog DataMPrintDialog = ShowPrintDialog;

void ResetDataMState()
{
    ClearDataMSlots();
    TextlistFontSize = 10;
    TextlistSelection = 0;
    TextlistMarking = 0;
    DataMPrintDialog = ShowPrintDialog;
}

void ClearDataMSlots()
{
    // Only the flags are cleared; the window pointers stay.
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

TFrmDataMChild::~TFrmDataMChild()
{
    closing_ = true;
}

void TFrmDataMChild::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts the timer, so showing the window again does not load the file
    // again.
    if (!shown_) {
        shown_ = true;
        Timer1->start();
    }
}

QMenuBar* TFrmDataMChild::AddFileMenu(const char* name)
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    QMenu* file = bar->addMenu(LangMenuText(65));
    file->setObjectName("MnuFile");
    SetLangTag(file, 65);
    QAction* print = file->addAction(LangMenuText(81), this, [this] { MnuPrintClick(); });
    print->setObjectName("MnuPrint");
    SetLangTag(print, 81);
    QAction* exit = file->addAction(LangMenuText(69), this, &QWidget::close);
    exit->setObjectName("MnuExit");
    SetLangTag(exit, 69);
    return bar;
}

void TFrmDataMChild::Timer1Timer()
{
    Timer1->stop();
    // Slot 1 moves the window by (0, 50), slot 3 by (40, 90).
    move(pos() + QPoint(20 * FormIdx - 20, 20 * FormIdx + 30));
    LoadContent();
}

void TFrmDataMChild::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    FreeSlot();
    QDialog::closeEvent(event);
    // The management window owns it; freed when it closes, or now.
    deleteLater();
}

void TFrmDataMGrafik::FreeSlot()
{
    // The Form check keeps a window from freeing a slot that now holds another window; indices
    // outside 1 to 9, such as the initial 0, are ignored.
    if (FormIdx >= 1 && FormIdx <= 9 && GrafikForms[FormIdx - 1].Form == this)
        GrafikForms[FormIdx - 1].InUse = false;
}

void TFrmDataMTextlist::FreeSlot()
{
    if (FormIdx >= 1 && FormIdx <= 9 && TextlistForms[FormIdx - 1].Form == this)
        TextlistForms[FormIdx - 1].InUse = false;
}

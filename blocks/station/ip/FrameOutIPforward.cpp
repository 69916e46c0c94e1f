/*
 * Builds the IP forward output's page and moves its transmission choice between block and page.
 * ShowMore fills the combo box from the IP transmissions' names, selecting by the stored name and
 * number, and TakeMore reads the choice back. SetCaption and shownTransmissionName derive the
 * transmission name for the tree caption.
 */
#include "blocks/station/ip/FrameOutIPforward.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/shared/IPListRows.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

TFuncFrame* createFrameOutIPforward(QWidget* owner)
{
    return new TFrameOutIPforward(owner);
}

} // namespace

const TFrameClassInfo FrameOutIPforwardClass = {"TFrameOutIPforward", &createFrameOutIPforward};

TFrameOutIPforward::TFrameOutIPforward(QWidget* owner) : TFuncFrame(owner)
{
    GrpBoxOutIPforward = MakeIPPageBox(this, "FrameOutIPforward", "GrpBoxOutIPforward", 560, 100);
    QWidget* g = GrpBoxOutIPforward;
    CmbBoxTransmission =
        MakeComboRow(g, "LblTransmission", 6808, "Transmission", 25, "CmbBoxTransmission", 250, {}, 165);
    // The data format row is created with its three choices but hidden with its caption.
    SetShownWithCaptions({MakeComboRow(g, "LblDataformat", 6723, "Data format", 55, "CmbBoxDataformat", 150,
                                       {"ZAV-ML", "ZAV-QYS", "URL-ENCODED"}, 165)},
                         false);

    LangTranslateForm(this);
    FitIPPage(this, GrpBoxOutIPforward);
}

// ---- the IP forward output on this page ----

void TOutIPforwardFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameOutIPforward&>(page);
    f.GrpBoxOutIPforward->setTitle(FromAnsi(" " + TypText + " "));
    ShowIPListChoice(f.CmbBoxTransmission, IPTransmissionNames, TransmissionName, TransmissionInstanzNr);
}

void TOutIPforwardFunc::TakeMore(TFuncFrame& page)
{
    // A transmission the list lacks (renamed, gone, none yet) stays until one is chosen.
    TakeShownIPListChoice(static_cast<TFrameOutIPforward&>(page).CmbBoxTransmission, TransmissionInstanzNr,
                          TransmissionName);
}

void TOutIPforwardFunc::SetCaption()
{
    // Number 0 (none) gives an empty name.
    if (TreeQuickReDisp)
        TransmissionName = TransmissionInstanzNr > 0
                               ? GetTextLine(IPTransmissionNames, TransmissionInstanzNr - 1)
                               : QByteArray();
    SetSelectedNodeCaption(this, Caption(TransmissionName));
}

QByteArray TOutIPforwardFunc::shownTransmissionName() const
{
    // The page's current choice wins while the page is open; then the stored name; then the names
    // list line of the stored number.
    if (auto* f = PageOf<TFrameOutIPforward>(*this); f && f->CmbBoxTransmission->currentIndex() >= 0)
        return ToAnsi(f->CmbBoxTransmission->currentText());
    if (!TransmissionName.isEmpty())
        return TransmissionName;
    return GetTextLine(IPTransmissionNames, TransmissionInstanzNr - 1);
}

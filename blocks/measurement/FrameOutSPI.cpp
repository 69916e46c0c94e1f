#include "blocks/measurement/FrameOutSPI.h"

#include "blocks/measurement/FrameSsSPIIn.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

TSPIRows rowsOf(const TFrameOutSPI* f)
{
    return {f->CmbBoxKlemme, f->CmbBoxRelay, f->CmbBoxValueNo};
}

} // namespace

const TFrameClassInfo FrameOutSPIClass = {"TFrameOutSPI", &NewPage<TFrameOutSPI>};

TFrameOutSPI::TFrameOutSPI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameOutSPI");
    GrpBoxOutSPI = MakeControl<QGroupBox>(this, "GrpBoxOutSPI", 0, 0, 600, 200);
    QGroupBox* b = GrpBoxOutSPI;
    const TSPIRows rows = MakeSPIRows(
        b, {"LblKlemme", "CmbBoxKlemme", "LblRelay", "CmbBoxRelay", "LblValueNo", "CmbBoxValueNo"});
    CmbBoxKlemme = rows.Klemme;
    CmbBoxRelay = rows.Relay;
    CmbBoxValueNo = rows.ValueNo;
    LblSkal = MakeLangLabel(b, "LblSkal", 10, 97, 200, 5906, "Output scaling");
    EditSkal100 = MakeLineEdit(b, "EditSkal100", 220, 95, 90, 10);
    MakeLangLabel(b, "LblSkalPfeil100", 315, 97, 20, 0, "=>");
    MakeLangLabel(b, "LblSkal100", 340, 97, 50, 0, "100 %");
    EditSkal0 = MakeLineEdit(b, "EditSkal0", 220, 120, 90, 10);
    MakeLangLabel(b, "LblSkalPfeil0", 315, 122, 20, 0, "=>");
    MakeLangLabel(b, "LblSkal0", 340, 122, 50, 0, "  0 %");
    LblIfError = MakeLangLabel(b, "LblIfError", 10, 147, 200, 5901, "If error");
    CmbBoxIfError = MakeListBox(b, "CmbBoxIfError", 220, 145, 170);
    LblDigitalCoding =
        MakeLangLabel(b, "LblDigitalCoding", 10, 172, 200, 5907, "Code for digital-parallel output");
    CmbBoxDigitalCoding = MakeListBox(b, "CmbBoxDigitalCoding", 220, 170, 90);
    InitBlockPage(this, GrpBoxOutSPI);
    FillListLines(CmbBoxIfError, OutSPIIfErrorLines());
    FillListLines(CmbBoxDigitalCoding, OutSPICodingLines());
}

// ---- the SPI output on this page ----

void TOutSPIFunc::DispParams()
{
    auto* f = PageOf<TFrameOutSPI>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    ShowSPIRows(rowsOf(f), Klemme, RelaisNr, Steckplatz);
    SelectListItem(f->CmbBoxIfError, IfError);
    f->EditSkal0->setText(FromAnsi(OutSPIScaleText(SkalWert0)));
    f->EditSkal100->setText(FromAnsi(OutSPIScaleText(SkalWert100)));
    SelectListItem(f->CmbBoxDigitalCoding, DigitalOutCodierung);
    PageRestoreParamsChanged(false);
}

void TOutSPIFunc::ReDispParams()
{
    auto* f = PageOf<TFrameOutSPI>(*this);
    if (TreeQuickReDisp || !f) {
        SetCaption();
        return;
    }
    // The terminal first, so that the caption shows the new one.
    TakeSPIRows(rowsOf(f), Klemme, RelaisNr, Steckplatz);
    IfError = SelectedListItem(f->CmbBoxIfError, IfError);
    SkalWert0 = float(StrToFloatTolDef(ToAnsi(f->EditSkal0->text()), 0));
    SkalWert100 = float(StrToFloatTolDef(ToAnsi(f->EditSkal100->text()), 0));
    // A scale of zero width would divide by zero in the logger.
    if (SkalWert0 == SkalWert100)
        SkalWert100 = SkalWert0 + 1;
    DigitalOutCodierung = SelectedListItem(f->CmbBoxDigitalCoding, DigitalOutCodierung);
    SetCaption();
    DispParams();
}

#include "blocks/measurement/FrameOutSPI.h"

#include "blocks/measurement/FrameSsSPIIn.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SensorPage.h"

#include <QGroupBox>
#include <QLineEdit>

const TFrameClassInfo FrameOutSPIClass = {"TFrameOutSPI", &NewPage<TFrameOutSPI>};

TFrameOutSPI::TFrameOutSPI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameOutSPI");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxOutSPI", 0, 0, 600, 200);
    MakeSPIRows(b, {"LblKlemme", "CmbBoxKlemme", "LblRelay", "CmbBoxRelay", "LblValueNo", "CmbBoxValueNo"});
    MakeLangLabel(b, "LblSkal", 10, 97, 200, 5906, "Output scaling");
    MakeLineEdit(b, "EditSkal100", 220, 95, 90, 10);
    MakeLangLabel(b, "LblSkalPfeil100", 315, 97, 20, 0, "=>");
    MakeLangLabel(b, "LblSkal100", 340, 97, 50, 0, "100 %");
    MakeLineEdit(b, "EditSkal0", 220, 120, 90, 10);
    MakeLangLabel(b, "LblSkalPfeil0", 315, 122, 20, 0, "=>");
    MakeLangLabel(b, "LblSkal0", 340, 122, 50, 0, "  0 %");
    MakeLangLabel(b, "LblIfError", 10, 147, 200, 5901, "If error");
    FillListLines(MakeListBox(b, "CmbBoxIfError", 220, 145, 170), OutSPIIfErrorLines());
    MakeLangLabel(b, "LblDigitalCoding", 10, 172, 200, 5907, "Code for digital-parallel output");
    FillListLines(MakeListBox(b, "CmbBoxDigitalCoding", 220, 170, 90), OutSPICodingLines());
    InitBlockPage(this, b);
}

// ---- the SPI output on this page ----

void TOutSPIFunc::ShowMore(TFuncFrame& page)
{
    ShowNumberEdit(&page, "EditSkal0", SkalWert0);
    ShowNumberEdit(&page, "EditSkal100", SkalWert100);
}

void TOutSPIFunc::TakeMore(TFuncFrame& page)
{
    // A pair read from a file stays as it is until either value is edited;
    // but a scale of zero width, edited or read, would divide by zero in the
    // logger.
    TakeNumberPair(&page, "EditSkal0", "EditSkal100", SkalWert0, SkalWert100, 0, 0);
    if (SkalWert0 == SkalWert100)
        SkalWert100 = SkalWert0 + 1;
    DispParams();
}

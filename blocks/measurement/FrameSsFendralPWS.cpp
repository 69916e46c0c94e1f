/*
 * Builds the disdrometer page, which two blocks share. The page has a terminal list, an interface
 * text label and a value list. The value block maps its ValueNr to and from a line of the value
 * list. Outside the Brixomat family it also swaps the terminal list for the fixed interface text
 * through ShowFixedTerminal. The spectrum block always shows a fixed terminal text, hides the
 * value row and shrinks the box to one row.
 */
#include "blocks/measurement/FrameSsFendralPWS.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsFendralPWSFunc.h"
#include "common/ControlUtils.h"
#include "common/ProgramState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

const TFrameClassInfo FrameSsFendralPWSClass = {"TFrameSsFendralPWS", &NewPage<TFrameSsFendralPWS>};

TFrameSsFendralPWS::TFrameSsFendralPWS(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsFendralPWS");
    auto* g = GrpBoxSsFendralPWS = MakeControl<QGroupBox>(this, "GrpBoxSsFendralPWS", 0, 0, 600, 75);
    CmbBoxSsFendralPWSKlemme = MakeLabelledList(g, "LblSsFendralPWSKlemme", "CmbBoxSsFendralPWSKlemme", 20,
                                                5739, "Terminal block", 50);
    // Created with no text; the interface text is set once InitBlockPage has run.
    LblSsFendralPWSRS485Text = MakeLangLabel(g, "LblSsFendralPWSRS485Text", 230, 22, 300, 0, "");
    CmbBoxSsFendralPWSValNo = MakeLabelledList(g, "LblSsFendralPWSValNo", "CmbBoxSsFendralPWSValNo", 45, 54,
                                               "Value", 420, FendralPWSValueLines());
    CmbBoxSsFendralPWSValNo->setMaxVisibleItems(16);
    InitBlockPage(this, GrpBoxSsFendralPWS);
    LblSsFendralPWSRS485Text->setText(QString::fromLatin1(FendralPWSInterfaceText()));
    FillSerialTerminalList(CmbBoxSsFendralPWSKlemme);
}

// The label keeps its own y and takes the hidden list's x, so it lands where the list was.
void TFrameSsFendralPWS::ShowFixedTerminal(const QByteArray& text)
{
    CmbBoxSsFendralPWSKlemme->hide();
    LblSsFendralPWSRS485Text->move(CmbBoxSsFendralPWSKlemme->x(), LblSsFendralPWSRS485Text->y());
    LblSsFendralPWSRS485Text->setText(QString::fromLatin1(text));
}

// ---- the value block on this page ----

void TSsFendralPWSFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsFendralPWS&>(page);
    if (!IsBrixomatFamily())
        f.ShowFixedTerminal(FendralPWSInterfaceText());
    // A value number no line carries (read from a file) selects no line and
    // stays until the user picks one.
    int line = -1;
    // A linear search in which the first line whose parsed value number equals ValueNr wins.
    for (int i = 0; i < f.CmbBoxSsFendralPWSValNo->count(); ++i)
        if (FendralPWSLineValueNr(f.CmbBoxSsFendralPWSValNo->itemText(i).toLatin1()) == ValueNr) {
            line = i;
            break;
        }
    SelectListItem(f.CmbBoxSsFendralPWSValNo, line);
}

void TSsFendralPWSFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsFendralPWS&>(page);
    // With no line selected (index -1), ValueNr stays untouched, so a number that no line carries
    // survives. A selected line that yields a negative number stores 30.
    if (f.CmbBoxSsFendralPWSValNo->currentIndex() >= 0) {
        const int v = FendralPWSLineValueNr(f.CmbBoxSsFendralPWSValNo->currentText().toLatin1());
        ValueNr = v >= 0 ? v : 30;
    }
}

// ---- the spectrum block on this page ----

void TSsFendralPWSSpectrumFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsFendralPWS&>(page);
    // This text is used on every family, unlike the value block's family check.
    f.ShowFixedTerminal("C 1-2  (RS485, 19200Baud, 8N1)");
    SetShown({FindControl<QLabel>(&f, "LblSsFendralPWSValNo"), f.CmbBoxSsFendralPWSValNo}, false);
    // A height of 45 keeps only the terminal row at y 20 and cuts the value row at y 45 from the
    // original 75.
    f.GrpBoxSsFendralPWS->resize(f.GrpBoxSsFendralPWS->width(), 45);
}

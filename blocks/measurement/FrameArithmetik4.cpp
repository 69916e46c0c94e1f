/*
 * Builds the arithmetic block's page. One group box holds four operand rows, each a label and a
 * virtual-sensor list, and a mode list below them. The controls are created first, the page is
 * initialised through InitBlockPage, and only then are the label texts and list contents filled.
 */
#include "blocks/measurement/FrameArithmetik4.h"

#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

const TFrameClassInfo FrameArithmetik4Class = {"TFrameArithmetik4", &NewPage<TFrameArithmetik4>};

TFrameArithmetik4::TFrameArithmetik4(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameArithmetik4");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxArithmetik4", 0, 0, 600, 150);
    QLabel* labels[4];
    QComboBox* lists[4];
    // Rows are 25 pixels apart, which puts the lists of operands 1 to 4 at y 20, 45, 70 and 95,
    // and the mode row follows at 120.
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        labels[i] = MakeLangLabel(g, ("LblArithmetik4VirtSs" + n).constData(), 10, 22 + 25 * i, 150, 0, "");
        lists[i] = MakeListBox(g, ("CmbBoxArithmetik4VirtSsNr" + n).constData(), 170, 20 + 25 * i, 70);
    }
    MakeLangLabel(g, "LblArithmetik4Modus", 10, 122, 150, 5009, "Mode");
    QComboBox* modus = MakeListBox(g, "CmbBoxArithmetik4Modus", 170, 120, 130);
    InitBlockPage(this, g);
    for (int i = 0; i < 4; ++i) {
        // The labels were created with language id 0 and no text, so their only text is the one
        // from Arithmetik4OperandLabel.
        labels[i]->setText(FromAnsi(Arithmetik4OperandLabel(i + 1)));
        // Passing true builds the list with the "---" entry, so any operand may be left unset.
        FillVirtualList(lists[i], true);
        AttachVirtSensorSearch(lists[i]);
    }
    FillListLines(modus, Arithmetik4ModeLines());
}

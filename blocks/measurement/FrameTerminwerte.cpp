#include "blocks/measurement/FrameTerminwerte.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TerminwerteFunc.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// Leaving a time or choosing the first terminal takes the page over
// (sorting the times) and shows it again at once; the change itself is
// reported by the page protocol the main window connects.
void commitAndShow()
{
    if (TFuncObj* block = CurrentFuncObj) {
        block->ReDispParams();
        block->DispParams();
    }
}

} // namespace

const TFrameClassInfo FrameTerminwerteClass = {"TFrameTerminwerte", &NewPage<TFrameTerminwerte>};

TFrameTerminwerte::TFrameTerminwerte(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameTerminwerte");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxTerminwerte", 0, 0, 600, 205);
    MakeLangLabel(g, "LblTerminwerteVirtKlemme1", 10, 22, 150, 5794, "Virtual Terminal ID");
    QComboBox* first = MakeListBox(g, "CmbBoxTerminwerteVirtKlemme1", 170, 20, 70);
    LblTerminwerteVirtKlemmeBis = MakeLangLabel(g, "LblTerminwerteVirtKlemmeBis", 250, 22, 80, 0, "");
    QLabel* timeLabels[6];
    for (int i = 0; i < 6; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        timeLabels[i] = MakeLangLabel(g, ("LblTerminwerteZeit" + n).constData(), 10, 52 + 25 * i, 150, 0, "");
        QLineEdit* e = MakeLineEdit(g, ("MaskEditTerminwerteZeit" + n).constData(), 170, 50 + 25 * i, 60, 5);
        // Blanks in empty places, so that the text keeps its hh:mm columns.
        e->setInputMask("00:00; ");
        MaskEditTerminwerteZeit[i] = e;
        connect(e, &QLineEdit::editingFinished, this, [] { commitAndShow(); });
    }
    InitBlockPage(this, g);
    for (int i = 0; i < 6; ++i)
        timeLabels[i]->setText(LangText(594) + " " + QString::number(i + 1));
    FillVirtualList(first, true);
    AttachVirtTerminalSearch(first);
    // Only a user's choice: the block's own selection while filling the page
    // must not take the half-filled page over.
    connect(first, &QComboBox::activated, this, [] { commitAndShow(); });
}

// ---- the date-values block on this page ----

void TTerminwerteFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameTerminwerte&>(page);
    for (size_t i = 0; i < Zeitpunkte.size(); ++i)
        f.MaskEditTerminwerteZeit[i]->setText(FromAnsi(TerminwerteTimeText(Zeitpunkte[i])));
    // The range reaches one terminal past the last time's, as the check counts it.
    const int n = TimeCount();
    QString range;
    if (VirtKlemme_1 > 0 && n > 0)
        range = QStringLiteral(" - V%1").arg(VirtKlemme_1 + n, 2, 10, QLatin1Char('0'));
    f.LblTerminwerteVirtKlemmeBis->setText(range);
}

void TTerminwerteFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameTerminwerte&>(page);
    for (size_t i = 0; i < Zeitpunkte.size(); ++i)
        Zeitpunkte[i] = TerminwerteTimeFromText(ToAnsi(f.MaskEditTerminwerteZeit[i]->displayText()));
    // Blank entries move to the end; the times set come first, in time order.
    std::sort(Zeitpunkte.begin(), Zeitpunkte.end());
}

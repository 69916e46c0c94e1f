/*
 * Builds the mean-section discharge page as columns: the labels sit at x 10, and the bed and paths
 * 1 to 4 follow from x 170 in 80-pixel steps. The block's ShowMore and TakeMore, defined here,
 * move the level and path-1 sensors, the five heights and widths and the two k factors between the
 * block and the page. TakeMore passes each edited value through a rule, shows the result back in
 * its edit, and then checks the heights as a whole. If the heights do not rise it only warns, and
 * every value stays as entered.
 */
#include "blocks/measurement/FrameDravexQISO.h"

#include "blocks/measurement/DravexQISOFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {

// The columns: the labels, the bed, paths 1 to 4.
constexpr int LabelX = 10;
constexpr int LabelW = 150;
constexpr int ColumnW = 80;
constexpr int ListW = 70;

// Worked values: column 0, the bed, starts at x 170, and column 4, path 4, at x 490.
int columnX(int column)
{
    return 170 + column * ColumnW;
}

QByteArray numbered(const char* name, int n)
{
    return name + QByteArray::number(n);
}

// The edit of the bed (0) or of path 1 to 4.
QByteArray columnEdit(const char* name, int column)
{
    // Worked values: "EditDravexQISOHeight" with column 0 gives "EditDravexQISOHeightBed", and
    // with column 3 gives "EditDravexQISOHeight3". Show and take build the same names, so they
    // reach the same edits.
    return name + (column == 0 ? QByteArray("Bed") : QByteArray::number(column));
}

QString path(const char* numbers)
{
    // Yields the path word in the current language, a space, then the given numbers, as in a label
    // "<path> 1 - 4".
    return LangText(7302) + u' ' + QLatin1String(numbers);
}

// An edited value by the rule, written back as the block keeps it; one
// the edit still shows as it was given stays.
void takeEdit(QWidget* page, const QByteArray& edit, float& field, double def, double (*rule)(double))
{
    // An edit whose value still equals the field returns early. A value read from a file therefore
    // keeps its form even where the rule would change it; for example, a stored width of -2 stays
    // -2.
    const double v = ShownNumberEdit(page, edit.constData(), field, def);
    if (v == field)
        return;
    // A changed value passes through the rule, is narrowed to float and is shown back. For
    // example, typing -2 as a width stores 2 and the edit then shows 2.
    field = float(rule(v));
    ShowNumberEdit(page, edit.constData(), field);
}

double asEntered(double v)
{
    return v;
}

double positive(double v)
{
    return std::fabs(v);
}

double kFactor(double v)
{
    // A k factor that is no number counts as 0.
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

} // namespace

const char* const DravexQISOHeightWarning = "A height value is equal or greater than the height above!";

const TFrameClassInfo FrameDravexQISOClass = {"TFrameDravexQISO", &NewPage<TFrameDravexQISO>};

TFrameDravexQISO::TFrameDravexQISO(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameDravexQISO");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxDravexQISO", 0, 0, 600, 305);
    // Labels here pass language id 0 and carry the text from LangText directly.
    MakeLangLabel(g, "LblDravexQISOVirtSsTextFor", columnX(0), 18, ListW + 40, 0, LangText(5792));
    MakeLangLabel(g, "LblDravexQISOVirtSsPegel", LabelX, 42, LabelW, 0, LangText(5163));
    QComboBox* pegel = MakeListBox(g, "CmbBoxDravexQISOVirtSsPegel", columnX(0), 40, ListW);
    MakeLangLabel(g, "LblDravexQISOVirtSsV", LabelX, 67, LabelW, 0, LangText(5820) + "   " + path("1 - 4"));
    QComboBox* sensors[4];
    for (int i = 0; i < 4; ++i)
        sensors[i] =
            MakeListBox(g, numbered("CmbBoxDravexQISOVirtSsV", i + 1).constData(), columnX(i + 1), 65, ListW);

    MakeLangLabel(g, "LblDravexQISOBed", columnX(0), 95, ListW, 0, LangText(7303));
    for (int i = 1; i <= 4; ++i)
        MakeLangLabel(g, numbered("LblDravexQISOPath", i).constData(), columnX(i), 95, ListW, 0,
                      path(QByteArray::number(i).constData()));
    MakeLangLabel(g, "LblDravexQISOHeight", LabelX, 117, LabelW, 0, LangText(7304) + "  [m]");
    MakeLangLabel(g, "LblDravexQISOWidth", LabelX, 142, LabelW, 0, LangText(7305) + "  [m]");
    for (int i = 0; i <= 4; ++i) {
        MakeLineEdit(g, columnEdit("EditDravexQISOHeight", i).constData(), columnX(i), 115, ListW, 10);
        MakeLineEdit(g, columnEdit("EditDravexQISOWidth", i).constData(), columnX(i), 140, ListW, 10);
    }
    MakeLangLabel(g, "LblDravexQISOkFactorBed", LabelX, 167, LabelW, 0, "k " + LangText(7303));
    MakeLineEdit(g, "EditDravexQISOkFactorBed", columnX(0), 165, ListW, 10);
    MakeLangLabel(g, "LblDravexQISOkFactorSurface", columnX(3), 167, ListW, 0, "k " + LangText(7306));
    MakeLineEdit(g, "EditDravexQISOkFactorSurface", columnX(4), 165, ListW, 10);

    MakeLangLabel(g, "LblDravexQISOQOfPanel", LabelX, 197, LabelW, 0, LangText(7307));
    QComboBox* terminals[7];
    // The five panels lie between neighbouring verticals: bed to path 1, paths 1-2, 2-3 and 3-4,
    // and path 4 to the surface. Each panel's Q terminal list sits under its label in columns 0 to
    // 4.
    const QString panels[5] = {LangText(7303) + " - " + path("1"), path("1 - 2"), path("2 - 3"),
                               path("3 - 4"), path("4 - ") + LangText(7306)};
    for (int i = 0; i < 5; ++i) {
        MakeLangLabel(g, numbered("LblDravexQISOPanel", i + 1).constData(), columnX(i), 197, ColumnW, 0,
                      panels[i]);
        terminals[i] =
            MakeListBox(g, numbered("CmbBoxDravexQISOVirtKlQ", i + 1).constData(), columnX(i), 220, ListW);
    }
    MakeLangLabel(g, "LblDravexQISOVirtKlQ", LabelX, 222, LabelW, 0, LangText(5826));
    MakeLangLabel(g, "LblDravexQISOVirtKlVBed", LabelX, 257, LabelW, 0,
                  LangText(5820) + "  " + LangText(7303) + " (" + LangText(7308) + ")");
    // Indexes 5 and 6 hold the extra velocity terminals, the bed one in column 0 and the surface
    // one in column 4.
    terminals[5] = MakeListBox(g, "CmbBoxDravexQISOVirtKlVBed", columnX(0), 255, ListW);
    // The label is 3*80-10 = 230 pixels wide, spanning columns 1 to 3 so that it ends before the
    // list in column 4.
    MakeLangLabel(g, "LblDravexQISOVirtKlVSurface", columnX(1), 257, 3 * ColumnW - 10, 0,
                  LangText(5820) + "  " + LangText(7306) + " (" + LangText(7308) + ")");
    terminals[6] = MakeListBox(g, "CmbBoxDravexQISOVirtKlVSurface", columnX(4), 255, ListW);

    InitBlockPage(this, g);
    FillVirtualList(pegel, false);
    AttachVirtSensorSearch(pegel);
    for (int i = 0; i < 4; ++i) {
        // The path-1 sensor is built without "---" and must be set. Paths 2 to 4 may be left
        // unset.
        FillVirtualList(sensors[i], i > 0);
        AttachVirtSensorSearch(sensors[i]);
    }
    // All seven terminal lists allow "---".
    for (QComboBox* c : terminals) {
        FillVirtualList(c, true);
        AttachVirtTerminalSearch(c);
    }
}

// ---- the mean-section block on this page ----

void TDravexQISOFunc::ShowMore(TFuncFrame& page)
{
    ShowVirtualSensor(&page, "CmbBoxDravexQISOVirtSsPegel", VirtSsPegel);
    ShowVirtualSensor(&page, "CmbBoxDravexQISOVirtSsV1", VirtSsV1);
    // The copies are ordered bed first, so index i matches the column of the edit names.
    const float heights[5] = {HeightBed, Height1, Height2, Height3, Height4};
    const float widths[5] = {WidthBed, Width1, Width2, Width3, Width4};
    for (int i = 0; i < 5; ++i) {
        ShowNumberEdit(&page, columnEdit("EditDravexQISOHeight", i).constData(), heights[i]);
        ShowNumberEdit(&page, columnEdit("EditDravexQISOWidth", i).constData(), widths[i]);
    }
    ShowNumberEdit(&page, "EditDravexQISOkFactorBed", kFactorBed);
    ShowNumberEdit(&page, "EditDravexQISOkFactorSurface", kFactorSurface);
}

void TDravexQISOFunc::TakeMore(TFuncFrame& page)
{
    VirtSsPegel = ShownVirtualSensor(&page, "CmbBoxDravexQISOVirtSsPegel", VirtSsPegel);
    VirtSsV1 = ShownVirtualSensor(&page, "CmbBoxDravexQISOVirtSsV1", VirtSsV1);
    float* const heights[5] = {&HeightBed, &Height1, &Height2, &Height3, &Height4};
    float* const widths[5] = {&WidthBed, &Width1, &Width2, &Width3, &Width4};
    for (int i = 0; i < 5; ++i) {
        // Heights use the column index as the default, 0 for the bed up to 4 for path 4, and are
        // kept as entered. Widths use 1.0 and are made positive, and both k factors use 0.6 and
        // are clamped to 0..1.
        takeEdit(&page, columnEdit("EditDravexQISOHeight", i), *heights[i], i, asEntered);
        takeEdit(&page, columnEdit("EditDravexQISOWidth", i), *widths[i], 1.0, positive);
    }
    takeEdit(&page, "EditDravexQISOkFactorBed", kFactorBed, 0.6, kFactor);
    takeEdit(&page, "EditDravexQISOkFactorSurface", kFactorSurface, 0.6, kFactor);
    // Every path counts, set or not; the values stay as entered.
    if (!HeightsRise())
        MessageDlgLang(QString::fromLatin1(DravexQISOHeightWarning), mtWarning, mbOK, 0);
}

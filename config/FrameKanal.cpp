#include "config/FrameKanal.h"

#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "config/EngineeringUnits.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

QLabel* label(QWidget* parent, const char* name, int x, int y, int textId, const QString& text)
{
    return MakeLangLabel(parent, name, x, y, 150, textId, text);
}

TFuncFrame* createFrameKanal(QWidget* owner)
{
    return new TFrameKanal(owner);
}

} // namespace

const TFrameClassInfo FrameKanalClass = {"TFrameKanal", &createFrameKanal};

TFrameKanal::TFrameKanal(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameKanal");
    GrpBoxKanal = MakeControl<QGroupBox>(this, "GrpBoxKanal", 0, 0, 560, 335);
    label(GrpBoxKanal, "LblKanalNr", 10, 22, 501, "Number");
    EditKanalNr = MakeLineEdit(GrpBoxKanal, "EditKanalNr", 160, 20, 60, 4);
    label(GrpBoxKanal, "LblKanalName", 10, 47, 500, "Name");
    EditKanalName = MakeLineEdit(GrpBoxKanal, "EditKanalName", 160, 45, 300, 40);
    label(GrpBoxKanal, "LblKanalDimension", 10, 72, 5157, "Unit");
    EditKanalDimension = MakeLineEdit(GrpBoxKanal, "EditKanalDimension", 160, 70, 100, 10);
    label(GrpBoxKanal, "LblKanalWertbreite", 280, 72, 335, "Total digits")->hide();
    SpinEditKanalWertbreite = MakeControl<QSpinBox>(GrpBoxKanal, "SpinEditKanalWertbreite", 430, 70, 60, 22);
    SpinEditKanalWertbreite->setRange(1, 19);
    SpinEditKanalWertbreite->hide();
    label(GrpBoxKanal, "LblKanalNachkommas", 10, 97, 336, "Decimal places");
    SpinEditKanalNachkommas = MakeControl<QSpinBox>(GrpBoxKanal, "SpinEditKanalNachkommas", 160, 95, 60, 22);
    SpinEditKanalNachkommas->setRange(0, 5);
    static const char* uuidLabels[] = {"LblKanalUUID1", "LblKanalUUID2", "LblKanalUUID3"};
    static const char* uuidEdits[] = {"EditKanalUUID1", "EditKanalUUID2", "EditKanalUUID3"};
    for (int i = 0; i < 3; ++i) {
        LblKanalUUID[i] =
            label(GrpBoxKanal, uuidLabels[i], 10, 127 + 25 * i, 0, QString("UUID %1").arg(i + 1));
        EditKanalUUID[i] = MakeLineEdit(GrpBoxKanal, uuidEdits[i], 160, 125 + 25 * i, 380, 64);
    }
    ChkBoxTreskonAktiv = MakeControl<QCheckBox>(GrpBoxKanal, "ChkBoxTreskonAktiv", 10, 205, 200, 20);
    ChkBoxTreskonAktiv->setText("Vistrel Pro");
    PanelTreskon = MakeControl<QWidget>(GrpBoxKanal, "PanelTreskon", 10, 228, 540, 100);
    LblTreskonOutputType = label(PanelTreskon, "LblTreskonOutputType", 0, 2, 0, "Output type");
    CmbBoxTreskonOutputType =
        MakeControl<QComboBox>(PanelTreskon, "CmbBoxTreskonOutputType", 150, 0, 200, 22);
    LblTreskonOutputUnit = label(PanelTreskon, "LblTreskonOutputUnit", 0, 27, 0, "Output unit");
    CmbBoxTreskonOutputUnit =
        MakeControl<QComboBox>(PanelTreskon, "CmbBoxTreskonOutputUnit", 150, 25, 200, 22);
    LblTreskonScaleMax = label(PanelTreskon, "LblTreskonScaleMax", 0, 52, 0, "Display scale max.");
    EditTreskonScaleMax = MakeLineEdit(PanelTreskon, "EditTreskonScaleMax", 150, 50, 100, 10);
    LblTreskonScaleMin = label(PanelTreskon, "LblTreskonScaleMin", 0, 77, 0, "Display scale min.");
    EditTreskonScaleMin = MakeLineEdit(PanelTreskon, "EditTreskonScaleMin", 150, 75, 100, 10);

    LangTranslateForm(this);
    if (SystemGroupBox)
        setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), height());
    GrpBoxKanal->resize(width(), GrpBoxKanal->height());
    if (CurrentFuncObj)
        GrpBoxKanal->setTitle(QString::fromLatin1(" " + CurrentFuncObj->TypText + " "));

    // The main window connects the page protocol when it shows the page.
    connect(ChkBoxTreskonAktiv, &QCheckBox::clicked, this, [this] { ChkBoxTreskonAktivClick(); });
    connect(CmbBoxTreskonOutputType, &QComboBox::activated, this,
            [this] { CmbBoxTreskonOutputTypeChange(CmbBoxTreskonOutputType); });
}

void TFrameKanal::ChkBoxTreskonAktivClick()
{
    const bool on = ChkBoxTreskonAktiv->isChecked();
    PanelTreskon->setVisible(on);
    GrpBoxKanal->resize(GrpBoxKanal->width(), on ? 335 : 230);
}

void TFrameKanal::CmbBoxTreskonOutputTypeChange(QObject* sender)
{
    if (!SubclassList || !EUnitList)
        return;
    int preselect = TreskonUnitID;
    if (sender)
        preselect =
            CmbBoxTreskonOutputUnit->currentIndex() >= 0 ? CmbBoxTreskonOutputUnit->currentData().toInt() : 0;
    CmbBoxTreskonOutputUnit->clear();
    for (const TTreskonUnitItem& item : TreskonUnitItems(CmbBoxTreskonOutputType->currentText().toLatin1()))
        CmbBoxTreskonOutputUnit->addItem(QString::fromLatin1(item.Text), item.ID);
    CmbBoxTreskonOutputUnit->setCurrentIndex(CmbBoxTreskonOutputUnit->findData(preselect));
}

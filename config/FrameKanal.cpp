/*
 * Builds the channel settings page and moves a channel block's number, name, unit, UUIDs and
 * telemetry output settings between the block and the page. ShowMore fills the page from the
 * TKanalFunc fields, and TakeMore reads them back and normalises them. The UUID rows and the
 * output panel show only when DeviceType28Flag is set. The panel can be edited only while
 * SubclassList and EUnitList are loaded; otherwise stored settings are shown disabled. TreskonStr
 * holds the settings as "max$min$TYPE$unit name$unit id".
 */
#include "config/FrameKanal.h"

#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/EngineeringUnits.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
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

QByteArray text(const QLineEdit* e)
{
    // A null edit gives an empty text, and the text is taken as Latin-1.
    return e ? e->text().toLatin1() : QByteArray();
}

void setText(QLineEdit* e, const QByteArray& s)
{
    e->setText(QString::fromLatin1(s));
}

// The trimmed text with its first ',' as '.', keeping only + - . and digits.
QByteArray numberText(const QByteArray& s)
{
    // " 1,5 kg" becomes "1.5"; only the first comma changes, so "1,234,5" becomes "1.2345".
    QByteArray t = TrimBytes(s);
    const qsizetype p = t.indexOf(',');
    if (p >= 0)
        t[p] = '.';
    QByteArray r;
    for (char c : t)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
            r += c;
    return r;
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
    // The total-digits label and spin box are created but stay hidden.
    label(GrpBoxKanal, "LblKanalWertbreite", 280, 72, 335, "Total digits")->hide();
    auto* wertbreite = MakeControl<QSpinBox>(GrpBoxKanal, "SpinEditKanalWertbreite", 430, 70, 60, 22);
    wertbreite->setRange(1, 19);
    wertbreite->hide();
    label(GrpBoxKanal, "LblKanalNachkommas", 10, 97, 336, "Decimal places");
    MakeControl<QSpinBox>(GrpBoxKanal, "SpinEditKanalNachkommas", 160, 95, 60, 22)->setRange(0, 5);
    static const char* uuidLabels[] = {"LblKanalUUID1", "LblKanalUUID2", "LblKanalUUID3"};
    static const char* uuidEdits[] = {"EditKanalUUID1", "EditKanalUUID2", "EditKanalUUID3"};
    // Three UUID rows, 25 pixels apart starting at y 125.
    for (int i = 0; i < 3; ++i) {
        LblKanalUUID[i] =
            label(GrpBoxKanal, uuidLabels[i], 10, 127 + 25 * i, 0, QString("UUID %1").arg(i + 1));
        EditKanalUUID[i] = MakeLineEdit(GrpBoxKanal, uuidEdits[i], 160, 125 + 25 * i, 380, 64);
    }
    ChkBoxTreskonAktiv = MakeControl<QCheckBox>(GrpBoxKanal, "ChkBoxTreskonAktiv", 10, 205, 200, 20);
    ChkBoxTreskonAktiv->setText("Vistrel Pro");
    // The output controls sit on this panel, so a single setVisible call shows or hides all of
    // them with the check box.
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

    // Runs after every control exists, so all the labels get translated.
    LangTranslateForm(this);
    // Takes the system group box's position and width while keeping its own height, then stretches
    // the group box to the new width.
    if (SystemGroupBox)
        setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), height());
    GrpBoxKanal->resize(width(), GrpBoxKanal->height());
    if (CurrentFuncObj)
        GrpBoxKanal->setTitle(QString::fromLatin1(" " + CurrentFuncObj->TypText + " "));

    // The main window connects the page protocol when it shows the page.
    connect(ChkBoxTreskonAktiv, &QCheckBox::clicked, this, [this] { ChkBoxTreskonAktivClick(); });
    // activated fires only on a user choice, and passing the combo as sender keeps the unit chosen
    // so far.
    connect(CmbBoxTreskonOutputType, &QComboBox::activated, this,
            [this] { CmbBoxTreskonOutputTypeChange(CmbBoxTreskonOutputType); });
}

void TFrameKanal::ChkBoxTreskonAktivClick()
{
    const bool on = ChkBoxTreskonAktiv->isChecked();
    PanelTreskon->setVisible(on);
    // 335 leaves room for the 100-pixel panel at y 228; 230 ends just below the check box.
    GrpBoxKanal->resize(GrpBoxKanal->width(), on ? 335 : 230);
}

void TFrameKanal::CmbBoxTreskonOutputTypeChange(QObject* sender)
{
    if (!SubclassList || !EUnitList)
        return;
    // A nullptr sender preselects the stored TreskonUnitID; otherwise the current unit's ID is
    // kept, or 0 when none is selected. findData gives -1 when the new list lacks that ID, which
    // leaves no unit selected, while ID 0 selects the first " ---".
    int preselect = TreskonUnitID;
    if (sender)
        preselect =
            CmbBoxTreskonOutputUnit->currentIndex() >= 0 ? CmbBoxTreskonOutputUnit->currentData().toInt() : 0;
    CmbBoxTreskonOutputUnit->clear();
    for (const TTreskonUnitItem& item : TreskonUnitItems(CmbBoxTreskonOutputType->currentText().toLatin1()))
        CmbBoxTreskonOutputUnit->addItem(QString::fromLatin1(item.Text), item.ID);
    CmbBoxTreskonOutputUnit->setCurrentIndex(CmbBoxTreskonOutputUnit->findData(preselect));
}

// ---- the channel block on this page ----

void TKanalFunc::ShowMore(TFuncFrame& page)
{
    auto* f = dynamic_cast<TFrameKanal*>(&page);
    if (!f)
        return;
    setText(f->EditKanalNr, Nr);
    setText(f->EditKanalName, Name);
    setText(f->EditKanalDimension, Dimension);

    const bool listsLoaded = SubclassList && EUnitList;
    // On other families the page shrinks to the number, name and unit rows, and TreskonStr is left
    // untouched here.
    if (!DeviceType28Flag) {
        f->ChkBoxTreskonAktiv->hide();
        f->PanelTreskon->hide();
        for (int i = 0; i < 3; ++i) {
            f->LblKanalUUID[i]->hide();
            f->EditKanalUUID[i]->hide();
        }
        f->GrpBoxKanal->resize(f->GrpBoxKanal->width(), 120);
        return;
    }
    // In customer mode 1 the UUID rows are hidden but still filled, so TakeMore writes the same
    // UUIDs back.
    const bool customer1 = SystemPage().CustomerMode() == 1;
    for (int i = 0; i < 3; ++i) {
        f->LblKanalUUID[i]->setVisible(!customer1);
        f->EditKanalUUID[i]->setVisible(!customer1);
        setText(f->EditKanalUUID[i], TokenAt(UUIDStr, i, '\r'));
    }
    f->ChkBoxTreskonAktiv->setChecked(!TreskonStr.isEmpty());
    // "100$0$LEVEL$m$12" gives max 100, min 0, type LEVEL, unit "m" and ID 12.
    const QByteArray outputType = TokenAt(TreskonStr, 2, '$');
    const QByteArray unitName = TokenAt(TreskonStr, 3, '$');
    QByteArray unitID = TokenAt(TreskonStr, 4, '$');
    if (!TreskonStr.isEmpty()) {
        setText(f->EditTreskonScaleMax, TokenAt(TreskonStr, 0, '$'));
        setText(f->EditTreskonScaleMin, TokenAt(TreskonStr, 1, '$'));
        bool ok = false;
        // A non-numeric ID becomes 0, which preselects " ---"; with empty settings the frame keeps
        // its earlier TreskonUnitID.
        f->TreskonUnitID = unitID.toInt(&ok);
        if (!ok)
            f->TreskonUnitID = 0;
    }
    if (listsLoaded) {
        f->CmbBoxTreskonOutputType->clear();
        f->CmbBoxTreskonOutputType->addItem(" ---");
        for (int i = 0; i < SubclassList->Count(); ++i)
            f->CmbBoxTreskonOutputType->addItem(QString::fromLatin1(SubclassList->Names(i)));
        const int idx =
            f->CmbBoxTreskonOutputType->findText(QString::fromLatin1(outputType), Qt::MatchExactly);
        // Index 0 is " ---", so an unknown type (-1) also selects it.
        f->CmbBoxTreskonOutputType->setCurrentIndex(idx > 0 ? idx : 0);
        // nullptr so the stored unit ID is preselected; the click handler then sets the panel's
        // visibility and the box height from the check box.
        f->CmbBoxTreskonOutputTypeChange(nullptr);
        f->ChkBoxTreskonAktivClick();
    } else if (TreskonStr.isEmpty()) {
        f->ChkBoxTreskonAktiv->hide();
        f->PanelTreskon->hide();
        // 210 leaves room for the UUID rows without the output settings.
        f->GrpBoxKanal->resize(f->GrpBoxKanal->width(), 210);
    } else {
        // Settings from a file without the unit lists: shown, not editable.
        f->CmbBoxTreskonOutputType->setEditable(true);
        f->CmbBoxTreskonOutputUnit->setEditable(true);
        f->CmbBoxTreskonOutputType->setEditText(QString::fromLatin1(outputType));
        // The unit is shown as name and ID, such as "m (12)".
        f->CmbBoxTreskonOutputUnit->setEditText(QString::fromLatin1(unitName + " (" + unitID + ")"));
        for (QWidget* w :
             {static_cast<QWidget*>(f->ChkBoxTreskonAktiv), static_cast<QWidget*>(f->CmbBoxTreskonOutputType),
              static_cast<QWidget*>(f->CmbBoxTreskonOutputUnit),
              static_cast<QWidget*>(f->EditTreskonScaleMax), static_cast<QWidget*>(f->EditTreskonScaleMin),
              static_cast<QWidget*>(f->LblTreskonOutputType), static_cast<QWidget*>(f->LblTreskonOutputUnit),
              static_cast<QWidget*>(f->LblTreskonScaleMax), static_cast<QWidget*>(f->LblTreskonScaleMin)})
            w->setEnabled(false);
        // The check box is checked here because TreskonStr is not empty, so the disabled panel
        // stays visible.
        f->ChkBoxTreskonAktivClick();
    }
}

void TKanalFunc::TakeMore(TFuncFrame& page)
{
    auto* f = dynamic_cast<TFrameKanal*>(&page);
    if (!f)
        return;
    // An all-zero number is stored as "0001", and the edit is rewritten so the page shows what is
    // stored.
    Nr = SanitizeStationID(text(f->EditKanalNr), 4);
    if (Nr == "0000")
        Nr = "0001";
    setText(f->EditKanalNr, Nr);
    Name = RemoveInvalidFileChars(TrimBytes(text(f->EditKanalName)));
    setText(f->EditKanalName, Name);
    Dimension = TrimBytes(text(f->EditKanalDimension));
    if (DeviceType28Flag) {
        UUIDStr.clear();
        for (int i = 0; i < 3; ++i)
            UUIDStr += TrimBytes(text(f->EditKanalUUID[i])) + '\r';
        // Without the lists, TreskonStr is kept as read, so settings shown disabled are not lost.
        if (SubclassList && EUnitList) {
            if (f->ChkBoxTreskonAktiv->isChecked()) {
                QByteArray unit;
                QComboBox* units = f->CmbBoxTreskonOutputUnit;
                // With no unit selected the ID is 0.
                if (units->currentIndex() < 0) {
                    unit = TrimBytes(units->currentText().toLatin1()) + "$0";
                } else {
                    const int id = units->currentData().toInt();
                    unit = TrimBytes(units->currentText().toLatin1()) + "$" + QByteArray::number(id);
                }
                // Max "1,5", min "-2", type "level" and unit "m" with ID 12 give
                // "1.5$-2$LEVEL$m$12".
                TreskonStr = numberText(text(f->EditTreskonScaleMax)) + "$" +
                             numberText(text(f->EditTreskonScaleMin)) + "$" +
                             AnsiUpperCase(TrimBytes(f->CmbBoxTreskonOutputType->currentText().toLatin1())) +
                             "$" + unit;
            } else {
                TreskonStr.clear();
            }
        }
    } else {
        // Other families never keep output settings.
        TreskonStr.clear();
    }
}

void TKanalFunc::SetCaption()
{
    // Refreshes the current tree node's text so it shows the new number and name.
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(Caption());
}

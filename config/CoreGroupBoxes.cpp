/*
 * Builds the hidden group boxes that hold the edit controls of the core blocks' pages, and makes
 * the instance reachable through the global CoreGroupBoxes. The constructor lays the controls out
 * in a label column and a control column, wires each box to the page protocol, and fills the lists
 * that depend on the family. SetFamilyItems can refill those lists later, keeping a selection
 * index that still fits. Free handlers react to the measuring interval and to the delta-storage
 * check box; helper functions supply terminal names and captions for the family selected.
 */
#include "config/CoreGroupBoxes.h"

#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

// Set by the constructor and cleared by the destructor of the same object. While it is null, the
// handlers do nothing and CoreGroupBox returns nullptr.
TCoreGroupBoxes* CoreGroupBoxes = nullptr;

namespace {

constexpr int BoxWidth = 600;
constexpr int LabelLeft = 16;
constexpr int ControlLeft = 220;

QGroupBox* makeBox(QWidget* parent, const char* name, int height)
{
    auto* box = MakeControl<QGroupBox>(parent, name, 0, 0, BoxWidth, height);
    // Boxes start hidden at the parent's origin.
    box->hide();
    return box;
}

QLabel* makeLabel(QGroupBox* box, const char* name, int textId, int top)
{
    // Labels fill the column up to 8 pixels before the controls: 220 - 16 - 8 = 196 pixels wide.
    auto* l = MakeControl<QLabel>(box, name, LabelLeft, top, ControlLeft - LabelLeft - 8, 21);
    // A textId of 0 leaves the label blank and untagged, so the caller sets fixed text itself.
    if (textId > 0) {
        SetLangTag(l, textId);
        l->setText(LangText(textId));
    }
    return l;
}

template <class W> W* makeControl(QGroupBox* box, const char* name, int top, int width)
{
    return MakeControl<W>(box, name, ControlLeft, top, width, 21);
}

// A check box in the label column, labelled by its own text.
QCheckBox* makeCheckBox(QGroupBox* box, const char* name, int textId, int top, int width)
{
    auto* c = MakeControl<QCheckBox>(box, name, LabelLeft, top, width, 21);
    SetLangTag(c, textId);
    c->setText(LangText(textId));
    return c;
}

QStringList terminalLetters()
{
    QStringList letters;
    // Sixteen letters, from KlemmeNrToLetter for terminal numbers 0 to 15.
    for (int i = 0; i < 16; ++i)
        letters << QString(QChar::fromLatin1(KlemmeNrToLetter(i)));
    return letters;
}

QStringList toStrings(const QList<QByteArray>& list)
{
    QStringList r;
    for (const QByteArray& b : list)
        r << FromAnsi(b);
    return r;
}

// Refills a list without firing its change signals; keeps the index when it still exists.
void refill(QComboBox* box, const QStringList& items)
{
    const QSignalBlocker block(box);
    const int keep = box->currentIndex();
    box->clear();
    box->addItems(items);
    // Example: a kept index of 3 against a new list of two items becomes 0; an empty list gives
    // -1. The blocker stops any change signal from firing during the refill.
    box->setCurrentIndex(keep >= 0 && keep < items.size() ? keep : (items.isEmpty() ? -1 : 0));
}

} // namespace

TCoreGroupBoxes::TCoreGroupBoxes(QWidget* parent)
{
    GrpBoxEmpty = makeBox(parent, "GrpBoxEmpty", 50);

    GrpBoxTakt = makeBox(parent, "GrpBoxTakt", TaktGroupBoxHeight);
    LblTaktIntervall = makeLabel(GrpBoxTakt, "LblTaktIntervall", 5158, 20);
    CmbBoxTaktIntervall = makeControl<QComboBox>(GrpBoxTakt, "CmbBoxTaktIntervall", 20, 100);
    CmbBoxTaktIntervall->setToolTip(QStringLiteral("hh:mm:ss"));
    LblTaktPrePostTrigger = makeLabel(GrpBoxTakt, "LblTaktPrePostTrigger", 0, 47);
    LblTaktPrePostTrigger->setText(QStringLiteral("Pre/Post Trigger [s]"));
    SpinEditTaktPrePostTrigger = makeControl<QSpinBox>(GrpBoxTakt, "SpinEditTaktPrePostTrigger", 47, 100);
    // The spin box accepts negative values down to the negated limit as well as positive ones.
    SpinEditTaktPrePostTrigger->setRange(-TaktPrePostTriggerLimit, TaktPrePostTriggerLimit);

    GrpBoxSsPt100 = makeBox(parent, "GrpBoxSsPt100", 50);
    makeLabel(GrpBoxSsPt100, "LblSsPt100Klemme", 5739, 20);
    CmbBoxSsPt100Klemme = makeControl<QComboBox>(GrpBoxSsPt100, "CmbBoxSsPt100Klemme", 20, 60);
    CmbBoxSsPt100Klemme->addItems(terminalLetters());

    GrpBoxSsNTC6k = makeBox(parent, "GrpBoxSsNTC6k", 75);
    makeLabel(GrpBoxSsNTC6k, "LblSsNTC6kKlemme", 5739, 20);
    CmbBoxSsNTC6kKlemme = makeControl<QComboBox>(GrpBoxSsNTC6k, "CmbBoxSsNTC6kKlemme", 20, 60);
    CmbBoxSsNTC6kKlemme->addItems(terminalLetters());
    makeLabel(GrpBoxSsNTC6k, "LblSsNTC6kTyp", 564, 47);
    CmbBoxSsNTC6kTyp = makeControl<QComboBox>(GrpBoxSsNTC6k, "CmbBoxSsNTC6kTyp", 47, 60);
    // Index 0 is the 6k type and index 1 the 30k type.
    CmbBoxSsNTC6kTyp->addItems({QStringLiteral("  6k"), QStringLiteral("30k")});

    GrpBoxSsImpulseingang = makeBox(parent, "GrpBoxSsImpulseingang", 100);
    makeLabel(GrpBoxSsImpulseingang, "LblSsImpulseingangKlemme", 5739, 20);
    CmbBoxImpulseingangKlemme =
        makeControl<QComboBox>(GrpBoxSsImpulseingang, "CmbBoxImpulseingangKlemme", 20, 80);
    makeLabel(GrpBoxSsImpulseingang, "LblSsImpulsfaktor", 5762, 47);
    EditSsImpulsfaktor = makeControl<QLineEdit>(GrpBoxSsImpulseingang, "EditSsImpulsfaktor", 47, 100);
    LblSsImpulsEntprellung = makeLabel(GrpBoxSsImpulseingang, "LblImpulseingangEntprellung", 5763, 74);
    SpinEditSsImpulsEntprellung =
        makeControl<QSpinBox>(GrpBoxSsImpulseingang, "SpinEditSsImpulsEntprellung", 74, 80);
    SpinEditSsImpulsEntprellung->setRange(ImpulsEntprellungMin, ImpulsEntprellungMax);

    GrpBoxSsVirtSs = makeBox(parent, "GrpBoxSsVirtSs", 50);
    makeLabel(GrpBoxSsVirtSs, "LblSsVirtSsVirtKlNr", 5791, 20);
    CmbBoxSsVirtSsVirtKlNr = makeControl<QComboBox>(GrpBoxSsVirtSs, "CmbBoxSsVirtSsVirtKlNr", 20, 80);

    GrpBoxSkalierAXB = makeBox(parent, "GrpBoxSkalierAXB", 75);
    auto* axb = makeLabel(GrpBoxSkalierAXB, "LblSkalAXB", 0, 20);
    axb->setText(QStringLiteral("Y = a * X + b"));
    makeLabel(GrpBoxSkalierAXB, "LblSkalAXB_A", 0, 47)->setText(QStringLiteral("a"));
    EditSkalAXB_A = makeControl<QLineEdit>(GrpBoxSkalierAXB, "EditSkalAXB_A", 47, 100);
    makeLabel(GrpBoxSkalierAXB, "LblSkalAXB_B", 0, 74)->setText(QStringLiteral("b"));
    EditSkalAXB_B = makeControl<QLineEdit>(GrpBoxSkalierAXB, "EditSkalAXB_B", 74, 100);
    ChkBoxSkalNurPositiv = makeCheckBox(GrpBoxSkalierAXB, "ChkBoxSkalNurPositiv", 849, 101, 300);
    // Grows the box to fit the check box at top 101: 101 + 25 = 126.
    GrpBoxSkalierAXB->resize(BoxWidth, 101 + 25);

    GrpBoxSkalier2Pkt = makeBox(parent, "GrpBoxSkalier2Pkt", 126);
    // makeControl puts the X heading at the control column, top 16. The Y heading and the Y edits
    // are moved 110 pixels right to form a second column.
    auto* x = makeControl<QLabel>(GrpBoxSkalier2Pkt, "LblSkal2PktX", 16, 100);
    x->setText(QStringLiteral("X"));
    auto* y = makeControl<QLabel>(GrpBoxSkalier2Pkt, "LblSkal2PktY", 16, 100);
    y->move(ControlLeft + 110, 16);
    y->setText(QStringLiteral("Y"));
    LblSkal2PktPunkt1 = makeLabel(GrpBoxSkalier2Pkt, "LblSkal2Pkt1", 0, 40);
    LblSkal2PktPunkt1->setText(FromAnsi(Skal2PktPointCaption(1)));
    EditSkal2PktX1 = makeControl<QLineEdit>(GrpBoxSkalier2Pkt, "EditSkal2PktX1", 40, 100);
    EditSkal2PktY1 = makeControl<QLineEdit>(GrpBoxSkalier2Pkt, "EditSkal2PktY1", 40, 100);
    EditSkal2PktY1->move(ControlLeft + 110, 40);
    LblSkal2PktPunkt2 = makeLabel(GrpBoxSkalier2Pkt, "LblSkal2Pkt2", 0, 67);
    LblSkal2PktPunkt2->setText(FromAnsi(Skal2PktPointCaption(2)));
    EditSkal2PktX2 = makeControl<QLineEdit>(GrpBoxSkalier2Pkt, "EditSkal2PktX2", 67, 100);
    EditSkal2PktY2 = makeControl<QLineEdit>(GrpBoxSkalier2Pkt, "EditSkal2PktY2", 67, 100);
    EditSkal2PktY2->move(ControlLeft + 110, 67);
    ChkBoxSkal2PktNurPositiv = makeCheckBox(GrpBoxSkalier2Pkt, "ChkBoxSkal2PktNurPositiv", 849, 94, 300);
    // 94 + 25 = 119, shorter than the 126 given at creation.
    GrpBoxSkalier2Pkt->resize(BoxWidth, 94 + 25);

    GrpBoxSpeichern = makeBox(parent, "GrpBoxSpeichern", 75);
    ChkBoxSpeichernMitUz = makeCheckBox(GrpBoxSpeichern, "ChkBoxSpeichernMitUz", 5797, 20, 400);
    LblSpeichernTimeOffset = makeLabel(GrpBoxSpeichern, "LblSpeichernTimeOffset", 0, 47);
    CmbBoxSpeichernTimeOffsetSign =
        makeControl<QComboBox>(GrpBoxSpeichern, "CmbBoxSpeichernTimeOffsetSign", 47, 40);
    CmbBoxSpeichernTimeOffsetSign->addItems({QStringLiteral("+"), QStringLiteral("-")});
    DateTimePickerSpeichernTimeOffset =
        makeControl<QTimeEdit>(GrpBoxSpeichern, "DateTimePickerSpeichernTimeOffset", 47, 100);
    // Moved 50 pixels right so it sits after the 40-pixel-wide sign list.
    DateTimePickerSpeichernTimeOffset->move(ControlLeft + 50, 47);
    DateTimePickerSpeichernTimeOffset->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    GrpBoxSpDelta = makeBox(parent, "GrpBoxSpDelta", 75);
    ChkBoxSpDelta0NichtSpeichern = makeCheckBox(GrpBoxSpDelta, "ChkBoxSpDelta0NichtSpeichern", 5805, 20, 400);
    LblSpDeltaWert = makeLabel(GrpBoxSpDelta, "LblSpDeltaWert", 5806, 47);
    EditSpDeltaWert = makeControl<QLineEdit>(GrpBoxSpDelta, "EditSpDeltaWert", 47, 100);

    GrpBoxVirtKlemme = makeBox(parent, "GrpBoxVirtKlemme", 75);
    makeLabel(GrpBoxVirtKlemme, "LblVirtKlemmeNr", 5793, 20);
    CmbBoxVirtKlemmeNr = makeControl<QComboBox>(GrpBoxVirtKlemme, "CmbBoxVirtKlemmeNr", 20, 80);
    makeLabel(GrpBoxVirtKlemme, "LblVirtKlemmePreset", 5789, 47);
    EditVirtKlemmePreset = makeControl<QLineEdit>(GrpBoxVirtKlemme, "EditVirtKlemmePreset", 47, 100);

    // Every control reports its edits; the two with handlers of their own
    // report through those instead.
    for (QGroupBox* box :
         {GrpBoxTakt, GrpBoxSsPt100, GrpBoxSsNTC6k, GrpBoxSsImpulseingang, GrpBoxSsVirtSs, GrpBoxSkalierAXB,
          GrpBoxSkalier2Pkt, GrpBoxSpeichern, GrpBoxSpDelta, GrpBoxVirtKlemme})
        ConnectPageProtocol(box);
    // Removes the connections that this control's signal has to the control itself, then routes
    // the signal to its handler. The handler reports the edit through PageAnyParameterChange, with
    // the control as sender.
    QObject::disconnect(CmbBoxTaktIntervall, SIGNAL(currentIndexChanged(int)), CmbBoxTaktIntervall, nullptr);
    QObject::connect(CmbBoxTaktIntervall, &QComboBox::currentIndexChanged, CmbBoxTaktIntervall,
                     [this] { CmbBoxTaktIntervallChange(CmbBoxTaktIntervall); });
    QObject::disconnect(ChkBoxSpDelta0NichtSpeichern, SIGNAL(toggled(bool)), ChkBoxSpDelta0NichtSpeichern,
                        nullptr);
    QObject::connect(ChkBoxSpDelta0NichtSpeichern, &QCheckBox::toggled, ChkBoxSpDelta0NichtSpeichern,
                     [this] { ChkBoxSpDelta0NichtSpeichernClick(ChkBoxSpDelta0NichtSpeichern); });

    // The family lists are filled last, and the global is set only once every box exists.
    SetFamilyItems();
    CoreGroupBoxes = this;
}

TCoreGroupBoxes::~TCoreGroupBoxes()
{
    // Clears the global only while it still points here, so another instance registered since
    // stays reachable.
    if (CoreGroupBoxes == this)
        CoreGroupBoxes = nullptr;
}

QList<QGroupBox*> TCoreGroupBoxes::GroupBoxes() const
{
    // The lookup list for CoreGroupBox; a box left out here cannot be found by name.
    return {GrpBoxEmpty,           GrpBoxTakt,       GrpBoxSsPt100,     GrpBoxSsNTC6k,
            GrpBoxSsImpulseingang, GrpBoxSkalierAXB, GrpBoxSkalier2Pkt, GrpBoxSpDelta,
            GrpBoxSpeichern,       GrpBoxVirtKlemme, GrpBoxSsVirtSs};
}

QGroupBox* CoreGroupBox(const char* name)
{
    // Matches against the object names given in makeBox; an unknown name gives nullptr.
    if (!CoreGroupBoxes)
        return nullptr;
    for (QGroupBox* box : CoreGroupBoxes->GroupBoxes())
        if (box->objectName() == QLatin1String(name))
            return box;
    return nullptr;
}

void TCoreGroupBoxes::SetFamilyItems()
{
    refill(CmbBoxImpulseingangKlemme, toStrings(ImpulseingangKlemmeNames()));
    const QStringList virt = toStrings(VirtualTerminalNames());
    // The virtual-terminal list gets a leading "---" at index 0, so item k stands for terminal k
    // as VirtKlemmeItemText maps it. The virtual sensor's list starts directly with the first
    // name.
    refill(CmbBoxVirtKlemmeNr, QStringList{QStringLiteral("---")} + virt);
    refill(CmbBoxSsVirtSsVirtKlNr, virt);
}

// Reports the change only when a sender is given. Then, on type 27 with subtype 0271 and a
// measuring cycle in ExtraMode 0, an interval under 60 seconds is raised to 00:01:00 if the list
// holds that entry; for example, 00:00:30 becomes 00:01:00. The index change re-enters this
// handler, which stops at the 60-second test.
void CmbBoxTaktIntervallChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    if (!CoreGroupBoxes || !DeviceType27Flag || !Subtype0271Flag)
        return;
    const auto* takt = dynamic_cast<const TMesstaktFunc*>(CurrentFuncObj);
    if (!takt || takt->ExtraMode != 0)
        return;
    QComboBox* box = CoreGroupBoxes->CmbBoxTaktIntervall;
    if (box->currentIndex() < 0 || TimeStrToSec(ToAnsi(box->currentText())) >= 60)
        return;
    const int minute = box->findText(QStringLiteral("00:01:00"));
    if (minute >= 0)
        box->setCurrentIndex(minute);
}

void ChkBoxSpDelta0NichtSpeichernClick(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    if (!CoreGroupBoxes)
        return;
    // Ticking disables the value field and forces its text to 0. Unticking only re-enables the
    // field, and the 0 stays.
    const bool ticked = CoreGroupBoxes->ChkBoxSpDelta0NichtSpeichern->isChecked();
    CoreGroupBoxes->LblSpDeltaWert->setEnabled(!ticked);
    CoreGroupBoxes->EditSpDeltaWert->setEnabled(!ticked);
    if (ticked)
        CoreGroupBoxes->EditSpDeltaWert->setText(QStringLiteral("0"));
}

QList<QByteArray> ImpulseingangKlemmeNames()
{
    // The type 27 test comes first, so it wins when both flags are set. With neither flag set, the
    // last pair applies.
    if (DeviceType27Flag)
        return {"B 1-2", "B 3-4"};
    if (DeviceType28Flag && Subtype02801Flag)
        return {"D 1-2", "D 3-4"};
    if (DeviceType28Flag)
        return {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};
    return {"G", "H"};
}

QList<QByteArray> VirtualTerminalNames()
{
    // One name per line of the family's list.
    return SplitTextLines(VirtualTerminalNameList());
}

QByteArray VirtKlemmeItemText(int KlemmeNr)
{
    if (KlemmeNr == 0)
        return "---";
    const QList<QByteArray> names = VirtualTerminalNames();
    // Negative numbers, or numbers past the end of the list, give an empty text.
    return KlemmeNr > 0 && KlemmeNr <= names.size() ? names[KlemmeNr - 1] : QByteArray();
}

QByteArray Skal2PktPointCaption(int point)
{
    // Example: point 2 gives text 746 followed by a space and 2.
    return ToAnsi(LangText(746)) + ' ' + QByteArray::number(point);
}

QString SpeichernTimeOffsetCaption()
{
    // Offset 0 gets the German caption; every other offset gets the English one.
    return LanguageOffset == 0 ? QStringLiteral("Zeitversatz für Speicherung")
                               : QStringLiteral("Time offset for storage");
}

/*
 * A fixed-size wizard window that creates IP communication blocks page by page: steps below 100
 * build a connection device, and steps from 101 build a transmission server, each path run by its
 * own step handler. Every page reuses one pool of hidden controls; PlaceControl shows and fills
 * them row by row from Y downward, and HideStepControls hides them again. Each step runs twice
 * through RunStep, once when shown and once when left, with or without checks. A refused check
 * sets StepNot so the step repeats, while StepTo and StepFrom let a step jump forward and back.
 * Next and Back slide the page panel out and in, and the headline path gathers one segment per
 * answered page.
 */
#include "blocks/station/wizard/FrmWizardIPCom.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/SysKomSideFiles.h"
#include "blocks/station/wizard/WizardIPComTree.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QThread>
#include <QTimeEdit>
#include <algorithm>
#include <cstdlib>

// Pause per slide frame in milliseconds; 0 turns the pause off, and ResetFrmWizardIPComState sets
// it back to 10.
int WizardSlidePauseMs = 10;

TWizardCaption::TWizardCaption(int textId) : Text(LangText(textId)) {}

namespace {

constexpr int ClientWidth = 592;
constexpr int ClientHeight = 550;
constexpr int BarHeight = 50;

template <class W> W* poolControl(QWidget* parent, const char* name, int x, int w)
{
    // Every pooled control is 22 pixels high at y 0 and stays hidden until PlaceControl moves it
    // to its row.
    auto* c = MakeControl<W>(parent, name, x, 0, w, 22);
    c->hide();
    return c;
}

// Pool controls named prefix1, prefix2 ... into members.
template <class W>
void pool(QWidget* parent, const char* prefix, std::initializer_list<W**> members, int x, int w)
{
    // Names are numbered from 1 in the order of the members, so the prefix "Edit" gives Edit1 to
    // Edit5.
    int n = 0;
    for (W** m : members)
        *m = poolControl<W>(parent, QByteArray(prefix + QByteArray::number(++n)).constData(), x, w);
}

QPushButton* button(QWidget* parent, const char* name, int x, const QString& text)
{
    auto* b = MakeControl<QPushButton>(parent, name, x, 12, 110, 26);
    b->setText(text);
    return b;
}

void setRadio(QRadioButton* r, bool on)
{
    // An exclusive button refuses to be unchecked on its own.
    r->setAutoExclusive(false);
    r->setChecked(on);
    r->setAutoExclusive(true);
}

} // namespace

TFrmWizardIPCom::TFrmWizardIPCom(QWidget* owner) : TWizardIPComWindow(owner)
{
    // FormCreate
    setObjectName(QStringLiteral("FrmWizardIPCom"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The window splits into a 50-pixel headline bar, the page panel between the bars (550 - 2 *
    // 50 = 450 pixels high) and a 50-pixel button bar.
    PanelHeadline = MakeControl<QFrame>(this, "PanelHeadline", 0, 0, ClientWidth, BarHeight);
    MakeControl<QLabel>(PanelHeadline, "LblPfadHeader", 10, 4, 200, 18)->setText(LangText(7102));
    LblPfad = MakeControl<QLabel>(PanelHeadline, "LblPfad", 10, 24, ClientWidth - 20, 20);

    PanelOp = MakeControl<QFrame>(this, "PanelOp", 0, BarHeight, ClientWidth, ClientHeight - 2 * BarHeight);
    LblFrage = MakeControl<QLabel>(PanelOp, "LblFrage", 40, 20, 510, 40);
    LblFrage->setWordWrap(true);
    QFont bold = LblFrage->font();
    bold.setBold(true);
    LblFrage->setFont(bold);

    pool<QRadioButton>(PanelOp, "RadioButton", {&RadioButton1, &RadioButton2, &RadioButton3}, 40, 510);
    pool<QCheckBox>(PanelOp, "CheckBox", {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4}, 40, 510);
    pool<QLineEdit>(PanelOp, "Edit", {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5}, 300, 250);
    pool<QLabel>(PanelOp, "LblEdit", {&LblEdit1, &LblEdit2, &LblEdit3, &LblEdit4, &LblEdit5}, 40, 255);
    pool<QComboBox>(PanelOp, "ComboBox", {&ComboBox1, &ComboBox2, &ComboBox3}, 300, 250);
    // ComboBox2, like SpinEdit1 and TimePicker1, sits at x 460 beside a label up to 415 wide, so
    // these rows pair a long caption with a narrow control instead of the usual two columns.
    ComboBox2->setGeometry(460, 0, 90, 22);
    pool<QLabel>(PanelOp, "LblComboBox", {&LblComboBox1, &LblComboBox2, &LblComboBox3}, 40, 255);
    LblComboBox2->setFixedWidth(415);
    SpinEdit1 = poolControl<QSpinBox>(PanelOp, "SpinEdit1", 460, 90);
    LblSpinEdit1 = poolControl<QLabel>(PanelOp, "LblSpinEdit1", 40, 255);
    TimePicker1 = poolControl<QTimeEdit>(PanelOp, "TimePicker1", 460, 90);
    TimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    CheckListBox1 = poolControl<QListWidget>(PanelOp, "CheckListBox1", 300, 250);
    CheckListBox1->setFixedHeight(132);
    LabelX = poolControl<QLabel>(PanelOp, "LabelX", 260, 40);

    PanelButtons =
        MakeControl<QFrame>(this, "PanelButtons", 0, ClientHeight - BarHeight, ClientWidth, BarHeight);
    BitBtnZurueck = button(PanelButtons, "BitBtnZurueck", 220, LangText(6691));
    BitBtnWeiter = button(PanelButtons, "BitBtnWeiter", 340, LangText(6690));
    BitBtnAbbrechen = button(PanelButtons, "BitBtnAbbrechen", 470, LangText(47));
    // The two hidden image labels only hold the icons Next switches between: the arrow for further
    // pages and the check mark on the last page.
    ImageRfeilRechts = new QLabel(PanelButtons);
    ImageRfeilRechts->setObjectName(QStringLiteral("ImageRfeilRechts"));
    ImageRfeilRechts->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
    ImageRfeilRechts->hide();
    ImageAufrufeGelb = new QLabel(PanelButtons);
    ImageAufrufeGelb->setObjectName(QStringLiteral("ImageAufrufeGelb"));
    ImageAufrufeGelb->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    ImageAufrufeGelb->hide();
    BitBtnWeiter->setIcon(QIcon(ImageRfeilRechts->pixmap()));

    connect(BitBtnWeiter, &QPushButton::clicked, this, [this] { BitBtnWeiterClick(); });
    connect(BitBtnZurueck, &QPushButton::clicked, this, [this] { BitBtnZurueckClick(); });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { BitBtnAbbrechenClick(); });
    // Any text change in an edit re-evaluates whether Next may be enabled.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, [this] { EditXChange(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this] { RadioButton2Click(); });
    // Both a picked item and typed text run the same handler, so a list made editable reacts to
    // typing as it does to picking.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });

    // The four blocks exist from the start, so every step can fill and read them whichever path
    // the user takes.
    IPDev = std::make_unique<TSystemIPDFunc>();
    IPCon = std::make_unique<TSystemIPCFunc>();
    IPTrans = std::make_unique<TSystemIPTFunc>();
    IPServ = std::make_unique<TSystemIPSFunc>();
}

// The blocks not handed to the tree go with the window.
TFrmWizardIPCom::~TFrmWizardIPCom() = default;

void TFrmWizardIPCom::InitWizardConnectionDevice()
{
    setProperty("HelpContext", 450);
    setWindowTitle(LangText(7110) + QStringLiteral("  ") + FromAnsi(DeviceFamilyName(false)));
    // Step 1 opens the connection-device path; show() reaches FormShow through showEvent.
    Step = 1;
    show();
}

void TFrmWizardIPCom::InitWizardTransmissionServer()
{
    setProperty("HelpContext", 451);
    setWindowTitle(LangText(7139) + QStringLiteral("  ") + FromAnsi(DeviceFamilyName(false)));
    // Step 101 opens the server path; a new server gets DataCompression 2 before its first page is
    // built.
    Step = 101;
    _NewServer = true;
    IPTrans->DataCompression = 2;
    show();
}

void TFrmWizardIPCom::showEvent(QShowEvent* event)
{
    TWizardIPComWindow::showEvent(event);
    // Only the first show made by the program builds the first page; later shows and those raised
    // by the window system change nothing.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    FormShow();
}

void TFrmWizardIPCom::FormShow()
{
    for (QFrame* panel : {PanelHeadline, PanelButtons}) {
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(210, 210, 210));
        panel->setPalette(pal);
    }
    // 999 keeps Step below LastStep, so Next advances instead of finishing.
    LastStep = 999;
    BitBtnZurueck->setEnabled(false);
    LblPfad->clear();
    BaudrateIdx = 6;
    LetPageVisible = false;
    SpeedFast = false;
    // Leaving the first page copies its empty name edit into the new block,
    // so the path never offers the block's default name.
    LeaveStep(false);
    ShowStep();
}

void TFrmWizardIPCom::BitBtnAbbrechenClick()
{
    close();
}

void TFrmWizardIPCom::LockButtons(bool restore)
{
    // Restore puts back the states saved by the last lock, including a Next state that EditXChange
    // updated meanwhile through BitBtnWeiterMerk.
    if (restore) {
        BitBtnZurueck->setEnabled(BitBtnZurueckMerk);
        BitBtnWeiter->setEnabled(BitBtnWeiterMerk);
        BitBtnAbbrechen->setEnabled(BitBtnAbbrechenMerk);
        return;
    }
    // The states are saved before all three buttons are disabled, so clicks during a slide are
    // ignored.
    BitBtnZurueckMerk = BitBtnZurueck->isEnabled();
    BitBtnWeiterMerk = BitBtnWeiter->isEnabled();
    BitBtnAbbrechenMerk = BitBtnAbbrechen->isEnabled();
    for (QPushButton* b : {BitBtnZurueck, BitBtnWeiter, BitBtnAbbrechen})
        b->setEnabled(false);
}

void TFrmWizardIPCom::ShowStep()
{
    StepIsOut = false;
    RunStep();
}

void TFrmWizardIPCom::LeaveStep(bool check)
{
    StepIsOut = true;
    MitCheck = check;
    RunStep();
}

void TFrmWizardIPCom::RunStep()
{
    // Each run starts with the path and question shown, no required edits and the first row at Y
    // 70.
    SetShown({LblPfad, LblFrage}, true);
    ListOfEdits.clear();
    Y = 70;
    if (Step < 100)
        RunConnectionStep();
    else
        RunTransmissionStep();
    // After leaving, the page's controls are hidden unless the final Next asked the page to stay
    // while finishing; that flag holds for one run only.
    if (StepIsOut && !LetPageVisible)
        HideStepControls();
    LetPageVisible = false;
    // Recomputes Next from the edits the step registered.
    EditXChange();
}

void TFrmWizardIPCom::HideStepControls()
{
    // Only direct children of the page panel are hidden, except the question label.
    for (QWidget* w : PanelOp->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == LblFrage)
            continue;
        w->hide();
        // A secret row leaves no masked edit behind for the next page.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setEchoMode(QLineEdit::Normal);
    }
    ListOfEdits.clear();
}

void TFrmWizardIPCom::Question(const QString& text, const QString& segment, bool onceOnly)
{
    LblFrage->setText(text);
    // A step shown again after a refused Next still has StepNot set, so a onceOnly segment is not
    // added twice.
    if (onceOnly && StepNot)
        return;
    AddPfad(segment);
}

void TFrmWizardIPCom::AddPfad(const QString& segment)
{
    // Segments are joined by "   > "; the trim drops the leading spaces, so a first answer A gives
    // "> A".
    PfadCaption = TrimBytes(PfadCaption + "   > " + ToAnsi(segment));
    ShowPfad();
}

void TFrmWizardIPCom::PlaceControl(QLabel* label, QWidget* control, const TWizardCaption& caption,
                                   const QVariant& value, int maxLength, const QString& items, int mark)
{
    if (label) {
        label->setVisible(true);
        label->setEnabled(true);
        label->move(LblFrage->x(), Y + 4);
        // The caption of a required row gets a trailing asterisk.
        label->setText(caption.Text + ((mark & RowRequired) ? QStringLiteral("*") : QString()));
    }
    if (control) {
        // Signals are blocked while the value goes in, so filling a page runs no click or change
        // handler.
        const QSignalBlocker quiet(control);
        // Byte arrays are code-page text and are converted; other values go through QVariant's
        // string conversion.
        const QString text =
            value.typeId() == QMetaType::QByteArray ? FromAnsi(value.toByteArray()) : value.toString();
        control->setVisible(true);
        control->setEnabled(true);
        control->move(control->x(), Y);
        if (auto* r = qobject_cast<QRadioButton*>(control)) {
            r->setText(caption.Text);
            setRadio(r, value.toBool());
        } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
            c->setText(caption.Text);
            c->setChecked(value.toBool());
        } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
            e->setGeometry(300, Y, 250, e->height());
            e->setText(text);
            // A maxLength of 0 or less sets no limit of its own: 32767 here, and 999 as the spin
            // box maximum below.
            e->setMaxLength(maxLength > 0 ? maxLength : 32767);
            e->setEchoMode((mark & RowSecret) ? QLineEdit::Password : QLineEdit::Normal);
        } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
            s->setMaximum(maxLength > 0 ? maxLength : 999);
            s->setValue(value.toInt());
        } else if (auto* cb = qobject_cast<QComboBox*>(control)) {
            cb->setEditable(false);
            cb->clear();
            cb->addItems(items.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
            const bool isText =
                value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
            // The selection is chosen in order. An item equal to the text comes first. Failing
            // that, a number from 0 to 99 not given as text is an index: 2 selects the third item,
            // and 5 with three items selects none. Otherwise nothing is selected and the value
            // goes in as edit text.
            const int found = cb->findText(text, Qt::MatchExactly);
            const int number = value.toInt();
            if (found >= 0) {
                cb->setCurrentIndex(found);
            } else if (!isText && number >= 0 && number <= 99) {
                cb->setCurrentIndex(number < cb->count() ? number : -1);
            } else {
                // Only an editable list shows a text that is none of its items.
                cb->setCurrentIndex(-1);
                cb->setEditText(isText ? text : QString::number(number));
            }
            if (cb->lineEdit())
                cb->lineEdit()->setMaxLength(maxLength > 0 ? maxLength : 32767);
        } else if (auto* t = qobject_cast<QTimeEdit*>(control)) {
            // The value is seconds since midnight: 3661 shows 01:01:01.
            t->setTime(QTime(0, 0).addSecs(value.toInt()));
        }
    }
    // Each placed row moves the next one 30 pixels down.
    Y += 30;
}

void TFrmWizardIPCom::SetListOfEdits(std::initializer_list<QLineEdit*> edits)
{
    ListOfEdits = QList<QLineEdit*>(edits);
}

void TFrmWizardIPCom::EditXChange()
{
    // Disabled edits do not count, so an option that turns its edits off also frees Next.
    bool filled = true;
    for (const QLineEdit* e : ListOfEdits)
        if (e->isEnabled() && e->text().trimmed().isEmpty())
            filled = false;
    BitBtnWeiter->setEnabled(filled);
    // Kept in step with the saved state, so LockButtons(true) does not bring back an older Next
    // state.
    BitBtnWeiterMerk = filled;
}

void TFrmWizardIPCom::ShowPfad()
{
    const QString full = FromAnsi(PfadCaption);
    // The headline keeps 80 pixels free: 592 - 80 = 512 pixels for the path.
    const int room = PanelHeadline->width() - 80;
    const auto fits = [&](const QString& t) { return LblPfad->fontMetrics().horizontalAdvance(t) <= room; };
    QString text = full;
    if (!fits(text)) {
        // The path loses whole answers from its start, never part of one:
        // a word cut in two is no answer the user recognises.
        static const QString Separator = QStringLiteral("   > ");
        // For example a path "> A   > B   > C" that is too long becomes "> .....   > B   > C",
        // then "> .....   > C".
        const QString head = full.left(2) + QStringLiteral(".....");
        // The last answer stays whole even where it alone is too long.
        for (qsizetype at = full.indexOf(Separator); at >= 0; at = full.indexOf(Separator, at + 1)) {
            text = head + full.mid(at);
            if (fits(text))
                break;
        }
    }
    LblPfad->setText(text);
}

void TFrmWizardIPCom::RemovePfadSegments()
{
    // Two segments go: the page left and the page returned to, whose Question adds its segment
    // again when shown. The cut one character before the '>' takes the spaces with it: "> A   > B"
    // becomes "> A  ", then, with '>' at index 0, empty.
    for (int k = 0; k < 2; ++k) {
        const qsizetype gt = PfadCaption.lastIndexOf('>');
        PfadCaption.truncate(gt < 1 ? 0 : gt - 1);
    }
    PfadCaption = TrimBytes(PfadCaption);
    ShowPfad();
}

void TFrmWizardIPCom::Frame()
{
    // repaint draws at once because the slide loop blocks the event loop; a fast rewind skips the
    // pause.
    PanelOp->repaint();
    if (WizardSlidePauseMs > 0 && !SpeedFast)
        QThread::msleep(WizardSlidePauseMs);
}

// Moves the page out of sight: by 0, growth, 2 * growth ... pixels a frame.
void TFrmWizardIPCom::SlideOut(int direction, int growth)
{
    const int w = PanelOp->width();
    // The loop stops once the panel's x is a full width or more to either side; the first frame
    // moves 0.
    for (int d = 0; PanelOp->x() > -w && PanelOp->x() < w; d += growth) {
        PanelOp->move(PanelOp->x() + direction * d, BarHeight);
        Frame();
    }
}

// Brings the page in from the other side, by start pixels a frame, then
// shrink fewer each frame, and puts it in place.
void TFrmWizardIPCom::SlideIn(int direction, int start, int shrink)
{
    const int w = PanelOp->width();
    PanelOp->move(-direction * w, BarHeight);
    // Each frame's step shrinks by shrink but never below shrink, and the loop ends once the
    // remaining distance is within one step; the final move snaps the panel to x 0. Coming from x
    // 592 with start 50 and shrink 2, it moves 50, 48, 46 and so on.
    for (int s = start; std::abs(PanelOp->x()) > s; s = std::max(shrink, s - shrink)) {
        PanelOp->move(PanelOp->x() + direction * s, BarHeight);
        Frame();
    }
    PanelOp->move(0, BarHeight);
}

void TFrmWizardIPCom::BitBtnWeiterClick()
{
    LockButtons(false);
    // Before the last step the page slides out; on the last step the page stays visible while it
    // is left and finished.
    if (Step < LastStep)
        SlideOut(-1, 2);
    else
        LetPageVisible = true;
    // Leaving with checks may set StepNot, which keeps Step and leaves Back as it was; a StepTo of
    // at least 1 jumps there instead of advancing by one.
    LeaveStep(true);
    if (Step < LastStep) {
        if (!StepNot)
            Step = StepTo >= 1 ? StepTo : Step + 1;
        StepTo = 0;
        StepFrom = 0;
        ShowStep();
        // Reaching the last step turns Next into the finish button with the check icon.
        if (Step == LastStep) {
            BitBtnWeiter->setText(LangText(7103));
            BitBtnWeiter->setIcon(QIcon(ImageAufrufeGelb->pixmap()));
        }
        SlideIn(-1, 50, 2);
        LockButtons(true);
        if (!StepNot)
            BitBtnZurueck->setEnabled(true);
        StepNot = false;
        return;
    }
    PanelOp->move(0, BarHeight);
    LockButtons(true);
    // The finish handler returns 0 to close the window, or else the step to rewind to. The rewind
    // clicks Back without slide pauses until Step is no longer above that step, letting events run
    // between clicks.
    const int back = Step < 100 ? FinishConnectionDevice() : FinishTransmissionServer();
    if (back == 0) {
        close();
        return;
    }
    SpeedFast = true;
    while (Step > back) {
        BitBtnZurueckClick();
        platform::ProcessMessagesSleep(10 * WizardSlidePauseMs);
    }
    SpeedFast = false;
}

void TFrmWizardIPCom::BitBtnZurueckClick()
{
    // Back's state before the lock decides whether it stays usable after the move.
    const bool backWasOn = BitBtnZurueck->isEnabled();
    LockButtons(false);
    SlideOut(1, 3);
    LeaveStep(false);
    // StepFrom, when a jump set it, names the step to return to; otherwise the previous step is
    // used.
    Step = StepFrom > 0 ? StepFrom : Step - 1;
    StepTo = 0;
    StepFrom = 0;
    RemovePfadSegments();
    // Steps 1 and 101 open their paths, so there the path starts empty and Back is disabled.
    const bool firstPage = Step % 100 == 1;
    if (firstPage) {
        PfadCaption.clear();
        LblPfad->clear();
    }
    BitBtnWeiter->setText(LangText(6690));
    BitBtnWeiter->setIcon(QIcon(ImageRfeilRechts->pixmap()));
    ShowStep();
    // LastStep returns to 999 so the page shown again is not taken for the last one.
    LastStep = 999;
    SlideIn(1, 60, 3);
    LockButtons(true);
    BitBtnZurueck->setEnabled(!firstPage && backWasOn);
}

void TFrmWizardIPCom::CheckBox1Click()
{
    // Which controls the first check box switches depends on the step; at step 151 it works the
    // other way round, and a ticked box disables the channel list.
    const bool on = CheckBox1->isChecked();
    switch (Step) {
    case 11:
        SetEnabled({LblEdit1, Edit1, LblEdit2, Edit2, LblEdit3, Edit3, LblEdit4, Edit4}, on);
        EditXChange();
        break;
    case 13:
    case 31:
    case 42:
        SetEnabled({LblComboBox2, ComboBox2, LblSpinEdit1, SpinEdit1}, on);
        break;
    case 110:
        SetEnabled({LblEdit3, Edit3, LblEdit4, Edit4}, on);
        EditXChange();
        break;
    case 151:
        SetEnabled({LblEdit1, CheckListBox1}, !on);
        break;
    default:
        break;
    }
}

void TFrmWizardIPCom::RadioButton1Click()
{
    // A toggle of RadioButton1 is re-evaluated through RadioButton2's state, so both buttons of
    // the pair drive the same enabling.
    if (Step == 12 || Step == 102)
        RadioButton2Click();
}

void TFrmWizardIPCom::RadioButton2Click()
{
    const bool on = RadioButton2->isChecked();
    if (Step == 12) {
        SetEnabled({LblEdit1, Edit1, LblEdit2, Edit2, LblEdit3, Edit3, LblEdit4, Edit4, LblEdit5, Edit5}, on);
        EditXChange();
    } else if (Step == 102) {
        // At step 102 the second button picks an existing server from the list and disables the
        // name edit.
        SetEnabled({LblComboBox1, ComboBox1}, on);
        SetEnabled({LblEdit1, Edit1}, !on);
        // An existing server needs no name typed.
        EditXChange();
    }
}

void TFrmWizardIPCom::ComboBox1Change()
{
    if (Step == 152) {
        DataFormatRules();
    } else if (Step == 20) {
        // At step 20 a preset found for the chosen or typed operator fills APN, user name and
        // password; without one the edits stay as they are.
        const std::optional<TGprsOperatorPreset> p =
            GprsOperatorPreset(ProgDir, TrimBytes(ToAnsi(ComboBox1->currentText())));
        if (!p)
            return;
        SetEditBytes(Edit1, p->APN);
        SetEditBytes(Edit2, p->UserName);
        SetEditBytes(Edit3, p->Password);
    }
}

QByteArray TFrmWizardIPCom::Text(const QLineEdit* e)
{
    return TrimBytes(EditBytes(e));
}

bool TFrmWizardIPCom::NameRefused(const QByteArray& name, const QByteArray& names, int textId)
{
    // A name found among the lines of names is refused with message textId, the name put into it.
    if (TextLineIndex(names, name) < 0)
        return false;
    MessageDlgLang(LangTextSubst1(textId, FromAnsi(name)), mtError, mbOK, 0);
    return true;
}

void TFrmWizardIPCom::TakeName(QByteArray& name, const QByteArray& names, int textId)
{
    name = Text(Edit1);
    // Only a leave with checks refuses; leaving by Back takes the name unchecked.
    if (MitCheck && NameRefused(name, names, textId))
        StepNot = true;
}

TTreeNode* TFrmWizardIPCom::FindFuncNodeByName(int typNr, const QByteArray& name)
{
    if (!FuncTreeItems)
        return nullptr;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        if (!f)
            continue;
        // The search ends at the first channel node, so only blocks placed before the channels are
        // found.
        if (f->TypNr == TypChannel)
            return nullptr;
        if (f->TypNr == typNr && IPBlockNameOf(f) == name)
            return n;
    }
    return nullptr;
}

void RegisterWizardIPCom()
{
    CreateFrmWizardIPCom = [](QWidget* owner) { return new TFrmWizardIPCom(owner); };
}

void ResetFrmWizardIPComState()
{
    WizardSlidePauseMs = 10;
}

/*
 * Edits, stores and transfers the device's voice announcements. Announcements and the rows of
 * ListBoxAnsagen stay in step by index. ListBoxSeq shows the elements of one announcement: each
 * item's text is the element line and its TypeRole is the element type. OldListBoxAnsagenItemIndex
 * names the announcement the shown list belongs to, so ListBoxAnsagenClick writes the shown list
 * back before it shows another. Storing, loading, reading and programming all pass through one
 * image file at ImagePath, which WriteVoiceImage builds, ReadVoiceImage parses and runTransfer
 * hands to KomObj. CfgChanged marks unsaved edits and is asked about before they are dropped. A
 * preview and a hidden debug group play prompts or send audio through VoicePort.
 */
#include "operations/VoiceAnnouncerWindow.h"

#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/SystemFunc.h"
#include "operations/FrameVoiceCoded.h"
#include "operations/VoiceMediaPlayer.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Each sequence item keeps its element type under this role. Its text is the element line, from
// which VoiceElementValue takes the value.
constexpr int TypeRole = Qt::UserRole;
// Files go to VoicePort in pieces of at most 8192 bytes; 20000 bytes are written as 8192, 8192 and
// 3616.
constexpr qsizetype PortPiece = 8192;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QAction* MakeItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

// Turns the file filter of the original dialogs ("a|b|c|d") into Qt's.
QString QtFilter(const QString& pairs)
{
    // Parts pair up as description and patterns, and an odd last part is dropped. Example:
    // "*.OVR;*.OVA|*.OVR;*.OVA" gives "*.OVR;*.OVA (*.OVR *.OVA *.ovr *.ova)".
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // The patterns also match the lower-case names of a Linux folder.
        filters << parts[i] + QStringLiteral(" (") + patterns + u' ' + patterns.toLower() + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

// The dial characters of a telephone number; anything else could change the link string.
QByteArray DialDigits(const QString& number)
{
    QByteArray digits;
    // Example: "+49 (0)30-12" gives "+4903012". A number with no dial characters gives an empty
    // result, which the callers treat as a cancel.
    for (QChar c : number.trimmed())
        if (c.isDigit() || c == u'*' || c == u'#' || c == u'+')
            digits += char(c.unicode());
    return digits;
}

// Turns a typed terminal number into 1 .. max. Blanks are trimmed, an empty text is taken as "01",
// and one leading non-digit is dropped, so "V07" reads as 7. A max below 1 acts as 1. Example:
// "V300" with max 64 gives 64; with 1 as the default, text that is no number gives 1.
int ClampedTerminal(QByteArray answer, int max)
{
    answer = TrimBytes(answer);
    if (answer.isEmpty())
        answer = "01";
    if (!answer.isEmpty() && (answer[0] < '0' || answer[0] > '9'))
        answer.remove(0, 1);
    return std::clamp(StrToIntBlanksDef(answer, 1), 1, std::max(1, max));
}

QString ExportFolder()
{
    return FrmLP ? FrmLP->ImExportDialogPath : QString();
}

void SetExportFolder(const QString& chosen)
{
    if (FrmLP)
        FrmLP->ImExportDialogPath = QFileInfo(chosen).absolutePath();
}

} // namespace

TVoiceAnnouncerWindow::TVoiceAnnouncerWindow(QWidget* owner) : TFrmVoiceMain(owner)
{
    // Controls come before menus, and menus before UpdateGUI, which sets the menu texts.
    buildControls();
    buildMenus();
    VoicePort = std::make_unique<Vport>();
    // Installed application-wide, so key presses in any child widget reach eventFilter; the
    // destructor removes it.
    qApp->installEventFilter(this);

    // FormCreate
    UpdateGUI();
    StandardAnnouncementName = ToAnsi(LangText(6303));
    AlarmAnnouncementName = ToAnsi(LangText(5006));
    const bool viaIP =
        FrmLP && FrmLP->CmbBoxPCKomTyp &&
        (FrmLP->CmbBoxPCKomTyp->currentIndex() == 3 || FrmLP->CmbBoxPCKomTyp->currentIndex() == 5);
    // For this family the device menu is locked when the PC link box shows entry 3 or 5; the other
    // family hides the MP3 items instead. MyMaxVirtKl bounds the terminal numbers typed in
    // ListBoxSeqDblClick and is passed to ReadVoiceImageFile.
    if (DeviceType28Flag) {
        for (QAction* a : MnuVDevice->actions())
            a->setEnabled(!viaIP);
        MyMaxVirtKl = 255;
    } else {
        MnuVStoreMP3->setVisible(false);
        MnuVProgramMP3->setVisible(false);
        MyMaxVirtKl = 64;
    }

    // The prompt folder of the language wins over the common one; names are
    // matched without regard to case.
    static const char Languages[] = "DEENFRESRU";
    // LanguageOffset / 10000 picks a two-letter code, so 20000 gives "FR", which is looked up as
    // FR_VOICE. Offsets outside 0 .. 49999 clamp to the first or last code.
    const int language = std::clamp(LanguageOffset / 10000, 0, 4);
    const QString code = QString::fromLatin1(Languages + language * 2, 2);
    const QDir progDir(ProgDir);
    QString common, ofLanguage;
    for (const QString& d : progDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (d.compare(QStringLiteral("VOICE"), Qt::CaseInsensitive) == 0)
            common = d;
        if (d.compare(code + QStringLiteral("_VOICE"), Qt::CaseInsensitive) == 0)
            ofLanguage = d;
    }
    // Takes the language folder, else the common one, else the name "VOICE" as is. The path ends
    // in '/' because prompt names are appended to it directly.
    VoicePath = progDir.filePath(!ofLanguage.isEmpty() ? ofLanguage
                                 : !common.isEmpty()   ? common
                                                       : QStringLiteral("VOICE")) +
                u'/';
    LoadedFileName = QStringLiteral("ZAV Voice Config.OVR");
    ButEndeModeCancel = false;
    FillWaveList();
    OldListBoxAnsagenItemIndex = -1;
    // Starts with a standard announcement and one alarm announcement that hold only End; the
    // prompts are added only when the user chooses New (MnuVNeuClick(true)).
    MnuVNeuClick(false);
}

TVoiceAnnouncerWindow::~TVoiceAnnouncerWindow()
{
    qApp->removeEventFilter(this);
    // The port is closed only while it is open (port >= 0).
    if (VoicePort && VoicePort->port >= 0)
        VoicePort->Vclose();
}

void TVoiceAnnouncerWindow::buildControls()
{
    auto* top = new QVBoxLayout(this);
    VoiceMenu = new QMenuBar(this);
    VoiceMenu->setObjectName(QStringLiteral("VoiceMenu"));
    top->setMenuBar(VoiceMenu);

    GrpBoxAnsagen = MakeGroup(this, "GrpBoxAnsagen", LangText(6305));
    ListBoxAnsagen = MakeList(GrpBoxAnsagen, "ListBoxAnsagen");
    ButSeqenzenNew = MakeButton(GrpBoxAnsagen, "ButSeqenzenNew", LangText(389));
    ButSeqenzenDelete = MakeButton(GrpBoxAnsagen, "ButSeqenzenDelete", LangText(37));
    auto* ansagen = new QVBoxLayout(GrpBoxAnsagen);
    ansagen->addWidget(ListBoxAnsagen, 1);
    auto* ansagenButtons = new QHBoxLayout;
    ansagenButtons->addWidget(ButSeqenzenNew);
    ansagenButtons->addWidget(ButSeqenzenDelete);
    ansagen->addLayout(ansagenButtons);

    GrpBoxSeq = MakeGroup(this, "GrpBoxSeq", {});
    ListBoxSeq = MakeList(GrpBoxSeq, "ListBoxSeq");
    // The viewport takes the drops. Its events go to eventFilter, which passes them to
    // HandlePromptDrag.
    ListBoxSeq->setAcceptDrops(true);
    ListBoxSeq->viewport()->setAcceptDrops(true);
    ListBoxSeq->viewport()->installEventFilter(this);
    ButSeqInsert = MakeButton(GrpBoxSeq, "ButSeqInsert", LangText(6301));
    ButSeqDelete = MakeButton(GrpBoxSeq, "ButSeqDelete", LangText(37));
    ButSeqPlay = MakeButton(GrpBoxSeq, "ButSeqPlay", LangText(6302));
    ButCreateRoc = MakeButton(GrpBoxSeq, "ButCreateRoc", LangText(7710));
    ButCreateRoc->setVisible(false);
    ButCreateRoc->setEnabled(false);
    // Tall enough for the coded-value editor laid over it: its label, list,
    // terminal box and buttons besides the rows of this group.
    {
        // Temporary widgets, used only to measure a label and a combo box height, and destroyed at
        // the end of this block.
        QLabel label(QStringLiteral("X"));
        QComboBox combo;
        GrpBoxSeq->setMinimumHeight(2 * ButSeqPlay->sizeHint().height() + label.sizeHint().height() +
                                    combo.sizeHint().height() + 8 * fontMetrics().height());
    }
    auto* seq = new QVBoxLayout(GrpBoxSeq);
    seq->addWidget(ListBoxSeq, 1);
    auto* seqButtons = new QHBoxLayout;
    for (QPushButton* b : {ButSeqInsert, ButSeqDelete, ButSeqPlay, ButCreateRoc})
        seqButtons->addWidget(b);
    seq->addLayout(seqButtons);

    GrpBoxWaves = MakeGroup(this, "GrpBoxWaves", LangText(6309));
    ListBoxWaves = MakeList(GrpBoxWaves, "ListBoxWaves");
    ListBoxWaves->setDragEnabled(true);
    ListBoxWaves->setDragDropMode(QAbstractItemView::DragOnly);
    ButWavPlay = MakeButton(GrpBoxWaves, "ButWavPlay", LangText(6302));
    auto* waves = new QVBoxLayout(GrpBoxWaves);
    waves->addWidget(ListBoxWaves, 1);
    waves->addWidget(ButWavPlay);

    GrpBoxVoiceDebug = MakeGroup(this, "GrpBoxVoiceDebug", LangText(7705));
    ButPlayWAVFile = MakeButton(GrpBoxVoiceDebug, "ButPlayWAVFile", LangText(7706));
    ButCnvWavRoc = MakeButton(GrpBoxVoiceDebug, "ButCnvWavRoc", LangText(7707));
    ButRocToPhone = MakeButton(GrpBoxVoiceDebug, "ButRocToPhone", LangText(7708));
    ButAlawToPhone = MakeButton(GrpBoxVoiceDebug, "ButAlawToPhone", LangText(7709));
    LblFilename = new QLabel(GrpBoxVoiceDebug);
    LblFilename->setObjectName(QStringLiteral("LblFilename"));
    auto* debug = new QVBoxLayout(GrpBoxVoiceDebug);
    for (QPushButton* b : {ButPlayWAVFile, ButCnvWavRoc, ButRocToPhone, ButAlawToPhone})
        debug->addWidget(b);
    debug->addWidget(LblFilename);
    GrpBoxVoiceDebug->setVisible(false);
    GrpBoxVoiceDebug->setEnabled(false);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GrpBoxAnsagen);
    groups->addWidget(GrpBoxSeq, 2);
    groups->addWidget(GrpBoxWaves, 2);
    groups->addWidget(GrpBoxVoiceDebug);
    top->addLayout(groups, 1);

    ButVEnde = MakeButton(this, "ButVEnde", LangText(69));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ButVEnde);
    top->addLayout(bottom);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    // The stretch factors 650 : 50 : 300 share the bar. Each panel's minimum is a quarter of its
    // factor: 162, 12 and 75 pixels.
    const int widths[3] = {650, 50, 300};
    const Qt::Alignment align[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i] / 4);
        StatusPanels[i]->setAlignment(align[i] | Qt::AlignVCenter);
        status->addWidget(StatusPanels[i], widths[i]);
    }
    top->addWidget(status);

    PopupMenuVoice = new QMenu(this);
    PopupMenuVoice->setObjectName(QStringLiteral("PopupMenuVoice"));
    // Each entry is an element type that PopupMnuClick inserts. The null name adds a separator
    // before the two repeat entries.
    const struct
    {
        const char* name;
        int type;
    } popup[] = {{"PMnuSeq", 2},
                 {"PMnuPause", 1},
                 {"PMnuMom", 16},
                 {"PMnuSpw", 17},
                 {"PMnuSpwUz", 18},
                 {"PMnuTendenz", 19},
                 {"PMnuTerminwerte", 22},
                 {"PMnuKodierterWert", 23},
                 {"PMnuVirtKlemme", 20},
                 {"PMnuVirtKlemmeUz", 21},
                 {nullptr, 0},
                 {"PMnuRepeat", 4},
                 {"PMnuRepeatEnd", 5}};
    for (const auto& p : popup) {
        if (!p.name) {
            PopupMenuVoice->addSeparator();
            continue;
        }
        // The trend item has the same word in every language.
        const QString caption = p.type == 19 ? QStringLiteral("Tendenz") : FromAnsi(VoiceElementName(p.type));
        QAction* a = MakeItem(PopupMenuVoice, p.name, caption);
        const int type = p.type;
        // The type is captured by value, because the table is local to this function.
        connect(a, &QAction::triggered, this, [this, type] { PopupMnuClick(type); });
    }

    connect(ListBoxAnsagen, &QListWidget::itemClicked, this, [this] { ListBoxAnsagenClick(); });
    connect(ButSeqenzenNew, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButSeqenzenNewClick);
    connect(ButSeqenzenDelete, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButSeqenzenDeleteClick);
    // Opens the insert menu just below the button.
    connect(ButSeqInsert, &QPushButton::clicked, this, [this] {
        refreshIdle();
        PopupMenuVoice->popup(ButSeqInsert->mapToGlobal(QPoint(0, ButSeqInsert->height())));
    });
    connect(ButSeqDelete, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButSeqDeleteClick);
    // ButCreateRoc runs the same walk without sound and collects ROC audio into Debug.ROC.
    connect(ButSeqPlay, &QPushButton::clicked, this, [this] { ButSeqPlayClick(true); });
    connect(ButCreateRoc, &QPushButton::clicked, this, [this] { ButSeqPlayClick(false); });
    connect(ListBoxSeq, &QListWidget::itemDoubleClicked, this, [this] { ListBoxSeqDblClick(); });
    connect(ListBoxSeq, &QListWidget::itemClicked, this, [this] { refreshIdle(); });
    connect(ListBoxWaves, &QListWidget::itemDoubleClicked, this, &TVoiceAnnouncerWindow::ButWavPlayClick);
    connect(ListBoxWaves, &QListWidget::itemClicked, this, [this] { refreshIdle(); });
    connect(ButWavPlay, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButWavPlayClick);
    connect(ButVEnde, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButVEndeClick);
    connect(ButPlayWAVFile, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButPlayWAVFileClick);
    connect(ButCnvWavRoc, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButCnvWavRocClick);
    connect(ButRocToPhone, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButRocToPhoneClick);
    connect(ButAlawToPhone, &QPushButton::clicked, this, &TVoiceAnnouncerWindow::ButAlawToPhoneClick);
}

void TVoiceAnnouncerWindow::buildMenus()
{
    MnuVDatei = VoiceMenu->addMenu(LangText(65));
    MnuVDatei->menuAction()->setObjectName(QStringLiteral("MnuVDatei"));
    MnuVNeu = MakeItem(MnuVDatei, "MnuVNeu", LangText(389));
    MnuVLoad = MakeItem(MnuVDatei, "MnuVLoad", LangText(390));
    MnuVStoreRockwell = MakeItem(MnuVDatei, "MnuVStoreRockwell", {});
    MnuVStoreALAW = MakeItem(MnuVDatei, "MnuVStoreALAW", {});
    MnuVStoreMP3 = MakeItem(MnuVDatei, "MnuVStoreMP3", {});
    MnuVTextfile = MakeItem(MnuVDatei, "MnuVTextfile", LangText(1055));
    MnuVDatei->addSeparator();
    MnuVEnd = MakeItem(MnuVDatei, "MnuVEnd", LangText(69));
    MnuVDevice = VoiceMenu->addMenu(QString());
    MnuVDevice->menuAction()->setObjectName(QStringLiteral("MnuVDevice"));
    MnuVRead = MakeItem(MnuVDevice, "MnuVRead", LangText(5704));
    MnuVProgramRockwell = MakeItem(MnuVDevice, "MnuVProgramRockwell", {});
    MnuVProgramALAW = MakeItem(MnuVDevice, "MnuVProgramALAW", {});
    MnuVProgramMP3 = MakeItem(MnuVDevice, "MnuVProgramMP3", {});
    MnuVProgramFile = MakeItem(MnuVDevice, "MnuVProgramFile", {});

    connect(MnuVNeu, &QAction::triggered, this, [this] { MnuVNeuClick(true); });
    connect(MnuVLoad, &QAction::triggered, this, &TVoiceAnnouncerWindow::MnuVLoadClick);
    connect(MnuVStoreRockwell, &QAction::triggered, this,
            [this] { MnuVStoreClick(TVoiceVariant::Rockwell); });
    connect(MnuVStoreALAW, &QAction::triggered, this, [this] { MnuVStoreClick(TVoiceVariant::ALaw); });
    connect(MnuVStoreMP3, &QAction::triggered, this, [this] { MnuVStoreClick(TVoiceVariant::MP3); });
    connect(MnuVTextfile, &QAction::triggered, this, &TVoiceAnnouncerWindow::MnuVTextfileClick);
    connect(MnuVEnd, &QAction::triggered, this, &TVoiceAnnouncerWindow::MnuVEndClick);
    connect(MnuVRead, &QAction::triggered, this, &TVoiceAnnouncerWindow::MnuVReadClick);
    connect(MnuVProgramRockwell, &QAction::triggered, this,
            [this] { MnuVProgramClick(TVoiceVariant::Rockwell); });
    connect(MnuVProgramALAW, &QAction::triggered, this, [this] { MnuVProgramClick(TVoiceVariant::ALaw); });
    connect(MnuVProgramMP3, &QAction::triggered, this, [this] { MnuVProgramClick(TVoiceVariant::MP3); });
    connect(MnuVProgramFile, &QAction::triggered, this, &TVoiceAnnouncerWindow::MnuVProgramFileClick);
}

void TVoiceAnnouncerWindow::SetStatusPanelText(int panel, const QByteArray& text)
{
    TFrmVoiceMain::SetStatusPanelText(panel, text);
    // Only panels 0 .. 2 exist here; other numbers reach only the base class.
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(FromAnsi(text));
}

void TVoiceAnnouncerWindow::UpdateGUI()
{
    const QString family = FromAnsi(DeviceFamilyName(false));
    setWindowTitle(family + QStringLiteral("  -  ") + LangText(6300));
    MnuVDevice->setTitle(family);
    const QString save = LangText(178), program = LangText(5156);
    MnuVStoreRockwell->setText(save + u' ' + LangText(7702));
    MnuVStoreALAW->setText(save + u' ' + LangText(7703));
    MnuVStoreMP3->setText(save + u' ' + LangText(7704));
    MnuVProgramRockwell->setText(program + u' ' + LangText(7702));
    MnuVProgramALAW->setText(program + u' ' + LangText(7703));
    MnuVProgramMP3->setText(program + u' ' + LangText(7704));
    MnuVProgramFile->setText(program + QStringLiteral(" (") + LangText(65) + u')');
}

QString TVoiceAnnouncerWindow::VoiceFamilyWord() const
{
    return DeviceType28Flag ? QStringLiteral("Korvo") : QStringLiteral("Brixomat");
}

QString TVoiceAnnouncerWindow::dialogTitle() const
{
    return VoiceFamilyWord() + QStringLiteral(" - ") + LangText(6300);
}

// Calls RefreshModemVerbindungsTimer(0) on each user action that goes through here, whenever a
// KomObj exists.
void TVoiceAnnouncerWindow::refreshIdle() const
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

void TVoiceAnnouncerWindow::ConfigChanged()
{
    // Clears status panel 0, so no earlier message stays next to unsaved edits.
    CfgChanged = true;
    refreshIdle();
    SetStatusPanelText(0, {});
}

// The one working image that load, store, read and program pass through.
QString TVoiceAnnouncerWindow::ImagePath() const
{
    return PathNoCase(ProgDir, QLatin1String(VoiceImageFileName));
}

// ---- announcement list --------------------------------------------------------

void TVoiceAnnouncerWindow::FillWaveList()
{
    ListBoxWaves->clear();
    ListBoxWaves->addItems(VoicePromptNames(VoicePath));
    // Selects the last prompt; an empty folder leaves no selection (row -1).
    ListBoxWaves->setCurrentRow(ListBoxWaves->count() - 1);
}

QList<TVoiceElement> TVoiceAnnouncerWindow::ShownElements() const
{
    QList<TVoiceElement> elements;
    // Rebuilt from the list: each line is converted back with ToAnsi and paired with its stored
    // type.
    for (int i = 0; i < ListBoxSeq->count(); ++i)
        elements.append({ToAnsi(ListBoxSeq->item(i)->text()), ListBoxSeq->item(i)->data(TypeRole).toInt()});
    return elements;
}

void TVoiceAnnouncerWindow::setShownElements(const QList<TVoiceElement>& elements)
{
    ListBoxSeq->clear();
    for (const TVoiceElement& e : elements)
        insertElement(ListBoxSeq->count(), e);
}

void TVoiceAnnouncerWindow::insertElement(int row, const TVoiceElement& element)
{
    auto* item = new QListWidgetItem(FromAnsi(element.Line));
    item->setData(TypeRole, element.Type);
    ListBoxSeq->insertItem(row, item);
}

void TVoiceAnnouncerWindow::showSequenceCaption(const QByteArray& name)
{
    // A null name, such as {} passes, shows "- ".
    GrpBoxSeq->setTitle(u' ' + LangText(6307) + QStringLiteral(": ") +
                        (name.isNull() ? QStringLiteral("- ") : FromAnsi(name) + u' '));
}

void TVoiceAnnouncerWindow::StoreShownSequence()
{
    // Writes back only into a valid slot. The index is then reset to -1, so a second call cannot
    // write the shown list into another announcement.
    if (OldListBoxAnsagenItemIndex >= 0 && OldListBoxAnsagenItemIndex < Announcements.size())
        Announcements[OldListBoxAnsagenItemIndex].Elements = ShownElements();
    OldListBoxAnsagenItemIndex = -1;
}

// Commits the shown sequence, then shows the selected one. Many actions call this to bring
// Announcements up to date before they read it.
void TVoiceAnnouncerWindow::ListBoxAnsagenClick()
{
    refreshIdle();
    if (ListBoxAnsagen->count() == 0) {
        OldListBoxAnsagenItemIndex = -1;
        return;
    }
    StoreShownSequence();
    ListBoxSeq->clear();
    showSequenceCaption({});
    const int selected = ListBoxAnsagen->currentRow();
    // With an invalid selection the list stays empty and OldListBoxAnsagenItemIndex stays -1, so
    // nothing is written back later.
    if (selected < 0 || selected >= Announcements.size())
        return;
    OldListBoxAnsagenItemIndex = selected;
    setShownElements(Announcements[selected].Elements);
    ListBoxSeq->setCurrentRow(0);
    showSequenceCaption(Announcements[selected].Name);
}

void TVoiceAnnouncerWindow::addAnnouncement(int at, const QByteArray& name,
                                            const QList<TVoiceElement>& elements)
{
    // Clamped so the vector index and the list row stay equal.
    at = std::clamp(at, 0, int(Announcements.size()));
    Announcements.insert(at, {name, elements});
    ListBoxAnsagen->insertItem(at, FromAnsi(name));
}

void TVoiceAnnouncerWindow::ClearAnnouncements()
{
    Announcements.clear();
    ListBoxAnsagen->clear();
    ListBoxSeq->clear();
    OldListBoxAnsagenItemIndex = -1;
}

QByteArray TVoiceAnnouncerWindow::FindPromptByCode(const QByteArray& code) const
{
    for (int i = 0; i < ListBoxWaves->count(); ++i) {
        const QByteArray name = ToAnsi(ListBoxWaves->item(i)->text());
        if (name.startsWith(code))
            return name;
    }
    // Used when no prompt name begins with code.
    return VoiceClickPrompt;
}

void TVoiceAnnouncerWindow::ButSeqenzenNewClick()
{
    refreshIdle();
    // Template for a new alarm announcement: three prompts, then End.
    const QList<TVoiceElement> elements = {VoiceElement(2, FindPromptByCode("(087)")),
                                           VoiceElement(2, FindPromptByCode("(091)")),
                                           VoiceElement(2, FindPromptByCode("(088)")), VoiceElement(0, {})};
    // Takes the first slot n whose entry is not already "<alarm name> n". Example: with [standard,
    // Alarm 1, Alarm 2], n = 1 and n = 2 match and n = 3 is past the end, so "Alarm 3" goes to row
    // 3. Nothing is added once rows 1 .. 59 all match.
    for (int n = 1; n <= 59; ++n) {
        const QByteArray name = AlarmAnnouncementName + " " + QByteArray::number(n);
        if (n < Announcements.size() && Announcements[n].Name == name)
            continue;
        StoreShownSequence();
        addAnnouncement(n, name, elements);
        // The min keeps the row inside the list.
        ListBoxAnsagen->setCurrentRow(std::min<int>(n, ListBoxAnsagen->count() - 1));
        ConfigChanged();
        break;
    }
    ListBoxAnsagenClick();
}

void TVoiceAnnouncerWindow::ButSeqenzenDeleteClick()
{
    refreshIdle();
    const int row = ListBoxAnsagen->currentRow();
    // The standard announcement stays.
    if (row <= 0 || row >= Announcements.size())
        return;
    Announcements.removeAt(row);
    delete ListBoxAnsagen->takeItem(row);
    OldListBoxAnsagenItemIndex = -1;
    // Selects the row that moved up, or the last row when the last one was deleted.
    ListBoxAnsagen->setCurrentRow(std::min(row, ListBoxAnsagen->count() - 1));
    ConfigChanged();
    ListBoxAnsagenClick();
}

bool TVoiceAnnouncerWindow::askDropChanges()
{
    ListBoxAnsagenClick();
    if (!CfgChanged)
        return true;
    // Yes clears CfgChanged and allows the action; No keeps it set and refuses.
    CfgChanged = MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes;
    return !CfgChanged;
}

void TVoiceAnnouncerWindow::MnuVNeuClick(bool byUser)
{
    if (!askDropChanges())
        return;
    ClearAnnouncements();
    const QList<TVoiceElement> endOnly = {VoiceElement(0, {})};
    QList<TVoiceElement> standard = endOnly, alarm = endOnly;
    // On New the standard announcement becomes a greeting prompt, the repeat block of values
    // (repeat 1, types 18 and 17 for 0001, repeat end), a closing prompt and End. The alarm
    // announcement adds prompt (091) after the greeting.
    if (byUser) {
        const TVoiceElement hello = VoiceElement(2, FindPromptByCode("(087)"));
        const QList<TVoiceElement> values = {VoiceElement(4, "1"), VoiceElement(18, "0001"),
                                             VoiceElement(17, "0001"), VoiceElement(5, {})};
        const QList<TVoiceElement> bye = {VoiceElement(2, FindPromptByCode("(088)")), VoiceElement(0, {})};
        standard = QList<TVoiceElement>{hello} + values + bye;
        alarm = QList<TVoiceElement>{hello, VoiceElement(2, FindPromptByCode("(091)"))} + values + bye;
    }
    addAnnouncement(0, StandardAnnouncementName, standard);
    addAnnouncement(1, AlarmAnnouncementName + " 1", alarm);
    ListBoxAnsagen->setCurrentRow(0);
    ListBoxAnsagenClick();
}

// Visits each announcement through ListBoxAnsagenClick, which also commits the shown edits.
// "Empty" means at most one element, End alone, and the walk stops at the first announcement with
// more.
bool TVoiceAnnouncerWindow::AllSequencesEmpty()
{
    bool empty = true;
    for (int i = 0; i < ListBoxAnsagen->count() && empty; ++i) {
        ListBoxAnsagen->setCurrentRow(i);
        ListBoxAnsagenClick();
        empty = ListBoxSeq->count() <= 1;
    }
    // Shows LangText(7711) when LanguageOffset is 0, and the English text otherwise.
    if (empty)
        ShowError(LanguageOffset == 0 ? LangText(7711)
                                      : QStringLiteral("All announcement sequences are empty!"));
    ListBoxAnsagen->setCurrentRow(ListBoxAnsagen->count() > 0 ? 0 : -1);
    ListBoxAnsagenClick();
    return empty;
}

QString TVoiceAnnouncerWindow::WriteVoiceImage(TVoiceVariant variant)
{
    QStringList prompts;
    for (int i = 0; i < ListBoxWaves->count(); ++i)
        prompts << ListBoxWaves->item(i)->text();
    QListWidget* list = ListBoxWaves;
    // The callback selects each prompt in the prompt list as it is written, which shows the
    // progress. An empty returned text means success.
    return ::WriteVoiceImage(Announcements, prompts, VoicePath, variant, DeviceType28Flag, ImagePath(),
                             [list](const QByteArray& name) {
                                 const auto found = list->findItems(FromAnsi(name), Qt::MatchExactly);
                                 if (!found.isEmpty())
                                     list->setCurrentItem(found.first());
                             });
}

int TVoiceAnnouncerWindow::ReadVoiceImage()
{
    ClearAnnouncements();
    TVoiceAnnouncements read;
    // A negative result means failure. Otherwise MnuVReadClick takes the result as the
    // TVoiceVariant of the image read.
    const int result = ReadVoiceImageFile(ImagePath(), read, MyMaxVirtKl);
    for (const TVoiceAnnouncement& a : std::as_const(read))
        addAnnouncement(int(Announcements.size()), a.Name, a.Elements);
    ListBoxAnsagen->setCurrentRow(ListBoxAnsagen->count() > 0 ? 0 : -1);
    return result;
}

QString TVoiceAnnouncerWindow::familyFilter() const
{
    // The family with DeviceType28Flag also offers *.OVM: its first entry reads "*.OVR;*.OVA;*.OVM
    // (*.OVR *.OVA *.OVM *.ovr *.ova *.ovm)".
    return QtFilter(
        DeviceType28Flag
            ? QStringLiteral("*.OVR;*.OVA;*.OVM|*.OVR;*.OVA;*.OVM|*.OVR|*.OVR|*.OVA|*.OVA|*.OVM|*.OVM")
            : QStringLiteral("*.OVR;*.OVA|*.OVR;*.OVA|*.OVR|*.OVR|*.OVA|*.OVA"));
}

QString TVoiceAnnouncerWindow::proposedName(const QString& ext)
{
    TTreeNode* first = FrmLP ? FrmLP->FuncTreeNodes.GetFirstNode() : nullptr;
    // When the first node of the function tree is a station, the name is its number, a blank, its
    // name through MakeWindowsName and the extension.
    if (const auto* station = first ? dynamic_cast<const TSystemFunc*>(first->Data()) : nullptr)
        return FromAnsi(station->Nr) + u' ' + FromAnsi(MakeWindowsName(station->Name)) + u'.' + ext;
    // Without a station, LoadedFileName gets the new extension and keeps it for the next proposal.
    LoadedFileName = ReplaceFileExt(LoadedFileName, ext);
    return LoadedFileName;
}

void TVoiceAnnouncerWindow::MnuVLoadClick()
{
    // Kept because askDropChanges clears the flag; it is restored when the copy fails.
    const bool wasChanged = CfgChanged;
    if (!askDropChanges())
        return;
    const QString chosen = DialogService().OpenFileName(dialogTitle(), ExportFolder(), familyFilter());
    if (!chosen.isEmpty()) {
        SetExportFolder(chosen);
        LoadedFileName = QFileInfo(chosen).fileName();
        // The chosen file is copied over the working image before it is parsed.
        if (!CopyFileWhole(chosen, ImagePath())) {
            // Nothing was loaded: the shown announcements keep their state.
            CfgChanged = wasChanged;
            ShowError(QStringLiteral("File could not be copied"));
        } else if (QFileInfo::exists(ImagePath())) {
            // A negative result shows an error and starts a new empty configuration.
            if (ReadVoiceImage() < 0) {
                ShowError(LangText(429));
                MnuVNeuClick(false);
            } else {
                ListBoxAnsagenClick();
            }
        }
    }
    ListBoxAnsagen->setFocus();
}

bool TVoiceAnnouncerWindow::writeWholeImage(TVoiceVariant variant)
{
    ListBoxAnsagenClick();
    // Nothing is written when every sequence holds End alone; AllSequencesEmpty has already said
    // so.
    if (AllSequencesEmpty())
        return false;
    const QString error = WriteVoiceImage(variant);
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

QString TVoiceAnnouncerWindow::askCopyTarget(TVoiceVariant variant)
{
    const QString ext = VoiceCopyExt(variant);
    const QString chosen =
        DialogService().SaveFileName(dialogTitle(), QDir(ExportFolder()).filePath(proposedName(ext)),
                                     QtFilter(QStringLiteral("*.") + ext + QStringLiteral("|*.") + ext));
    // An existing file is overwritten only after Yes.
    if (chosen.isEmpty() || (QFileInfo::exists(chosen) &&
                             MessageDlgLang(LangText(430), mtConfirmation, mbYes | mbCancel, 0) != mrYes))
        return {};
    SetExportFolder(chosen);
    return chosen;
}

void TVoiceAnnouncerWindow::MnuVStoreClick(TVoiceVariant variant)
{
    if (!writeWholeImage(variant))
        return;
    if (const QString chosen = askCopyTarget(variant); !chosen.isEmpty()) {
        // The changes count as saved only once the copy has arrived.
        if (CopyFileWhole(ImagePath(), chosen))
            CfgChanged = false;
        else
            ShowError(QStringLiteral("File could not be saved"));
    }
    ListBoxAnsagen->setFocus();
}

void TVoiceAnnouncerWindow::MnuVTextfileClick()
{
    ListBoxAnsagenClick();
    if (AllSequencesEmpty())
        return;
    QByteArray text;
    for (const TVoiceAnnouncement& a : std::as_const(Announcements)) {
        // Each announcement is written as a CRLF, its name and CRLF, then each element line
        // trimmed, indented by two blanks and ended by CRLF.
        text += "\r\n" + a.Name + "\r\n";
        for (const TVoiceElement& e : a.Elements)
            text += "  " + TrimBytes(e.Line) + "\r\n";
    }
    TTreeNode* first = FrmLP ? FrmLP->FuncTreeNodes.GetFirstNode() : nullptr;
    const auto* station = first ? dynamic_cast<const TSystemFunc*>(first->Data()) : nullptr;
    const QString proposed = station
                                 ? FromAnsi(station->Nr) + u' ' + FromAnsi(MakeWindowsName(station->Name)) +
                                       QStringLiteral(" Voice.TXT")
                                 : QStringLiteral("ZAV Voice.txt");
    const QString chosen = DialogService().SaveFileName(
        dialogTitle() + QStringLiteral(" - ") + LangText(1055), QDir(ExportFolder()).filePath(proposed),
        QtFilter(QStringLiteral("*.TXT|*.TXT")));
    if (chosen.isEmpty() || (QFileInfo::exists(chosen) &&
                             MessageDlgLang(LangText(430), mtConfirmation, mbYes | mbCancel, 0) != mrYes))
        return;
    if (!WriteFileWhole(chosen, text))
        ShowError(QStringLiteral("File could not be saved"));
}

bool TVoiceAnnouncerWindow::runTransfer(int aktion)
{
    if (!KomObj)
        return false;
    SetVoiceBusy();
    // The window is locked around the blocking transfer, and SetVoiceIdle gives it back whatever
    // the result.
    const bool ok = KomObj->DoBrixKommunikation(aktion, QFile::encodeName(ImagePath()), false).toBool();
    SetVoiceIdle();
    return ok;
}

void TVoiceAnnouncerWindow::showTransferFailure(int textId)
{
    // When the link failure has already been reported, no second message follows.
    if (!KomObj || !KomObj->LinkFailureReported())
        ShowError(LangText(textId));
}

void TVoiceAnnouncerWindow::MnuVReadClick()
{
    if (!askDropChanges())
        return;
    ClearAnnouncements();
    // After the transfer, ReadVoiceImage parses ImagePath. Announcements are cleared first, so a
    // failure leaves no old entries.
    if (!runTransfer(18)) {
        showTransferFailure(5841);
        // CfgChanged is already false after askDropChanges, so MnuVNeuClick does not ask again.
        MnuVNeuClick(false);
    } else if (const int variant = ReadVoiceImage(); variant < 0) {
        ShowError(LangText(429));
        MnuVNeuClick(false);
    } else {
        ListBoxAnsagenClick();
        if (MessageDlgLang(LangText(6308), mtConfirmation, mbYes | mbNo, 0) == mrYes) {
            // The copy after reading says when it failed: the user asked for it.
            const QString chosen = askCopyTarget(TVoiceVariant(variant));
            // The copy uses the variant that ReadVoiceImage returned.
            if (!chosen.isEmpty() && !CopyFileWhole(ImagePath(), chosen))
                ShowError(QStringLiteral("File could not be saved"));
        }
    }
    ListBoxAnsagen->setFocus();
}

void TVoiceAnnouncerWindow::MnuVProgramClick(TVoiceVariant variant)
{
    if (!writeWholeImage(variant))
        return;
    // The MP3 check is set before the transfer starts, from the variant just written.
    if (KomObj)
        KomObj->VoiceCheckForMP3Codec = variant == TVoiceVariant::MP3;
    // CfgChanged is cleared only when programming succeeded.
    if (runTransfer(19))
        CfgChanged = false;
    else
        showTransferFailure(5853);
}

void TVoiceAnnouncerWindow::MnuVProgramFileClick()
{
    ListBoxAnsagenClick();
    const QString chosen = DialogService().OpenFileName(dialogTitle(), ExportFolder(), familyFilter());
    if (chosen.isEmpty())
        return;
    SetExportFolder(chosen);
    LoadedFileName = QFileInfo(chosen).fileName();
    // The copy replaces the image only when it arrived whole.
    if (!CopyFileWhole(chosen, ImagePath())) {
        ShowError(QStringLiteral("File could not be copied"));
        return;
    }
    // The MP3 check follows the file name compared in upper case, so "a.ovm" counts like "A.OVM".
    if (KomObj)
        KomObj->VoiceCheckForMP3Codec = chosen.toUpper().contains(QStringLiteral(".OVM"));
    if (!runTransfer(19))
        showTransferFailure(5853);
}

void TVoiceAnnouncerWindow::SetVoiceBusy()
{
    for (QWidget* w : {static_cast<QWidget*>(GrpBoxAnsagen), static_cast<QWidget*>(GrpBoxSeq),
                       static_cast<QWidget*>(GrpBoxWaves)})
        w->setEnabled(false);
    MnuVDatei->menuAction()->setEnabled(false);
    MnuVDevice->menuAction()->setEnabled(false);
    // While this is true, ButVEnde cancels the transfer instead of closing the window, and
    // closeAllowed refuses.
    ButEndeModeCancel = true;
    // The caption changes only when no modem link is active.
    if (!KomObj || !KomObj->ModemVerbindungAktiv)
        ButVEnde->setText(LangText(90));
    // Reset so a cancel left over from an earlier transfer does not stop this one.
    KomAbortFlag = false;
}

void TVoiceAnnouncerWindow::SetVoiceIdle()
{
    for (QWidget* w : {static_cast<QWidget*>(GrpBoxAnsagen), static_cast<QWidget*>(GrpBoxSeq),
                       static_cast<QWidget*>(GrpBoxWaves)})
        w->setEnabled(true);
    MnuVDatei->menuAction()->setEnabled(true);
    MnuVDevice->menuAction()->setEnabled(true);
    ButEndeModeCancel = false;
    if (!KomObj || !KomObj->ModemVerbindungAktiv)
        ButVEnde->setText(LangText(69));
    ListBoxAnsagen->setFocus();
}

void TVoiceAnnouncerWindow::ButVEndeClick()
{
    // During a transfer the button only raises KomAbortFlag.
    if (ButEndeModeCancel) {
        KomAbortFlag = true;
        return;
    }
    // Closes when there is no KomObj or ModemVerbindungsTimer is negative; otherwise the modem
    // link is broken instead.
    if (!KomObj || KomObj->ModemVerbindungsTimer < 0)
        close();
    else
        KomObj->BreakModemVerbindung();
}

void TVoiceAnnouncerWindow::MnuVEndClick()
{
    if (askDropChanges())
        close();
}

bool TVoiceAnnouncerWindow::closeAllowed()
{
    // A transfer or the coded editor still runs on this window's stack.
    if (ButEndeModeCancel || FrameVoiceCoded)
        return false;
    if (CfgChanged && MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return false;
    // Cleared once the user has agreed to drop the changes.
    CfgChanged = false;
    return true;
}

void TVoiceAnnouncerWindow::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    event->accept();
    TFrmVoiceMain::closeEvent(event);
}

// reject goes through the same check as closing.
void TVoiceAnnouncerWindow::reject()
{
    if (closeAllowed())
        TFrmVoiceMain::reject();
}

void TVoiceAnnouncerWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape stops a preview; it does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TFrmVoiceMain::keyPressEvent(event);
}

void TVoiceAnnouncerWindow::ToggleDebugGroup()
{
    // isVisibleTo(this) reads the group's own state, even while the window is hidden.
    const bool on = !GrpBoxVoiceDebug->isVisibleTo(this);
    for (QWidget* w : {static_cast<QWidget*>(GrpBoxVoiceDebug), static_cast<QWidget*>(ButCreateRoc)}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
}

bool TVoiceAnnouncerWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter is application-wide; only events for this window and its children are handled
    // here.
    const bool mine = widget && (widget == this || isAncestorOf(widget));
    if (mine && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key press in the window sets this, true for Escape and false for any other key. The
        // preview and the ALAW dial loop poll it.
        ButEscape = key->key() == Qt::Key_Escape;
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Only Ctrl and Alt are compared, so Shift does not matter; Ctrl+Alt+D and Ctrl+Alt+S both
        // toggle.
        if (mods == (Qt::ControlModifier | Qt::AltModifier) &&
            (key->key() == Qt::Key_D || key->key() == Qt::Key_S)) {
            ToggleDebugGroup();
            return true;
        }
        // While the coded-value editor is open, Insert and Delete do not act on the list under it.
        if (watched == ListBoxSeq && !FrameVoiceCoded) {
            if (key->key() == Qt::Key_Insert) {
                PopupMenuVoice->popup(
                    ListBoxSeq->mapToGlobal(ListBoxSeq->visualItemRect(ListBoxSeq->currentItem()).center()));
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                ButSeqDeleteClick();
                return true;
            }
        }
    }
    // The coded-value editor follows its group when the window is resized.
    if (watched == GrpBoxSeq && FrameVoiceCoded &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeCodedEditor();
    // Drag and drop on the list's viewport goes to HandlePromptDrag, which calls
    // ListBoxSeqDragDrop with the target row.
    if (watched == ListBoxSeq->viewport() &&
        HandlePromptDrag(event, ListBoxSeq, ListBoxWaves, [this](int row) { ListBoxSeqDragDrop(row); }))
        return true;
    return TFrmVoiceMain::eventFilter(watched, event);
}

void TVoiceAnnouncerWindow::placeCodedEditor()
{
    // The editor covers GrpBoxSeq exactly, in this window's coordinates.
    if (FrameVoiceCoded)
        FrameVoiceCoded->setGeometry(QRect(GrpBoxSeq->mapTo(this, QPoint(0, 0)), GrpBoxSeq->size()));
}

void TVoiceAnnouncerWindow::ButWavPlayClick()
{
    refreshIdle();
    if (QListWidgetItem* item = ListBoxWaves->currentItem())
        PlayPrompt(ToAnsi(item->text()), true, nullptr);
}

// ---- sequence editing ---------------------------------------------------------

void TVoiceAnnouncerWindow::PopupMnuClick(int type)
{
    refreshIdle();
    // A selected row means the new element goes before the selected item.
    int row = ListBoxSeq->currentRow();
    // Behind End an element would never be spoken: without a selection it goes before End.
    if (row < 0) {
        row = ListBoxSeq->count();
        for (int i = 0; i < ListBoxSeq->count(); ++i)
            if (ListBoxSeq->item(i)->data(TypeRole).toInt() == 0) {
                row = i;
                break;
            }
    }
    // Example: with [prompt, pause, End] and nothing selected, the new element goes to row 2,
    // before End.
    insertElement(row, VoiceElement(type, {}));
    ListBoxSeq->setCurrentRow(row);
    // Opens the value dialog for the new element; types without a dialog return there unchanged.
    ListBoxSeqDblClick();
    ConfigChanged();
}

void TVoiceAnnouncerWindow::ButSeqDeleteClick()
{
    refreshIdle();
    const int row = ListBoxSeq->currentRow();
    // Type 0 (End) and anything below it cannot be deleted, so each sequence keeps its End.
    if (row < 0 || ListBoxSeq->item(row)->data(TypeRole).toInt() <= 0)
        return;
    delete ListBoxSeq->takeItem(row);
    ListBoxSeq->setCurrentRow(std::min(row, ListBoxSeq->count() - 1));
    ConfigChanged();
}

void TVoiceAnnouncerWindow::ListBoxSeqDragDrop(int row)
{
    refreshIdle();
    QListWidgetItem* prompt = ListBoxWaves->currentItem();
    if (!prompt)
        return;
    const QByteArray name = ToAnsi(prompt->text());
    // A drop outside the items inserts the prompt at the current row; with no current row nothing
    // happens.
    if (row < 0 || row >= ListBoxSeq->count()) {
        row = ListBoxSeq->currentRow();
        if (row < 0)
            return;
        insertElement(row, VoiceElement(2, name));
    } else if (ListBoxSeq->item(row)->data(TypeRole).toInt() == 2) {
        QListWidgetItem* item = ListBoxSeq->item(row);
        item->setText(FromAnsi(VoiceElementWithValue(ToAnsi(item->text()), name)));
    } else {
        insertElement(row, VoiceElement(2, name));
    }
    ConfigChanged();
}

void TVoiceAnnouncerWindow::ListBoxSeqDblClick()
{
    refreshIdle();
    const int row = ListBoxSeq->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = ListBoxSeq->item(row);
    const int type = item->data(TypeRole).toInt();
    const QByteArray line = ToAnsi(item->text());
    const QByteArray old = VoiceElementValue(line);
    // Type 23 has its own editor instead of a text dialog.
    if (type == 23) {
        editCoded(row);
        return;
    }
    QString caption, prompt, shown;
    switch (type) {
    case 1:
        caption = LangText(6311);
        prompt = LangText(6312);
        shown = old.isEmpty() ? QStringLiteral("1") : FromAnsi(old);
        break;
    case 4:
        caption = LangText(6314);
        prompt = LangText(6315);
        shown = old.isEmpty() ? QStringLiteral("1") : FromAnsi(old);
        break;
    case 16:
    case 17:
    case 18:
        caption = LangText(5721);
        prompt = LangText(501);
        shown = old.isEmpty() ? QStringLiteral("0001") : FromAnsi(old);
        break;
    case 19:
    case 20:
    case 21:
    case 22:
        caption = type == 19 ? LangText(6320) : type == 22 ? LangText(6170) : LangText(5791);
        prompt = type == 20 || type == 21 ? LangText(501) : LangText(501) + u' ' + LangText(5791);
        // A stored value such as "V07" is shown without its "V".
        shown = old.isEmpty() ? QStringLiteral("01") : FromAnsi(old.startsWith('V') ? old.mid(1) : old);
        break;
    default:
        return;
    }
    // OK and Cancel alike: the value shown when the dialog closes counts.
    DialogService().InputQuery(caption, prompt + QStringLiteral(": "), shown);
    const QByteArray answer = ToAnsi(shown);
    QByteArray value;
    switch (type) {
    case 1:
        // Kept within 0.1 .. 25.0 with 0.1 as the default: "30" gives 25 and "0" gives 0.1.
        value = FloatToStrDec(5, std::clamp(StrToFloatTolDef(answer, 0.1), 0.1, 25.0));
        break;
    case 4:
        // Kept within 1 .. 255: "0" gives 1.
        value = QByteArray::number(std::clamp(StrToIntBlanksDef(answer, 1), 1, 255));
        break;
    case 16:
    case 17:
    case 18:
        // Types 16 .. 18 pass through SanitizeStationID with width 4; the dialog proposes "0001".
        value = SanitizeStationID(answer, 4);
        break;
    default:
        // "V" plus at least two digits: "7" gives "V07", and "100" with MyMaxVirtKl 64 gives
        // "V64".
        value = "V" + IntToStrMinDigits(ClampedTerminal(answer, MyMaxVirtKl), 2);
        break;
    }
    // An unchanged value leaves the configuration unmarked.
    if (value != old) {
        item->setText(FromAnsi(VoiceElementWithValue(line, value)));
        ConfigChanged();
    }
}

void TVoiceAnnouncerWindow::editCoded(int row)
{
    // The menus are locked while the editor runs its own message loop on this stack.
    MnuVDatei->menuAction()->setEnabled(false);
    MnuVDevice->menuAction()->setEnabled(false);
    const QByteArray old = VoiceElementValue(ToAnsi(ListBoxSeq->item(row)->text()));
    auto* frame = new TFrameVoiceCoded(this, ListBoxWaves);
    FrameVoiceCoded = frame;
    placeCodedEditor();
    frame->SetCfgString(old);
    frame->Running = true;
    frame->show();
    frame->raise();
    // Runs until the frame clears Running or this window is hidden; closeAllowed refuses to close
    // while FrameVoiceCoded is set.
    while (frame->Running && isVisible())
        platform::ProcessMessagesSleep(100);
    const QByteArray result = frame->GetCfgString();
    delete frame;
    MnuVDatei->menuAction()->setEnabled(true);
    MnuVDevice->menuAction()->setEnabled(true);
    // When the row no longer exists, the result is dropped.
    if (row >= ListBoxSeq->count())
        return;
    // An empty result removes the element; a different one replaces its value.
    if (result.isEmpty()) {
        delete ListBoxSeq->takeItem(row);
        ConfigChanged();
    } else if (result != old) {
        QListWidgetItem* item = ListBoxSeq->item(row);
        item->setText(FromAnsi(VoiceElementWithValue(ToAnsi(item->text()), result)));
        ConfigChanged();
    }
}

// ---- preview ------------------------------------------------------------------

void TVoiceAnnouncerWindow::ButSeqPlayClick(bool play)
{
    refreshIdle();
    ButEscape = false;
    QByteArray roc;
    int counter = 0, start = 0;
    // The walk ends on End, at the end of the list, or once ButEscape is set.
    for (int pos = 0; pos < ListBoxSeq->count() && !ButEscape; ++pos) {
        ListBoxSeq->setCurrentRow(pos);
        ListBoxSeq->repaint();
        const int type = ListBoxSeq->item(pos)->data(TypeRole).toInt();
        const QByteArray value = VoiceElementValue(ToAnsi(ListBoxSeq->item(pos)->text()));
        switch (type) {
        case 0:
            // End finishes the walk; elements after it are never spoken.
            pos = int(ListBoxSeq->count());
            break;
        case 1:
            // The pause value is in seconds: "2.5" sleeps 2500 ms. Pauses add nothing to the ROC
            // collection.
            if (play)
                platform::ProcessMessagesSleep(int(std::lround(StrToFloatTolDef(value, 1.0) * 1000)));
            break;
        case 2:
            PlayPrompt(value, play, &roc);
            break;
        case 4:
            // Remembers the count and the position of the repeat element itself.
            counter = StrToIntBlanksDef(value, 1);
            start = pos;
            break;
        case 5:
            // Jumps back to the repeat element and continues after it, so the element is not run
            // again. With a count of 2 the body runs three times.
            if (counter > 0) {
                --counter;
                pos = start;
            }
            break;
        case 17:
            // Three fixed prompt names, one after the other.
            for (const char* p : {"(001)01.WAV", "(002)02.WAV", "(003)03.WAV"})
                PlayPrompt(p, play, &roc);
            break;
        case 23:
            // Empty slots of the coded value are skipped.
            for (const QByteArray& slot : SplitCodedPrompts(value))
                if (!slot.isEmpty())
                    PlayPrompt(slot, play, &roc);
            break;
        default:
            // Types with no prompt of their own play the click prompt.
            PlayPrompt(VoiceClickPrompt, play, &roc);
            break;
        }
    }
    // Only the silent walk writes Debug.ROC, into ProgDir.
    if (!play && !WriteFileWhole(QDir(ProgDir).filePath(QStringLiteral("Debug.ROC")), roc))
        ShowError(QStringLiteral("File could not be saved"));
}

void TVoiceAnnouncerWindow::PlayPrompt(const QByteArray& name, bool play, QByteArray* roc)
{
    if (play) {
        const QString file = VoicePromptFile(VoicePath, name);
        // A missing prompt is reported but does not stop the walk; only a failed playback sets
        // ButEscape.
        if (file.isEmpty()) {
            ShowError(LangTextSubst1(5329, VoicePath + FromAnsi(name)));
            return;
        }
        // The rest of an announcement is not tried once one prompt failed.
        if (!PlayWavFile(file))
            ButEscape = true;
        return;
    }
    // An existing ROC file of the prompt is used as it is, and only otherwise is the WAV
    // converted.
    const QString converted =
        VoicePromptFile(VoicePath, ToAnsi(ReplaceFileExt(FromAnsi(name), QStringLiteral("ROC"))));
    QByteArray audio;
    if (!converted.isEmpty() && ReadFileWhole(converted, audio)) {
        *roc += audio;
        return;
    }
    const QString temp = QDir(ProgDir).filePath(QStringLiteral("Temp.ROC"));
    // Deleted first, so a failed conversion cannot append stale content from a previous one.
    DeleteFileForced(temp);
    const QString wav = VoicePromptFile(VoicePath, name);
    if (ConvertWavToRoc(wav.isEmpty() ? VoicePath + FromAnsi(name) : wav, temp) && ReadFileWhole(temp, audio))
        *roc += audio;
}

QString TVoiceAnnouncerWindow::showPortError()
{
    QByteArray text;
    VoicePort->Verror(text);
    ShowError(FromAnsi(text));
    return FromAnsi(text);
}

bool TVoiceAnnouncerWindow::ConvertWavToRoc(const QString& source, const QString& destination)
{
    if (!QFileInfo::exists(source)) {
        ShowError(LangTextSubst1(5329, source));
        return false;
    }
    // Files of VoiceBufferSize bytes or more are refused.
    if (QFileInfo(source).size() >= VoiceBufferSize) {
        MessageDlgLang(QStringLiteral("WAV file is too big!"), mtError, mbCancel, 0);
        return false;
    }
    QByteArray buffer;
    if (!ReadFileWhole(source, buffer))
        return false;
    const QFileInfo target(destination);
    // The link string names the target file and its folder for VoicePort, which writes the ROC
    // file.
    const QByteArray link = "ROCKW/FILE:'" + QFile::encodeName(target.fileName()) + "',path='" +
                            QFile::encodeName(target.absolutePath()) + "',direction=write";
    // Here a negative result is the failure; the dial functions below also treat 0 as failure.
    if (VoicePort->Vopen(link) < 0) {
        showPortError();
        return false;
    }
    for (qsizetype at = 0; at < buffer.size(); at += PortPiece)
        VoicePort->Vwrite(buffer.constData() + at, qint32(std::min(PortPiece, buffer.size() - at)));
    VoicePort->Vclose();
    return true;
}

void TVoiceAnnouncerWindow::ButPlayWAVFileClick()
{
    const QString work = QDir(ProgDir).filePath(QStringLiteral("voice_wrk"));
    const QString chosen =
        DialogService().OpenFileName(dialogTitle(), work, QtFilter(QStringLiteral("*.WAV|*.WAV")));
    if (chosen.isEmpty())
        return;
    QDir().mkpath(work);
    MyPath = work + u'/';
    // The copy gets an "X" prefix inside voice_wrk, and MyFile keeps it for ButCnvWavRocClick; the
    // chosen original is what plays.
    MyFileName = u'X' + QFileInfo(chosen).fileName();
    MyFile = MyPath + MyFileName;
    CopyFileWhole(chosen, MyFile);
    LblFilename->setText(MyFile);
    PlayWavFile(chosen);
}

bool TVoiceAnnouncerWindow::PlayWavFile(const QString& file)
{
    // The player is made on the first Play: nothing else of the window needs
    // audio, and an audio back end that cannot start must not keep it shut.
    if (!MediaPlayer && !mediaPlayerTried_) {
        // Only one attempt is made per window, even when it yields no player.
        mediaPlayerTried_ = true;
        MediaPlayer = CreateVoiceMediaPlayer ? CreateVoiceMediaPlayer() : nullptr;
    }
    QString why;
    if (!MediaPlayer) {
        const QString missing = MissingVoicePlaybackParts();
        // Without a player the message names the missing parts, or gives the general text when
        // MissingVoicePlaybackParts returns nothing.
        why = missing.isEmpty() ? LangText(8122) : LangTextSubst1(8121, missing);
    } else if (!MediaPlayer->PlayToEnd(file)) {
        const QString error = MediaPlayer->LastError();
        why = LangText(8122) + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + u')');
    } else {
        return true;
    }
    ShowError(LangTextSubst1(8120, why));
    return false;
}

void TVoiceAnnouncerWindow::ButCnvWavRocClick()
{
    // Nothing was chosen with Play WAV yet: nothing to convert.
    if (MyFile.isEmpty())
        return;
    ConvertWavToRoc(MyFile, MyPath + ReplaceFileExt(MyFileName, QStringLiteral("ROC")));
}

bool TVoiceAnnouncerWindow::writeFileToPort(const QString& file, const QString& tooBig)
{
    if (QFileInfo(file).size() >= VoiceBufferSize) {
        MessageDlgLang(tooBig, mtError, mbCancel, 0);
        return false;
    }
    QByteArray buffer;
    if (!ReadFileWhole(file, buffer))
        return false;
    // Stops at the first piece whose write returns a negative value.
    for (qsizetype at = 0; at < buffer.size(); at += PortPiece)
        if (VoicePort->Vwrite(buffer.constData() + at, qint32(std::min(PortPiece, buffer.size() - at))) < 0)
            return false;
    return true;
}

void TVoiceAnnouncerWindow::ButRocToPhoneClick()
{
    const QString work = QDir(ProgDir).filePath(QStringLiteral("voice_wrk"));
    const QStringList files =
        DialogService().OpenFileNames(dialogTitle(), work, QtFilter(QStringLiteral("*.ROC|*.ROC")));
    if (files.isEmpty())
        return;
    // Proposed as port 3; the dialog can change it.
    QString com = QStringLiteral("3");
    if (!DialogService().InputQuery(QStringLiteral("Serial interface"), QStringLiteral("COM: "), com))
        return;
    // No number of our own is dialled: the user gives the test line.
    QString number;
    if (!DialogService().InputQuery(QStringLiteral("Analog modem"), QStringLiteral("Phone number"), number))
        return;
    const QByteArray digits = DialDigits(number);
    const int port = StrToIntBlanksDef(ToAnsi(com), -1);
    // Nothing is dialled without dial characters or with a port number below 1.
    if (digits.isEmpty() || port < 1)
        return;
    // A result of 0 or less counts as failure; the port is then closed anyway.
    if (VoicePort->Vopen("VOICE/ATMODEM:" + digits + ",LINE=PBX,DIALPREFIX=''/ASYNC/COM:" +
                         QByteArray::number(port) + ",SPEED=38400,FLOW=RTSCTS") <= 0) {
        showPortError();
        VoicePort->Vclose();
        return;
    }
    for (const QString& f : files)
        writeFileToPort(f, QStringLiteral("ROC file is too big!"));
    VoicePort->Vclose();
}

void TVoiceAnnouncerWindow::ButAlawToPhoneClick()
{
    const QString work = QDir(ProgDir).filePath(QStringLiteral("voice_wrk"));
    const QStringList files =
        DialogService().OpenFileNames(dialogTitle(), work, QtFilter(QStringLiteral("*.ALW|*.ALW")));
    if (files.isEmpty())
        return;
    QString number;
    if (!DialogService().InputQuery(QStringLiteral("ISDN"), QStringLiteral("Phone number"), number))
        return;
    const QByteArray digits = DialDigits(number);
    if (digits.isEmpty())
        return;
    if (VoicePort->Vopen("VOICE/CAPI:" + digits) <= 0) {
        showPortError();
        VoicePort->Vclose();
        return;
    }
    ButEscape = false;
    qint32 status = 0;
    while (!ButEscape) {
        status = VoicePort->Vstat(15);
        // Polls every 20 ms until Vstat is negative, bit 0x01 or 0x10 is set, or Escape was the
        // last key.
        if (status < 0 || (status & 0x11))
            break;
        platform::ProcessMessagesSleep(20);
    }
    // Files are sent only when the loop ended on bit 0x01 with a non-negative status.
    if (status >= 0 && (status & 1))
        for (const QString& f : files)
            writeFileToPort(f, QStringLiteral("ALAW file is too big!"));
    VoicePort->Vclose();
}

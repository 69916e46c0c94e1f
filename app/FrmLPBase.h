#pragma once
// The main window's function tree with its page protocol and the window's
// set-up for the selected logger family: menus, tool-button pages, tree
// panel, page host, status bar and connection group. TFrmLP adds start-up,
// the logger commands and the configuration files on top of it.
#include "comm/KomObj.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"

#include <QByteArray>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QTimeZone>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class QUrl;
class TFuncTreeModel;

// The extended channel page of the Korvo loggers: while a collapsed
// channel with modules is selected, its node carries a wrapper block that
// holds the channel block. The block library that has the wrapper installs
// its hook in KanalXLHook; without one the channel page shows as it is.
class TKanalXLHook
{
public:
    virtual ~TKanalXLHook() = default;
    virtual TFrameClass KanalFrameClass() const = 0;   // the channel page
    virtual TFrameClass KanalXLFrameClass() const = 0; // the extended channel page
    // Builds the wrapper around the channel block (the wrapper owns it).
    virtual std::unique_ptr<TFuncObj> Wrap(std::unique_ptr<TFuncObj> channel, TFuncFrame* frame) = 0;
    // Takes the channel block back out of a wrapper; nullptr when it is none.
    virtual std::unique_ptr<TFuncObj> Unwrap(TFuncObj& wrapper) = 0;
    // The channel block a wrapper holds, left in it; nullptr when block is no wrapper.
    virtual TFuncObj* Wrapped(TFuncObj& block) const = 0;
};
extern TKanalXLHook* KanalXLHook;

// The block a node keeps in the configuration: the channel block itself
// while the node carries the wrapper of the extended channel page.
TFuncObj* StoredBlockOf(const TTreeNode* node);

// Globals of the main window that other units read.
extern int AdvancedOp; // 1: the tree is shown; 0: the bubbler basic-operation page replaces it
extern bool RuvServiceItemsFlag;
extern bool BootloaderItemFlag;
extern QByteArray ExchangeIDKindStored;
extern QByteArray ExchangeIDKindInstant;
extern QByteArray ExchangeIDKindObserver;

class TFrmLPBase : public QMainWindow, public TPageHost, public TKomWindow
{
    Q_OBJECT
public:
    explicit TFrmLPBase(QWidget* parent = nullptr);
    ~TFrmLPBase() override;

    // ---- change flags and configuration state ----
    bool BrixParamsChanged = false;
    bool BrixConfigChanged = false;
    bool BrixParamsChangedSave = false;
    bool BrixConfigChangedSave = false;
    QByteArray StatusBarText0Save;
    bool BrixCnfBinFileIsOK = false;
    bool ExpandingCollapsing = false;
    QByteArray VersionDevice = "-";
    QByteArray DateTimeDevice = "-";
    QByteArray FactoryDevice = "-";
    QByteArray KX1kMACAdresse = "-";
    double ZeitLastConfig = -9999999;
    double ZeitLastParam = -9999999;
    QByteArray Jx3netWorkspace, Jx3netStationID, Jx3netFilename, Jx3netFileDatetime;

    // ---- family state of the last set-up and window modes ----
    bool PrevDeviceType27Flag = false;
    bool PrevDeviceType28Flag = false;
    bool PrevSubtype02801Flag = false;
    int CustomerMode = 0;
    // Full height of the tree panel. The window's layout sizes the panel:
    // the operation button and the gauge below it take their own room.
    int PanelTreeTemplateHeightVar = 500;
    bool ButOpModeVisibleProgBar = false;
    bool ExcelExists = false;
    bool ButEndeModeCancel = false;
    bool DTRefreshTimerEnabled = false;
    int HelpContext = 0;
    // The help file of the family and language, empty when none; the help
    // contents item is enabled only for the IP family.
    QString HelpFile;
    void SelectHelpFile();
    // Block pages set the help context of their tab through this.
    void SetMainFormHelpCtx(int HelpCtxt);
    // The 100 ms timer: the jump to a new node, the manual-input clock and
    // the idle countdown of a dial-up line, once a second.
    void Timer1Timer();
    uint16_t TimerDivider10 = 0;
    // The PC clock and its time zone, read by the manual-input clock; tests put in their own.
    std::function<QDateTime()> PCClock = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone PCZone = QTimeZone::systemTimeZone();
    // The service items after the service mode changed; the bubbler
    // logger's service controls; one step of the language cycle.
    void ApplyServiceItems();
    void ToggleRuvServiceItems();
    void CycleLanguage();
    // Shows the help file at the help context; nothing without a help file.
    void ShowHelp(int context);
    // The same, or a message naming the missing file and its folder (Help > Contents).
    void ShowHelpOrTellMissing(int context);
    // Opens an address in the platform's viewer (tests replace it).
    std::function<bool(const QUrl&)> OpenUrl;
    // Node images from the check results are shown; the plausibility check
    // switches them with SetFuncTreeImages.
    bool FuncTreeImagesOn = false;
    void SetFuncTreeImages(bool on);
    // Shows the check results (node images, status text in bold) or hides
    // them: without them the error list and status panel 0 are emptied.
    void ShowCheckErrorMarks(bool on);

    // ---- the tree ----
    TTreeNodes FuncTreeNodes;
    TTreeNodes* Items() { return &FuncTreeNodes; }

    // ---- page protocol ----
    void FuncTreeChange(TTreeNode* node);
    void GrpBoxExit(QObject* sender) override;
    void ActiveFunctionDispParams();
    void ActiveFunctionReDispParams();
    void AnyParameterChange(QObject* sender) override;
    void SaveParamsChanged() override;
    void RestoreParamsChanged(bool withStatusText) override;
    void SetTreeOnlyShow(bool on);
    void SetTreeQuickReDisp(bool on);
    void SetRedraw(bool on);
    void FocusFuncTree();
    void ButFuncTreeF7Click();
    void ButFuncTreeF8Click();
    void FuncTreeCollapsed(TTreeNode* node);
    void FuncTreeExpanded(TTreeNode* node);
    void FuncTreeKeyUp(int key, Qt::KeyboardModifiers shift = {});

    // ---- tree editing (drag and drop, Del) ----
    // Keys held when a drag of a tree node began; Shift makes the drop a move.
    Qt::KeyboardModifiers ButShiftAtMouseDown;
    // The node a drop lands on; the view's drag-over sets it, tests set it directly.
    TTreeNode* FuncTreeDropTarget = nullptr;
    // Node the 100 ms timer selects at its next tick.
    TTreeNode* JumpToNewFuncTreeNode = nullptr;
    // Begins a drag of the selected node when the press is on it.
    bool FuncTreeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, TTreeNode* nodeAt);
    bool DragAcceptable(QObject* source) const;
    // The analog and processing pages go back to their start when shown,
    // and scroll by the width of their first button.
    void PageControlFunctionsChange();
    int PageScrollerScroll(const char* page, int delta);
    bool AllToolButtonsDragOver(QObject* sender, QObject* source) const { return sender == source; }
    // source: the tree view, a tool button of the tool pages or the template
    // list ("ListBoxTemplate", its template loaded into TemplateFuncObj).
    // sender: the tree, or the data-flow diagram when the drop comes from there.
    void FuncTreeDragDrop(QObject* sender, QObject* source);
    void DeleteFuncNode(TTreeNode* node);
    // The block a drop creates: for a tool button (button named), or for the
    // keys of a template element (button empty); nullptr when none.
    std::unique_ptr<TFuncObj> CreateBlockForDrop(const QByteArray& button, int moduleType,
                                                 int moduleType2) const;
    void TimerJumpStep();
    // Drops the search hit and the pending jump when their node goes (nullptr: the whole tree).
    void ForgetDeletedNode(TTreeNode* node);
    // File > New configuration: the default tree of the selected family.
    void MnuNeueKonfigClick();
    // French Brixomat users: the default of a station reporting to the VRQ2000 central system.
    void MnuNeueKonfigVRQClick();
    // Key presses in the virtual-terminal combos of block pages jump into the
    // virtual search: of a terminal the block writes, or one it reads.
    void CmbBoxVirtKlemmeNrKeyPress(QComboBox* sender, int key);
    void CmbBoxVirtSsKlNrKeyPress(QComboBox* sender, int key);
    // Pages attach the two handlers to their combos with these.
    void AttachVirtKlemmeNrKeyPress(QComboBox* combo) override;
    void AttachVirtSsKlNrKeyPress(QComboBox* combo) override;
    void ButFuncTreeSearchVirtualClick();
    // The virtual search looks for the blocks that read the terminal
    // (caption "Sensor") or for the one that writes it ("Terminal").
    bool VirtualSearchReaders() const { return virtualSearchReaders_; }
    void SetVirtualSearchReaders(bool readers);
    // Last hit of either search; a repeat (sender nullptr, as F3 calls it) goes on after it.
    TTreeNode* FuncTreeSearchSuchNode = nullptr;
    void EditFuncTreeSearchChannelChange(QObject* sender);
    void EditFuncTreeSearchVirtualChange(QObject* sender);
    // Image of a node: the severity of its block's check line, -1 for none.
    int FuncTreeNodeImage(const TTreeNode* node) const;
    int FindFormComponentIndex(const QByteArray& name) const;
    int FindFrameComponentIndex(const QByteArray& name) const;
    void ClearFuncTree();
    void ClearConfiguration(bool leaveRuvMode);
    // Block group boxes live on the page host; blocks register theirs here.
    void AddBlockGroupBox(QGroupBox* box);

    // ---- device family ----
    void MnuBrixomat1Click();
    void MnuBrixomat2Click();
    void MnuZelvaneClick();
    void MnuZelvaneRUVClick();
    void MnuKX1000Click();
    void MnuRA500Click();
    bool ConfirmDiscardConfig();
    void SetDeviceGUI(bool keepIndexes);
    void SetKorvoItemsVisible(bool visible);
    void SetZelvaneItemsVisible(bool visible);
    void UpdateGUI();
    void SetWindowCaption(const QByteArray& extra);
    void LeaveRuvMode();
    void AdaptConfigToKorvoModel();
    bool DetectFamilyFromConfigFile();
    // The family a configuration file's header names, as DetectFamilyFromConfigFile
    // takes it; false when it names none.
    struct TFamilyFlags
    {
        bool t27 = false, t28 = false, s0252 = false, s0271 = false, s02801 = false;
    };
    static bool FamilyOfConfigFile(const QByteArray& file, TFamilyFlags& flags);
    void EnableProgressBar(bool on);
    void SetProgressBar(int position);
    void ButBedienEndeClick();
    void MnuEndeClick();
    // Switches between the bubbler basic-operation page and the tree; without
    // a sender the page's values are not written back.
    void ButOpModeClick(QObject* sender);
    // ---- PC connection controls and window size (app/FrmLPConnection.cpp) ----
    void CmbBoxPCKomTypChange(QObject* sender);
    // Looks for the USB IrDA-Plon adapter when that type is chosen.
    void CmbBoxPCKomTypClick();
    // Moves the selected or typed address to the top of the list.
    void CmbBoxPCIPAdrSelect();
    void BitBtnIPAdrBookClick();
    // Limits a new window size; false refuses it (basic-operation page shown).
    bool FormCanResize(int& newWidth, int& newHeight) const;
    // The type index seen at the previous change; -1 at start.
    int CmbBoxPCComTypIndexOld = -1;
    void SetProgramSaveEnabled(bool on);
    // The lock around a logger command; always used as a pair.
    void DisableForm();
    void EnableForm();
    // Sizeable border, or a window fixed at its size (at least what its
    // controls need and 903 x 665).
    void SetFormSizeable(bool on);
    // The smallest size the window allows: 903 x 665, or what its controls
    // need in the language and family shown.
    QSize FormMinimumSize() const;
    // Grows the window's least size (and a fixed size) to what its controls
    // need now.
    void FitFormToControls();
    bool PanelTreeTemplateVisible = true;
    bool ButOpModeVisible = false;
    bool PageControlFunctionsVisible = true;
    // After a configuration came in: the tool pages show with the tree, not
    // under the basic-operation page.
    void ShowToolPagesAfterLoad();
    // The window's place with the size the user gave it (not the size the
    // basic-operation page grew it to).
    QRect GeometryToKeep() const;

    // ---- status bar ----
    QByteArray StatusText(int panel) const;
    void SetStatusText(int panel, const QByteArray& text);

    // ---- what the communication object shows ----
    QByteArray KomStatusText(int panel) const override;
    void SetKomStatusText(int panel, const QByteArray& text) override;
    bool KomEndButtonEnabled() const override;
    void SetKomEndButtonEnabled(bool on) override;
    void SetKomEndButtonText(const QString& text) override;
    void SetKomConnectionControlsEnabled(bool on) override;
    void SetKomConnectionTypeItem(int itemIndex) override;
    void SetKomBiosItemsEnabled(bool on) override;
    QString KomBiosMenuCaption() const override;
    void KomEnableProgressBar(bool on) override { EnableProgressBar(on); }
    void KomSetProgressBar(int position) override { SetProgressBar(position); }
    // While the window is locked, Cancel ends a connection attempt even
    // where the operation keeps the end button disabled.
    void KomConnecting(bool on) override;
    int KomConnectionTypeIndex() const override;
    int KomComIndex() const override;
    int KomBaudIndex() const override;
    void SelectKomComIndex(int index) override;
    void KomConnectionTypeClick() override;
    QByteArrayList KomAddressLines() const override;
    void SetKomAddressFirstLine(const QByteArray& line) override;
    void SetKomDeviceInfo(TKomDeviceInfo which, const QByteArray& value) override;
    QString KomSatMenuCaption() const override;
    void SetKomHelpContext(int context) override { HelpContext = context; }
    // The operations' windows and the bubbler pages (app/FrmLPOperations.cpp).
    void KomOperationWindow(int aktion, bool usbTransparent) override;
    void KomSetDataProgressBar(int position) override;
    bool KomBasicOpShown() const override;
    void KomBasicOpWriteWertaenderung() override;
    QByteArray KomBasicOpOP1Command(const QByteArray& command) override;
    QByteArray KomSDITranspRequest(const QByteArray& command) override;
    void KomManualInputSendData() override;

    // Controls by objectName (menus are actions, tabs are tab pages).
    QObject* Control(const char* name) const;
    template <class T> T* Ctl(const char* name) const { return findChild<T*>(QString::fromLatin1(name)); }

    // ---- widgets ----
    QTreeView* FuncTree = nullptr;
    TFuncTreeModel* FuncTreeModel = nullptr;
    QWidget* PanelTreeTemplate = nullptr;
    QWidget* PanelTree = nullptr;
    QWidget* PanelTemplate = nullptr;
    QWidget* SplitterTreeTemplate = nullptr;
    QPushButton* ButFuncTreeF7 = nullptr;
    QPushButton* ButFuncTreeF8 = nullptr;
    QGroupBox* GrpBoxFuncTreeSearch = nullptr;
    QLineEdit* EditFuncTreeSearchChannel = nullptr;
    QLineEdit* EditFuncTreeSearchVirtual = nullptr;
    QPushButton* ButFuncTreeSearchVirtual = nullptr;
    QTabWidget* PageControlFunctions = nullptr;
    QWidget* PanelPages = nullptr; // host of the block pages and group boxes
    QGroupBox* GrpBoxSystem = nullptr;
    QGroupBox* GrpBoxBedienKom = nullptr;
    QGroupBox* GrpBoxBedienKonfig = nullptr;
    QComboBox* CmbBoxPCKomTyp = nullptr;
    QComboBox* CmbBoxPCComNr = nullptr;
    QComboBox* CmbBoxPCBaudrate = nullptr;
    QComboBox* CmbBoxPCIPAdr = nullptr;
    QPushButton* BitBtnIPAdrBook = nullptr;
    QPushButton* ButBedienEnde = nullptr;
    QPushButton* ButOpMode = nullptr;
    QProgressBar* GaugeLP = nullptr;
    QLabel* ImagePfeilRrot = nullptr;
    QLabel* ImagePfeilRgelb = nullptr;
    QLabel* ImagePfeilRblau = nullptr;
    QAction* MnuBrixomat1 = nullptr;
    QAction* MnuBrixomat2 = nullptr;
    QAction* MnuZelvane = nullptr;
    QAction* MnuZelvaneRUV = nullptr;
    QAction* MnuKX1000 = nullptr;
    QAction* MnuRA500 = nullptr;
    QAction* MnuDevicename = nullptr;
    QAction* MnuEnde = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void buildToolPages();
    void buildTreePanel();
    void buildPageHost();
    void buildLowerEdge();
    void connectConnectionControls();
    void setVisibleByName(const char* name, bool visible);
    void setCaptionByName(const char* name, const QString& text);
    QString captionByName(const char* name) const;
    void refreshModemTimer();
    void hideMarkers();
    void virtualSearchShortcut(QComboBox* sender, int key, bool wantSensorMode);
    void showCheckMarker(TFuncObj* block);
    void freeCurrentPage();
    QList<QWidget*> formComponents() const;
    QList<QWidget*> frameComponents() const;
    void selectFamily(bool t27, bool t28, bool s0252, bool s0271, bool s02801);
    // Leaving the selected family: asks before an edited configuration is
    // dropped and ends the bubbler mode; false when the user keeps it.
    bool confirmLeaveFamily();
    bool isRuvSelected() const;
    // Asks before unsaved changes are dropped; false when the user keeps
    // them. Shows the tool pages.
    bool startNewConfiguration();
    // Tree editing.
    void setUpTreeEditing();
    void setUpToolPageScrollers();
    // What a drop brings: a tool button, a dragged tree node or a template module.
    struct TDropKind
    {
        bool fromTree = false;
        bool fromTemplate = false;
        QByteArray button;
        int typ = -1; // TypNr of the block, the button's row or the template's ModuleType
        int typ2 = 0; // the template's ModuleType2
        bool sensor = false;
        int unique = 0; // one per channel: 17, 128, 32 or 33
        int place = 0;  // placement kind of the insert position
    };
    TDropKind dropKind(QObject* source) const;
    TTreeNode* dropChannel(QObject* sender, QObject* source, TTreeNode* target);
    TTreeNode* dropModule(QObject* sender, QObject* source, TTreeNode* target);
    TTreeNode* dropRawStationTemplate();
    bool channelLimitAllows(bool warnStores);
    bool ChannelAllowsInsert(QObject* sender, const TDropKind& k, TTreeNode* target);
    static int FindInsertPosition(TTreeNode* channel, TTreeNode* ref, int place);
    std::unique_ptr<TFuncObj> createDropped(const TDropKind& k) const;
    void templateVersionWarning();
    // The data-flow diagram, when open, follows the tree's additions and deletions.
    void diagramAdd(QObject* sender, TTreeNode* node);
    void diagramDelete(TFuncObj* block);
    void deleteSelectedWithKey(Qt::KeyboardModifiers shift);

    void hidePageBehindBasicOp();
    void retainBelowPage(bool on);
    QSize sizeBeforeBasicOp_;               // the user's size while the basic-operation page shows
    QGroupBox* lockHiddenGrpBox_ = nullptr; // the block group box the lock disabled
    QList<QPointer<QWidget>> lockDisabled_; // the parts the lock disabled
    int connecting_ = 0;                    // nested connection attempts
    bool endButtonBeforeConnecting_ = true;
    bool ruvReleaseWarned_ = false;         // the bubbler's release warning was shown for this choice
    QWidget* markerHolder_ = nullptr;       // parent of the markers while they are not shown
    bool virtualSearchReaders_ = true;
    std::unique_ptr<TFuncTreeModel> funcTreeModel_;
};

#pragma once
// Base of the settings pages of blocks that edit in a page of their own,
// and the page protocol a page reports its edits through. The main window
// implements TPageHost and installs itself in PageHost; it connects the
// controls of every page it creates (and of every block group box it is
// given) to the protocol, so pages need not do it themselves. A block
// brackets the filling of its controls with PageSaveParamsChanged() and
// PageRestoreParamsChanged(false), so that showing a page is no edit.
#include <QWidget>

#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class TTreeNode;

class TPageHost
{
public:
    virtual ~TPageHost() = default;
    // A control of the page changed.
    virtual void AnyParameterChange(QObject* sender) = 0;
    // An edit or combo of the page lost the focus: commit the page.
    virtual void GrpBoxExit(QObject* sender) = 0;
    // Bracket for filling controls by program, so that showing a page is
    // not counted as an edit: SaveParamsChanged(), fill, RestoreParamsChanged(false).
    virtual void SaveParamsChanged() = 0;
    virtual void RestoreParamsChanged(bool withStatusText) = 0;

    // What pages ask of the main window besides the protocol; a host
    // without a window (tests) keeps the defaults.
    // The help context of the tab a page shows.
    virtual void SetPageHelpCtx(int) {}
    // 1 and 2 are the customer modes; 0 is none.
    virtual int HostCustomerMode() const { return 0; }
    // Selects node at the window's next timer tick (a page may not free
    // itself while one of its buttons is being clicked).
    virtual void JumpToNode(TTreeNode*) {}
    // Menu items a page drives: the modem terminal, and the VRQ2000 item
    // of File > New, offered while a French Brixomat's COM1 is shown.
    virtual void StartModemTerminal() {}
    virtual void ShowNewConfigVRQItem(bool) {}
    // Start folder of the import and export file dialogs.
    virtual QString ImExportFolder() const { return QString(); }
    virtual void SetImExportFolder(const QString&) {}
    // An edit a page makes outside its controls (dialogs, grids); config
    // also counts as a change of the configuration.
    virtual void MarkParamsChanged(bool config) { (void)config; }
    // Key presses in a virtual-terminal list jump into the tree's search:
    // for the block that writes the terminal, or for one that reads it.
    virtual void AttachVirtKlemmeNrKeyPress(QComboBox*) {}
    virtual void AttachVirtSsKlNrKeyPress(QComboBox*) {}
};
extern TPageHost* PageHost;

// Forwarders for pages and blocks; they do nothing without a host.
void PageAnyParameterChange(QObject* sender);
void PageGrpBoxExit(QObject* sender);
void PageSaveParamsChanged();
void PageRestoreParamsChanged(bool withStatusText);
void PageSetHelpCtx(int context);
int PageCustomerMode();
void PageJumpToNode(TTreeNode* node);
void PageStartModemTerminal();
void PageShowNewConfigVRQItem(bool visible);
QString PageImExportFolder();
void PageSetImExportFolder(const QString& folder);
void PageMarkParamsChanged(bool config);
// The host that is the window showing w, else the installed host.
TPageHost* PageHostOf(const QWidget* w);
// The selected block's page is taken back or filled again (without a
// host too: the block whose page is shown is a global of the tree).
void PageActiveFunctionReDispParams();
void PageActiveFunctionDispParams();

class TFuncFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFuncFrame(QWidget* parent = nullptr);
    ~TFuncFrame() override;

    // Connects the change and exit signals of every edit, combo box, spin
    // box and check box below this page to the page protocol.
    void ConnectPageProtocol();
};

// Installs the same signal wiring on any widget tree (main-window group boxes).
void ConnectPageProtocol(QWidget* root);

// The page of type P shown for block f (a TFuncObj), or nullptr.
template <class P, class Block> P* PageOf(const Block& f)
{
    return dynamic_cast<P*>(f.Frame);
}

// Lists of a page whose stored value may be none of their lines: showing
// selects nothing then, and taking the page back keeps the stored value, so
// that no block stores -1 (or -1 + 1) from a list that shows no line.
void SelectListItem(QComboBox* c, int i);
int SelectedListItem(const QComboBox* c, int keep);

// The same for spin boxes: a stored value outside the range of its box, or
// no multiple of the unit the box shows in (tenths, minutes: unit 10, 60),
// is shown as near as the box can, and taking the page back keeps it as
// long as the box still shows what was put in. The box still limits what
// the user types; a value read from a file stays until this box is changed.
void ShowSpinValue(QSpinBox* s, int value, int unit = 1);
int ShownSpinValue(const QSpinBox* s, int keep, int unit = 1);
void ShowSpinValue(QDoubleSpinBox* s, double value);
double ShownSpinValue(const QDoubleSpinBox* s, double keep);

// And for check boxes of a flag stored as 1 (on) or 0 (off): another stored
// value shows as off and stays as long as the box is not changed.
void ShowFlag(QAbstractButton* b, int stored);
int ShownFlag(const QAbstractButton* b, int keep);

// Any other control (an edit whose text the page normalises on leaving, a
// list of values none of which may be the stored one, a time or memo): the
// page marks what its controls show once it has filled them, and takes a
// control back only when it changed since, so that a stored value the
// control cannot show stays until the user edits it. An unmarked control
// counts as changed.
void MarkShown(std::initializer_list<QWidget*> controls);
bool ChangedSinceShown(const QWidget* control);

// A control of a block's editor (its page or group box) by its object name;
// nullptr when root is nullptr or has no such control of that class.
template <class W> W* FindControl(const QWidget* root, const char* name)
{
    return root ? root->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

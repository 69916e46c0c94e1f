/*
 * Draws the configuration's function tree as a flow diagram: 16 real terminal boxes along the top,
 * then one row per channel with its panel and its child blocks to the right, each block with input
 * squares above and output squares below. Squares are tied through virtual terminal numbers 1 to
 * 64 (VKOutObjects, VKInObjects) or real terminal letters (RKInObjects), and the canvas paints
 * black lines along each channel and red lines for terminal connections. The window writes panel
 * and square pointers into the tree's blocks and clears them again (releaseBlocks) before it
 * closes or rebuilds; modules_ owns each block's anchors. AddModule, DeleteModule and SelectModule
 * keep the drawing in step with the tree. Mouse handling moves panels, selects blocks and drags
 * new connections, which are written back into the blocks' InputInfo and OutputInfo.
 */
#include "data/FlowDiagramWindow.h"

#include "app/FrmLP.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Letters of real terminals 1 to 16 in order; a letter's position plus one is its terminal number,
// e.g. 'J' is 9, and 'I' and 'O' are not among them.
constexpr char RealTerminalLetters[] = "ABCDEFGHJKLMNPQR";
// Vertical distance between channel rows; ModuleStep is the horizontal distance between blocks in
// a row.
constexpr int ChannelRowStep = 70;
constexpr int ModuleStep = 130;
// Silver of the terminal squares and of the current block's panel.
const QColor Silver(0xC0, 0xC0, 0xC0);

// A panel, terminal box or terminal square: a framed box with its caption
// centred. Not a label: its text is the configuration's, not a caption.
class TDiagramBox : public QFrame
{
public:
    TDiagramBox(QWidget* parent, bool square) : QFrame(parent), square_(square)
    {
        // Squares get no frame and a silver background; panels and terminal boxes a one-pixel box
        // frame on white.
        if (!square)
            setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setAutoFillBackground(true);
        SetColour(square ? Silver : QColor(Qt::white));
    }
    void SetColour(const QColor& c)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, c);
        setPalette(p);
    }
    QString Text;

    // A panel's text wraps onto its lines and takes a smaller font where
    // it would not fit otherwise, so that it shows whole within the panel.
    QFont TextFont() const { return fit().first; }
    int TextFlags() const { return fit().second; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setFont(TextFont());
        // The font and flags are worked out anew on each paint, so a changed Text or size shows at
        // the next update.
        painter.drawText(contentsRect(), TextFlags(), Text);
    }

private:
    // Squares always use a 9-pixel single line. For panels, pixel sizes are tried from the font's
    // size down to MinPanelPixels, and the first whose word-wrapped bounding rect fits
    // contentsRect is taken: a text too tall at 12 px but fitting at 10 px is drawn at 10 px. If
    // none fits, the last size set is kept.
    std::pair<QFont, int> fit() const
    {
        QFont f = font();
        if (square_) {
            f.setPixelSize(9);
            return {f, Qt::AlignCenter | Qt::TextSingleLine};
        }
        const QRect room = contentsRect();
        const int words = Qt::AlignCenter | Qt::TextWordWrap;
        for (int px = QFontInfo(f).pixelSize(); px >= MinPanelPixels; --px) {
            f.setPixelSize(px);
            const QRect need = QFontMetrics(f).boundingRect(room, words, Text);
            if (need.width() <= room.width() && need.height() <= room.height())
                return {f, words};
        }
        // A word longer than the panel is broken where the line ends.
        return {f, Qt::AlignCenter | Qt::TextWrapAnywhere};
    }
    static constexpr int MinPanelPixels = 7;
    bool square_;
};

// The canvas paints the lines below its child widgets.
class TDiagramCanvas : public QWidget
{
public:
    // Keeps a reference to the window; the canvas sits in the window's scroll area, so it does not
    // outlive it.
    TDiagramCanvas(QWidget* parent, const TFlowDiagramWindow& window) : QWidget(parent), window_(window)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Asks the window for the lines on each paint, so a change to the connection tables shows
        // after Canvas->update(); the child boxes paint over the lines.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        for (const TFlowDiagramWindow::TDiagramLine& l : window_.DrawConnections()) {
            painter.setPen(l.Red ? Qt::red : Qt::black);
            painter.drawLine(l.Line);
        }
    }

private:
    const TFlowDiagramWindow& window_;
};

// The two-digit number at the start of a terminal text, 0 when there is none.
int terminalNumber(const QByteArray& entry)
{
    bool ok = false;
    // Only the first two characters are read: "07Pump" gives 7, " 7x" gives 7, "BRealIn" fails and
    // gives 0.
    const int n = entry.left(2).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A block's references into a diagram window.
void forgetWindow(TFuncObj& block)
{
    // Called before a block is drawn anew and after its drawing is removed, so the block keeps no
    // pointer into a deleted widget.
    block.Panel = nullptr;
    block.InKlemmeObj.fill(nullptr);
    block.OutKlemmeObj.fill(nullptr);
}

bool isChannelNode(const TTreeNode* n)
{
    return n && n->Data() && n->Data()->TypNr == TypChannel;
}

QPoint inputPoint(const QWidget* square)
{
    // Input squares sit above the panel, so lines end at their bottom middle; output squares sit
    // below it, so lines start at their top middle.
    return {square->x() + TFlowDiagramWindow::SquareSize / 2, square->y() + TFlowDiagramWindow::SquareSize};
}

QPoint outputPoint(const QWidget* square)
{
    return {square->x() + TFlowDiagramWindow::SquareSize / 2, square->y()};
}

} // namespace

int RealTerminalIndex(char letter)
{
    // Gives 1 to 16 for a real terminal letter and 0 for any other byte, a lowercase letter
    // included.
    for (int i = 0; i < 16; ++i)
        if (RealTerminalLetters[i] == letter)
            return i + 1;
    return 0;
}

TFlowDiagramWindow::TFlowDiagramWindow(QWidget* owner) : TFlowDiagramForm(owner)
{
    setObjectName("FlowDiagramForm");
    setWindowFlag(Qt::Window);
    SetLangTag(this, 7800);
    setWindowTitle(LangText(7800));

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setFrameShape(QFrame::NoFrame);
    Canvas = new TDiagramCanvas(ScrollBox, *this);
    Canvas->setObjectName("Canvas");
    // The canvas starts at 700 by 460 and the scroll area does not resize it; growCanvas only
    // enlarges it, so scroll bars appear as boxes are placed beyond it.
    Canvas->resize(700, 460);
    ScrollBox->setWidget(Canvas);
    ScrollBox->setWidgetResizable(false);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    auto tool = [this](const char* name, int tag) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(82, 24);
        if (tag) {
            SetLangTag(b, tag);
            b->setText(LangText(tag));
        }
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = tool("ToolButton1", 7801);
    ToolButton2 = tool("ToolButton2", 0);
    // It has no action.
    ToolButton2->setVisible(false);
    DrawOneModuleToolButton = tool("DrawOneModuleToolButton", 7802);
    DrawOneModuleToolButton->setCheckable(true);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    // One-module mode needs only a repaint, as DrawConnections reads the button's state each time.
    connect(DrawOneModuleToolButton, &QToolButton::toggled, Canvas, [this] { Canvas->update(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ScrollBox, 1);
    column->addWidget(ToolBar1);
    resize(714, 506);
    // Centres the window on the available area of its screen.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

TFlowDiagramWindow::~TFlowDiagramWindow()
{
    // Clears the global pointer only if it still names this window; the blocks are released before
    // clearAll deletes the widgets their pointers name.
    if (FlowDiagramForm == this)
        FlowDiagramForm = nullptr;
    releaseBlocks();
    clearAll();
}

QWidget* TFlowDiagramWindow::newBox(const QString& text, const QRect& geometry, bool square)
{
    // Each box is a child of the canvas with this window as event filter, which is how eventFilter
    // sees presses and drags on panels, squares and terminal boxes.
    auto* box = new TDiagramBox(Canvas, square);
    box->Text = text;
    box->setGeometry(geometry);
    box->installEventFilter(this);
    box->show();
    growCanvas(geometry);
    return box;
}

QString TFlowDiagramWindow::BoxText(const QWidget* box)
{
    auto* b = dynamic_cast<const TDiagramBox*>(box);
    return b ? b->Text : QString();
}

QFont TFlowDiagramWindow::BoxTextFont(const QWidget* box)
{
    auto* b = dynamic_cast<const TDiagramBox*>(box);
    return b ? b->TextFont() : QFont();
}

int TFlowDiagramWindow::BoxTextFlags(const QWidget* box)
{
    auto* b = dynamic_cast<const TDiagramBox*>(box);
    return b ? b->TextFlags() : 0;
}

void TFlowDiagramWindow::setSquareText(TKlemmeObjPos* anchor, const QString& text)
{
    // A null widget or one that is not a diagram box is left alone.
    if (auto* b = dynamic_cast<TDiagramBox*>(anchor->Panel.data())) {
        b->Text = text;
        b->update();
    }
}

void TFlowDiagramWindow::growCanvas(const QRect& r)
{
    // Keeps an 8-pixel margin right and below, plus room for one square below, and never shrinks:
    // a box whose right edge is x 759 widens a 700-wide canvas to 768.
    const int width = std::max(Canvas->width(), r.right() + 1 + 8);
    const int height = std::max(Canvas->height(), r.bottom() + 1 + 8 + SquareSize);
    if (width != Canvas->width() || height != Canvas->height())
        Canvas->resize(width, height);
}

void TFlowDiagramWindow::showEvent(QShowEvent* event)
{
    TFlowDiagramForm::showEvent(event);
    // The diagram is built on the first show only; later show events keep the layout as the user
    // left it.
    if (!generated_) {
        generated_ = true;
        GenerateDiagram();
    }
}

void TFlowDiagramWindow::closeEvent(QCloseEvent* event)
{
    // Nothing of a closed window is used again: the blocks forget it now,
    // and the main window tells it nothing more.
    releaseBlocks();
    if (FlowDiagramForm == this)
        FlowDiagramForm = nullptr;
    TFlowDiagramForm::closeEvent(event);
}

void TFlowDiagramWindow::releaseBlocks()
{
    // Walks the tree, not modules_, so a block no longer in the tree is never dereferenced through
    // its key.
    if (!FuncTreeItems)
        return;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        const auto it = modules_.find(n->Data());
        if (it == modules_.end())
            continue;
        // Only what points here: a window opened since has drawn the block anew.
        TFuncObj* f = it->first;
        if (f->Panel == it->second.Panel)
            f->Panel = nullptr;
        for (const auto& a : it->second.Anchors) {
            // Anchors keep their slot index 1 to 8 into the block's terminal arrays.
            TKlemmeObjPos*& slot =
                a->IsInput ? f->InKlemmeObj[size_t(a->index)] : f->OutKlemmeObj[size_t(a->index)];
            if (slot == a.get())
                slot = nullptr;
        }
    }
}

void TFlowDiagramWindow::clearAll()
{
    // removeModule erases the entry it is given, so this loop ends once every module is gone; real
    // terminal boxes belong to no module and are deleted separately.
    while (!modules_.empty())
        removeModule(modules_.begin()->first);
    for (QPointer<QWidget>& box : RealeKlemmen) {
        delete box.data();
        box = nullptr;
    }
    for (QList<TKlemmeObjPos*>& l : RKInObjects)
        l.clear();
    for (QList<TKlemmeObjPos*>& l : VKInObjects)
        l.clear();
    VKOutObjects.fill(nullptr);
    CurrentModule = nullptr;
}

bool TFlowDiagramWindow::blockAlive(const TFuncObj* block) const
{
    // A block counts as alive only while some tree node still points to it; the search is linear
    // in the tree.
    return block && GetNodeForFuncObj(const_cast<TFuncObj*>(block));
}

TTreeNode* TFlowDiagramWindow::GetNodeForFuncObj(TFuncObj* block) const
{
    if (!block || !FuncTreeItems)
        return nullptr;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == block)
            return n;
    return nullptr;
}

QWidget* TFlowDiagramWindow::ModulePanel(TFuncObj* block) const
{
    const auto it = modules_.find(block);
    return it == modules_.end() ? nullptr : it->second.Panel.data();
}

TKlemmeObjPos* TFlowDiagramWindow::AnchorOf(QWidget* square) const
{
    if (!square)
        return nullptr;
    // Linear search over every anchor of every drawn block.
    for (const auto& [block, rec] : modules_)
        for (const auto& a : rec.Anchors)
            if (a->Panel == square)
                return a.get();
    return nullptr;
}

TFuncObj* TFlowDiagramWindow::blockOfPanel(QObject* panel) const
{
    for (const auto& [block, rec] : modules_)
        if (rec.Panel == panel)
            return block;
    return nullptr;
}

int TFlowDiagramWindow::realTerminalOfBox(QObject* box) const
{
    for (int k = 1; k <= 16; ++k)
        if (RealeKlemmen[size_t(k)] && RealeKlemmen[size_t(k)].data() == box)
            return k;
    return 0;
}

void TFlowDiagramWindow::GenerateDiagram()
{
    releaseBlocks();
    clearAll();
    // Real terminals form two rows of eight, 80 px apart: terminal 9 sits at x 10, y 50.
    for (int i = 0; i < 16; ++i) {
        const QRect r(10 + 80 * (i % 8), i < 8 ? 10 : 50, 50, 25);
        RealeKlemmen[size_t(i + 1)] = newBox(QString(QLatin1Char(RealTerminalLetters[i])), r, false);
    }
    // The first node is skipped; the scan then goes on to the first channel node, and its siblings
    // are the remaining rows.
    TTreeNode* root = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr;
    TTreeNode* first = root ? root->GetNext() : nullptr;
    while (first && !isChannelNode(first))
        first = first->GetNext();
    int y = 60;
    for (TTreeNode* channel = first; channel; channel = channel->getNextSibling()) {
        if (!isChannelNode(channel))
            continue;
        // The first channel row lands at y 130, its children at x 140, 270 and so on; separators
        // and nodes without data take no slot.
        y += ChannelRowStep;
        GenerateModule(channel, 10, y);
        int x = 10 + ModuleStep;
        for (TTreeNode* m = channel->getFirstChild(); m; m = m->getNextSibling()) {
            if (!m->Data() || m->IsSeparator())
                continue;
            GenerateModule(m, x, y);
            x += ModuleStep;
        }
    }
    CheckConnections();
    Canvas->update();
}

TKlemmeObjPos* TFlowDiagramWindow::addAnchor(TModuleRec& rec, TFuncObj* block, bool input, int index,
                                             int number, const QByteArray& description, bool connected)
{
    // Squares are spaced 14 px apart by slot, centred on that offset from the panel's left edge:
    // input 3 is centred at x + 42. Output squares hang below the panel.
    auto anchor = std::make_unique<TKlemmeObjPos>();
    anchor->IsInput = input;
    anchor->IsConnected = connected;
    anchor->obj = block;
    anchor->index = index;
    anchor->offset = QPoint(14 * index, input ? 0 : PanelHeight);
    auto* square = newBox(QString::number(number), QRect(0, 0, SquareSize, SquareSize), true);
    square->setToolTip(FromAnsi(description) + QStringLiteral("  Klemme: ") + QString::number(number));
    anchor->Panel = square;
    placeSquare(*anchor, rec.Panel->pos());
    rec.Anchors.push_back(std::move(anchor));
    return rec.Anchors.back().get();
}

void TFlowDiagramWindow::placeSquare(const TKlemmeObjPos& anchor, QPoint panelPos)
{
    if (!anchor.Panel)
        return;
    const int x = panelPos.x() + anchor.offset.x() - SquareSize / 2;
    const int y = anchor.IsInput ? panelPos.y() - SquareSize : panelPos.y() + anchor.offset.y();
    anchor.Panel->move(x, y);
    growCanvas(anchor.Panel->geometry());
}

void TFlowDiagramWindow::GenerateModule(TTreeNode* node, int x, int y)
{
    // Any earlier drawing of the block is dropped first, so generating it again replaces it.
    // Channels get only a panel. Other blocks get a square for each output and input 1 to 8 whose
    // info has at least two characters; slots 1 and 2 always get one, unconnected and numbered 0
    // when unused.
    TFuncObj* block = node ? node->Data() : nullptr;
    if (!block)
        return;
    removeModule(block);
    forgetWindow(*block);

    TModuleRec& rec = modules_[block];
    QWidget* panel = newBox(FromAnsi(node->Text()), QRect(x, y, PanelWidth, PanelHeight), false);
    panel->setToolTip(FromAnsi(node->Text()));
    rec.Panel = panel;
    block->Panel = panel;
    if (block->TypNr == TypChannel)
        return;

    for (int i = 1; i <= 8; ++i) {
        const QByteArray& entry = block->OutputInfo[size_t(i)];
        const bool used = entry.size() >= 2;
        if (!used && i > 2)
            continue;
        const int n = used ? terminalNumber(entry) : 0;
        // A used output whose first two characters do not give 1 to 64 gets no square.
        if (used && (n < 1 || n > 64))
            continue;
        TKlemmeObjPos* a = addAnchor(rec, block, false, i, n, used ? entry.mid(2) : QByteArray(), used);
        if (used)
            VKOutObjects[size_t(n)] = a;
        block->OutKlemmeObj[size_t(i)] = a;
    }
    for (int j = 1; j <= 8; ++j) {
        const QByteArray& entry = block->InputInfo[size_t(j)];
        const bool used = entry.size() >= 2;
        if (!used && j > 2)
            continue;
        const int n = used ? terminalNumber(entry) : 0;
        // Only an input whose prefix reads as a negative number gets no square; a letter prefix
        // reads as 0 and is tried below.
        if (n < 0 || n > 64)
            continue;
        TKlemmeObjPos* a = addAnchor(rec, block, true, j, n, used ? entry.mid(2) : QByteArray(), used);
        block->InKlemmeObj[size_t(j)] = a;
        if (!used)
            continue;
        if (n >= 1) {
            VKInObjects[size_t(n)].append(a);
            continue;
        }
        // An input numbered 0 is tried as a real terminal: "BRealIn" gives k 2 and the square
        // shows B. An unknown letter keeps a square numbered 0 that is in no list.
        const int k = RealTerminalIndex(entry[0]);
        if (k < 1)
            continue;
        setSquareText(a, QString(QLatin1Char(entry[0])));
        a->Panel->setToolTip(FromAnsi(entry.mid(2)) + QStringLiteral("  Klemme: ") + QLatin1Char(entry[0]));
        RKInObjects[size_t(k)].append(a);
    }
}

void TFlowDiagramWindow::CheckConnections()
{
    QString text;
    // One line for each input reading an undefined virtual terminal, so two such inputs on
    // terminal 5 give two lines; then one line for each defined terminal no input reads. Nothing
    // shows when all match.
    for (int n = 1; n <= 64; ++n)
        if (!VKOutObjects[size_t(n)])
            for (int i = 0; i < VKInObjects[size_t(n)].size(); ++i)
                text += QStringLiteral("Virtuelle Klemme %1 ist nicht definiert!\r\n").arg(n);
    for (int n = 1; n <= 64; ++n)
        if (VKOutObjects[size_t(n)] && VKInObjects[size_t(n)].isEmpty())
            text +=
                QStringLiteral("Virtuelle Klemme %1 ist definiert, wird aber nicht verwendet!\r\n").arg(n);
    if (!text.isEmpty())
        DialogService().ShowMessage(text);
}

QList<TFlowDiagramWindow::TDiagramLine> TFlowDiagramWindow::DrawConnections() const
{
    // Recomputed on every paint. Black lines chain each channel's panel to its drawn children left
    // to right, skipping blocks without a panel; red lines run from real terminal boxes and from
    // output squares to the inputs that read them.
    QList<TDiagramLine> lines;
    auto right = [](const QWidget* p) { return QPoint(p->x() + p->width(), p->y() + p->height() / 2); };
    auto left = [](const QWidget* p) { return QPoint(p->x(), p->y() + p->height() / 2); };
    if (FuncTreeItems)
        for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
            if (!isChannelNode(n))
                continue;
            const QWidget* previous = ModulePanel(n->Data());
            if (!previous)
                continue;
            for (TTreeNode* m = n->getFirstChild(); m; m = m->getNextSibling()) {
                const QWidget* panel = ModulePanel(m->Data());
                if (!panel)
                    continue;
                lines.append({QLine(right(previous), left(panel)), false});
                previous = panel;
            }
        }
    // In one-module mode only red lines touching CurrentModule remain: a real terminal line when
    // its input belongs to it, a virtual one when either end does.
    const bool onlyCurrent = DrawOneModuleToolButton->isChecked();
    for (int k = 1; k <= 16; ++k) {
        const QWidget* box = RealeKlemmen[size_t(k)];
        if (!box)
            continue;
        const QPoint from(box->x() + box->width() / 2, box->y() + box->height());
        for (const TKlemmeObjPos* in : RKInObjects[size_t(k)])
            if (in->Panel && (!onlyCurrent || in->obj == CurrentModule))
                lines.append({QLine(from, inputPoint(in->Panel)), true});
    }
    for (int n = 1; n <= 64; ++n) {
        const TKlemmeObjPos* out = VKOutObjects[size_t(n)];
        if (!out || !out->Panel)
            continue;
        for (const TKlemmeObjPos* in : VKInObjects[size_t(n)])
            if (in->Panel && (!onlyCurrent || in->obj == CurrentModule || out->obj == CurrentModule))
                lines.append({QLine(outputPoint(out->Panel), inputPoint(in->Panel)), true});
    }
    return lines;
}

void TFlowDiagramWindow::detachInput(TKlemmeObjPos* anchor)
{
    // An input may sit in one list of either kind; it is taken out of all of them.
    for (QList<TKlemmeObjPos*>& l : VKInObjects)
        l.removeAll(anchor);
    for (QList<TKlemmeObjPos*>& l : RKInObjects)
        l.removeAll(anchor);
}

void TFlowDiagramWindow::forgetAnchor(TKlemmeObjPos* anchor)
{
    for (TKlemmeObjPos*& out : VKOutObjects)
        if (out == anchor)
            out = nullptr;
    detachInput(anchor);
}

void TFlowDiagramWindow::removeModule(TFuncObj* block)
{
    const auto it = modules_.find(block);
    if (it == modules_.end())
        return;
    // Every table entry naming one of the block's anchors is cleared before the record goes, so no
    // table keeps a freed anchor.
    for (const auto& a : it->second.Anchors)
        forgetAnchor(a.get());
    delete it->second.Panel.data();
    modules_.erase(it); // the anchors free their squares
    if (CurrentModule == block)
        CurrentModule = nullptr;
}

void TFlowDiagramWindow::AddConnection(QWidget* dragged, QWidget* target)
{
    // Only an output square or a real terminal box dropped on a live block's input square makes a
    // connection; anything else changes nothing.
    TKlemmeObjPos* in = AnchorOf(target);
    if (!in || !in->IsInput || !blockAlive(in->obj))
        return;
    if (TKlemmeObjPos* out = AnchorOf(dragged)) {
        if (out->IsInput || !blockAlive(out->obj))
            return;
        int n = 0;
        // A connected output keeps its terminal number; an unconnected one takes the lowest free
        // virtual terminal, so with 1 and 2 taken it gets 3. With all 64 taken nothing changes.
        if (out->IsConnected) {
            n = terminalNumber(out->obj->OutputInfo[size_t(out->index)]);
        } else {
            for (int v = 1; v <= 64 && !n; ++v)
                if (!VKOutObjects[size_t(v)])
                    n = v;
        }
        if (n < 1 || n > 64)
            return;
        // Two digits, so 3 gives "03" and both blocks' info begins "03", which GenerateModule
        // reads back as terminal 3.
        const QByteArray code = QByteArray::number(n).rightJustified(2, '0');
        out->obj->OutputInfo[size_t(out->index)] = code + "DummyOut";
        in->obj->InputInfo[size_t(in->index)] = code + "DummyIn";
        setSquareText(out, QString::number(n));
        setSquareText(in, QString::number(n));
        VKOutObjects[size_t(n)] = out;
        out->IsConnected = true;
        // An input reads one terminal: its former line goes.
        detachInput(in);
        VKInObjects[size_t(n)].append(in);
        in->IsConnected = true;
        return;
    }
    const int k = realTerminalOfBox(dragged);
    if (k < 1)
        return;
    // Terminal 2 gives 'B' and the input's info becomes "BRealIn", which GenerateModule reads back
    // as real terminal B.
    const char letter = RealTerminalLetters[k - 1];
    in->obj->InputInfo[size_t(in->index)] = QByteArray(1, letter) + "RealIn";
    setSquareText(in, QString(QLatin1Char(letter)));
    detachInput(in);
    RKInObjects[size_t(k)].append(in);
    in->IsConnected = true;
}

void TFlowDiagramWindow::KlemmeDragDrop(QWidget* dragged, QWidget* target)
{
    AddConnection(dragged, target);
    Canvas->update();
}

void TFlowDiagramWindow::AddModule(TTreeNode* node)
{
    TFuncObj* block = node ? node->Data() : nullptr;
    if (!block)
        return;
    // A new channel goes one row below its previous sibling's panel, or at y 60 when that has
    // none, and every later channel row moves down one row with its children.
    if (block->TypNr == TypChannel) {
        int y = 60;
        TTreeNode* previous = node->getPrevSibling();
        if (isChannelNode(previous))
            if (QWidget* p = ModulePanel(previous->Data()))
                y = p->y() + ChannelRowStep;
        GenerateModule(node, 10, y);
        for (TTreeNode* s = node->getNextSibling(); s; s = s->getNextSibling())
            if (isChannelNode(s))
                PlaceChannel(s->Data(), 0, true, ChannelRowStep);
    } else {
        // Blocks outside the channels are not drawn.
        if (!isChannelNode(node->Parent()))
            return;
        // A new child block goes one step right of the nearest drawn earlier sibling, or of its
        // channel, and each later sibling moves one step right.
        QWidget* before = nullptr;
        for (TTreeNode* s = node->getPrevSibling(); s && !before; s = s->getPrevSibling())
            before = ModulePanel(s->Data());
        if (!before)
            before = ModulePanel(node->Parent()->Data());
        if (!before)
            return;
        GenerateModule(node, before->x() + ModuleStep, before->y());
        for (TTreeNode* s = node->getNextSibling(); s; s = s->getNextSibling())
            PlaceModule(s->Data(), ModuleStep, true, 0);
    }
    Canvas->update();
}

void TFlowDiagramWindow::DeleteModule(TFuncObj* block)
{
    if (!block)
        return;
    // Only a block still in the tree is touched; the main window tells us
    // before it removes the node.
    TTreeNode* node = GetNodeForFuncObj(block);
    // The drawing is removed whether or not the node still exists; the block itself is touched
    // only while it is in the tree.
    removeModule(block);
    if (!node)
        return;
    forgetWindow(*block);
    const bool channel = block->TypNr == TypChannel;
    // Later siblings close the gap: channels move up one row with their children, child blocks one
    // step left.
    for (TTreeNode* s = node->getNextSibling(); s; s = s->getNextSibling()) {
        if (channel && isChannelNode(s))
            PlaceChannel(s->Data(), 0, true, -ChannelRowStep);
        else if (!channel)
            PlaceModule(s->Data(), -ModuleStep, true, 0);
    }
    Canvas->update();
}

void TFlowDiagramWindow::PlaceModule(TFuncObj* block, int x, bool relative, int y)
{
    // Blocks without a drawing are skipped. With relative set (x, y) is added to the panel's
    // position, otherwise it is the new position; the squares follow the panel.
    const auto it = modules_.find(block);
    if (it == modules_.end() || !it->second.Panel)
        return;
    QWidget* panel = it->second.Panel;
    const QPoint pos = relative ? panel->pos() + QPoint(x, y) : QPoint(x, y);
    panel->move(pos);
    growCanvas(panel->geometry());
    for (const auto& a : it->second.Anchors)
        placeSquare(*a, pos);
}

void TFlowDiagramWindow::PlaceChannel(TFuncObj* block, int x, bool relative, int y)
{
    QWidget* panel = ModulePanel(block);
    if (!panel)
        return;
    // An absolute target becomes a delta, so the channel and each of its children move by the same
    // amount.
    const QPoint delta = relative ? QPoint(x, y) : QPoint(x, y) - panel->pos();
    PlaceModule(block, delta.x(), true, delta.y());
    if (TTreeNode* node = GetNodeForFuncObj(block))
        for (TTreeNode* m = node->getFirstChild(); m; m = m->getNextSibling())
            PlaceModule(m->Data(), delta.x(), true, delta.y());
}

void TFlowDiagramWindow::SelectModule(TFuncObj* block)
{
    // The former current block's panel goes back to white and the new one turns silver.
    if (auto* former = dynamic_cast<TDiagramBox*>(ModulePanel(CurrentModule)))
        former->SetColour(Qt::white);
    CurrentModule = block;
    if (auto* now = dynamic_cast<TDiagramBox*>(ModulePanel(block)))
        now->SetColour(Silver);
    Canvas->update();
}

void TFlowDiagramWindow::ModulePanelClick(QWidget* panel)
{
    // Selects the clicked block's node in the tree; a panel of a block no longer in the tree does
    // nothing.
    TTreeNode* node = GetNodeForFuncObj(blockOfPanel(panel));
    if (node && FuncTreeItems)
        FuncTreeItems->SetSelected(node);
}

void TFlowDiagramWindow::ToolButton1Click()
{
    // Inserts a new block after the current one by replaying, onto the current block's node, the
    // main window's tree drop of its tool button named ToolButtonSkalierungaxb.
    TTreeNode* node = GetNodeForFuncObj(CurrentModule);
    if (!node || !FrmLP || !FuncTreeItems)
        return;
    auto* scaling = FrmLP->findChild<QToolButton*>(QStringLiteral("ToolButtonSkalierungaxb"));
    if (!scaling)
        return;
    TTreeNode* before = FuncTreeItems->Selected();
    FrmLP->FuncTreeDropTarget = node;
    FrmLP->FuncTreeDragDrop(this, scaling);
    TTreeNode* added = FuncTreeItems->Selected();
    // A refused drop leaves the selection; a new block has no panel yet.
    if (added && added != before && added->Data() && !ModulePanel(added->Data()))
        AddModule(added);
    Canvas->update();
}

void TFlowDiagramWindow::keyPressEvent(QKeyEvent* event)
{
    // Delete with a current block selects its node and hands the key to the tree's key handler;
    // other keys go to the base class.
    if (event->key() != Qt::Key_Delete || !CurrentModule) {
        TFlowDiagramForm::keyPressEvent(event);
        return;
    }
    TTreeNode* node = GetNodeForFuncObj(CurrentModule);
    if (!node || !FrmLP || !FuncTreeItems)
        return;
    FuncTreeItems->SetSelected(node);
    FrmLP->FuncTreeKeyUp(Qt::Key_Delete, event->modifiers());
}

bool TFlowDiagramWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Only mouse presses, moves and releases on this window's panels, squares and real terminal
    // boxes are handled; all else goes on to the base class.
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return TFlowDiagramForm::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    auto* e = static_cast<QMouseEvent*>(event);
    TFuncObj* block = blockOfPanel(watched);
    TKlemmeObjPos* anchor = block ? nullptr : AnchorOf(w);
    const bool box = !block && !anchor && realTerminalOfBox(watched) > 0;
    if (!w || (!block && !anchor && !box))
        return TFlowDiagramForm::eventFilter(watched, event);

    if (t == QEvent::MouseButtonPress) {
        // Other buttons are swallowed; a left press records the widget, its grab point and
        // position, and selects a block at once.
        if (e->button() != Qt::LeftButton)
            return true;
        pressed_ = w;
        pressGlobal_ = e->globalPosition().toPoint();
        moved_ = false;
        connecting_ = false;
        drag_offset_x = int(e->position().x());
        drag_offset_y = int(e->position().y());
        x_old = x_new = w->x();
        y_old = y_new = w->y();
        if (block)
            SelectModule(block);
        return true;
    }
    // Moves and releases on a widget not pressed here are swallowed.
    if (pressed_ != w)
        return true;
    if (t == QEvent::MouseMove) {
        if (!(e->buttons() & Qt::LeftButton))
            return true;
        // Three pixels of Manhattan distance from the press count as a drag, so a shaky click
        // still counts as a click.
        if ((e->globalPosition().toPoint() - pressGlobal_).manhattanLength() >= 3)
            moved_ = true;
        if ((block || box) && (e->modifiers() & Qt::ShiftModifier)) {
            // Moves by how far the cursor has left its grab point, so the grab point stays under
            // the cursor; a channel takes its children along.
            const QPoint delta = e->position().toPoint() - QPoint(drag_offset_x, drag_offset_y);
            x_old = w->x();
            y_old = w->y();
            if (block && block->TypNr == TypChannel)
                PlaceChannel(block, delta.x(), true, delta.y());
            else if (block)
                PlaceModule(block, delta.x(), true, delta.y());
            else
                w->move(w->pos() + delta);
            x_new = w->x();
            y_new = w->y();
            Canvas->update();
        } else if (moved_ && (box || (anchor && !anchor->IsInput))) {
            // Dragging a real terminal or an output draws a connection.
            connecting_ = true;
            w->setCursor(Qt::DragLinkCursor);
        }
        return true;
    }
    // Release.
    pressed_ = nullptr;
    if (connecting_) {
        connecting_ = false;
        w->unsetCursor();
        // The drop target is the canvas child under the cursor; an empty spot or anything but an
        // input square makes no connection.
        QWidget* target = Canvas->childAt(Canvas->mapFromGlobal(e->globalPosition().toPoint()));
        if (TKlemmeObjPos* in = AnchorOf(target); in && in->IsInput)
            KlemmeDragDrop(w, target);
    } else if (block && !moved_) {
        ModulePanelClick(w);
    }
    Canvas->update();
    return true;
}

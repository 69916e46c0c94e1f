#pragma once
// The data-flow diagram: the logger's real terminals, one row of block
// panels per channel with the blocks' terminal squares, and the lines of
// the data flow between them. Panels, boxes and squares are child widgets of
// a scrollable canvas, which paints the lines.
#include "app/FlowDiagram.h"

#include <QFont>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <vector>

class QScrollArea;
class QToolBar;
class QToolButton;
class TKlemmeObjPos;

// Position 1 to 16 of a real terminal letter ("ABCDEFGHJKLMNPQR"); 0 for
// anything else.
int RealTerminalIndex(char letter);

class TFlowDiagramWindow : public TFlowDiagramForm
{
    Q_OBJECT
public:
    explicit TFlowDiagramWindow(QWidget* owner);
    ~TFlowDiagramWindow() override;

    static constexpr int PanelWidth = 120;
    static constexpr int PanelHeight = 41;
    static constexpr int SquareSize = 13;

    int drag_offset_x = 0, drag_offset_y = 0;
    int x_old = 0, y_old = 0, x_new = 0, y_new = 0;
    // Index 1..64: the output that writes virtual terminal n, the inputs that read it.
    std::array<TKlemmeObjPos*, 65> VKOutObjects{};
    std::array<QList<TKlemmeObjPos*>, 65> VKInObjects;
    // Index 1..16: the real terminal boxes and the inputs connected to them.
    std::array<QPointer<QWidget>, 17> RealeKlemmen;
    std::array<QList<TKlemmeObjPos*>, 17> RKInObjects;
    TFuncObj* CurrentModule = nullptr;

    QScrollArea* ScrollBox = nullptr;
    QWidget* Canvas = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* DrawOneModuleToolButton = nullptr;

    void GenerateDiagram();
    void GenerateModule(TTreeNode* node, int x, int y);
    void CheckConnections();
    // Connects an output square or a real terminal box to an input square.
    void AddConnection(QWidget* dragged, QWidget* target);
    void KlemmeDragDrop(QWidget* dragged, QWidget* target);
    void AddModule(TTreeNode* node) override;
    void DeleteModule(TFuncObj* block) override;
    void PlaceChannel(TFuncObj* block, int x, bool relative, int y);
    void PlaceModule(TFuncObj* block, int x, bool relative, int y);
    TTreeNode* GetNodeForFuncObj(TFuncObj* block) const;
    void ModulePanelClick(QWidget* panel);
    void ToolButton1Click();
    // Makes the block current: its panel turns silver, the former one's white.
    void SelectModule(TFuncObj* block);

    // One line of the diagram as DrawConnections draws it.
    struct TDiagramLine
    {
        QLine Line;
        bool Red = false;
        bool operator==(const TDiagramLine&) const = default;
    };
    // The lines of the current state: black chains first, then red lines.
    QList<TDiagramLine> DrawConnections() const;

    // The panel of a block, its terminal squares and the anchor of a square.
    QWidget* ModulePanel(TFuncObj* block) const;
    TKlemmeObjPos* AnchorOf(QWidget* square) const;
    // The caption shown by a panel, box or square.
    static QString BoxText(const QWidget* box);
    // The font and the drawing flags with which a box shows its text.
    static QFont BoxTextFont(const QWidget* box);
    static int BoxTextFlags(const QWidget* box);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TModuleRec
    {
        QPointer<QWidget> Panel;
        std::vector<std::unique_ptr<TKlemmeObjPos>> Anchors;
    };
    QWidget* newBox(const QString& text, const QRect& geometry, bool square);
    TKlemmeObjPos* addAnchor(TModuleRec& rec, TFuncObj* block, bool input, int index, int number,
                             const QByteArray& description, bool connected);
    void placeSquare(const TKlemmeObjPos& anchor, QPoint panelPos);
    void removeModule(TFuncObj* block);
    void forgetAnchor(TKlemmeObjPos* anchor);
    // Takes an input out of the lists of the terminal it read.
    void detachInput(TKlemmeObjPos* anchor);
    void clearAll();
    // Empties the blocks' references into this window, for the blocks
    // still in the tree only.
    void releaseBlocks();
    void growCanvas(const QRect& r);
    TFuncObj* blockOfPanel(QObject* panel) const;
    int realTerminalOfBox(QObject* box) const;
    bool blockAlive(const TFuncObj* block) const;
    void setSquareText(TKlemmeObjPos* anchor, const QString& text);

    std::map<TFuncObj*, TModuleRec> modules_;
    bool generated_ = false;
    // The mouse press in progress.
    QPointer<QWidget> pressed_;
    QPoint pressGlobal_;
    bool moved_ = false;
    bool connecting_ = false;
};

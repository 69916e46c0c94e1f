// The sensor page's left column: the seven sections, their rows, opening
// and closing them, and the layout of the value area.
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/BinaryParameterFrame.h"
#include "sensortool/ui/SDIDeviceFrame.h"

#include "common/LangText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <tuple>

namespace {
// Builds the sensor page's left column of collapsible sections and lays out the value list area
// beside it. BuildSections creates one panel per TSectionId from the sectionInfo table, each
// starting closed with its holder hidden; BuildCommandPanels and AddBinaryCommandRow then fill the
// contents with rows whose Get, Set and button columns are grids made by ColumnGrid, sized to the
// header captions by FitCommandColumns. SectionButtonClick keeps at most one section open through
// CollapseAllSections, EnlargeMenuItem and MinimizeMenuItem, which record each height step in
// SectionHeightSteps. FrameResize places the list, its expand picture and buttons, shares the list
// width among open columns and ends with FitSectionColumn.
constexpr int SectionWidth = 350;
// Cap on a section holder's height; taller contents scroll inside the section's scroll box instead
// of growing the panel.
constexpr int MaxHolderHeight = 400;
// Offset added to a value-list column's tag to mark it collapsed: a tag below this value means the
// column is open and gets a share of the width.
constexpr int CollapsedColumnTag = 100000;
// Language text ids for the captions of the "all" button and of the Get and Set column headers.
constexpr int GetAllText = 14;
constexpr int RequestText = 181;
constexpr int WriteText = 178;

// Names and language tag for building one section; arrows is the prefix of the arrow pictures' and
// the rows widget's object names.
struct TSectionInfo
{
    const char* panel;
    const char* button;
    int tag;
    const char* holder;
    const char* scrollBox;
    const char* arrows;
};
// Indexed by TSDIDeviceFrame::TSectionId.
const TSectionInfo sectionInfo[] = {
    {"BasicCommandsPanel", "BasicCommandButton", 190, "BasicCommandsButtonPanel", "BasicCommandsScrollBox",
     "BasicCommand"},
    {"ExtendedCommandsPanel", "ExtendedCommandButton", 67, "ExtendedCommandsButtonPanel",
     "ExtendedCommandsScrollBox", "ExtendedCommand"},
    {"ServiceCommandsPanel", "ServiceCommandButton", 68, "ServiceCommandsButtonPanel",
     "ServiceCommandsScrollBox", "ServiceCommand"},
    {"TerminalPanel", "TerminalButton", 69, "MiniTerminalPanel", "TntScrollBox1", "Terminal"},
    {"FirmwareUpdatePanel", "FirmwareUpdateButton", 71, "FirmwareUpdateButtonPanel",
     "FirmwareUpdateScrollBox", "FirmwareUpdate"},
    {"BinaryPanel", "BinaryParametersButton", 70, "BinaryCommandsPanel", "BinaryCommandsScrollBox", "Binary"},
    {"CalibrationCommandsPanel", "CalibrationCommandsButton", 705, "CalibrationCommandsButtonPanel",
     "CalibrationCommandsScrollBox", "CalibrationCommands"},
};

// A random decimal number below bound, appended to object names of created controls.
QString RandomSuffix(quint32 bound)
{
    return QString::number(QRandomGenerator::global()->bounded(bound));
}

// A 14 by 14 label showing the style's standard arrow icon, placed inside a section button by
// BuildSections.
QLabel* ArrowPicture(QWidget* parent, QStyle::StandardPixmap which, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(14, 14));
    label->resize(14, 14);
    return label;
}

// Room a section's rows need: what their layout asks for.
int ContentHeight(QWidget* content)
{
    // Activating first makes the layout's minimum size reflect rows added since the last layout
    // pass; a content without a layout, as the terminal's is left here, counts as 0.
    if (QLayout* layout = content->layout()) {
        layout->activate();
        return layout->minimumSize().height();
    }
    return 0;
}

// A section button as high as its font needs, at least 25 pixels.
int SectionButtonHeight(const QWidget* button)
{
    return std::max(25, button->sizeHint().height());
}

// Left margin of the Get column; the button column starts after the gap.
constexpr int ColumnLeft = 10;
constexpr int ButtonGap = 10;
// Room kept right of the button column in every column grid.
constexpr int RowRightMargin = 22;

// The Get, Set, gap and button columns of a row or of the column headers.
QGridLayout* ColumnGrid(QWidget* owner, int top, int bottom)
{
    // Column 0 holds Get boxes, 1 Set boxes, 2 is an empty gap of ButtonGap pixels and 3 the
    // command button, which takes all spare width; the CommandColumns property lets
    // FitCommandColumns find every such grid.
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(ColumnLeft, top, RowRightMargin, bottom);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(2, ButtonGap);
    grid->setColumnStretch(3, 1);
    owner->setProperty("CommandColumns", true);
    return grid;
}

QVBoxLayout* RowStack(QWidget* content)
{
    // The stretch added last keeps the rows packed at the top; AppendRow relies on it being the
    // final item.
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
    return rows;
}

// Adds a widget to a row stack above its closing stretch.
void AppendRow(QWidget* content, QWidget* row, Qt::Alignment alignment = {})
{
    // Only valid for contents given a RowStack; the cast is unchecked, so the binary grid content
    // must not be passed here.
    auto* rows = static_cast<QVBoxLayout*>(content->layout());
    rows->insertWidget(rows->count() - 1, row, 0, alignment);
}
} // namespace

void TSDIDeviceFrame::BuildSections()
{
    // The spacer is item 0 of the menu layout, which StackSectionPanels relies on when it
    // reinserts the panels from index 1.
    auto* menu = new QVBoxLayout(MenuPanel);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(1);
    menu->addWidget(SpacerPanel);
    SpacerPanel->setFixedHeight(15);
    // The loop index doubles as the TSectionId, so Sections, sectionInfo and the enum must stay in
    // the same order.
    for (int i = 0; i < SectionCount; ++i) {
        const TSectionInfo& info = sectionInfo[i];
        TDeviceSection& s = Sections[i];
        s.Panel = new QFrame(MenuPanel);
        s.Panel->setObjectName(QLatin1String(info.panel));
        auto* panelLayout = new QVBoxLayout(s.Panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->setSpacing(0);
        s.Button = new QPushButton(s.Panel);
        s.Button->setObjectName(QLatin1String(info.button));
        SetLangTag(s.Button, info.tag);
        s.Button->setMinimumHeight(25);
        panelLayout->addWidget(s.Button);
        const QString arrows = QLatin1String(info.arrows);
        s.ArrowDown = ArrowPicture(s.Button, QStyle::SP_ArrowDown, arrows + QStringLiteral("ArrowDownImage"));
        s.ArrowUp = ArrowPicture(s.Button, QStyle::SP_ArrowUp, arrows + QStringLiteral("ArrowUpImage"));
        // The arrows sit at the button's right end, whatever its width.
        auto* arrowLayout = new QHBoxLayout(s.Button);
        arrowLayout->setContentsMargins(0, 0, 3, 0);
        arrowLayout->addStretch(1);
        for (QLabel* arrow : {s.ArrowDown, s.ArrowUp}) {
            arrowLayout->addWidget(arrow, 0, Qt::AlignVCenter);
            // The filter lets a click on an arrow act like a click on the button (see
            // eventFilter).
            arrow->installEventFilter(this);
        }
        // Closed state shows only the down arrow; EnlargeMenuItem and MinimizeMenuItem swap them.
        s.ArrowUp->hide();
        s.Holder = new QFrame(s.Panel);
        s.Holder->setObjectName(QLatin1String(info.holder));
        panelLayout->addWidget(s.Holder);
        panelLayout->addStretch(1);
        s.ScrollBox = new QScrollArea(s.Holder);
        s.ScrollBox->setObjectName(QLatin1String(info.scrollBox));
        s.ScrollBox->setWidgetResizable(true);
        s.ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        s.ScrollBox->setFrameShape(QFrame::NoFrame);
        auto* holderLayout = new QVBoxLayout(s.Holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(s.ScrollBox);
        s.Content = new QWidget;
        s.Content->setObjectName(arrows + QStringLiteral("Rows"));
        // The binary section's rows go straight into its content grid at explicit rows, the
        // terminal content gets no layout here, and every other section gets a row stack.
        if (i == sBinary)
            ColumnGrid(s.Content, 1, 5)->setAlignment(Qt::AlignTop);
        else if (i != sTerminal)
            RowStack(s.Content);
        s.ScrollBox->setWidget(s.Content);
        // Filtered so a press focuses the scroll box and the wheel scrolls it by fixed steps.
        s.ScrollBox->viewport()->installEventFilter(this);
        // A hidden holder is what marks a section closed; SectionButtonClick tests it.
        s.Holder->hide();
        // Closed height is the button plus 10 pixels; panels stay hidden until other code shows
        // them (ApplyServiceMode, BuildBinaryCommands).
        s.Panel->setFixedHeight(SectionButtonHeight(s.Button) + 10);
        s.Panel->hide();
        menu->addWidget(s.Panel);
        connect(s.Button, &QPushButton::clicked, this, [this, i] { SectionButtonClick(TSectionId(i)); });
    }
    menu->addStretch(1);

    // Created now but only placed in the calibration rows when BuildCommandPanels meets a
    // calibration group.
    StartCalibrationButton = new QPushButton(Sections[sCalibration].Content);
    StartCalibrationButton->setObjectName(QStringLiteral("StartCalibrationButton"));
    SetLangTag(StartCalibrationButton, 705);
    connect(StartCalibrationButton, &QPushButton::clicked, this,
            &TSDIDeviceFrame::StartCalibrationButtonClick);
}

void TSDIDeviceFrame::BuildCommandPanels(TDeviceSection& section, TCommandGroup* group)
{
    const quint8 kind = group->SectionKind;
    QWidget* box = section.Content;
    // A calibration group gets no command rows, only the start button with wide margins.
    if (kind == skCalibration) {
        auto* rows = static_cast<QVBoxLayout*>(box->layout());
        rows->setContentsMargins(45, 30, 45, 10);
        AppendRow(box, StartCalibrationButton);
        return;
    }
    int row = 0;
    // Alternating row backgrounds: even indexes light grey, odd white, so row 0 is grey and row 1
    // white; the "all" row continues the pattern.
    const auto rowPanel = [&](int index) {
        auto* panel = new QFrame(box);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, index % 2 ? QColor(255, 255, 255) : QColor(242, 242, 242));
        panel->setPalette(pal);
        AppendRow(box, panel);
        return panel;
    };
    const auto commandButton = [&](QWidget* parent, TCommand& command) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("CommandButton") + RandomSuffix(99999999) +
                              QString::number(row));
        // A positive TextId gives a translated caption that follows language changes through its
        // tag; otherwise the command's own name is shown.
        if (command.TextId > 0) {
            SetLangTag(button, command.TextId);
            button->setText(GetLanguageText(command.TextId));
        } else {
            button->setText(QString::fromLatin1(command.Name));
        }
        // The command keeps its button so click handlers can find the command from the control.
        command.CommandButton = button;
        return button;
    };

    for (const auto& c : group->Commands) {
        TCommand& command = *c;
        if (kind == skFirmware) {
            // The rows follow the bus of the time the page was built.
            if (!command.IsAvailableForInterface(SDI12Mode ? 1 : 0))
                continue;
            QPushButton* button = commandButton(box, command);
            AppendRow(box, button);
            ConnectRowControls(command);
            ++row;
            continue;
        }
        QFrame* panel = rowPanel(row);
        QGridLayout* grid = ColumnGrid(panel, 5, 5);
        auto* get = new QCheckBox(panel);
        get->setObjectName(QStringLiteral("GetCheckBox") + QString::number(row) + RandomSuffix(999999));
        get->setChecked(true);
        auto* set = new QCheckBox(panel);
        set->setObjectName(QStringLiteral("SetCheckBox") + QString::number(row) + RandomSuffix(999999));
        QPushButton* button = commandButton(panel, command);
        grid->addWidget(get, 0, 0, Qt::AlignCenter);
        grid->addWidget(set, 0, 1, Qt::AlignCenter);
        grid->addWidget(button, 0, 3);
        // Without Set commands only Get exists, so its box is fixed on and the Set box is hidden.
        if (command.SetCommands.empty()) {
            set->hide();
            get->setEnabled(false);
        }
        // Without Get commands the Get box is hidden; if Set commands exist the Set box is shown
        // checked and disabled so the button can only write. A command with neither keeps both
        // boxes hidden.
        if (command.GetCommands.empty()) {
            get->hide();
            set->setChecked(false);
            if (!command.SetCommands.empty()) {
                set->show();
                set->setEnabled(false);
                set->setChecked(true);
                get->setChecked(false);
            }
        }
        command.GetCheckBox = get;
        command.SetCheckBox = set;
        ConnectRowControls(command);
        // The first row of any section adds the headers to all four row sections at once; the
        // HasColumnHeaders property keeps later calls from repeating them.
        if (row == 0)
            AddColumnHeaders(0, 1);
        ++row;
    }
    // row now counts the rows built, so an "all" button is added only under at least one command
    // row.
    if (row > 0 && kind != skFirmware) {
        QFrame* panel = rowPanel(row);
        auto* all = new QPushButton(panel);
        all->setObjectName(QStringLiteral("DisplayAll") + RandomSuffix(99999));
        SetLangTag(all, GetAllText);
        all->setText(GetLanguageText(GetAllText));
        ColumnGrid(panel, 5, 5)->addWidget(all, 0, 3);
        connect(all, &QPushButton::clicked, this, [this, all] { HandleAllCommandButtonClick(all); });
    }
    FitCommandColumns();
}

void TSDIDeviceFrame::AddColumnHeaders(int getColumn, int setColumn)
{
    // Runs over every row section whatever the caller, so headers appear as soon as any of them
    // gets its first row.
    for (TSectionId id : {sBasic, sExtended, sService, sBinary}) {
        QWidget* box = Sections[id].Content;
        if (box->property("HasColumnHeaders").toBool())
            continue;
        box->setProperty("HasColumnHeaders", true);
        // The binary rows lie in the box's own grid; the others get a header row.
        QWidget* owner = box;
        // The binary content already is a grid, so its headers take grid rows 0 and 1 directly; a
        // row-stack content gets a separate header widget inserted above its first row.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (!grid) {
            owner = new QWidget(box);
            grid = ColumnGrid(owner, 1, 3);
            static_cast<QVBoxLayout*>(box->layout())->insertWidget(0, owner);
        }
        // Each column gets its caption in grid row 0 and a 32-pixel arrow icon below it in row 1,
        // the icon's tooltip repeating the caption.
        for (const auto& [column, text, icon] : {std::tuple{getColumn, RequestText, QStyle::SP_ArrowDown},
                                                 std::tuple{setColumn, WriteText, QStyle::SP_ArrowUp}}) {
            auto* picture = new QLabel(owner);
            picture->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
            picture->setToolTip(GetLanguageText(text));
            auto* label = new QLabel(GetLanguageText(text), owner);
            SetLangTag(label, text);
            // Marked so FitCommandColumns measures this caption.
            label->setProperty("ColumnHeader", true);
            grid->addWidget(label, 0, column, Qt::AlignCenter);
            grid->addWidget(picture, 1, column, Qt::AlignCenter);
        }
    }
}

void TSDIDeviceFrame::FitCommandColumns()
{
    // Both columns as wide as the widest header caption, so that the boxes
    // stay under their captions in every language.
    int width = 32;
    for (const TDeviceSection& s : Sections) {
        for (const QLabel* label : s.Content->findChildren<QLabel*>()) {
            if (label->property("ColumnHeader").toBool())
                width = std::max(width, label->sizeHint().width());
        }
    }
    width += 8;
    for (const TDeviceSection& s : Sections) {
        QList<QWidget*> owners = s.Content->findChildren<QWidget*>();
        // The content itself is included because the binary section's grid is the content's own
        // layout, not a child's.
        owners.prepend(s.Content);
        for (QWidget* owner : owners) {
            auto* grid = qobject_cast<QGridLayout*>(owner->layout());
            if (!grid || !owner->property("CommandColumns").toBool())
                continue;
            grid->setColumnMinimumWidth(0, width);
            grid->setColumnMinimumWidth(1, width);
        }
    }
    FitSectionColumn();
}

void TSDIDeviceFrame::FitSectionColumn()
{
    // The column is as wide as its widest section needs, at least 369 pixels.
    int need = SectionWidth;
    for (const TDeviceSection& s : Sections) {
        // A section's rows may sit beside its vertical scroll bar, so its width is added to the
        // rows' minimum width.
        const int bar = s.ScrollBox->verticalScrollBar()->sizeHint().width();
        need = std::max(need, s.Content->minimumSizeHint().width() + bar);
        need = std::max(need, s.Button->minimumSizeHint().width());
    }
    const int frame = 2 * MainPanelScrollBox->frameWidth();
    const int bar = MainPanelScrollBox->verticalScrollBar()->sizeHint().width();
    MainPanelScrollBox->setFixedWidth(std::max(369, need + frame + bar));
}

void TSDIDeviceFrame::BuildBinaryCommands()
{
    // Brixomat and Zelvane loggers cannot carry binary transfers.
    if (connection_ && (connection_->ConnectionType == 1 || connection_->ConnectionType == 2)) {
        Model.BinaryGroups.clear();
        return;
    }
    // The binary panel is shown only once a group with a binary command produces a row; the binary
    // page, when it exists, receives the same groups.
    for (const auto& group : Model.BinaryGroups) {
        if (!group->BinaryCommand)
            continue;
        Sections[sBinary].Panel->show();
        AddBinaryCommandRow(group.get());
        if (BinaryPage)
            BinaryPage->AddBinaryCmdGroup(group.get());
    }
}

void TSDIDeviceFrame::AddBinaryCommandRow(TCommandGroup* group)
{
    TBinaryCommand& command = *group->BinaryCommand;
    QWidget* box = Sections[sBinary].Content;
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // Each call moves BinaryRowTop by 40, which moves the grid row down by one.
    BinaryRowTop += 40;
    // Rows 0 and 1 hold the column headers.
    const int row = (BinaryRowTop - 20) / 40 + 1;
    auto* button = new QPushButton(QString::fromLatin1(command.Name), box);
    button->setObjectName(QStringLiteral("BinaryCommandButton") + RandomSuffix(9999) +
                          QString::number(QDateTime::currentMSecsSinceEpoch()));
    auto* get = new QCheckBox(box);
    get->setObjectName(QStringLiteral("CheckBox") + RandomSuffix(999999));
    get->setChecked(true);
    auto* set = new QCheckBox(box);
    set->setObjectName(QStringLiteral("SetCheckBox") + RandomSuffix(999999));
    grid->addWidget(get, row, 0, Qt::AlignCenter);
    grid->addWidget(set, row, 1, Qt::AlignCenter);
    grid->addWidget(button, row, 3);
    command.CommandButton = button;
    command.GetCheckBox = get;
    command.SetCheckBox = set;
    // Binary rows are wired here directly rather than through ConnectRowControls; the boxes share
    // the row handlers of the command sections.
    connect(button, &QPushButton::clicked, this, [this, button] { BinaryCommandButtonClick(button); });
    connect(get, &QCheckBox::clicked, this, [this, get] { GetCheckBoxClick(get); });
    connect(set, &QCheckBox::clicked, this, [this, set] { SetCheckBoxClick(set); });
    if (!box->property("HasColumnHeaders").toBool())
        AddColumnHeaders(0, 1);
    FitCommandColumns();
    FrameResize();
}

void TSDIDeviceFrame::EnlargeMenuItem(QFrame* holder, QAbstractButton* button)
{
    // The section panel is the holder's parent; a null holder or a parent that is not a frame does
    // nothing.
    auto* panel = holder ? qobject_cast<QFrame*>(holder->parentWidget()) : nullptr;
    if (!panel)
        return;
    // The basic section's button height is used for every section, since all buttons share the
    // same font and minimum.
    const int b = SectionButtonHeight(Sections[sBasic].Button);
    QWidget* content = holder->findChild<QScrollArea*>()->widget();
    // Shown before measuring so the scroll box and its content report real sizes.
    holder->show();
    auto* box = holder->findChild<QScrollArea*>();
    // Content height capped at MaxHolderHeight plus 5, but no less than the scroll box needs:
    // contents of 620 give 405, and with a 25-pixel button the target panel height is 25 + 405 +
    // 10 = 440.
    const int holderHeight =
        std::max(std::min(MaxHolderHeight, ContentHeight(content)) + 5, box->minimumSizeHint().height());
    holder->setFixedHeight(holderHeight);
    const int target = b + holderHeight + 10;
    // From a closed height of 35 to 440 that is 405 / 50 = 8 steps, at 35, 85, ... 385, before the
    // final 440; msleep and repaint make the growth visible.
    const int steps = (target - panel->height()) / 50;
    for (int c = 0; c < steps; ++c) {
        QThread::msleep(1);
        panel->setFixedHeight(b + 10 + 50 * c);
        SectionHeightSteps.append(panel->height());
        repaint();
    }
    panel->setFixedHeight(target);
    SectionHeightSteps.append(target);
    // The arrows are swapped only on the section whose button was passed and only while its panel
    // is not explicitly hidden.
    if (panel->isVisible() || !panel->isHidden()) {
        for (TDeviceSection& s : Sections) {
            if (s.Button == button) {
                s.ArrowUp->show();
                s.ArrowDown->hide();
            }
        }
    }
    repaint();
}

void TSDIDeviceFrame::MinimizeMenuItem(QFrame* holder, QAbstractButton* button)
{
    auto* panel = holder ? qobject_cast<QFrame*>(holder->parentWidget()) : nullptr;
    if (!panel)
        return;
    const int b = SectionButtonHeight(Sections[sBasic].Button);
    // Shrinks in 50-pixel steps down to the closed height: from 440 with a 25-pixel button, k
    // starts at 8 giving 435, 385, ... 35. An already closed panel still takes one step and one
    // repaint.
    for (int k = (panel->height() - b - 10) / 50; k >= 0; --k) {
        panel->setFixedHeight(b + 10 + 50 * k);
        SectionHeightSteps.append(panel->height());
        repaint();
    }
    panel->setFixedHeight(b + 10);
    // Hiding the holder is what marks the section closed.
    holder->hide();
    if (!panel->isHidden()) {
        for (TDeviceSection& s : Sections) {
            if (s.Button == button) {
                s.ArrowDown->show();
                s.ArrowUp->hide();
            }
        }
    }
    repaint();
}

void TSDIDeviceFrame::CollapseAllSections()
{
    // Closes every section, closed ones included, so each call adds at least seven entries to
    // SectionHeightSteps.
    for (TSectionId id : {sBasic, sService, sExtended, sTerminal, sBinary, sFirmware, sCalibration})
        MinimizeMenuItem(Sections[id].Holder, Sections[id].Button);
}

void TSDIDeviceFrame::SectionButtonClick(TSectionId id)
{
    TDeviceSection& s = Sections[id];
    if (id != sBinary)
        ValueListView->show();
    // A visible holder means this click closes the section.
    const bool closing = !s.Holder->isHidden();
    if (closing) {
        MinimizeMenuItem(s.Holder, s.Button);
    } else {
        // Opening closes all others first, so at most one section is open at a time.
        CollapseAllSections();
        EnlargeMenuItem(s.Holder, s.Button);
        // Focus lets the keyboard and the filtered wheel act on the opened section.
        s.ScrollBox->setFocus();
    }
    // Command sections show their answers on the value tab, so it is brought forward on every
    // click, open or close.
    if (id == sBasic || id == sExtended || id == sService)
        DisplayPageControl->setCurrentWidget(ValueTabSheet);
    if (id == sBinary) {
        if (!closing) {
            // The binary tab is assumed to be at index 2; it is shown and selected only when the
            // section opens.
            DisplayPageControl->setTabVisible(2, true);
            DisplayPageControl->setCurrentIndex(2);
            BinaryTabSheet->show();
        }
        FrameResize();
    }
}

void TSDIDeviceFrame::ApplyServiceMode()
{
    TDeviceSection& service = Sections[sService];
    // The service section appears only when the definition has service commands and the program is
    // in service mode; it is closed right away so it starts collapsed.
    const bool show = Model.Service && SensorToolServiceMode;
    Sections[sBasic].Panel->show();
    Sections[sTerminal].Panel->show();
    service.Panel->setVisible(show);
    if (show)
        MinimizeMenuItem(service.Holder, service.Button);
    FrameResize();
    StackSectionPanels();
}

void TSDIDeviceFrame::StackSectionPanels()
{
    // One fixed order below the spacer: basic, extended, service, terminal,
    // firmware, binary, calibration.
    auto* menu = static_cast<QVBoxLayout*>(MenuPanel->layout());
    for (int i = 0; i < SectionCount; ++i) {
        menu->removeWidget(Sections[i].Panel);
        menu->insertWidget(1 + i, Sections[i].Panel);
    }
    // Applies the new order now instead of at the next layout pass.
    menu->activate();
}

void TSDIDeviceFrame::FrameResize()
{
    DetailPanel->hide();
    const int tabWidth = ValueTabSheet->width();
    const int tabHeight = ValueTabSheet->height();
    const int columns = ValueListView->columnCount();
    // Missing tags are padded with 0 below, so columns without a tag count as open.
    QList<int> tags = ColumnTags(ValueListView);
    while (tags.size() < columns)
        tags.append(0);
    int listWidth = tabWidth;
    // With fewer than four columns there is nothing to collapse, so the expand and collapse
    // pictures and the spacer strip are hidden and the list takes the full tab width.
    if (columns < 4) {
        ListViewExpandImage->hide();
        ListViewCollapseImage->hide();
        ListViewSpacerPanel->hide();
    } else {
        const int pictureWidth = ListViewExpandImage->width();
        // The list narrows by the picture width plus 3 pixels; the 3-pixel spacer strip fills the
        // gap beside the picture.
        listWidth = tabWidth - pictureWidth - 3;
        ListViewSpacerPanel->setGeometry(listWidth + 2, 0, 3, tabHeight);
        ListViewSpacerPanel->show();
        // With every column open the collapse picture is offered, otherwise the expand picture,
        // centred vertically at the tab's right edge.
        const bool allOpen = std::all_of(tags.begin(), tags.begin() + columns,
                                         [](int tag) { return tag < CollapsedColumnTag; });
        QLabel* shown = allOpen ? ListViewCollapseImage : ListViewExpandImage;
        QLabel* hidden = allOpen ? ListViewExpandImage : ListViewCollapseImage;
        shown->move(tabWidth - pictureWidth, tabHeight / 2 - shown->height() / 2);
        shown->show();
        shown->raise();
        hidden->hide();
    }
    // The buttons below the list as large as their captions need.
    int buttonRoom = 60;
    if (ClearListButton) {
        for (QPushButton* b : {ClearListButton, ExportToFileButton})
            b->resize(std::max(120, b->sizeHint().width()), std::max(25, b->sizeHint().height()));
        buttonRoom = std::max(buttonRoom, ClearListButton->height() + 35);
    }
    ValueListView->setGeometry(0, 0, listWidth, std::max(0, tabHeight - buttonRoom));
    if (ClearListButton) {
        // The buttons sit 10 pixels under the list, 40 pixels in from each side of the tab.
        const int buttonTop = ValueListView->geometry().bottom() + 1 + 10;
        ClearListButton->move(40, buttonTop);
        ExportToFileButton->move(tabWidth - 40 - ExportToFileButton->width(), buttonTop);
    }
    // Open columns share the viewport width equally and collapsed ones get 0: a 600-pixel viewport
    // with 3 of 5 columns open gives 200 each.
    const int open = int(std::count_if(tags.begin(), tags.begin() + columns,
                                       [](int tag) { return tag < CollapsedColumnTag; }));
    const int clientWidth = ValueListView->viewport()->width();
    for (int i = 0; i < columns; ++i)
        ValueListView->setColumnWidth(i, tags[i] < CollapsedColumnTag && open > 0 ? clientWidth / open : 0);
    // Half the basic scroll box width, at least 1 pixel.
    const int labelWidth = Sections[sBasic].ScrollBox->width() / 2;
    DeviceTypeLabel->setMinimumWidth(std::max(labelWidth, 1));
    FitSectionColumn();
}

void TSDIDeviceFrame::DisplayPageControlChange(int index)
{
    FrameResize();
    // While the chart tab is current, keys are forwarded to the chart page; index is -1 when no
    // tab exists.
    if (index >= 0 && DisplayPageControl->widget(index) == ChartTabSheet)
        ChartFrameForKeys = ChartPage;
}

void TSDIDeviceFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

bool TSDIDeviceFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A release on either list picture toggles the extra columns and is consumed.
    if ((watched == ListViewExpandImage || watched == ListViewCollapseImage) &&
        event->type() == QEvent::MouseButtonRelease) {
        ListViewExpandImageClick();
        return true;
    }
    for (int i = 0; i < SectionCount; ++i) {
        TDeviceSection& s = Sections[i];
        // Skips sections not yet built by BuildSections.
        if (!s.ScrollBox)
            continue;
        if ((watched == s.ArrowDown || watched == s.ArrowUp) && event->type() == QEvent::MouseButtonRelease) {
            SectionButtonClick(TSectionId(i));
            return true;
        }
        if (watched != s.ScrollBox->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            s.ScrollBox->setFocus();
        } else if (event->type() == QEvent::Wheel && i != sTerminal) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            QScrollBar* bar = s.ScrollBox->verticalScrollBar();
            bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSDIDeviceFrame::ListViewExpandImageClick()
{
    QList<int> tags = ColumnTags(ValueListView);
    // Columns 0 to 2 never collapse; with three or fewer columns nothing changes.
    if (tags.size() <= 3)
        return;
    // Column 3's state decides for all: if open, every column from 3 on is marked collapsed,
    // otherwise all are reopened. Tags {5, 6, 7, 8, 9} become {5, 6, 7, 100008, 100009} and back.
    const bool collapse = tags[3] < CollapsedColumnTag;
    for (int i = 3; i < tags.size(); ++i)
        tags[i] += collapse ? CollapsedColumnTag : -CollapsedColumnTag;
    SetColumnTags(ValueListView, tags);
    FrameResize();
    // Processes pending events so the new column widths are painted right away.
    QCoreApplication::processEvents();
}

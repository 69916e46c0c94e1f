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
constexpr int SectionWidth = 350;
constexpr int RowHeight = 30;
constexpr int MaxHolderHeight = 400;
constexpr int CollapsedColumnTag = 100000;
constexpr int GetAllText = 14;
constexpr int RequestText = 181;
constexpr int WriteText = 178;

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

QString RandomSuffix(quint32 bound)
{
    return QString::number(QRandomGenerator::global()->bounded(bound));
}

QLabel* ArrowPicture(QWidget* parent, QStyle::StandardPixmap which, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(14, 14));
    label->resize(14, 14);
    return label;
}

// Lowest bottom edge of the widgets placed in a scroll box.
int LowestChildBottom(const QWidget* content)
{
    int bottom = 0;
    for (const QObject* o : content->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(o))
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    return bottom;
}

void FitContent(QWidget* content)
{
    content->resize(content->width(), std::max(LowestChildBottom(content), 1));
}
} // namespace

void TSDIDeviceFrame::BuildSections()
{
    auto* menu = new QVBoxLayout(MenuPanel);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(1);
    menu->addWidget(SpacerPanel);
    SpacerPanel->setFixedHeight(15);
    for (int i = 0; i < SectionCount; ++i) {
        const TSectionInfo& info = sectionInfo[i];
        TDeviceSection& s = Sections[i];
        s.Panel = new QFrame(MenuPanel);
        s.Panel->setObjectName(QLatin1String(info.panel));
        s.Panel->setFixedWidth(SectionWidth);
        s.Button = new QPushButton(s.Panel);
        s.Button->setObjectName(QLatin1String(info.button));
        SetLangTag(s.Button, info.tag);
        s.Button->setGeometry(0, 0, SectionWidth, 25);
        const QString arrows = QLatin1String(info.arrows);
        s.ArrowDown = ArrowPicture(s.Button, QStyle::SP_ArrowDown, arrows + QStringLiteral("ArrowDownImage"));
        s.ArrowUp = ArrowPicture(s.Button, QStyle::SP_ArrowUp, arrows + QStringLiteral("ArrowUpImage"));
        for (QLabel* arrow : {s.ArrowDown, s.ArrowUp}) {
            arrow->move(s.Button->width() - arrow->width() - 3, 6);
            arrow->installEventFilter(this);
        }
        s.ArrowUp->hide();
        s.Holder = new QFrame(s.Panel);
        s.Holder->setObjectName(QLatin1String(info.holder));
        s.Holder->setGeometry(0, s.Button->height(), SectionWidth, 5);
        s.ScrollBox = new QScrollArea(s.Holder);
        s.ScrollBox->setObjectName(QLatin1String(info.scrollBox));
        s.ScrollBox->setWidgetResizable(false);
        s.ScrollBox->setFrameShape(QFrame::NoFrame);
        auto* holderLayout = new QVBoxLayout(s.Holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(s.ScrollBox);
        s.Content = new QWidget;
        s.Content->resize(SectionWidth - 20, 1);
        s.ScrollBox->setWidget(s.Content);
        s.ScrollBox->viewport()->installEventFilter(this);
        s.Holder->hide();
        s.Panel->setFixedHeight(s.Button->height() + 10);
        s.Panel->hide();
        menu->addWidget(s.Panel);
        connect(s.Button, &QPushButton::clicked, this, [this, i] { SectionButtonClick(TSectionId(i)); });
    }
    menu->addStretch(1);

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
    const int boxWidth = SectionWidth - 20;
    if (kind == skCalibration) {
        const int width = boxWidth - 90;
        StartCalibrationButton->setGeometry(boxWidth / 2 - width / 2, 38, width, 20);
        FitContent(box);
        return;
    }
    const int rowWidth = boxWidth - 20;
    int top = kind == skFirmware ? 120 : 50;
    int row = 0;
    const auto rowPanel = [&](int index) {
        auto* panel = new QFrame(box);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, index % 2 ? QColor(255, 255, 255) : QColor(242, 242, 242));
        panel->setPalette(pal);
        panel->setGeometry(0, top + RowHeight * index, rowWidth, RowHeight);
        return panel;
    };
    const auto commandButton = [&](QWidget* parent, TCommand& command) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("CommandButton") + RandomSuffix(99999999) +
                              QString::number(row));
        if (command.TextId > 0) {
            SetLangTag(button, command.TextId);
            button->setText(GetLanguageText(command.TextId));
        } else {
            button->setText(QString::fromLatin1(command.Name));
        }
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
            const int width = boxWidth - 90;
            button->setGeometry(boxWidth / 2 - width / 2, top + RowHeight * row + 6, width, 20);
            ConnectRowControls(command);
            ++row;
            continue;
        }
        QFrame* panel = rowPanel(row);
        auto* get = new QCheckBox(panel);
        get->setObjectName(QStringLiteral("GetCheckBox") + QString::number(row) + RandomSuffix(999999));
        get->setGeometry(16, 8, 12, 14);
        get->setChecked(true);
        auto* set = new QCheckBox(panel);
        set->setObjectName(QStringLiteral("SetCheckBox") + QString::number(row) + RandomSuffix(999999));
        set->setGeometry(16 + 12 + 45, 8, 12, 14);
        QPushButton* button = commandButton(panel, command);
        button->setGeometry(95, 6, rowWidth - 95 - 22, 20);
        if (command.SetCommands.empty()) {
            set->hide();
            get->setEnabled(false);
        }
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
        if (row == 0)
            AddColumnHeaders(get->x(), set->x());
        ++row;
    }
    if (row > 0 && kind != skFirmware) {
        QFrame* panel = rowPanel(row);
        auto* all = new QPushButton(panel);
        all->setObjectName(QStringLiteral("DisplayAll") + RandomSuffix(99999));
        SetLangTag(all, GetAllText);
        all->setText(GetLanguageText(GetAllText));
        all->setGeometry(95, 6, rowWidth - 95 - 22, 20);
        connect(all, &QPushButton::clicked, this, [this, all] { HandleAllCommandButtonClick(all); });
    }
    FitContent(box);
}

void TSDIDeviceFrame::AddColumnHeaders(int getLeft, int setLeft)
{
    for (TSectionId id : {sBasic, sExtended, sService, sBinary}) {
        QWidget* box = Sections[id].Content;
        if (box->property("HasColumnHeaders").toBool())
            continue;
        box->setProperty("HasColumnHeaders", true);
        for (const auto& [left, text, icon] : {std::tuple{getLeft, RequestText, QStyle::SP_ArrowDown},
                                               std::tuple{setLeft, WriteText, QStyle::SP_ArrowUp}}) {
            const int centre = left + 6;
            auto* picture = new QLabel(box);
            picture->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
            picture->setToolTip(GetLanguageText(text));
            picture->setGeometry(centre - 16, 15, 32, 32);
            auto* label = new QLabel(GetLanguageText(text), box);
            SetLangTag(label, text);
            label->adjustSize();
            label->move(std::max(0, centre - label->width() / 2), 1);
        }
    }
}

void TSDIDeviceFrame::BuildBinaryCommands()
{
    // Brixomat and Zelvane loggers cannot carry binary transfers.
    if (connection_ && (connection_->ConnectionType == 1 || connection_->ConnectionType == 2)) {
        Model.BinaryGroups.clear();
        return;
    }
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
    const int boxWidth = SectionWidth - 20;
    BinaryRowTop += 40;
    auto* button = new QPushButton(QString::fromLatin1(command.Name), box);
    button->setObjectName(QStringLiteral("BinaryCommandButton") + RandomSuffix(9999) +
                          QString::number(QDateTime::currentMSecsSinceEpoch()));
    button->setGeometry(95, BinaryRowTop, boxWidth - 95 - 22, 20);
    auto* get = new QCheckBox(box);
    get->setObjectName(QStringLiteral("CheckBox") + RandomSuffix(999999));
    get->setGeometry(16, BinaryRowTop + 2, 12, 14);
    get->setChecked(true);
    auto* set = new QCheckBox(box);
    set->setObjectName(QStringLiteral("SetCheckBox") + RandomSuffix(999999));
    set->setGeometry(73, BinaryRowTop + 2, 12, 14);
    command.CommandButton = button;
    command.GetCheckBox = get;
    command.SetCheckBox = set;
    connect(button, &QPushButton::clicked, this, [this, button] { BinaryCommandButtonClick(button); });
    connect(get, &QCheckBox::clicked, this, [this, get] { GetCheckBoxClick(get); });
    connect(set, &QCheckBox::clicked, this, [this, set] { SetCheckBoxClick(set); });
    FitContent(box);
    FrameResize();
}

void TSDIDeviceFrame::EnlargeMenuItem(QFrame* holder, QAbstractButton* button)
{
    auto* panel = holder ? qobject_cast<QFrame*>(holder->parentWidget()) : nullptr;
    if (!panel)
        return;
    const int b = Sections[sBasic].Button->height();
    QWidget* content = holder->findChild<QScrollArea*>()->widget();
    holder->show();
    const int holderHeight = std::min(MaxHolderHeight, LowestChildBottom(content)) + 5;
    holder->setGeometry(0, button->height(), holder->width(), holderHeight);
    const int target = b + holderHeight + 10;
    const int steps = (target - panel->height()) / 50;
    for (int c = 0; c < steps; ++c) {
        QThread::msleep(1);
        panel->setFixedHeight(b + 10 + 50 * c);
        SectionHeightSteps.append(panel->height());
        repaint();
    }
    panel->setFixedHeight(target);
    SectionHeightSteps.append(target);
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
    const int b = Sections[sBasic].Button->height();
    for (int k = (panel->height() - b - 10) / 50; k >= 0; --k) {
        panel->setFixedHeight(b + 10 + 50 * k);
        SectionHeightSteps.append(panel->height());
        repaint();
    }
    panel->setFixedHeight(b + 10);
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
    for (TSectionId id : {sBasic, sService, sExtended, sTerminal, sBinary, sFirmware, sCalibration})
        MinimizeMenuItem(Sections[id].Holder, Sections[id].Button);
}

void TSDIDeviceFrame::SectionButtonClick(TSectionId id)
{
    TDeviceSection& s = Sections[id];
    if (id != sBinary)
        ValueListView->show();
    const bool closing = !s.Holder->isHidden();
    if (closing) {
        MinimizeMenuItem(s.Holder, s.Button);
    } else {
        CollapseAllSections();
        EnlargeMenuItem(s.Holder, s.Button);
        s.ScrollBox->setFocus();
    }
    if (id == sBasic || id == sExtended || id == sService)
        DisplayPageControl->setCurrentWidget(ValueTabSheet);
    if (id == sBinary) {
        if (!closing) {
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
        menu->insertWidget(1 + i, Sections[i].Panel, 0, Qt::AlignTop | Qt::AlignLeft);
    }
    menu->activate();
}

void TSDIDeviceFrame::FrameResize()
{
    DetailPanel->hide();
    const int tabWidth = ValueTabSheet->width();
    const int tabHeight = ValueTabSheet->height();
    const int columns = ValueListView->columnCount();
    QList<int> tags = ColumnTags(ValueListView);
    while (tags.size() < columns)
        tags.append(0);
    int listWidth = tabWidth;
    if (columns < 4) {
        ListViewExpandImage->hide();
        ListViewCollapseImage->hide();
        ListViewSpacerPanel->hide();
    } else {
        const int pictureWidth = ListViewExpandImage->width();
        listWidth = tabWidth - pictureWidth - 3;
        ListViewSpacerPanel->setGeometry(listWidth + 2, 0, 3, tabHeight);
        ListViewSpacerPanel->show();
        const bool allOpen = std::all_of(tags.begin(), tags.begin() + columns,
                                         [](int tag) { return tag < CollapsedColumnTag; });
        QLabel* shown = allOpen ? ListViewCollapseImage : ListViewExpandImage;
        QLabel* hidden = allOpen ? ListViewExpandImage : ListViewCollapseImage;
        shown->move(tabWidth - pictureWidth, tabHeight / 2 - shown->height() / 2);
        shown->show();
        shown->raise();
        hidden->hide();
    }
    ValueListView->setGeometry(0, 0, listWidth, std::max(0, tabHeight - 60));
    if (ClearListButton) {
        const int buttonTop = ValueListView->geometry().bottom() + 1 + 10;
        ClearListButton->move(40, buttonTop);
        ExportToFileButton->move(tabWidth - 40 - ExportToFileButton->width(), buttonTop);
    }
    const int open = int(std::count_if(tags.begin(), tags.begin() + columns,
                                       [](int tag) { return tag < CollapsedColumnTag; }));
    const int clientWidth = ValueListView->viewport()->width();
    for (int i = 0; i < columns; ++i)
        ValueListView->setColumnWidth(i, tags[i] < CollapsedColumnTag && open > 0 ? clientWidth / open : 0);
    if (FirmwareUpdateInformationPanel) {
        const int width = std::max(1, Sections[sFirmware].Panel->width() - 60);
        FirmwareUpdateInformationPanel->setGeometry(20, FirmwareUpdateInformationPanel->y(), width,
                                                    FirmwareUpdateInformationPanel->height());
        FirmwareupdateProgressBar->setGeometry(20, FirmwareupdateProgressBar->y(), width,
                                               FirmwareupdateProgressBar->height());
    }
    const int labelWidth = Sections[sBasic].ScrollBox->width() / 2;
    DeviceTypeLabel->setFixedWidth(std::max(labelWidth, 1));
    SmallDeviceImage->setFixedWidth(std::max(labelWidth, 1));
}

void TSDIDeviceFrame::DisplayPageControlChange(int index)
{
    FrameResize();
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
    if ((watched == ListViewExpandImage || watched == ListViewCollapseImage) &&
        event->type() == QEvent::MouseButtonRelease) {
        ListViewExpandImageClick();
        return true;
    }
    for (int i = 0; i < SectionCount; ++i) {
        TDeviceSection& s = Sections[i];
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
    if (tags.size() <= 3)
        return;
    const bool collapse = tags[3] < CollapsedColumnTag;
    for (int i = 3; i < tags.size(); ++i)
        tags[i] += collapse ? CollapsedColumnTag : -CollapsedColumnTag;
    SetColumnTags(ValueListView, tags);
    FrameResize();
    QCoreApplication::processEvents();
}

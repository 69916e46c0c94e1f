/*
 * Builds the sensor page and sets it up for each found device. The constructor lays out a title
 * strip, a fixed-width scrolling column of command sections and a tab control holding the value
 * list, chart and binary pages. InitDevice takes the device's type, identification and address,
 * reads its firmware version outside standard sensor mode, picks and parses a command file
 * (falling back to the built-in basic commands on a parse error) and builds the section panels and
 * binary commands from the model. It then applies the language and creates the chart page, whose
 * measurements call back into RunMeasurement, and the binary page. ApplyLanguage retranslates the
 * tabs, columns, chart and device label, and PQV-C calibration runs in its own modal dialog.
 */
#include "sensortool/ui/SDIDeviceFrame.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "sensortool/model/CommandFileChoice.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/BinaryParameterFrame.h"
#include "sensortool/ui/ChartingFrame.h"
#include "sensortool/ui/PQVCCalibrationFrame.h"
#include "sensortool/ui/SDI_MainForm.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// InitDevice refills the terminal history with this many empty strings.
constexpr int TerminalHistorySlots = 1024;
constexpr int ConductivityText = 712;
// The captions of the value list, chart and binary tabs, in that order.
constexpr int ValueTabText = 7300;

// No margins or spacing, so children fill their parent edge to edge.
QVBoxLayout* FillLayout(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
} // namespace

// The widgets are created before the Build* calls because those calls place their controls on
// them; BuildValueListControls, for one, uses ValueListView and ValueTabSheet. Tab captions stay
// empty until ApplyLanguage fills them.
TSDIDeviceFrame::TSDIDeviceFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SDIDeviceFrame"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* outer = FillLayout(this);
    TitleAndStatusPanel = new QFrame(this);
    TitleAndStatusPanel->setObjectName(QStringLiteral("TitleAndStatusPanel"));
    // At least 50 pixels; the device label's lines may need more.
    TitleAndStatusPanel->setMinimumHeight(50);
    auto* title = new QHBoxLayout(TitleAndStatusPanel);
    title->setContentsMargins(2, 2, 2, 2);
    SmallDeviceImage = new QLabel(TitleAndStatusPanel);
    SmallDeviceImage->setObjectName(QStringLiteral("SmallDeviceImage"));
    SmallDeviceImage->setFixedSize(60, 46);
    SmallDeviceImage->setScaledContents(true);
    DeviceTypeLabel = new QLabel(TitleAndStatusPanel);
    DeviceTypeLabel->setObjectName(QStringLiteral("DeviceTypeLabel"));
    title->addWidget(SmallDeviceImage);
    title->addWidget(DeviceTypeLabel, 1);
    outer->addWidget(TitleAndStatusPanel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(body, 1);
    MainPanelScrollBox = new QScrollArea(this);
    MainPanelScrollBox->setObjectName(QStringLiteral("MainPanelScrollBox"));
    MainPanelScrollBox->setFixedWidth(369);
    // The menu panel takes the column's width and the sections' heights;
    // the column scrolls when they are taller than the page.
    MainPanelScrollBox->setWidgetResizable(true);
    MainPanelScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MenuPanel = new QWidget;
    MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
    SpacerPanel = new QFrame(MenuPanel);
    SpacerPanel->setObjectName(QStringLiteral("SpacerPanel"));
    MainPanelScrollBox->setWidget(MenuPanel);
    body->addWidget(MainPanelScrollBox);

    ValuePanel = new QFrame(this);
    ValuePanel->setObjectName(QStringLiteral("ValuePanel"));
    auto* valueLayout = FillLayout(ValuePanel);
    DisplayPageControl = new QTabWidget(ValuePanel);
    DisplayPageControl->setObjectName(QStringLiteral("DisplayPageControl"));
    ValueTabSheet = new QWidget;
    ValueTabSheet->setObjectName(QStringLiteral("ValueTabSheet"));
    ValueListView = new QTreeWidget(ValueTabSheet);
    ValueListView->setObjectName(QStringLiteral("ValueListView"));
    ValueListView->setRootIsDecorated(false);
    ValueListView->header()->setStretchLastSection(false);
    // Placed by FrameResize, with the expand picture at the right edge.
    ListViewSpacerPanel = new QFrame(ValueTabSheet);
    ListViewSpacerPanel->setObjectName(QStringLiteral("ListViewSpacerPanel"));
    ListViewExpandImage = new QLabel(ValueTabSheet);
    ListViewExpandImage->setObjectName(QStringLiteral("ListViewExpandImage"));
    ListViewExpandImage->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(16, 16));
    ListViewExpandImage->resize(16, 16);
    ListViewCollapseImage = new QLabel(ValueTabSheet);
    ListViewCollapseImage->setObjectName(QStringLiteral("ListViewCollapseImage"));
    ListViewCollapseImage->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
    ListViewCollapseImage->resize(16, 16);
    // Both arrows start hidden, and their events pass through this frame's event filter.
    for (QLabel* picture : {ListViewExpandImage, ListViewCollapseImage}) {
        picture->hide();
        picture->installEventFilter(this);
    }
    ListViewSpacerPanel->hide();
    ChartTabSheet = new QWidget;
    ChartTabSheet->setObjectName(QStringLiteral("ChartTabSheet"));
    FillLayout(ChartTabSheet);
    BinaryTabSheet = new QWidget;
    BinaryTabSheet->setObjectName(QStringLiteral("BinaryTabSheet"));
    FillLayout(BinaryTabSheet);
    DisplayPageControl->addTab(ValueTabSheet, QString());
    DisplayPageControl->addTab(ChartTabSheet, QString());
    DisplayPageControl->addTab(BinaryTabSheet, QString());
    valueLayout->addWidget(DisplayPageControl, 1);
    DetailPanel = new QFrame(ValuePanel);
    DetailPanel->setObjectName(QStringLiteral("DetailPanel"));
    EmptyImage = new QLabel(DetailPanel);
    EmptyImage->setObjectName(QStringLiteral("EmptyImage"));
    EmptyImage->setAlignment(Qt::AlignCenter);
    FillLayout(DetailPanel)->addWidget(EmptyImage);
    valueLayout->addWidget(DetailPanel);
    body->addWidget(ValuePanel, 1);

    ServiceRequestTimer = new QTimer(this);
    ServiceRequestTimer->setObjectName(QStringLiteral("ServiceRequestTimer"));

    BuildSections();
    BuildValueListControls();
    BuildTerminalControls();
    BuildFirmwareControls();
    connect(DisplayPageControl, &QTabWidget::currentChanged, this,
            &TSDIDeviceFrame::DisplayPageControlChange);
}

TSDIDeviceFrame::~TSDIDeviceFrame() = default;

// The address and identification are set before the firmware read and label update, and the model
// is built before the panels, chart and binary pages. The tab control stays hidden while the page
// is rebuilt.
void TSDIDeviceFrame::InitDevice(const TFoundDevicesRecord& record)
{
    DisplayPageControl->hide();
    DisplayPageControl->setCurrentIndex(0);

    CommandFileVariant = record.CommandFileVariant;
    HistoryWriteIndex = HistoryBrowseIndex = 0;
    TerminalHistory = QStringList(TerminalHistorySlots, QString());
    TerminalBusy = false;

    DeviceType = record.DeviceType;
    Identification = record.IdentString;
    // An empty address falls back to "0".
    Address = record.Address.isEmpty() ? QStringLiteral("0") : record.Address;

    // In standard sensor mode no version or firmware is read. SDI12Version 0 also stops
    // RunMeasurement from requesting metadata.
    if (!StandardSensorMode) {
        DelayMs(250);
        SDI12Version = SDI12VersionFromIdentification(Identification);
        ReadFirmwareVersion();
    } else {
        SDI12Version = 0;
    }

    UpdateDeviceLabel();
    LoadDevicePicture();

    // An empty command text leaves the sections unbuilt, but the label, language and pages are
    // still set up.
    const QByteArray text = ChooseCommandFile();
    if (!text.isEmpty()) {
        BuildModel(text);
        const std::pair<TSectionId, TCommandGroup*> built[] = {{sBasic, Model.Basic.get()},
                                                               {sExtended, Model.Extended.get()},
                                                               {sCalibration, Model.Calibration.get()},
                                                               {sFirmware, Model.Firmware.get()},
                                                               {sService, Model.Service.get()}};
        for (const auto& [id, group] : built) {
            if (group)
                BuildCommandPanels(Sections[id], group);
        }
        // The extended and firmware panels are shown only when their groups exist, calibration
        // follows its group, the terminal panel is shown and the service panel starts hidden.
        if (Model.Extended)
            Sections[sExtended].Panel->show();
        Sections[sCalibration].Panel->setVisible(bool(Model.Calibration));
        if (Model.Firmware) {
            Sections[sFirmware].Panel->show();
            if (SDI12Mode && connection_ && connection_->ConnectionType == 2)
                Sections[sFirmware].Button->setEnabled(false);
        }
        Sections[sTerminal].Panel->show();
        Sections[sService].Panel->hide();
        BinaryRowTop = 20;
        BuildBinaryCommands();
    }

    FrameResize();
    ApplyLanguage();
    CollapseAllSections();

    CreateChartPage();
    CreateBinaryPage();
    if (mainForm_)
        mainForm_->EnableAllMenus();

    DisplayPageControl->setCurrentWidget(ValueTabSheet);
    DisplayPageControl->setTabVisible(DisplayPageControl->indexOf(ChartTabSheet), true);
    // The chart tab is shown and the binary tab hidden; BinaryCommandButtonClick later renames the
    // current tab.
    DisplayPageControl->setTabVisible(DisplayPageControl->indexOf(BinaryTabSheet), false);
    DisplayPageControl->show();
    MainPanelScrollBox->show();
    StackSectionPanels();
}

// On a parse error the user sees the source and Model.Error. The model is then rebuilt from the
// built-in basic command resource, whose name replaces commandSource_.
void TSDIDeviceFrame::BuildModel(const QByteArray& text)
{
    if (BuildCommandModel(StripCommentLines(text), Model))
        return;
    ShowTranslatedMessageDialog(
        QStringLiteral("Error in command file %1: %2").arg(commandSource_, Model.Error), mtError, mbOK);
    Model = TCommandModel();
    commandSource_ = QLatin1String(BasicCommandResource);
    BuildCommandModel(StripCommentLines(LoadCommandResource(commandSource_)), Model);
}

// Records where the text came from: commandSource_ names it in error messages, and
// FromOverrideFile makes the next label update mark the tab.
QByteArray TSDIDeviceFrame::ChooseCommandFile()
{
    TCommandFileChoice choice = ::ChooseCommandFile(DeviceType, CommandFileVariant, FirmwareText);
    FromOverrideFile = choice.FromOverrideFile;
    commandSource_ = choice.Source;
    return choice.Text;
}

// A failed read or a missing connection clears the firmware text; the label is refreshed either
// way.
void TSDIDeviceFrame::ReadFirmwareVersion()
{
    QByteArray answer;
    if (connection_ && connection_->SendSDICommand("OOV", answer, Address.toLatin1()))
        FirmwareText = QString::fromLatin1(answer);
    else
        FirmwareText.clear();
    UpdateDeviceLabel();
}

void TSDIDeviceFrame::UpdateDeviceLabel()
{
    DeviceTypeLabel->setText(DeviceLabelCaption(DeviceType, Identification, Address, FirmwareText,
                                                SDI12Version, CommandFileVariant));
    if (!FromOverrideFile)
        return;
    FromOverrideFile = false;
    // The page sits in a tab sheet of the main window's tab control.
    for (QWidget* w = this; w && w->parentWidget(); w = w->parentWidget()) {
        // A QTabWidget keeps its pages in an internal stacked widget, so the tab control is the
        // page's grandparent; the walk climbs until some ancestor is such a page. The star is
        // added only once, because FromOverrideFile was cleared above.
        auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
        const int index = tabs ? tabs->indexOf(w) : -1;
        if (index >= 0) {
            tabs->setTabText(index, u'*' + tabs->tabText(index));
            return;
        }
    }
}

// The same picture fills both the large empty-state image and the small title image.
void TSDIDeviceFrame::LoadDevicePicture()
{
    picture_ = LoadPictureResource(DevicePictureName(DeviceType));
    const QPixmap pixmap = QPixmap::fromImage(picture_);
    EmptyImage->setPixmap(pixmap);
    EmptyImage->show();
    SmallDeviceImage->setPixmap(pixmap);
    SmallDeviceImage->show();
}

// Tab i takes text ValueTabText + i, so the binary tab uses ValueTabText + 2. The device label is
// rebuilt last.
void TSDIDeviceFrame::ApplyLanguage()
{
    TranslateComponentTexts(this);
    for (int i = 0; i < DisplayPageControl->count(); ++i)
        DisplayPageControl->setTabText(i, GetLanguageText(ValueTabText + i));
    FitCommandColumns();
    TranslateListViewColumns(ValueListView);
    if (ChartPage)
        ChartPage->UpdateChartLanguage();
    UpdateDeviceLabel();
}

// Created once; later calls return at once. Only basic measurement rows whose first Get
// subcommand's prefix is not "V" go onto the chart, and its measurements run through
// RunMeasurement with the flags the chart passes.
void TSDIDeviceFrame::CreateChartPage()
{
    if (ChartPage)
        return;
    ChartPage = new TChartingFrame(ChartTabSheet);
    ChartTabSheet->layout()->addWidget(ChartPage);
    ChartPage->InitChart(Address);
    if (Model.Basic) {
        for (const auto& command : Model.Basic->Commands) {
            if (command->CommandType == ctMeasurement && !command->GetCommands.empty() &&
                command->GetCommands.front()->Prefix != "V")
                ChartPage->AddCommand(command.get());
        }
    }
    ChartPage->SetMeasureCallback(
        [this](TSubCommand* sub, quint8 commandType, bool withMetadata, bool showInList) {
            return RunMeasurement(sub, commandType, withMetadata, showInList);
        });
    ChartPage->SetPictureCallback([this] { return GetDevicePicture(); });
    ChartPage->SensorTypeName = DeviceType;
    DisplayPageControl->setTabVisible(DisplayPageControl->indexOf(ChartTabSheet), true);
}

// Created once. It shares the page's connection and takes only the binary groups whose SectionKind
// is one of the four listed. Both calibration export buttons start disabled.
void TSDIDeviceFrame::CreateBinaryPage()
{
    if (BinaryPage)
        return;
    BinaryPage = new TBinaryParameterFrame(BinaryTabSheet);
    BinaryTabSheet->layout()->addWidget(BinaryPage);
    BinaryPage->SetConnection(connection_);
    BinaryPage->ResetGrid();
    for (const auto& group : Model.BinaryGroups) {
        const quint8 kind = group->SectionKind;
        if (kind == 4 || kind == 5 || kind == 8 || kind == 9)
            BinaryPage->AddBinaryCmdGroup(group.get());
    }
    BinaryPage->BinaryCalibrationExportToASCIIButton->setEnabled(false);
    BinaryPage->BinaryCalibrationExportButton->setEnabled(false);
}

void TSDIDeviceFrame::ForwardKeyToChart(int key, Qt::KeyboardModifiers shift)
{
    if (ChartFrameForKeys)
        ChartFrameForKeys->HandleChartKey(key, shift);
}

// The log callback captures the main form pointer at bind time and drops the text when that
// pointer is null.
void TSDIDeviceFrame::BindConnectionStatusCallback()
{
    if (!connection_)
        return;
    TSDI_MainForm* form = mainForm_;
    connection_->SetLogTarget([form](const QString& text) {
        if (form)
            form->ShowStatusText(text);
    });
}

// Runs only when the type or the identification is "PQV-C". The modal dialog owns the frame; its
// minimum width is the larger of 650 and the frame's size hint, so a hint of 720 gives a 720
// minimum and a 900 starting width. It is centred on the primary screen when one exists.
void TSDIDeviceFrame::StartCalibrationButtonClick()
{
    if (DeviceType != u"PQV-C" && Identification != u"PQV-C")
        return;
    QDialog window(mainForm_ ? static_cast<QWidget*>(mainForm_) : this);
    window.setWindowTitle(QStringLiteral("PQV-C ") + GetLanguageText(ConductivityText));
    auto* frame = new TPQVCCalibrationFrame(&window);
    FillLayout(&window)->addWidget(frame);
    frame->InitializeCalibrationFrame(connection_, Address);
    // Wider where the step buttons' captions need it.
    const int minimumWidth = std::max(650, frame->minimumSizeHint().width());
    window.setMinimumSize(minimumWidth, 350);
    window.resize(std::max(900, minimumWidth), 400);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - window.rect().center());
    window.exec();
}

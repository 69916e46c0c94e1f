/*
 * Builds two dialogs in code. One is a read-only table of virtual terminals and sensors, refilled
 * from a caller-owned list each time it is shown, with a button that copies the table to the
 * clipboard. The other is a yes/no confirmation whose check box enables a date and time picker for
 * a later start. Each show resets the pickers to the current time and translates the texts again.
 */
#include "app/SmallDialogs.h"

#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Null until assigned; the dialog object is reused for every confirmation.
TConfirmCommandForm* ConfirmCommandForm = nullptr;

// ---- virtual terminals and sensors ----

TFrmPrtVirtTermSs::TFrmPrtVirtTermSs(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmPrtVirtTermSs");
    setMinimumSize(600, 400);
    auto* layout = new QVBoxLayout(this);
    ListViewVirtTermSs = new QTreeWidget(this);
    ListViewVirtTermSs->setObjectName("ListViewVirtTermSs");
    ListViewVirtTermSs->setRootIsDecorated(false);
    ListViewVirtTermSs->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewVirtTermSs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetListGridLines(ListViewVirtTermSs, TListGridLines::Box);
    ListViewVirtTermSs->setHeaderLabels({QStringLiteral("Number"),
                                         QStringLiteral("Virtual Terminal in channel:"),
                                         QStringLiteral("Virtual Sensor in channel:")});
    ListViewVirtTermSs->setColumnWidth(0, 70);
    ListViewVirtTermSs->setColumnWidth(1, 240);
    ListViewVirtTermSs->setColumnWidth(2, 250);
    layout->addWidget(ListViewVirtTermSs);
    ButServiceSaveToFile = new QPushButton(QStringLiteral("Copy table to Clipboard"), this);
    ButServiceSaveToFile->setObjectName("ButServiceSaveToFile");
    layout->addWidget(ButServiceSaveToFile, 0, Qt::AlignRight);
    // Copies the table to the clipboard.
    connect(ButServiceSaveToFile, &QPushButton::clicked, this, [this] { ButServiceSaveToFileClick(); });
    // Translated after all widgets exist; the title set next replaces any translated title.
    LangTranslateForm(this);
    setWindowTitle(QString::fromLatin1(DeviceFamilyName(false)));
}

void TFrmPrtVirtTermSs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refilled at every show, so changes made to the list between showings appear.
    FillList();
}

void TFrmPrtVirtTermSs::FillList()
{
    ListViewVirtTermSs->clear();
    // A null list leaves the table empty.
    if (!ViTermSsResultLst)
        return;
    const TAnsiStringList& lines = *ViTermSsResultLst;
    // Drops one trailing separator: "1 / 2 / " becomes "1 / 2".
    auto column = [](QByteArray text) {
        if (text.endsWith(" / "))
            text.chop(3);
        return QString::fromLatin1(text);
    };
    for (int k = 0; 2 * k < lines.Count() - 1; ++k) {
        const QByteArray terminal = lines.Strings(2 * k), sensor = lines.Strings(2 * k + 1);
        // Skipped pairs still use up their number, so the labels can have gaps. Labels are
        // zero-padded to three digits: k = 0 gives "V001".
        if (terminal.isEmpty() && sensor.isEmpty())
            continue;
        new QTreeWidgetItem(ListViewVirtTermSs, {QStringLiteral("V%1").arg(k + 1, 3, 10, QLatin1Char('0')),
                                                 column(terminal), column(sensor)});
    }
}

void TFrmPrtVirtTermSs::ButServiceSaveToFileClick()
{
    QString text;
    for (int i = 0; i < ListViewVirtTermSs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListViewVirtTermSs->topLevelItem(i);
        if (row->text(0).isEmpty())
            continue;
        // Tabs between columns and CRLF line ends let a spreadsheet paste it as cells.
        text += row->text(0) + u'\t' + row->text(1) + u'\t' + row->text(2) + QStringLiteral("\r\n");
    }
    // With an empty table nothing is copied and no message appears.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    MessageDlgLang(QStringLiteral("Copied to clipboard! (formatted for EXCEL)"), mtInformation, mbOK, 0);
}

// ---- confirmation ----

TConfirmCommandForm::TConfirmCommandForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("ConfirmCommandForm");
    // Tag 2400 also supplies the window title in showEvent.
    SetLangTag(this, 2400);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    StartDateCheckBox = new QCheckBox(QStringLiteral("Activate command(s) at a later time"), this);
    StartDateCheckBox->setObjectName("StartDateCheckBox");
    SetLangTag(StartDateCheckBox, 2591);
    layout->addWidget(StartDateCheckBox);
    auto* pickers = new QHBoxLayout;
    DatePicker = new QDateEdit(this);
    DatePicker->setObjectName("DatePicker");
    DatePicker->setCalendarPopup(true);
    TimePicker = new QTimeEdit(this);
    TimePicker->setObjectName("TimePicker");
    TimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    pickers->addWidget(DatePicker);
    pickers->addWidget(TimePicker);
    layout->addLayout(pickers);
    // The pickers start disabled, and only the check box's toggled handler enables them.
    DatePicker->setEnabled(false);
    TimePicker->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    YesButton = new QPushButton(QStringLiteral("Yes"), this);
    YesButton->setObjectName("YesButton");
    SetLangTag(YesButton, 1030);
    NoButton = new QPushButton(QStringLiteral("No"), this);
    NoButton->setObjectName("NoButton");
    SetLangTag(NoButton, 1031);
    buttons->addStretch();
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);
    layout->addLayout(buttons);
    connect(StartDateCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        DatePicker->setEnabled(on);
        TimePicker->setEnabled(on);
    });
    // The value given to done() becomes the result of exec(), mrYes or mrNo.
    connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TConfirmCommandForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reset to now at every show, even when the check box is still on from the previous use.
    const QDateTime now = QDateTime::currentDateTime();
    DatePicker->setDate(now.date());
    TimePicker->setTime(now.time());
    LangTranslateForm(this);
    // Set after translating, so this text is the title shown.
    setWindowTitle(LangText(2400));
}

/*
 * Builds the picker for which channels the station description exports: all channels, those one IP
 * transmission sends, or a hand-picked set, shown as a checkable channel list. Choosing all fills
 * the list from AllChannels with every item checked. Choosing a transmission checks the channels
 * it sends, and any check the user makes switches to the hand-picked mode. settingChecks_ keeps
 * programmatic check changes from counting as user clicks. ButOKClick turns the checked items into
 * ChannelsSelected and the chosen transmission into SelectedExportTransmission.
 */
#include "data/ExportSelectorWindow.h"

#include "app/FrmLPBase.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/DocumentServices.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

TExportSelectorWindow::TExportSelectorWindow(QWidget* owner) : TFrmExportSelector(owner)
{
    // Names the widget and, for a nonzero tag, tags it for translation; tag 0 leaves the caption
    // as written.
    auto named = [](QWidget* w, const char* name, int tag) {
        w->setObjectName(QLatin1String(name));
        if (tag)
            SetLangTag(w, tag);
    };
    RadioButExportAll = new QRadioButton(QStringLiteral("All channels"), this);
    named(RadioButExportAll, "RadioButExportAll", 6054);
    RadioButExportTransmission = new QRadioButton(QStringLiteral("Transmission"), this);
    named(RadioButExportTransmission, "RadioButExportTransmission", 6808);
    LstBoxExportTransmissions = new QListWidget(this);
    named(LstBoxExportTransmissions, "LstBoxExportTransmissions", 0);
    RadioButExportSelective = new QRadioButton(QStringLiteral("Select channels"), this);
    named(RadioButExportSelective, "RadioButExportSelective", 2219);
    ChkLstBoxChanSelected = new QListWidget(this);
    named(ChkLstBoxChanSelected, "ChkLstBoxChanSelected", 0);
    ButAllChannnels = new QPushButton(QStringLiteral("All channels"), this);
    named(ButAllChannnels, "ButAllChannnels", 6054);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    named(ButOK, "ButOK", 46);
    ButCancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(ButCancel, "ButCancel", 47);
    ButCancel->setVisible(false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(RadioButExportAll);
    column->addWidget(RadioButExportTransmission);
    // Stretch factors 1 and 3 give the channel list three times the transmission list's share of
    // spare height.
    column->addWidget(LstBoxExportTransmissions, 1);
    column->addWidget(RadioButExportSelective);
    column->addWidget(ChkLstBoxChanSelected, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButAllChannnels);
    buttons->addStretch(1);
    buttons->addWidget(ButOK);
    buttons->addWidget(ButCancel);
    column->addLayout(buttons);
    resize(420, 480);
    // Enter takes the choice shown, whichever control has the focus.
    SetEnterButton(this, ButOK);

    LangTranslateForm(this);
    setWindowTitle(LangText(180) + QStringLiteral(" Solvyn 3 (XML) - ") + LangText(2266));

    // Built once, as number, " / " and name; CheckedChannels and LstBoxExportTransmissionsClick
    // later take the first four characters of each entry as the channel number.
    if (FuncTreeItems)
        for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
            if (auto* k = dynamic_cast<TKanalFunc*>(StoredBlockOf(n)))
                AllChannels << FromAnsi(k->Nr + " / " + k->Name.trimmed());
    // Blank names are skipped; with none left the transmission choice is disabled below.
    for (const QByteArray& name : SplitTextLines(IPTransmissionNames))
        if (!name.isEmpty())
            LstBoxExportTransmissions->addItem(FromAnsi(name));
    RadioButExportTransmission->setEnabled(LstBoxExportTransmissions->count() > 0);
    // The list is enabled only while its radio button is checked, and no transmission counts as
    // chosen until OK.
    LstBoxExportTransmissions->setEnabled(false);
    SelectedExportTransmission.clear();

    // toggled fires both for the button turned off and for the one turned on, so each handler
    // checks isChecked itself.
    connect(RadioButExportAll, &QRadioButton::toggled, this, [this] { RadioButExportAllClick(); });
    connect(RadioButExportTransmission, &QRadioButton::toggled, this,
            [this] { RadioButExportTransmissionClick(); });
    connect(RadioButExportSelective, &QRadioButton::toggled, this,
            [this] { RadioButExportSelectiveClick(); });
    connect(LstBoxExportTransmissions, &QListWidget::itemClicked, this,
            [this] { LstBoxExportTransmissionsClick(); });
    // itemChanged also fires for setCheckState calls, so programmatic changes are filtered out by
    // settingChecks_.
    connect(ChkLstBoxChanSelected, &QListWidget::itemChanged, this, [this] {
        if (!settingChecks_)
            ChkLstBoxChanSelectedClickCheck();
    });
    connect(ButAllChannnels, &QPushButton::clicked, this, [this] { ButAllChannnelsClick(); });
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportSelectorWindow::setAllChecks(bool on)
{
    // The flag keeps these changes from switching to hand-picked mode through itemChanged.
    settingChecks_ = true;
    for (int i = 0; i < ChkLstBoxChanSelected->count(); ++i)
        ChkLstBoxChanSelected->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    settingChecks_ = false;
}

void TExportSelectorWindow::RadioButExportAllClick()
{
    // Every toggle first brings the transmission list's enabled state up to date; only when All is
    // now checked is the check list rebuilt.
    RadioButExportTransmissionClick();
    if (!RadioButExportAll->isChecked())
        return;
    settingChecks_ = true;
    // This is the only place that adds items to the check list, and every item gets the checkable
    // flag here.
    ChkLstBoxChanSelected->clear();
    for (const QString& channel : AllChannels) {
        auto* item = new QListWidgetItem(channel, ChkLstBoxChanSelected);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    settingChecks_ = false;
}

void TExportSelectorWindow::RadioButExportTransmissionClick()
{
    const bool on = RadioButExportTransmission->isChecked();
    LstBoxExportTransmissions->setEnabled(on);
    // Leaving transmission mode only disables the list; entering it picks the first transmission
    // and checks its channels at once.
    if (!on || LstBoxExportTransmissions->count() == 0)
        return;
    LstBoxExportTransmissions->setCurrentRow(0);
    LstBoxExportTransmissionsClick();
}

void TExportSelectorWindow::RadioButExportSelectiveClick()
{
    RadioButExportTransmissionClick();
}

void TExportSelectorWindow::LstBoxExportTransmissionsClick()
{
    // Unchecks everything first, so only the chosen transmission's channels end up checked; with
    // no current row or no tree all stay unchecked.
    setAllChecks(false);
    const QListWidgetItem* chosen = LstBoxExportTransmissions->currentItem();
    if (!chosen || !FuncTreeItems)
        return;
    const QByteArray name = ToAnsi(chosen->text());
    TTreeNode* n = FuncTreeItems->GetFirstNode();
    // A node without data counts as type 0, which ends the scans below.
    auto typ = [](TTreeNode* node) { return node && node->Data() ? node->Data()->TypNr : 0; };
    // Skips nodes up to the first IP transmission or channel; the transmissions are read as the
    // run of IP transmission nodes from there, stopping at the first node of another type.
    while (n && typ(n) != TypIPTransmission && typ(n) != TypChannel)
        n = n->GetNext();
    for (; n && typ(n) == TypIPTransmission; n = n->GetNext()) {
        const TTransmissionChannels t = TransmissionChannelsOf(*n->Data());
        if (t.Name != name)
            continue;
        QSet<QString> numbers;
        // Channels is read in groups of four characters: "00010005" gives {"0001", "0005"}, so
        // items "0001 / ..." and "0005 / ..." are checked; a trailing group shorter than four is
        // ignored.
        for (int i = 0; i + 4 <= t.Channels.size(); i += 4)
            numbers.insert(FromAnsi(t.Channels.mid(i, 4)));
        settingChecks_ = true;
        for (int i = 0; i < ChkLstBoxChanSelected->count(); ++i) {
            QListWidgetItem* item = ChkLstBoxChanSelected->item(i);
            if (numbers.contains(item->text().left(4)))
                item->setCheckState(Qt::Checked);
        }
        settingChecks_ = false;
        // Only the first transmission with that name is used.
        break;
    }
}

void TExportSelectorWindow::ChkLstBoxChanSelectedClickCheck()
{
    // Any user check or uncheck switches to hand-picked mode; when it is already checked nothing
    // further happens.
    RadioButExportSelective->setChecked(true);
}

void TExportSelectorWindow::ButAllChannnelsClick()
{
    // Hand-picked mode is set first; the radio toggles it causes neither rebuild nor uncheck the
    // list, so the checks set below stand.
    RadioButExportSelective->setChecked(true);
    bool allChecked = true;
    for (int i = 0; i < ChkLstBoxChanSelected->count(); ++i)
        allChecked = allChecked && ChkLstBoxChanSelected->item(i)->checkState() == Qt::Checked;
    // Toggles the whole list: all checked gives all unchecked, otherwise all become checked; an
    // empty list stays empty.
    setAllChecks(!allChecked);
}

QStringList TExportSelectorWindow::CheckedChannels() const
{
    QStringList out;
    for (int i = 0; i < ChkLstBoxChanSelected->count(); ++i)
        if (ChkLstBoxChanSelected->item(i)->checkState() == Qt::Checked)
            out << ChkLstBoxChanSelected->item(i)->text().left(4);
    return out;
}

void TExportSelectorWindow::ButOKClick()
{
    // Holds the numbers of the checked items whatever mode is chosen.
    ChannelsSelected = std::make_unique<TAnsiStringList>();
    for (const QString& nr : CheckedChannels())
        ChannelsSelected->Add(ToAnsi(nr));
    const QListWidgetItem* chosen = LstBoxExportTransmissions->currentItem();
    // The transmission name is kept only in transmission mode with a current row, otherwise it is
    // empty.
    SelectedExportTransmission =
        RadioButExportTransmission->isChecked() && chosen ? ToAnsi(chosen->text()) : QByteArray();
    accept();
}

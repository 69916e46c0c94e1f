/*
 * Builds the time-synchronisation page and moves its three server addresses between the page and
 * the block. The constructor lays out the SNTP box, three rows of address edit, fixed port label
 * and "?" button, a hint, and below them a list of time servers with a pool link, and connects
 * each control to a rule. A "?" opens or closes the list and is remembered in ButMerker, so a
 * double-click on a server line fills that row's edit and reports the change. ShowMore fills the
 * edits from the block through the ServerAdr member pointers, and TakeMore writes them back.
 */
#include "blocks/station/FrameSysTSync.h"

#include "blocks/station/shared/IPListPage.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int Width = 560;
constexpr int ListTop = 190;
// Built, the group box is ListTop + ListHeight + 40 = 430 high; the constructor then shrinks it to
// the short height.
constexpr int ListHeight = 200;

// Row i of the page maps to the block's address field i, so ShowMore and TakeMore can loop over
// the rows.
QByteArray TSystemTSyncFunc::*const ServerAdr[3] = {
    &TSystemTSyncFunc::NTPServerAdr1, &TSystemTSyncFunc::NTPServerAdr2, &TSystemTSyncFunc::NTPServerAdr3};

// Server lines of the pick list begin with three blanks; a double-click on any other line does
// nothing.
bool isServerLine(const QString& line)
{
    return line.startsWith(QLatin1String("   "));
}

} // namespace

const TFrameClassInfo FrameSysTSyncClass = {"TFrameSysTSync", &NewStationPage<TFrameSysTSync>};

TFrameSysTSync::TFrameSysTSync(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysTSync");
    const QString caption = LangText(6743);
    GrpBoxSysTSync = MakeControl<QGroupBox>(this, "GrpBoxSysTSync", 0, 0, Width, ListTop + ListHeight + 40);
    // The title is the caption's text before its first "(", trimmed, with a blank on each side; a
    // caption without "(" is used whole, since left(-1) returns the whole string.
    GrpBoxSysTSync->setTitle(u' ' + caption.left(caption.indexOf(u'(')).trimmed() + u' ');
    QWidget* g = GrpBoxSysTSync;
    ChkBoxNTPAktiv =
        MakeLangCheckBox(g, "ChkBoxNTPAktiv", 10, 22, 500, 0, QStringLiteral("SNTP  ") + LangText(6743));
    for (int i = 0; i < 3; ++i) {
        // Rows sit at 55, 85 and 115, their labels 2 pixels lower, and their object names end in 1
        // to 3.
        const int y = 55 + 30 * i;
        const QByteArray n = QByteArray::number(i + 1);
        LblNTPServer[i] = MakeLangLabel(g, ("LblNTPServer" + n).constData(), 30, y + 2, 130, 0,
                                        LangText(6850) + u' ' + QString::number(i + 1));
        EditNTPServerAdr[i] =
            MakeLineEdit(g, ("EditNTPServerAdr" + n).constData(), 165, y, 300, NTPServerAdrWidth);
        LblNTPPort[i] =
            MakeLangLabel(g, ("LblNTPPort" + n).constData(), 468, y + 2, 40, 0, QStringLiteral(": 123"));
        ButNTPServer[i] = MakeControl<QPushButton>(g, ("ButNTPServer" + n).constData(), 512, y, 25, 22);
        ButNTPServer[i]->setText(QStringLiteral("?"));
        // The row is captured by value, so each button reports its own row.
        connect(ButNTPServer[i], &QPushButton::clicked, this, [this, i] { ButNTPServerClick(i); });
        connect(EditNTPServerAdr[i], &QLineEdit::textChanged, this, [this] { ApplyHintRule(); });
    }
    LblNTPHint = MakeLangLabel(g, "LblNTPHint", 30, 148, 500, 0,
                               LangText(845) + QStringLiteral(" (") + LangText(131) + QStringLiteral(")!  ") +
                                   LangText(6612));
    ListBoxNTPServers = MakeControl<QListWidget>(g, "ListBoxNTPServers", 165, ListTop, 300, ListHeight);
    ListBoxNTPServers->addItems(TimeServerPickList());
    LblNTPPoolLink = MakeLangLabel(g, "LblNTPPoolLink", 165, ListTop + ListHeight + 2, 300, 0,
                                   QStringLiteral("<a href=\"%1\">%1</a>").arg(TimeServerPoolUrl()));
    LblNTPPoolLink->setTextFormat(Qt::RichText);
    connect(LblNTPPoolLink, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    connect(ListBoxNTPServers, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListBoxNTPServersDblClick(ListBoxNTPServers->row(item)); });
    connect(ChkBoxNTPAktiv, &QCheckBox::toggled, this, [this] { ApplyNTPRule(); });

    // Only what stands above the pool link shows until a "?" opens the list.
    shortHeight_ = ListTop - 10;
    // Needs shortHeight_ set first; with it still 0 the page and box would shrink to nothing.
    ClosePickList();
    ConnectPageProtocol();
    // Brings the rows, buttons and hint into line with the box's state at construction.
    ApplyNTPRule();
}

bool TFrameSysTSync::PickListShown() const
{
    return !ListBoxNTPServers->isHidden();
}

void TFrameSysTSync::ClosePickList()
{
    SetShown({ListBoxNTPServers, LblNTPPoolLink}, false);
    resize(Width, shortHeight_);
    GrpBoxSysTSync->resize(Width, shortHeight_);
}

void TFrameSysTSync::ButNTPServerClick(int index)
{
    // Remembered even when this click closes the list.
    ButMerker = ButNTPServer[index];
    // A click on any "?" while the list is open closes it, whichever row opened it.
    if (PickListShown()) {
        ClosePickList();
        return;
    }
    SetShown({ListBoxNTPServers, LblNTPPoolLink}, true);
    // The open height is 190 + 200 + 10 + the link label's height.
    const int h = ListTop + ListHeight + 10 + LblNTPPoolLink->height();
    GrpBoxSysTSync->resize(Width, h);
    resize(Width, h);
}

void TFrameSysTSync::ListBoxNTPServersDblClick(int row)
{
    QListWidgetItem* item = ListBoxNTPServers->item(row);
    // A row with no item, or a line that is no server line, leaves the list open and ButMerker
    // set.
    if (!item || !isServerLine(item->text()))
        return;
    // Only the row whose "?" opened the list takes the address; with ButMerker null no row does,
    // but the list still closes.
    for (int i = 0; i < 3; ++i)
        if (ButMerker == ButNTPServer[i]) {
            EditNTPServerAdr[i]->setText(item->text().trimmed());
            PageAnyParameterChange(EditNTPServerAdr[i]);
        }
    ButMerker = nullptr;
    ClosePickList();
}

void TFrameSysTSync::ApplyNTPRule()
{
    const bool on = ChkBoxNTPAktiv->isChecked();
    for (int i = 0; i < 3; ++i) {
        SetEnabled({LblNTPServer[i], EditNTPServerAdr[i], LblNTPPort[i]}, on);
        // The "?" buttons are hidden rather than disabled.
        ButNTPServer[i]->setVisible(on);
    }
    if (!on) {
        ButMerker = nullptr;
        ClosePickList();
    }
    ApplyHintRule();
}

void TFrameSysTSync::ApplyHintRule()
{
    bool any = false;
    for (QLineEdit* e : EditNTPServerAdr)
        any = any || !e->text().isEmpty();
    LblNTPHint->setVisible(ChkBoxNTPAktiv->isChecked() && any);
}

void TSystemTSyncFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysTSync&>(page);
    for (int i = 0; i < 3; ++i)
        f.EditNTPServerAdr[i]->setText(FromAnsi(this->*ServerAdr[i]));
    f.ApplyNTPRule();
    // Closes the list as well when the block's own SNTP field is anything but 1, whatever the box
    // shows.
    if (NTPAktiv != 1)
        f.ClosePickList();
}

void TSystemTSyncFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysTSync&>(page);
    for (int i = 0; i < 3; ++i) {
        QByteArray& adr = this->*ServerAdr[i];
        const QByteArray shown = TrimBytes(ToAnsi(f.EditNTPServerAdr[i]->text()));
        // An address read longer than the edit holds stays as read until
        // the user changes it; it is cut when it is written.
        if (adr.size() > NTPServerAdrWidth && shown == TrimBytes(adr.left(NTPServerAdrWidth)))
            continue;
        // Every other address, an over-long one the user changed among them, takes the edit's
        // trimmed text.
        adr = shown;
    }
}

/*
 * Builds the tool's small fixed-size dialogs: a language choice, an info window and a wait window
 * with a countdown. On X11 it also limits their frames to a title and border that offer only the
 * move function. RemoveSystemButtons sets the Qt frame flags and attaches one TMotifMoveOnly
 * filter per window, and that filter rewrites the _MOTIF_WM_HINTS property on every Show, after Qt
 * has written its own hints. SystemButtonFunctions reads the functions part of that property back.
 * TWaitForm recomputes its fixed size whenever one of its texts changes, and its timer counts
 * count_ down once per interval until it reaches zero.
 */
#include "sensortool/ui/SmallForms.h"

#include "common/FileVersionInfo.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {
// Motif hint bits (flags, functions, decorations) as window managers read them.
constexpr quint32 MotifHintFunctions = 1;
constexpr quint32 MotifHintDecorations = 2;
constexpr quint32 MotifFunctionMove = 4;
constexpr quint32 MotifDecorBorder = 2;
constexpr quint32 MotifDecorTitle = 8;

// The atom is interned with only_if_exists set to 0, so the server creates it if it is missing.
// XCB_ATOM_NONE comes back only when no reply arrives, and the reply that xcb allocates is freed
// here, null included.
xcb_atom_t MotifHintsAtom(xcb_connection_t* connection)
{
    // sizeof(name) - 1 leaves the terminating NUL out of the length sent to the server.
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Null when there is no application or the platform is not X11, and both callers below then return
// without touching any window.
xcb_connection_t* X11Connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Qt writes the window's hints when it creates the native window; ours go
// on top of them each time the window is shown.
class TMotifMoveOnly final : public QObject
{
public:
    // Parenting to the window ties the filter's lifetime to it.
    explicit TMotifMoveOnly(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            Write();
        // The filter always answers false, so the Show event still reaches the window as usual.
        return false;
    }

private:
    void Write()
    {
        xcb_connection_t* connection = X11Connection();
        // Without a native window handle there is nothing to write to, so the hints wait for a
        // later Show.
        if (!connection || !window_->windowHandle())
            return;
        const xcb_atom_t atom = MotifHintsAtom(connection);
        if (atom == XCB_ATOM_NONE)
            return;
        // Five 32-bit values: flags saying functions and decorations are given, a functions mask
        // allowing move only, decorations of border and title, and two unused zeros.
        const quint32 hints[5] = {MotifHintFunctions | MotifHintDecorations, MotifFunctionMove,
                                  MotifDecorBorder | MotifDecorTitle, 0, 0};
        // The atom serves as both property name and type, in 32-bit format with five items. The
        // flush sends the request at once because no reply is awaited.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window_->winId()), atom, atom, 32,
                            5, hints);
        xcb_flush(connection);
    }

    QWidget* window_;
};

// Fixed-size dialog without system menu or close box.
void MakeFixedDialog(QDialog* d, int width, int height)
{
    // The frame loses its system menu and close box through Qt flags and, on X11, the Motif hints.
    RemoveSystemButtons(d);
    d->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    d->setFixedSize(width, height);
}

QLabel* TitleLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName("TitlePanel");
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumHeight(32);
    return l;
}

const char* const licenseNote =
    "Licensing Information: This program uses the libraries libusb (0.1) and libftdi1. "
    "The use of these libraries is covered by the GNU Lesser General Public License (LGPL), version 2.1. "
    "libusb: https://sourceforge.net/projects/libusb/ - "
    "libftdi1: https://www.intra2net.com/en/developer/libftdi/ - "
    "LGPL 2.1: https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html";
} // namespace

void RemoveSystemButtons(QWidget* window)
{
    // These flags replace any earlier ones, leaving a dialog frame with only a title hint. The
    // findChild check keeps repeated calls to a single filter per window.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!window->findChild<TMotifMoveOnly*>(QString(), Qt::FindDirectChildrenOnly))
        new TMotifMoveOnly(window);
}

// Returns the Motif functions mask now on the window. The result is -1 without X11 or a native
// window, without a reply, or when the property holds fewer than two values. After the filter has
// run, for example, it returns 4 (move only).
long SystemButtonFunctions(QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window->windowHandle())
        return -1;
    const xcb_atom_t atom = MotifHintsAtom(connection);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window->winId()), atom, atom, 0, 5),
        nullptr);
    long functions = -1;
    // The value length is in bytes, so 8 bytes means two 32-bit values are present.
    if (reply && xcb_get_property_value_length(reply) >= int(2 * sizeof(quint32))) {
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
        // values[1] counts only when the flags word marks the functions field as given.
        functions = (values[0] & MotifHintFunctions) ? long(values[1]) : 1L; // no functions hint: all
    }
    free(reply);
    return functions;
}

TLanguageSelectionForm::TLanguageSelectionForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("LanguageSelectionForm");
    // The form deletes itself when closed, so a caller must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    MakeFixedDialog(this, 300, 300);
    setWindowTitle(QStringLiteral("Language Selection"));

    auto* box = new QGroupBox(QStringLiteral("Choose Language:"), this);
    box->setObjectName("LanguageRadioGroupBox");
    LanguageRadioGroup = new QButtonGroup(box);
    auto* boxLayout = new QVBoxLayout(box);
    // Button ids 0 to 3 follow this order, and OKButtonClick turns the chosen id into the language
    // offset.
    const char16_t* const names[] = {u"Deutsch", u"English", u"Français", u"Espanol"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(names[i]), box);
        LanguageRadioGroup->addButton(r, i);
        boxLayout->addWidget(r);
    }
    // With the first button checked from the start, checkedId normally never returns -1.
    LanguageRadioGroup->button(0)->setChecked(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TLanguageSelectionForm::OKButtonClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
}

void TLanguageSelectionForm::OKButtonClick()
{
    // Picking the third entry (id 2) gives an offset of 20000, and an id of -1 clamps to 0.
    SensorToolLanguageOffset = qMax(0, LanguageRadioGroup->checkedId()) * 10000;
    accept();
}

TInfoForm::TInfoForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("InfoForm");
    setAttribute(Qt::WA_DeleteOnClose);
    MakeFixedDialog(this, 450, 310);
    setWindowTitle(QStringLiteral("Info"));

    TitlePanel = TitleLabel(this);
    Picture = new QLabel(this);
    Picture->setObjectName("Picture");
    Picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    VersionLabel = label("VersionLabel");
    VersionValueLabel = label("VersionValueLabel");
    CopyrightLabel = label("CopyrightLabel");
    CopyrightValueLabel = label("CopyrightValueLabel");
    LicenseLabel = label("LicenseLabel");
    LicenseLabel->setWordWrap(true);
    LicenseLabel->setText(QString::fromLatin1(licenseNote));

    auto* bottom = new QFrame(this);
    bottom->setObjectName("BottomPanel");
    OKButton = new QPushButton(QStringLiteral("OK"), bottom);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addStretch();
    bottomLayout->addWidget(OKButton, 0, Qt::AlignBottom);
    bottomLayout->addStretch();

    // Picture spans rows 0 and 1 of the first column, the license spans all three columns of row
    // 2, and column 2 stretches so the value labels take any extra width.
    auto* grid = new QGridLayout;
    grid->addWidget(Picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(VersionLabel, 0, 1);
    grid->addWidget(VersionValueLabel, 0, 2);
    grid->addWidget(CopyrightLabel, 1, 1);
    grid->addWidget(CopyrightValueLabel, 1, 2);
    grid->addWidget(LicenseLabel, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel);
    layout->addLayout(grid, 1);
    layout->addWidget(bottom);
}

void TInfoForm::showEvent(QShowEvent* event)
{
    // Texts are refilled before the base class shows the window, so each showing uses the current
    // language and version.
    FormShow();
    QDialog::showEvent(event);
}

void TInfoForm::FormShow()
{
    const TFileVersionInfo info;
    TitlePanel->setText(GetLanguageText(88));
    VersionLabel->setText(GetLanguageText(86));
    VersionValueLabel->setText(info.ProductVersion());
    CopyrightLabel->setText(GetLanguageText(87));
    CopyrightValueLabel->setText(info.LegalCopyright());
    // Centres the dialog on its owner's top-level window. For an owner centred at (500,400), the
    // 450x310 rect's centre (224,154) puts the top-left corner at (276,246).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

TWaitForm::TWaitForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("WaitForm");
    MakeFixedDialog(this, 400, 250);

    TitlePanel = TitleLabel(this);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    QFont f = MessageLabel->font();
    f.setBold(true);
    f.setPointSize(16);
    MessageLabel->setFont(f);

    auto* bottom = new QFrame(this);
    bottom->setObjectName("BottomPanel");
    CancelButton = new QPushButton(QStringLiteral("Cancel"), bottom);
    CancelButton->setObjectName("CancelButton");
    connect(CancelButton, &QPushButton::clicked, this, &TWaitForm::CancelButtonClick);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addStretch();
    bottomLayout->addWidget(CancelButton);
    bottomLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel);
    layout->addWidget(MessageLabel, 1);
    layout->addWidget(bottom);

    Waittimer = new QTimer(this);
    Waittimer->setObjectName("Waittimer");
    Waittimer->setInterval(SensorToolTimerInterval(1000));
    connect(Waittimer, &QTimer::timeout, this, &TWaitForm::WaittimerTimer);
}

void TWaitForm::SetMessage(const QString& text)
{
    MessageLabel->setText(text);
    FitToTexts();
    // repaint draws at once instead of waiting for the event loop, so the text appears even while
    // the caller is busy.
    MessageLabel->repaint();
}

void TWaitForm::SetCaption(const QString& text)
{
    setWindowTitle(text);
    FitToTexts();
}

void TWaitForm::SetTitle(const QString& text)
{
    TitlePanel->setText(text);
    FitToTexts();
}

void TWaitForm::SetCancelCaption(const QString& text)
{
    CancelButton->setText(text);
    FitToTexts();
}

void TWaitForm::FitToTexts()
{
    // The title bar's text in a bold font plus room for the frame's buttons.
    QFont bold = font();
    bold.setBold(true);
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // A title 300 pixels wide gives 420, and the width never drops below 400.
    int width = std::max(400, QFontMetrics(bold).horizontalAdvance(windowTitle()) + 120);
    width = std::max(width, TitlePanel->sizeHint().width() + margins);
    // A message word that does not break must fit too.
    for (const QString& word : MessageLabel->text().split(u' ', Qt::SkipEmptyParts))
        width = std::max(width, QFontMetrics(MessageLabel->font()).horizontalAdvance(word) + margins + 8);
    // The layout reports the height needed with the wrapped message at this width, and 250 is the
    // least height allowed.
    const int height = std::max(250, layout()->totalHeightForWidth(width));
    // The fixed size can grow or shrink with every text change, but never below 400x250.
    setFixedSize(width, height);
}

void TWaitForm::StartCountdown()
{
    // The clock may have been sped up since the window was made.
    Waittimer->setInterval(SensorToolTimerInterval(1000));
    Waittimer->start();
}

void TWaitForm::ShowWait()
{
    show();
    repaint();
}

void TWaitForm::CloseWait()
{
    Waittimer->stop();
    close();
}

void TWaitForm::WaittimerTimer()
{
    // Stopping and restarting the timer measures each interval from the end of the previous
    // update. At zero the timer stays stopped, so a count_ of 3 shows 2, 1 and 0 over three ticks
    // and then stops.
    Waittimer->stop();
    if (count_ <= 0)
        return;
    --count_;
    MessageLabel->setText(QString::number(count_));
    // Raising on each tick keeps the countdown above other windows.
    raise();
    MessageLabel->repaint();
    Waittimer->start();
}

void TWaitForm::CancelButtonClick()
{
    Waittimer->stop();
    // Callers can read CancelRequested after the close. Unlike the other two forms, this one does
    // not delete itself on close, so the object survives for that.
    CancelRequested = true;
    cancelled_ = true;
    hide();
    close();
}

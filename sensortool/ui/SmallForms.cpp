#include "sensortool/ui/SmallForms.h"

#include "common/FileVersionInfo.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QButtonGroup>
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

namespace {
// Fixed-size dialog without system menu or close box.
void MakeFixedDialog(QDialog* d, int width, int height)
{
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::MSWindowsFixedSizeDialogHint);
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

TLanguageSelectionForm::TLanguageSelectionForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("LanguageSelectionForm");
    setAttribute(Qt::WA_DeleteOnClose);
    MakeFixedDialog(this, 300, 300);
    setWindowTitle(QStringLiteral("Language Selection"));

    auto* box = new QGroupBox(QStringLiteral("Choose Language:"), this);
    box->setObjectName("LanguageRadioGroupBox");
    LanguageRadioGroup = new QButtonGroup(box);
    auto* boxLayout = new QVBoxLayout(box);
    const char16_t* const names[] = {u"Deutsch", u"English", u"Français", u"Espanol"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(names[i]), box);
        LanguageRadioGroup->addButton(r, i);
        boxLayout->addWidget(r);
    }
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
    MessageLabel->repaint();
    resize(400, height());
}

void TWaitForm::SetCaption(const QString& text)
{
    setWindowTitle(text);
}

void TWaitForm::SetTitle(const QString& text)
{
    TitlePanel->setText(text);
}

void TWaitForm::SetCancelCaption(const QString& text)
{
    CancelButton->setText(text);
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
    Waittimer->stop();
    if (count_ <= 0)
        return;
    --count_;
    MessageLabel->setText(QString::number(count_));
    raise();
    MessageLabel->repaint();
    Waittimer->start();
}

void TWaitForm::CancelButtonClick()
{
    Waittimer->stop();
    CancelRequested = true;
    cancelled_ = true;
    hide();
    close();
}

/*
 * Builds the about dialog in code: a raised white panel holding an icon and a column of labels,
 * with an OK button under it. The label texts come from fixed strings, language tags and the
 * version data of the running program, and the last two are filled in after the form has been
 * translated. Right-clicking the icon opens a small menu whose two entries only emit KeyRequest
 * with a key combination; what those keys do is left to whatever is connected to the signal.
 */
#include "common/FrmInfo.h"

#include "common/FileVersionInfo.h"
#include "common/LangText.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFrmInfo::TFrmInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmInfo");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when it closes, so a caller must not use its pointer once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", 106);

    Panel = new QFrame(this);
    Panel->setObjectName("Panel");
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without background auto-fill the panel would not paint the white Window colour set in its
    // palette.
    Panel->setAutoFillBackground(true);
    QPalette pal = Panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel->setPalette(pal);

    ZavIcon = new QLabel(Panel);
    ZavIcon->setObjectName("ZavIcon");
    ZavIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    // With a custom context menu policy, a right click emits customContextMenuRequested instead of
    // showing a default menu; the connection below answers it with PopupMenuInfo.
    ZavIcon->setContextMenuPolicy(Qt::CustomContextMenu);

    // Each label gets its object name and word wrap, so the long licence lines break within the
    // width of the panel.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, Panel);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    LblProductName = label("LblProductName", QString());
    SetLangTag(LblProductName, 5700);
    LblVersion = label("LblVersion", QString());
    LblZavCopyRight = label("LblZavCopyRight", QStringLiteral("Copyright © ZAV"));
    LblLizenzhinweise = label("LblLizenzhinweise", QStringLiteral("Licensing information"));
    LblUsbLizenz1 = label("LblUsbLizenz1", QStringLiteral("This program uses the libusb library."));
    LblUsbLizenz2 =
        label("LblUsbLizenz2", QStringLiteral("Its use is covered by the GNU Lesser General Public License, "
                                              "version 2.1."));
    LblLucaLizenz = label("LblLucaLizenz", QStringLiteral("Parts of the program code: communication library "
                                                          "luca, copyright by its authors."));

    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButOK->setObjectName("ButOK");
    SetLangTag(ButOK, 46);
    ButOK->setDefault(true);
    connect(ButOK, &QPushButton::clicked, this, &QDialog::accept);

    PopupMenuInfo = new QMenu(this);
    PopupMenuInfo->setObjectName("PopupMenuInfo");
    PopupF3 = PopupMenuInfo->addAction(QStringLiteral("<F3> switch language"));
    PopupF3->setObjectName("PopupF3");
    PopupServiceMode = PopupMenuInfo->addAction(QStringLiteral("Service mode on/off"));
    PopupServiceMode->setObjectName("PopupServiceMode");
    // The requested position is local to the icon and is mapped to screen coordinates before the
    // menu pops up there.
    connect(ZavIcon, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuInfo->popup(ZavIcon->mapToGlobal(pos)); });
    // Both entries pass this dialog as sender, with Ctrl+Alt plus F3 or plus S respectively.
    connect(PopupF3, &QAction::triggered, this,
            [this] { emit KeyRequest(this, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier); });
    connect(PopupServiceMode, &QAction::triggered, this,
            [this] { emit KeyRequest(this, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier); });

    auto* grid = new QGridLayout(Panel);
    // The icon spans the first two rows, beside the product name and the version, and sits at the
    // top of its cell.
    grid->addWidget(ZavIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(LblProductName, 0, 1);
    grid->addWidget(LblVersion, 1, 1);
    grid->addWidget(LblZavCopyRight, 2, 1);
    grid->addWidget(LblLizenzhinweise, 3, 1);
    grid->addWidget(LblUsbLizenz1, 4, 1);
    grid->addWidget(LblUsbLizenz2, 5, 1);
    grid->addWidget(LblLucaLizenz, 6, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel);
    outer->addWidget(ButOK, 0, Qt::AlignHCenter);

    // The product name and the version are set after LangTranslateForm, so the texts assigned
    // below are what those two labels show once the constructor returns.
    LangTranslateForm(this);
    {
        // A temporary TFileVersionInfo reads the running program's built-in texts and is destroyed
        // at the end of the block.
        TFileVersionInfo info;
        LblProductName->setText(info.ProductName());
    }
    // The version line joins language text 1101, "V " and the built-in version, so it ends in "V
    // 3.16.5".
    LblVersion->setText(LangText(1101) + QStringLiteral("V ") + QString::fromLatin1(ProgramVersionText));
    setWindowTitle(QStringLiteral("Info"));
}

/*
 * Builds a printable device view of a logger: its front and rear pictures, with a caption and a
 * vertical text under each terminal column, filled from the slot information the logger reported.
 * The constructor lays out the report once, giving every object a fixed name. ShowReport stores
 * the bytes and calls PrintKlemmenansicht. That method checks the CRC, looks the objects up by
 * those names, fills in titles, modem and card texts, and fits the layout to the smaller model. It
 * then opens the preview and closes the window, and closing only hides it.
 */
#include "data/PrintSlotInfoWindow.h"

#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/SlotInfoCrc.h"
#include "common/Win1252.h"
#include "data/FamilyFlagsKeeper.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>

namespace {

// Given to both the window property and the report before the preview opens.
constexpr int HelpContextDeviceView = 112;

// The logger pictures of the program folder.
constexpr const char* PictureLargeFront = "KX1kfront.bmp";
constexpr const char* PictureLargeRear = "KX1krear.bmp";
constexpr const char* PictureSmallFront = "KX0k5front.bmp";
constexpr const char* PictureSmallRear = "KX0k5rear.bmp";

// Places of the pictures and the centres of their terminal columns in the
// summary band; the pictures in share/ are drawn to the same columns.
constexpr qreal PictureTop = 0;
// Band geometry: captions take 206..220 and the vertical texts 224..524, so the summary band is
// TextTop + TextLength + 6 = 530 high.
constexpr qreal PictureHeight = 200;
constexpr qreal LabelTop = 206;
constexpr qreal LabelWidth = 44;
constexpr qreal TextTop = 224;
constexpr qreal TextLength = 300;
constexpr qreal TextThickness = 16;

// One terminal column: a caption object named "QRLbl" + Label, and below it a vertical text object
// with "txt" appended, both centred on Centre.
struct TColumn
{
    const char* Label; // object name without "QRLbl"
    const char* Caption;
    qreal Centre;
    const char* Text; // what the terminals are for, where that is fixed
};

// Front of the larger model, left to right; the extension with E-F and L-M
// lies at its right end.
constexpr TColumn FrontColumns[] = {
    {"AB", "A   /   B", 23, ""},
    {"CD", "C   /   D", 69, "RS485/SDI12 / IMP/STAT"},
    {"GH", "G   /   H", 115, ""},
    {"JK", "J   /   K", 161, ""},
    {"EF", "E   /   F", 207, "IMPULS/STATUS / LAN"},
    {"LM", "L   /   M", 253, ""},
};
// Rear, seen from behind: the extension comes first.
constexpr TColumn RearColumns[] = {
    {"QR", "R   /   Q", 446, "RS232 (COM2)"},
    {"WX", "X   /   W", 495, ""},
    {"N", "N", 544, "SWITCH / POWER SUPPLY"},
    {"OP", "P   /   O", 593, "RS232 (COM1)"},
    {"ST", "T   /   S", 642, ""},
    {"UV", "V   /   U", 691, ""},
};

// The text for the modem code of slot 1; several codes share one text. Any other code gives an
// empty text, which hides the AB column's text.
QString ModemText(int slotType)
{
    switch (slotType) {
    case 102:
    case 107:
    case 110:
        return QStringLiteral("GSM/GPRS +Voice");
    case 108:
        return QStringLiteral("UMTS module");
    case 109:
        return QStringLiteral("LTE module");
    case 101:
    case 104:
    case 106:
        return QStringLiteral("GSM/GPRS module");
    default:
        return {};
    }
}

// Lays out both models at once: the large and small pictures overlap at the same top, and
// PrintKlemmenansicht hides the pair that does not apply. The title texts start empty and are
// filled per report.
void BuildDeviceViewLayout(TReport& report)
{
    TReportBand& title = report.AddBand(TReportBandKind::Title, QStringLiteral("QRBandTitle"), 96);
    title.AddText(QStringLiteral("QRLblTitleDateTime"), QRectF(0, 0, TReport::ContentWidth, 16), {},
                  ReportFont(8), Qt::AlignRight | Qt::AlignTop);
    title.AddText(QStringLiteral("QRLblTitleMs"), QRectF(0, 22, TReport::ContentWidth, 30), {},
                  ReportFont(16, true));
    title.AddText(QStringLiteral("QRLblTitleVariante"), QRectF(0, 58, TReport::ContentWidth, 22), {},
                  ReportFont(11));

    TReportBand& graphic =
        report.AddBand(TReportBandKind::Summary, QStringLiteral("QRBandKXGrafik"), TextTop + TextLength + 6);
    // With KeepAspect off, each picture is stretched to exactly its rectangle.
    const auto picture = [&graphic](const char* name, const char* file, const QRectF& rect) {
        TReportObject& o = graphic.AddPicture(QString::fromLatin1(name), rect);
        o.Picture = ProgramFolderPicture(QString::fromLatin1(file));
        o.KeepAspect = false;
    };
    picture("QRImageKX1kfront", PictureLargeFront, QRectF(0, PictureTop, 276, PictureHeight));
    picture("QRImageKX1krear", PictureLargeRear, QRectF(422, PictureTop, 296, PictureHeight));
    picture("QRImageKX0k5front", PictureSmallFront, QRectF(0, PictureTop, 172, PictureHeight));
    picture("QRImageKX0k5rear", PictureSmallRear, QRectF(335, PictureTop, 200, PictureHeight));
    // Both arrays hold six columns, which is the bound of the inner loop.
    for (const auto* columns : {FrontColumns, RearColumns})
        for (int i = 0; i < 6; ++i) {
            const TColumn& c = columns[i];
            const QString name = QStringLiteral("QRLbl") + QString::fromLatin1(c.Label);
            // Centred on the column: for centre 23 the caption spans x 1..45 (23 - 44/2 = 1, width
            // 44).
            graphic.AddText(name, QRectF(c.Centre - LabelWidth / 2, LabelTop, LabelWidth, 14),
                            QString::fromLatin1(c.Caption), ReportFont(7, true),
                            Qt::AlignHCenter | Qt::AlignTop);
            // A strip 16 wide and 300 tall centred on the column; marked vertical, so the text
            // runs along its long side.
            TReportObject& t = graphic.AddText(
                name + QStringLiteral("txt"),
                QRectF(c.Centre - TextThickness / 2, TextTop, TextThickness, TextLength),
                QString::fromLatin1(c.Text), ReportFont(7), Qt::AlignRight | Qt::AlignVCenter);
            t.Vertical = true;
        }
}

} // namespace

QImage ProgramFolderPicture(const QString& fileName)
{
    // A missing file gives an empty path, and that returns a null image without an attempt to load
    // anything.
    const QString path = FindFileNoCase(ProgDir, fileName);
    return path.isEmpty() ? QImage() : QImage(path);
}

void HighlightSlotLabels(TReportObject* first, TReportObject* second)
{
    // A null pointer is skipped, so either argument may be absent. Besides the font, the colour is
    // set to red.
    for (TReportObject* o : {first, second}) {
        if (!o)
            continue;
        o->Font.setBold(true);
        o->Font.setItalic(true);
        o->Color = Qt::red;
    }
}

TPrintSlotInfoWindow::TPrintSlotInfoWindow(QWidget* owner) : TFrmPrintSlotInfo(owner)
{
    // The layout is built only here, so the names used in PrintKlemmenansicht must match those
    // given in BuildDeviceViewLayout.
    frxReportPrtSlotInfo.DocumentName = LangText(6561);
    BuildDeviceViewLayout(frxReportPrtSlotInfo);
}

void TPrintSlotInfoWindow::ShowReport(const QByteArray& slotInfo)
{
    Report = slotInfo;
    PrintKlemmenansicht();
}

void TPrintSlotInfoWindow::PrintKlemmenansicht()
{
    TSlotInfoArray slotData{};
    // CheckSlotInfoCRC fills slotData and returns an empty text when the data passes. The text "X"
    // is shown as a language text with "!", and any other text is shown as it came, converted from
    // ANSI.
    QByteArray error = CheckSlotInfoCRC(Report, slotData);
    if (!error.isEmpty()) {
        const QString text = error == "X" ? LangText(6405) + u'!' : FromAnsi(error);
        MessageDlgLang(text, mtError, mbOK, 0);
        // The failing path sets ClosecaFree and closes without any preview.
        ClosecaFree = true;
        close();
        return;
    }
    ClosecaFree = false;
    // The window stays hidden; only the preview is shown.
    hide();
    TReport& r = frxReportPrtSlotInfo;
    // Looks up an object by the name BuildDeviceViewLayout gave it.
    const auto object = [&r](const char* name) { return r.FindObject(QString::fromLatin1(name)); };
    object("QRLblTitleDateTime")->Text =
        QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    {
        // The view follows the logger that answered, not the family chosen.
        const TFamilyFlagsKeeper keep;
        const QByteArray device = KomObj ? KomObj->DeviceString : QByteArray();
        // "028" counts only within the first ten characters of the device string, while the
        // subtype text may appear anywhere in it.
        DeviceType28Flag = device.left(10).contains("028");
        Subtype02801Flag = device.contains("028/Korvo500");
        object("QRLblTitleMs")->Text =
            FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(6561);
        object("QRLblTitleVariante")->Text = QStringLiteral("( ") + LangText(6562) + QStringLiteral(": ") +
                                             FromAnsi(SlotInfoToCardString(slotData)) + QStringLiteral(" )");

        TReportObject* modem = object("QRLblABtxt");
        const QString module = ModemText(slotData[1]);
        modem->Visible = !module.isEmpty();
        // The module text with its code in brackets, for example "LTE module (109)".
        modem->Text = module + QStringLiteral(" (") + QString::number(slotData[1]) + u')';
        const char* cards[3] = {"QRLblGHtxt", "QRLblJKtxt", "QRLblLMtxt"};
        const char* outputs[3] = {"QRLblSTtxt", "QRLblUVtxt", "QRLblWXtxt"};
        // Slots 3 to 5 fill the front card columns GH, JK and LM. The rear columns ST, UV and WX
        // get the text of CardTypeName(-4) only when their slot holds card type 4, and are cleared
        // otherwise.
        for (int i = 0; i < 3; ++i) {
            object(cards[i])->Text = FromAnsi(CardTypeName(slotData[3 + i]));
            object(outputs[i])->Text = slotData[3 + i] == 4 ? FromAnsi(CardTypeName(-4)) : QString();
        }
        // The smaller model: the large pictures and the extension columns EF, LM, QR and WX are
        // hidden, and the rest are shifted onto the small pictures. For example, N moves from 544
        // to 359 and UV from 691 to 511, inside the small rear picture at 335..535; JK moves from
        // 161 to 149, inside the small front at 0..172.
        if (Subtype02801Flag) {
            for (const char* name :
                 {"QRImageKX1kfront", "QRImageKX1krear", "QRLblEF", "QRLblEFtxt", "QRLblLM", "QRLblLMtxt",
                  "QRLblQR", "QRLblQRtxt", "QRLblWX", "QRLblWXtxt"})
                object(name)->Visible = false;
            for (const char* name : {"QRLblCD", "QRLblJK", "QRLblJKtxt"})
                object(name)->MoveLeftBy(12);
            // CD's text moves by 5, while its caption moved by 12 above.
            object("QRLblCDtxt")->MoveLeftBy(5);
            for (const char* name : {"QRLblN", "QRLblNtxt", "QRLblST", "QRLblSTtxt"})
                object(name)->MoveLeftBy(185);
            for (const char* name : {"QRLblOP", "QRLblOPtxt", "QRLblUV", "QRLblUVtxt"})
                object(name)->MoveLeftBy(180);
        } else {
            // The large model keeps its pictures; only the small pair, drawn over the same area,
            // is hidden.
            object("QRImageKX0k5front")->Visible = false;
            object("QRImageKX0k5rear")->Visible = false;
        }
        setProperty("HelpContext", HelpContextDeviceView);
        r.HelpContext = HelpContextDeviceView;
        // The preview runs with the window's parent as its owner.
        ReportPreview(r, parentWidget());
    }
    // Reached after the preview returns; closeEvent then only hides the window.
    ClosecaFree = true;
    close();
}

void TPrintSlotInfoWindow::FormClose()
{
    // The owner frees the window; closing only hides it.
    hide();
}

// Every close goes through FormClose, so the window is hidden, not destroyed, and the event is
// accepted.
void TPrintSlotInfoWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Draws the printouts' pictures into share/: the 45 terminal pictures of the
// terminal plan, "unknown.bmp" for a missing one, and the front and rear of
// both IP logger models for the device view. Plain black-and-white
// schematics; run it again after changing a drawing:
//   g++ -std=c++20 -fPIC scripts/DrawPictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/DrawPictures
//   QT_QPA_PLATFORM=offscreen /tmp/DrawPictures share
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

// How a terminal picture looks: the caption and how many screws the
// terminal block has.
struct Terminal
{
    const char* File;
    const char* Caption;
    int Screws;
};

// In the order of the picture index of the terminal plan.
const Terminal Terminals[] = {
    {"UIn", "U in", 2},
    {"IIn", "I in", 2},
    {"IInShunt", "I in shunt", 3},
    {"PT100", "PT100", 4},
    {"ImpIn", "Pulse in", 2},
    {"FIn", "Freq in", 2},
    {"LF", "Cond.", 4},
    {"NTC", "NTC", 2},
    {"RS232", "RS232", 3},
    {"RS485", "RS485", 3},
    {"RS485-2", "RS485 2", 3},
    {"RS485-4", "RS485 4", 4},
    {"RS422", "RS422", 4},
    {"SDI", "SDI-12", 3},
    {"Status", "Status", 2},
    {"SPIInOut", "SPI", 4},
    {"IInShnt2", "I in shunt 2", 3},
    {"BrixBlockS", "Block S", 5},
    {"BrixBlockT", "Block T", 5},
    {"BrixBlockU", "Block U", 5},
    {"BrixBlockV", "Block V", 5},
    {"BrixBlockW", "Block W", 5},
    {"ZelPt100", "PT100", 4},
    {"ZelPuls12", "Pulse 1/2", 3},
    {"ZelPuls34", "Pulse 3/4", 3},
    {"ZelStatus12", "Status 1/2", 3},
    {"ZelStatus34", "Status 3/4", 3},
    {"ZelPoti", "Potentiometer", 3},
    {"ZelRS232", "RS232", 3},
    {"ZelRS485", "RS485", 3},
    {"ZelRS485-2", "RS485 2", 3},
    {"ZelSDI12", "SDI-12", 3},
    {"ZelUinmV", "U in mV", 2},
    {"ZelUinV", "U in V", 2},
    {"ZelIinInt", "I in int.", 2},
    {"ZelIinExt", "I in ext.", 2},
    {"ZelBaroRS485", "Baro RS485", 3},
    {"ZelBlockL", "Block L", 6},
    {"ZelBlockM", "Block M", 6},
    {"KX1I420mAOut", "4-20 mA out", 2},
    {"KX1StatusOut12", "Status out 1/2", 3},
    {"KX1StatusOut34", "Status out 3/4", 3},
    {"KX1RJ45", "RJ45", 0},
    {"KX1BlockN14", "Block N 1-4", 4},
    {"KX1BlockN58", "Block N 5-8", 4},
};

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Save(const QImage& image, const QString& path)
{
    // One bit per pixel keeps the files small.
    const QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (mono.save(path, "BMP"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QFont Font(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A terminal block with screws on the left, the wires leading to the right
// and the caption above them.
QImage DrawTerminal(const Terminal& t)
{
    QImage image = Canvas(120, 40);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    if (t.Screws == 0) {
        // A network socket.
        p.drawRect(6, 6, 34, 28);
        p.drawRect(14, 12, 18, 14);
        p.drawRect(19, 26, 8, 4);
    } else {
        const int pitch = 32 / t.Screws;
        p.drawRect(4, 3, 26, pitch * t.Screws + 2);
        for (int i = 0; i < t.Screws; ++i) {
            const int y = 4 + pitch * i + pitch / 2;
            const int r = std::max(2, pitch / 2 - 1);
            p.drawEllipse(QPoint(16, y), r, r);
            p.drawLine(16 - r + 1, y, 16 + r - 1, y);
            p.drawLine(30, y, 48, y);
        }
    }
    p.setFont(Font(11, true));
    p.drawText(QRect(50, 0, 70, 40), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QString::fromLatin1(t.Caption));
    return image;
}

QImage DrawUnknown()
{
    QImage image = Canvas(120, 40);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(4, 3, 26, 34);
    p.setFont(Font(22, true));
    p.drawText(QRect(4, 3, 26, 34), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// A logger seen from the front or rear: the housing and a pluggable
// terminal block under each label column of the device view. The columns
// are given in the layout's pixels; the picture is drawn at twice that.
QImage DrawLogger(int width, const std::vector<int>& columns, const QString& caption, bool front)
{
    constexpr int scale = 2;
    QImage image = Canvas(width * scale, 200 * scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 1));
    // Housing.
    p.drawRoundedRect(QRectF(2, 2, width - 4, 196), 6, 6);
    p.drawLine(2, 150, width - 2, 150);
    p.setFont(Font(12, true));
    p.drawText(QRectF(10, 10, width - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (front) {
        // Display and keys.
        p.drawRect(QRectF(10, 36, std::min(120, width - 60), 40));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(width - 40 + 0, 44 + i * 14), 5, 5);
    } else {
        // Mounting rail.
        p.drawRect(QRectF(10, 60, width - 20, 24));
    }
    // The terminal blocks.
    for (const int c : columns) {
        p.drawRect(QRectF(c - 20, 156, 40, 36));
        for (int s = 0; s < 4; ++s) {
            const qreal x = c - 15 + s * 10;
            p.drawEllipse(QPointF(x, 166), 3.5, 3.5);
            p.drawRect(QRectF(x - 3.5, 176, 7, 10));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("share"));
    bool ok = true;
    for (const Terminal& t : Terminals)
        ok = Save(DrawTerminal(t), out.filePath(QString::fromLatin1(t.File) + QStringLiteral(".BMP"))) && ok;
    ok = Save(DrawUnknown(), out.filePath(QStringLiteral("unknown.bmp"))) && ok;
    // Columns relative to each picture's left edge, as the device view
    // places its labels.
    ok = Save(DrawLogger(276, {23, 69, 115, 161, 207, 253}, QStringLiteral("Korvo 1000"), true),
              out.filePath(QStringLiteral("KX1kfront.bmp"))) &&
         ok;
    ok = Save(DrawLogger(296, {24, 73, 122, 171, 220, 269}, QStringLiteral("Korvo 1000"), false),
              out.filePath(QStringLiteral("KX1krear.bmp"))) &&
         ok;
    ok = Save(DrawLogger(172, {23, 57, 115, 149}, QStringLiteral("Korvo 500"), true),
              out.filePath(QStringLiteral("KX0k5front.bmp"))) &&
         ok;
    ok = Save(DrawLogger(200, {24, 78, 122, 176}, QStringLiteral("Korvo 500"), false),
              out.filePath(QStringLiteral("KX0k5rear.bmp"))) &&
         ok;
    return ok ? 0 : 1;
}

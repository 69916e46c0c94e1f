/*
 * Builds and checks the transmitter's serial frames and decodes the fields of its answers.
 * JuvFrame sums, escapes and wraps a command; JuvCheckAnswer unescapes a raw answer, verifies
 * frame marks, checksum and type, and returns the inner bytes that JuvNumber and JuvDateTime read.
 * The file also assembles the test-transmission command, limits its channel per satellite and
 * computes antenna azimuth and elevation in two ways: a plain one from position, and a service one
 * that adds station altitude and magnetic variance.
 */
#include "operations/JuvProtocol.h"

#include "common/DateUtils.h"

#include <QDate>
#include <QLocale>
#include <cmath>

// The sum wraps at 256: 0xF0 plus 0x20 gives 0x10.
quint8 JuvChecksum(const QByteArray& bytes)
{
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

// The reserve allows for a few escaped bytes; each escaped byte turns into two, e.g. 0x01 becomes
// 0x23 0xFE.
QByteArray JuvEscape(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 4);
    for (char c : bytes) {
        if (c == JuvSOH || c == JuvEOT || c == JuvEsc) {
            out += JuvEsc;
            out += char(~quint8(c));
        } else {
            out += c;
        }
    }
    return out;
}

// An escape byte at the very end has no byte after it and is dropped without adding anything.
QByteArray JuvUnescape(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == JuvEsc) {
            if (++i < bytes.size())
                out += char(~quint8(bytes.at(i)));
        } else {
            out += bytes.at(i);
        }
    }
    return out;
}

// The checksum covers only the command, not SOH or the 0x00, and the checksum byte is escaped with
// the command. Example: command 0x18 has sum 0x18, giving 01 00 18 18 04.
QByteArray JuvFrame(const QByteArray& command)
{
    return QByteArray(1, JuvSOH) + '\0' + JuvEscape(command + char(JuvChecksum(command))) + JuvEOT;
}

// The checks run in order (empty, frame marks, checksum, type), and only the first fault is
// reported.
QByteArray JuvCheckAnswer(const QByteArray& raw, quint8 commandType, QByteArray& error)
{
    error.clear();
    if (raw.isEmpty()) {
        error = "\r\nNo response!";
        return {};
    }
    if (raw.front() != JuvSOH || raw.back() != JuvEOT) {
        error = "\r\nFrame not correct!";
        return {};
    }
    // SOH, fixed byte, type, data, checksum, EOT once unescaped.
    const QByteArray frame = JuvUnescape(raw);
    // After unescaping, the summed part runs from index 1 up to the checksum at size − 2. A 3-byte
    // frame fails the checksum test. Frames of 2 bytes or fewer skip it but then fail the type
    // test.
    if (frame.size() > 2) {
        const QByteArray summed = frame.mid(1, frame.size() - 3);
        if (frame.size() < 4 || JuvChecksum(summed) != quint8(frame.at(frame.size() - 2))) {
            error = "\r\nCheck sum failure!";
            return {};
        }
    }
    // The type sits at index 2, after SOH and the fixed byte.
    if (frame.size() < 3 || quint8(frame.at(2)) != commandType) {
        error = "\r\nCommand type <> Response type!";
        return {};
    }
    // In the returned bytes, index 0 is the fixed byte, 1 the type and 2 the first data byte,
    // which callers read as a status.
    return frame.mid(1, frame.size() - 3);
}

// Bytes past the end count as zero: the bytes 0x01 0x2C with count 2 give 300; with count 3 and
// only those two present, 76800.
quint32 JuvNumber(const QByteArray& answer, int at, int count)
{
    quint32 n = 0;
    for (int i = 0; i < count; ++i)
        n = (n << 8) | (at + i < answer.size() ? quint8(answer.at(at + i)) : 0);
    return n;
}

bool JuvDateTime(const QByteArray& answer, int at, double& dateTime)
{
    // Six bytes are needed: year, two day bytes, hour, minute, second.
    if (at + 6 > answer.size())
        return false;
    const int year = 1992 + quint8(answer.at(at));
    const int day = int(JuvNumber(answer, at + 1, 2));
    const int hour = quint8(answer.at(at + 3)), minute = quint8(answer.at(at + 4)),
              second = quint8(answer.at(at + 5));
    const double first = EncodeDate(year, 1, 1);
    if (first == InvalidDateTime || day < 1 || day > 366 || hour > 23 || minute > 59 || second > 59)
        return false;
    // Example: day 32 at 06:00:00 gives January 1st plus 31 days plus 0.25, i.e. February 1st at 6
    // o'clock.
    dateTime = first + (day - 1) + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

QString JuvDateTimeText(const QByteArray& answer, int at)
{
    double dt = 0;
    if (!JuvDateTime(answer, at, dt))
        return QStringLiteral("-");
    int y, m, d, h, n, s, ms;
    DecodeDateTime(dt, y, m, d, h, n, s, ms);
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat) + u' ' +
           LongTimeOfDayText(h * 3600 + n * 60 + s);
}

// Layout: 0x1E (the type checked in the answer), 0x81, four fixed bytes, start hour, minute and
// second, 18 zeros, the channel in two big-endian bytes, the text length in two bytes, the
// satellite code, two zeros, a flag that is 1 only for satellite 3, and 27 zeros; the text starts
// at byte 62.
QByteArray JuvTestTransmissionCommand(int hour, int minute, int second, int channel, const QByteArray& text,
                                      int satellite)
{
    static const char codes[] = {0, 1, 2, 4};
    QByteArray c;
    c += char(0x1E);
    c += char(0x81);
    c += QByteArray("\x00\x01\x00\x00", 4);
    c += char(hour);
    c += char(minute);
    c += char(second);
    c += QByteArray(18, '\0');
    c += char(channel >> 8);
    c += char(channel);
    c += char(text.size() >> 8);
    c += char(text.size());
    // Satellites 0 to 3 map to the codes 0, 1, 2 and 4; any other index, including −1, sends 0xFF.
    c += satellite >= 0 && satellite <= 3 ? codes[satellite] : char(0xFF);
    c += QByteArray(2, '\0');
    c += char(satellite == 3 ? 1 : 0);
    c += QByteArray(27, '\0');
    c += text;
    return c;
}

// Examples: satellite 0 with channel 205 gives 204 (above 202 only even channels), satellite 2
// with 600 gives 566, and satellite −1 returns the channel unchanged.
int JuvLimitTestChannel(int satellite, int channel)
{
    static const int maximum[] = {266, 266, 566, 267};
    if (satellite < 0 || satellite > 3)
        return channel;
    if (satellite == 0 && channel > 202)
        channel -= channel % 2;
    return qMin(channel, maximum[satellite]);
}

// Lower-case hexadecimal letters also become "0": "ab123456" gives "00123456". The length is kept.
QString JuvPlatformIdText(const QString& text)
{
    static const QString hex = QStringLiteral("0123456789ABCDEF");
    QString out = text;
    for (QChar& c : out)
        if (!hex.contains(c))
            c = u'0';
    return out;
}

TJuvAntenna JuvAntennaAlignment(double satellite, double latitude, double longitude)
{
    // D converts radians to degrees. A latitude of exactly 0 is replaced by a tiny value so the
    // azimuth's division by sin(latitude) stays finite.
    constexpr double D = 57.29578;
    const double dL = (longitude - satellite) / D;
    const double phiA = latitude == 0 ? 1e-10 : latitude;
    double az = std::atan(std::tan(dL) / std::sin(phiA / D)) * D + 180;
    if (latitude < 0)
        az -= 180;
    if (az < 0)
        az += 360;

    constexpr double K = 6.610709044614747;
    const double phi = latitude / D;
    const double numerator = std::cos(phi) * K * std::cos(dL) - 1;
    double denominator = std::sqrt(1 - std::pow(std::cos(phi), 2) * std::pow(std::cos(dL), 2)) * K;
    if (denominator == 0)
        denominator = 1e-10;
    double el = std::atan(numerator / denominator) * D;
    // Elevations below 30° are raised by a correction, e.g. 10 gives (10 + √104.132) / 2 ≈ 10.10.
    // Anything still below 3° becomes 0, which also zeroes the azimuth to mark the satellite
    // unusable.
    if (el < 30)
        el = (el + std::sqrt(el * el + 4.132)) / 2;
    if (el < 3)
        el = 0;
    return {el == 0 ? 0 : az, el};
}

TJuvAntenna JuvAntennaServiceAlignment(double satellite, double latitude, double longitude, double altitudeKm,
                                       double variance)
{
    // R converts degrees to radians. positive() keeps each square root's argument above zero, so
    // rounding just past ±1 gives no NaN.
    constexpr double R = 0.017453292519944444;
    auto positive = [](double v) { return v > 0 ? v : 1e-10; };
    const double dLon = longitude - satellite;
    const double a = std::cos((90 - latitude) * R) * std::cos(90 * R) +
                     std::sin(90 * R) * std::sin((90 - latitude) * R) * std::cos(dLon * R);
    // atan(a / √(1 − a²)) equals asin(a), so b is π/2 − asin(a), the arc cosine of a.
    const double b = 1.5708 - std::atan(a / std::sqrt(positive(1 - a * a)));
    const double c = 90 * R - b;
    const double e = std::sin(90 * R) * std::sin(dLon * R) / std::sin(b);
    double az = std::atan(e / std::sqrt(positive(1 - e * e))) / R;
    // The first matching case wins. When both the longitude difference and the latitude are 0, no
    // case matches and the azimuth is kept as computed.
    if (dLon < 0 && latitude > 0)
        az += 180;
    else if (dLon < 0 && latitude < 0)
        az = -az;
    else if (dLon > 0 && latitude < 0)
        az = 360 - az;
    else if (dLon > 0 && latitude > 0)
        az += 180;
    else if (dLon == 0 && latitude > 0)
        az = 180;
    else if (dLon == 0 && latitude < 0)
        az = 360;
    else if (dLon > 0 && latitude == 0)
        az = 270;
    else if (dLon < 0 && latitude == 0)
        az = 90;

    const double h0 = 6378 + altitudeKm;
    const double rr = h0 / std::sin(c);
    const double hh = 42163 - rr;
    const double g = 180 * R - c;
    const double p = std::sqrt(rr * rr - h0 * h0);
    const double q = std::sqrt(p * p + hh * hh - 2 * p * hh * std::cos(g));
    const double t = std::sin(g) / q * hh;
    // Guarded as the other roots, so a grazing position gives no NaN.
    const double el = std::atan(t / std::sqrt(positive(1 - t * t))) / R;
    // Non-finite results become 0. The variance is subtracted, so a western (negative) variance
    // raises the azimuth.
    return {std::isfinite(az) ? az - variance : 0, std::isfinite(el) ? el : 0};
}

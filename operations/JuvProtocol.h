#pragma once
// The satellite transmitters' binary serial protocol (frames with SOH, a
// fixed byte, an escaped body with its checksum, EOT), the test-transmission
// command, and the antenna alignment towards a geostationary satellite.
#include <QByteArray>
#include <QString>

constexpr char JuvSOH = 0x01;
constexpr char JuvEOT = 0x04;
constexpr char JuvEsc = 0x23;

// The 8-bit sum of the bytes.
quint8 JuvChecksum(const QByteArray& bytes);
// SOH, EOT and "#" become "#" and the byte's complement.
QByteArray JuvEscape(const QByteArray& bytes);
// Every "#" is dropped and the byte after it complemented.
QByteArray JuvUnescape(const QByteArray& bytes);
// SOH, 0x00, the escaped command with its checksum, EOT.
QByteArray JuvFrame(const QByteArray& command);

// Checks a raw answer to a command of `commandType`. On success the answer
// bytes (fixed byte, type, data; checksum left off) and an empty error; else
// the first fault ("\r\nNo response!", "\r\nFrame not correct!", ...).
QByteArray JuvCheckAnswer(const QByteArray& raw, quint8 commandType, QByteArray& error);

// Big-endian number of `count` bytes from answer byte `at`; 0 beyond the end.
quint32 JuvNumber(const QByteArray& answer, int at, int count);
// The transmitter's date and time (year − 1992, day of the year as two
// bytes, hour, minute, second) from answer byte `at` as a day number; false
// when the bytes are missing or no date.
bool JuvDateTime(const QByteArray& answer, int at, double& dateTime);
// In the system's date and time format; "-" when no date.
QString JuvDateTimeText(const QByteArray& answer, int at);

// Satellite of the test page: 0 GOES 100 bps, 1 GOES 300, 2 GOES 1200,
// 3 METEOSAT 100 bps, -1 none chosen.
QByteArray JuvTestTransmissionCommand(int hour, int minute, int second, int channel, const QByteArray& text,
                                      int satellite);
// The test channel after the satellite's limits.
int JuvLimitTestChannel(int satellite, int channel);
// Every character that is no hexadecimal digit (upper case) becomes "0".
QString JuvPlatformIdText(const QString& text);

struct TJuvAntenna
{
    double Azimuth = 0;
    double Elevation = 0; // 0: the satellite is not usable from there
};
// Degrees; latitude negative south, longitudes negative west.
TJuvAntenna JuvAntennaAlignment(double satellite, double latitude, double longitude);
// The service-mode computation with the station's altitude (km) and the
// magnetic variance (degrees, negative west).
TJuvAntenna JuvAntennaServiceAlignment(double satellite, double latitude, double longitude, double altitudeKm,
                                       double variance);

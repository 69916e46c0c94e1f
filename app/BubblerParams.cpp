#include "app/BubblerParams.h"

#include "common/NumUtils.h"

#include <cmath>

TBubblerParams BubblerParams;

namespace {

constexpr double Missing = -9999999.0;

// "00.000": at least two digits before the point, three after, always a point.
QByteArray twoDotThree(double x)
{
    QByteArray s = QByteArray::number(std::fabs(x), 'f', 3);
    if (s.indexOf('.') < 2)
        s.prepend('0');
    return (x < 0 && s != "00.000" ? "-" : "") + s;
}

// A key and its value: "OXT+08.000"; a negative value puts its sign in
// place of the plus, "OXT-05.000", so that the seven characters read back
// hold the whole number.
QByteArray keyed(const char* key, double x)
{
    const QByteArray v = twoDotThree(x);
    return key + (v.startsWith('-') ? v : '+' + v);
}

QByteArray firstDigit(int v)
{
    return QByteArray::number(v).left(1);
}

// The integer of text, or fallback when it holds anything else.
int intOr(const QByteArray& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

QByteArray BuildBubblerPurgeCmd()
{
    return "OXP2+" + IntToStrMinDigits(BubblerParams.PurgeDuration, 3);
}

QByteArray BuildBubblerParamStr()
{
    const TBubblerParams& b = BubblerParams;
    QByteArray s = keyed("OXT", b.MeanWaterTemp) + ';' + keyed("OXR", b.WaterDensity / 1000.0) + ';' +
                   keyed("OXG", b.Gravity) + ";OXP2+300;VEK" + firstDigit(b.OutputType) +
                   firstDigit(b.MeasMode) + firstDigit(b.LevelUnit);
    s.replace(',', '.');
    return s;
}

void ParseBubblerPurgeCmd(const QByteArray& text)
{
    const int p = text.indexOf("OXP");
    const QByteArray field = p >= 0 ? text.mid(p + 4, 4) : text.mid(3, 4);
    BubblerParams.PurgeDuration = intOr(field, 60);
}

double GetBubblerParamValue(const QByteArray& text, const QByteArray& key)
{
    const int p = text.indexOf(key);
    if (p < 0)
        return Missing;
    return StrToFloatTolDef(text.mid(p + key.size(), 7), Missing);
}

void ParseBubblerParamStr(const QByteArray& text)
{
    TBubblerParams& b = BubblerParams;
    const double t = GetBubblerParamValue(text, "OXT");
    b.MeanWaterTemp = t == Missing ? 8.0f : float(t);
    const double r = GetBubblerParamValue(text, "OXR");
    b.WaterDensity = r == Missing ? 1000.0f : float(r * 1000.0);
    const double g = GetBubblerParamValue(text, "OXG");
    b.Gravity = g == Missing ? 9.81f : float(g);
    const int p = text.indexOf("VEK");
    const char c = p >= 0 && p + 4 < text.size() ? text[p + 4] : '\0';
    b.MeasMode = c >= '0' && c <= '9' ? c - '0' : 0;
}

void ResetBubblerParamsRecord()
{
    ParseBubblerParamStr(QByteArray());
    BubblerParams.PurgeDuration = 0;
}

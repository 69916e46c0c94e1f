#pragma once
// Which command definition and which picture a sensor page uses, chosen from
// the sensor's device type, its command-file variant and its firmware answer,
// and the texts of the page's device label.
#include <QByteArray>
#include <QImage>
#include <QString>

inline constexpr const char* BasicCommandResource = "BASICCOMMANDXML";
// Resource texts with fewer lines are taken for broken and replaced.
inline constexpr int MinCommandResourceLines = 20;

// The resource of the type table; empty when the type has none.
QString CommandResourceName(const QString& deviceType, int commandFileVariant, const QString& firmwareText);
// The picture of the type table; empty for the maker's emblem.
QString DevicePictureName(const QString& deviceType);

// The override file of a device type: "<program folder>conf/<type>.conf",
// with every character of the type other than letters, digits, "_" and "-"
// turned into "_" (the type comes from the sensor's own answer).
QString OverrideFilePath(const QString& deviceType);

// Lines of a text as a text list counts them (a last line break adds none).
int CountTextLines(const QByteArray& text);

struct TCommandFileChoice
{
    QByteArray Text; // empty: no definition
    QString Source;  // resource name or override file path
    bool FromOverrideFile = false;
};

// The definition text for a device type: the basic one for the standard
// sensor's type, an override file that gives a text, else the type table's
// resource when it has at least MinCommandResourceLines lines, else the basic.
TCommandFileChoice ChooseCommandFile(const QString& deviceType, int commandFileVariant,
                                     const QString& firmwareText);

// A picture by name: a file of that name in the program's "commands" folder;
// the maker's emblem for an empty name or when no such file can be read.
QImage LoadPictureResource(const QString& name);
QImage MakerEmblemPicture();

// The SDI-12 version of an identification answer: its first two characters
// as a number, 12 when they are none.
int SDI12VersionFromIdentification(const QString& identification);

// The caption of a device page's label.
QString DeviceLabelCaption(const QString& deviceType, const QString& identification, const QString& address,
                           const QString& firmwareText, int sdi12Version, int commandFileVariant);

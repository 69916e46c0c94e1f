#pragma once
// The display and observer block of every family: the observer's manual
// input, the extended observer with its numbered observer texts, the
// display password and what the display lets an operator do with date and
// time. On the Korvo loggers the three manual-input flags follow the
// channels' instantaneous-value blocks (the globals of
// config/StationServices.h). Its page is TFrameSysDisp
// (blocks/station/FrameSysDisp.h).
#include "config/TableBlock.h"

#include <QByteArray>
#include <QList>
#include <QString>

extern const TFrameClassInfo FrameSysDispClass;

// Most observer texts a block holds, and the widths of code and text.
inline constexpr int ObserverTextMax = 200;
inline constexpr int ObserverCodeWidth = 4;
inline constexpr int ObserverTextWidth = 60;

// One observer text as the page shows it.
struct TObserverText
{
    QByteArray Code; // as stored: 4 characters, blanks kept
    QByteArray Text;
    bool operator==(const TObserverText&) const = default;
};

class TSystemDispFunc : public TTableBlock<TSystemDispFunc>
{
public:
    TSystemDispFunc();
    static TParamTable<TSystemDispFunc> Params();
    static constexpr int TypLineLevel = 0;

    int32_t Handwert = 1;
    int32_t HandwertCalc = 0;
    int32_t HandMomNichtAnzeigen = 0;
    int32_t ErweiterterBeob = 0;
    int32_t ErwBeobVolltextTrans = 0;
    int32_t PasswForDisplay = 0;
    int32_t BeobTexteAnz = 0;
    int32_t BeobTexteAnz2 = -1;
    QByteArray BeobTexte; // entries of code (4), text, NUL
    int32_t DtUzChange = 0;

    // On the Korvo loggers the manual-input flags are the channels'.
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void PrintMore(QByteArray& s);

    // The BeobTexteAnz entries of BeobTexte; an entry the text lacks comes
    // back empty.
    QList<TObserverText> ObserverTexts() const;
    // Rebuilds BeobTexte and BeobTexteAnz from rows of code and text; rows
    // whose trimmed code is empty are dropped.
    void SetObserverTexts(const QList<TObserverText>& rows);
};

// Captions the page and the printout share: the display password box (the
// Korvo loggers have no COM1 / COM2 password) and the date/time items.
QString DisplayPasswordCaption();
QString DtUzChangeItemText(int index);

// The observer texts file: one line per entry, the 4-character code, TAB,
// the text, CR LF, 8-bit.
// Lines of a file taken as entries (code trimmed and cut to 4, text trimmed
// and cut to 60); lines without a TAB, with a TAB first or of at most two
// characters are skipped; at most 200 entries; each line is read to at most
// 1000 characters. False with the system's error when the file cannot be read.
bool ReadObserverTextsFile(const QString& path, QList<TObserverText>& entries, QString& error);
// Written through a temporary file; an existing file, read-only too, is
// replaced only when the new one is complete. False with the system's error.
bool WriteObserverTextsFile(const QString& path, const QList<TObserverText>& entries, QString& error);
// The default file name of the selected family.
QString ObserverTextsFileName();

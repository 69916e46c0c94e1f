#include "blocks/station/SystemDispFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"

#include <QFile>
#include <QSaveFile>

namespace {

using F = TSystemDispFunc;
using namespace ConfigBin;

// One stored entry: the code padded on the left to 4 (or cut), the trimmed
// text cut to 60, NUL.
QByteArray ObserverTextEntry(const QByteArray& code, const QByteArray& text)
{
    return PadLeftCut(code, ObserverCodeWidth, ' ') + StrLeft(TrimBytes(text), ObserverTextWidth) + '\0';
}

// Entries that end in their NUL.
int CompleteObserverTextEntries(const QByteArray& beobTexte)
{
    return int(beobTexte.count('\0'));
}

QByteArray ObserverTextsFileText(const QList<TObserverText>& entries)
{
    QByteArray s;
    for (const TObserverText& e : entries)
        s += e.Code + '\t' + e.Text + "\r\n";
    return s;
}

void countIn(F& f, const ParamVariant& v)
{
    f.BeobTexteAnz2 = v.toInt32();
}

// Without a count read before them the texts count as many as they hold
// whole entries; a count of -1 would drop them all when the page is applied.
void textsIn(F& f, const ParamVariant& v)
{
    f.BeobTexte = v.toString();
    f.BeobTexteAnz = f.BeobTexteAnz2 >= 0 ? f.BeobTexteAnz2 : CompleteObserverTextEntries(f.BeobTexte);
}

QByteArray yesNo(int32_t flag)
{
    return ParamValueText(ParamVariant::fromBool(flag == 1), false);
}

template <int32_t F::*Field> QByteArray flagText(const F& f)
{
    return yesNo(f.*Field);
}

bool manualInput(const F& f)
{
    return f.Handwert == 1;
}

bool extendedObserver(const F& f)
{
    return f.ErweiterterBeob == 1;
}

// clang-format off
const TParamSpec<F> DispParamTable[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::ErweiterterBeob,      .Label = 6254, .Level = 1, .Text = flagText<&F::ErweiterterBeob>,
     .PrintAt = 4, .Control = "ChkBoxErweiterterBeob"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::Handwert,             .Label = 6251, .Level = 1, .Text = flagText<&F::Handwert>,
     .PrintAt = 1, .Control = "ChkBoxHandwert"},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::HandwertCalc,         .Label = 6252, .Text = flagText<&F::HandwertCalc>,
     .PrintAt = 2, .PrintIf = manualInput, .Control = "ChkBoxHandwertCalc"},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::HandMomNichtAnzeigen, .Label = 6253, .Text = flagText<&F::HandMomNichtAnzeigen>,
     .PrintAt = 3, .PrintIf = manualInput, .Control = "ChkBoxHandMomNichtAnzeigen"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::ErwBeobVolltextTrans, .Label = 6255, .Text = flagText<&F::ErwBeobVolltextTrans>,
     .PrintAt = 5, .PrintIf = extendedObserver, .Control = "ChkBoxErwBeobVolltextTrans"},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::BeobTexteAnz,         .In = countIn},
    {.Nr = 8,  .Tag = TagString, .Field = &F::BeobTexte,            .In = textsIn},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::PasswForDisplay,      .Control = "ChkBoxPasswForDisplay"},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::DtUzChange,           .Control = "CmbBoxDtUzChange"},
};
// clang-format on

QString familyOfFile()
{
    if (DeviceType27Flag)
        return QStringLiteral("Zelvane");
    if (DeviceType28Flag)
        return QStringLiteral("Korvo");
    return QStringLiteral("Brixomat");
}

// A line of an import: the code before the first TAB, the text after it.
bool observerTextOfLine(const QByteArray& line, TObserverText& entry)
{
    const qsizetype tab = line.indexOf('\t');
    if (tab <= 0 || line.size() <= 2)
        return false;
    entry.Code = StrLeft(TrimBytes(line.left(tab)), ObserverCodeWidth);
    entry.Text = StrLeft(TrimBytes(line.mid(tab + 1, 999)), ObserverTextWidth);
    return true;
}

} // namespace

TSystemDispFunc::TSystemDispFunc()
{
    TypNr = TypDisplay;
    TypText = ToAnsi(LangText(6250));
    FrameClass = &FrameSysDispClass;
    HelpCtx = 160;
    TaskID = 6;
}

TParamTable<TSystemDispFunc> TSystemDispFunc::Params()
{
    return DispParamTable;
}

void TSystemDispFunc::WriteParams(TParamSink& out)
{
    if (out.Family.Type28) {
        Handwert = SysDispHandwert;
        HandwertCalc = SysDispHandwertCalc;
        HandMomNichtAnzeigen = SysDispHandMomNichtAnzeigen;
    }
    TTableBlock::WriteParams(out);
}

void TSystemDispFunc::ReadParams(const TReadParam& p)
{
    TTableBlock::ReadParams(p);
    // A manual-input flag read also sets the configuration-wide one (not
    // the page's: on the Korvo loggers the channels set those).
    if (p.Nr == 3)
        SysDispHandwert = Handwert;
    else if (p.Nr == 4)
        SysDispHandwertCalc = HandwertCalc;
    else if (p.Nr == 5)
        SysDispHandMomNichtAnzeigen = HandMomNichtAnzeigen;
}

// The observer texts, the password and the date/time rows follow the flags.
void TSystemDispFunc::PrintMore(QByteArray& s)
{
    if (ErweiterterBeob == 1) {
        QByteArray xml;
        for (const TObserverText& e : ObserverTexts()) {
            ParamPrintLine(s, 1, "", 2, ParamVariant::fromString(e.Text), ParamVariant(),
                           ParamVariant::fromString(e.Code));
            xml += "  <OBSERVERTEXT>" + TrimBytes(e.Code) + "=" + TrimBytes(e.Text) + "</OBSERVERTEXT>\r\n";
        }
        if (!xml.isEmpty())
            ParamPrintLine(s, 2, "STATIONOBSERVER", 0, ParamVariant(),
                           ParamVariant::fromString("\r\n" + xml + " "), ParamVariant());
    }
    // Labels and value come from the same texts the page shows, so that a
    // printout does not depend on the page being open.
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(PasswForDisplay == 1), ParamVariant(),
                   ParamVariant::fromString(ToAnsi(DisplayPasswordCaption())));
    ParamPrintLine(s, 1, "", 1, ParamVariant::fromString(ToAnsi(DtUzChangeItemText(DtUzChange))),
                   ParamVariant(), 6264);
}

QList<TObserverText> TSystemDispFunc::ObserverTexts() const
{
    QList<TObserverText> rows;
    QByteArray rest = BeobTexte;
    for (int i = 0; i < BeobTexteAnz; ++i) {
        TObserverText e;
        e.Code = rest.left(ObserverCodeWidth);
        const qsizetype end = rest.indexOf('\0');
        if (end >= ObserverCodeWidth)
            e.Text =
                StrLeft(TrimBytes(rest.mid(ObserverCodeWidth, end - ObserverCodeWidth)), ObserverTextWidth);
        rest = end < 0 ? QByteArray() : rest.mid(end + 1);
        rows.append(e);
    }
    return rows;
}

void TSystemDispFunc::SetObserverTexts(const QList<TObserverText>& rows)
{
    BeobTexte.clear();
    BeobTexteAnz = 0;
    for (const TObserverText& r : rows) {
        if (TrimBytes(r.Code).isEmpty())
            continue;
        BeobTexte += ObserverTextEntry(r.Code, r.Text);
        ++BeobTexteAnz;
    }
}

QString DisplayPasswordCaption()
{
    const QString text = LangText(6263);
    if (!DeviceType28Flag)
        return text;
    const qsizetype com = text.indexOf(QLatin1String("COM1"));
    if (com < 0)
        return text;
    return text.left(qMax<qsizetype>(0, com - 4)).trimmed() + u')';
}

QString DtUzChangeItemText(int index)
{
    return index >= 0 && index <= 2 ? LangText(6265 + index) : QString();
}

bool ReadObserverTextsFile(const QString& path, QList<TObserverText>& entries, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    // Lines are read in pieces, so a file without line ends is never held whole.
    constexpr qint64 LineMax = 1000;
    entries.clear();
    while (entries.size() < ObserverTextMax && !f.atEnd()) {
        QByteArray line = f.readLine(LineMax + 1);
        if (line.isEmpty() && f.error() != QFileDevice::NoError) {
            error = f.errorString();
            return false;
        }
        bool whole = line.endsWith('\n');
        while (!whole && !f.atEnd()) {
            const QByteArray rest = f.readLine(LineMax + 1);
            whole = rest.isEmpty() || rest.endsWith('\n');
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        TObserverText e;
        if (observerTextOfLine(line, e))
            entries.append(e);
    }
    return true;
}

bool WriteObserverTextsFile(const QString& path, const QList<TObserverText>& entries, QString& error)
{
    // A read-only file is replaced as well (the save dialog asked first);
    // it keeps its protection when the write fails.
    const QFile::Permissions before = QFile::permissions(path);
    const bool readOnly = QFile::exists(path) && !(before & QFileDevice::WriteOwner);
    if (readOnly)
        QFile::setPermissions(path, before | QFileDevice::WriteOwner);
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray text = ObserverTextsFileText(entries);
        ok = f.write(text) == text.size() && f.commit();
    }
    if (!ok) {
        error = f.errorString();
        f.cancelWriting();
        if (readOnly)
            QFile::setPermissions(path, before);
    }
    return ok;
}

QString ObserverTextsFileName()
{
    return familyOfFile() + QStringLiteral(".txt");
}

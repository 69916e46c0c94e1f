#include "blocks/station/SystemTSyncFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <QFile>

namespace {

using F = TSystemTSyncFunc;

// Padded with NUL to the logger's width, or cut to it.
template <QByteArray F::*Field> ParamVariant serverOut(const F& f)
{
    return ParamVariant::fromString(PadRightCut(f.*Field, NTPServerAdrWidth, '\0'));
}

const TParamSpec<F> TSyncParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::NTPAktiv},
    {.Nr = 3,
     .Tag = ConfigBin::TagStringNul,
     .Field = &F::NTPServerAdr1,
     .TextIn = TTextIn::Trimmed,
     .Out = serverOut<&F::NTPServerAdr1>},
    {.Nr = 4,
     .Tag = ConfigBin::TagStringNul,
     .Field = &F::NTPServerAdr2,
     .TextIn = TTextIn::Trimmed,
     .Out = serverOut<&F::NTPServerAdr2>},
    {.Nr = 5,
     .Tag = ConfigBin::TagStringNul,
     .Field = &F::NTPServerAdr3,
     .TextIn = TTextIn::Trimmed,
     .Out = serverOut<&F::NTPServerAdr3>},
};

} // namespace

TSystemTSyncFunc::TSystemTSyncFunc()
{
    TypNr = TypTimeSync;
    const QString caption = LangText(6743);
    TypText = ToAnsi(caption.left(caption.indexOf(u'(')).trimmed());
    FrameClass = &FrameSysTSyncClass;
    HelpCtx = 108;
    TaskID = 9;
}

void TSystemTSyncFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, TSyncParams);
}

void TSystemTSyncFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, TSyncParams);
}

void TSystemTSyncFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, TSyncParams);
}

QByteArray TSystemTSyncFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, ParamVariant(), ParamVariant(), TypText);
    return s;
}

QStringList TimeServerPickList()
{
    Q_INIT_RESOURCE(TimeServers);
    QFile f(QStringLiteral(":/timeservers/servers.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : f.readAll().split('\n')) {
        line.replace('\r', "");
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromLatin1(line));
    }
    return lines;
}

QString TimeServerPoolUrl()
{
    return QStringLiteral("https://www.ntppool.org/");
}

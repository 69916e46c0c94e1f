/*
 * Defines the time-sync block's parameter table, its constructor and the helpers behind its server
 * pick list. TSyncParams maps numbers 2 to 5 to the SNTP switch and to three server addresses,
 * each NUL-padded to NTPServerAdrWidth and trimmed on reading. Params hands this table to the
 * table-block base.
 */
#include "blocks/station/SystemTSyncFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <QFile>

namespace {

using F = TSystemTSyncFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> TSyncParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::NTPAktiv,      .Control = "ChkBoxNTPAktiv"},
    {.Nr = 3, .Tag = TagStringNul, .Field = &F::NTPServerAdr1, .Width = NTPServerAdrWidth, .TextIn = TTextIn::Trimmed, .Pad = TPad::Nul},
    {.Nr = 4, .Tag = TagStringNul, .Field = &F::NTPServerAdr2, .Width = NTPServerAdrWidth, .TextIn = TTextIn::Trimmed, .Pad = TPad::Nul},
    {.Nr = 5, .Tag = TagStringNul, .Field = &F::NTPServerAdr3, .Width = NTPServerAdrWidth, .TextIn = TTextIn::Trimmed, .Pad = TPad::Nul},
};
// clang-format on

} // namespace

TSystemTSyncFunc::TSystemTSyncFunc()
{
    TypNr = TypTimeSync;
    const QString caption = LangText(6743);
    // The caption is cut before its first '(', so 'Time sync (SNTP)' gives 'Time sync'; with no
    // '(' indexOf gives -1 and left keeps the whole text.
    TypText = ToAnsi(caption.left(caption.indexOf(u'(')).trimmed());
    FrameClass = &FrameSysTSyncClass;
    HelpCtx = 108;
    TaskID = 9;
}

TParamTable<TSystemTSyncFunc> TSystemTSyncFunc::Params()
{
    return TSyncParams;
}

QStringList TimeServerPickList()
{
    // The resource must be registered before the file is opened; a failed open gives an empty
    // list.
    Q_INIT_RESOURCE(TimeServers);
    QFile f(QStringLiteral(":/timeservers/servers.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : f.readAll().split('\n')) {
        // CRs are removed so CRLF files give clean lines; blank lines are skipped, but leading
        // blanks are kept because they mark each line's level.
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

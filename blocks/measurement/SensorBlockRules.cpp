/*
 * Shared helpers for the sensor blocks. SetBlockType copies a block's type description onto it,
 * and other functions build the fixed and family-dependent list lines. Further helpers map
 * virtual-terminal numbers to list indexes and back, read and set the caption of CurrentFuncNode,
 * write printout rows, and turn language texts and the family flags into what blocks use.
 */
#include "blocks/measurement/SensorBlockRules.h"

#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"

void SetBlockType(TSensorFunc& block, const TBlockType& type)
{
    // Every field is copied, so a TBlockType left at its defaults (help 0, image -1, task 2)
    // overwrites the block's earlier values.
    block.TypNr = type.TypNr;
    block.TypText = type.TypText;
    block.FrameClass = type.Frame;
    block.HelpCtx = type.HelpCtx;
    block.ImageNr = type.ImageNr;
    block.TaskID = type.TaskID;
}

QList<QByteArray> SerialBaudLines()
{
    return {"1200", "2400", "4800", "9600", "19200"};
}

QList<QByteArray> SerialDataBitLines()
{
    return {"7", "8"};
}

QList<QByteArray> SerialParityLines()
{
    return {"None", "Even", "Odd"};
}

QList<QByteArray> SerialStopBitLines()
{
    return {"1", "2"};
}

QList<QByteArray> TerminalLetterLines()
{
    QList<QByteArray> lines;
    // One letter for each of the terminal indexes 0 to 15.
    for (int i = 0; i < 16; ++i)
        lines.append(KlemmeLetter(i));
    return lines;
}

QByteArray KlemmeLetter(int klemme)
{
    return QByteArray(1, KlemmeNrToLetter(klemme));
}

QList<QByteArray> VirtualListLines(bool withNone)
{
    QList<QByteArray> lines;
    if (withNone)
        lines.append("---");
    // The family's name list is split at newlines, and lines that are blank after trimming are
    // dropped.
    for (const QByteArray& l : VirtualTerminalNameList().split('\n')) {
        const QByteArray t = l.trimmed();
        if (!t.isEmpty())
            lines.append(t);
    }
    return lines;
}

int VirtualListIndex(int n, bool withNone)
{
    // Number 3 is index 3 in a list with "---" and index 2 without it. VirtualFromListIndex
    // reverses this.
    return withNone ? n : n - 1;
}

int VirtualFromListIndex(int index, bool withNone)
{
    return withNone ? index : index + 1;
}

QByteArray VirtualInterfaceText(int n, bool withNone, const QByteArray& label)
{
    const QByteArray line = LineAt(VirtualListLines(withNone), VirtualListIndex(n, withNone));
    // For example, a line "V07" gives "07" and "---" gives "--", each followed directly by the
    // label.
    return line.right(2) + label;
}

QList<QByteArray> VirtualLinesWithNone()
{
    return VirtualListLines(true);
}

QList<QByteArray> VirtualLinesWithoutNone()
{
    return VirtualListLines(false);
}

QByteArray CurrentCaption()
{
    // Without a current node the caption is empty, and SetCurrentCaption does nothing.
    return CurrentFuncNode ? CurrentFuncNode->Text() : QByteArray();
}

void SetCurrentCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

void PrintSettingLine(QByteArray& s, int textId, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", 2, value, "", textId);
}

void PrintSettingLine(QByteArray& s, const QByteArray& label, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", 2, value, "", label);
}

QByteArray YesNoText(bool b)
{
    return BoolToLangYesNo(b, LanguageOffset);
}

QByteArray LangBytes(int textId)
{
    return ToAnsi(LangText(textId));
}

bool IsBrixomatFamily()
{
    // Brixomat is whatever is neither family 27 nor family 28.
    return !DeviceType27Flag && !DeviceType28Flag;
}

bool IsKorvo1000()
{
    return DeviceType28Flag && !Subtype02801Flag;
}

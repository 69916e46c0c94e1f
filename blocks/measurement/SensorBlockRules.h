#pragma once
// What every sensor input of this library shares without a page: the lines
// of the terminal and virtual-terminal lists, the tree caption of the node
// being refreshed, the printout lines and the interface texts. The page
// side of the same rules is in blocks/measurement/SensorPage.h.
#include "config/FuncObj.h" // LineAt, PrintBlockLine

#include <QByteArray>
#include <QList>

// What names a sensor block's type: its number and name, its page, its help
// topic, its picture and the logger task it runs in.
struct TBlockType
{
    int32_t TypNr = 0;
    QByteArray TypText = {};
    const TFrameClassInfo* Frame = nullptr;
    int32_t HelpCtx = 0;
    int32_t ImageNr = -1;
    int32_t TaskID = 2;
};
void SetBlockType(TSensorFunc& block, const TBlockType& type);

// The 16 physical terminal letters "A".."H", "J".."N", "P".."R".
QList<QByteArray> TerminalLetterLines();
// The letter of terminal index klemme as text.
QByteArray KlemmeLetter(int klemme);
// The same of a block's terminal, as a printout rule of its table.
template <class B> QByteArray TerminalText(const B& b)
{
    return KlemmeLetter(b.Klemme);
}

// "V01", "V02", ... of the selected family, with "---" first where the
// block allows none.
QList<QByteArray> VirtualListLines(bool withNone);
QList<QByteArray> VirtualLinesWithNone();    // VirtualListLines(true), for tables
QList<QByteArray> VirtualLinesWithoutNone(); // their line 0 is number 1 (LineBase 1)
// A virtual terminal or sensor number n is line n of a list with "---"
// (0 none) and line n - 1 of a list without it.
int VirtualListIndex(int n, bool withNone);
int VirtualFromListIndex(int index, bool withNone);
// The interface text of a virtual input or output: the last two characters
// of its list line ("07", "--") directly followed by the label's caption.
QByteArray VirtualInterfaceText(int n, bool withNone, const QByteArray& label);

// The serial settings the library's serial sensors offer: 1200 to 19200
// baud, 7 or 8 data bits, no, even or odd parity, 1 or 2 stop bits.
QList<QByteArray> SerialBaudLines();
QList<QByteArray> SerialDataBitLines();
QList<QByteArray> SerialParityLines();
QList<QByteArray> SerialStopBitLines();

// Line index of lines; empty beyond the list.

// The caption of the node being refreshed (CurrentFuncNode), when there is one.
QByteArray CurrentCaption();
void SetCurrentCaption(const QByteArray& caption);

// Printout lines (printout only): the block line with its name, and a
// setting with its language text label; yes/no in the current language.
void PrintSettingLine(QByteArray& s, int textId, const QByteArray& value);
void PrintSettingLine(QByteArray& s, const QByteArray& label, const QByteArray& value);
QByteArray YesNoText(bool b);

// A language text as the blocks keep texts (8-bit).
QByteArray LangBytes(int textId);

// The logger families, as the blocks tell them apart.
bool IsBrixomatFamily();
bool IsKorvo1000();

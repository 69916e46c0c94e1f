#pragma once
// What the gateway and storage transmissions share with the other
// transmission pages: table captions, the ordered channel list with its
// sort buttons, and loading custom-built code into a memo.
#include "blocks/station/shared/SysKomTransmission.h"
#include "common/WidgetsFwd.h"

#include <QByteArray>
#include <QList>

class TFuncObj;
class TTreeNodes;

// The tree node of the block shown takes the caption (the node of another
// block keeps its own).
void SetShownNodeCaption(const TFuncObj& block, const QByteArray& caption);

// The group box of a transmission page (w by h), the page in the place and
// width of the station's group box, titled with the type of the block shown.
QGroupBox* MakeTransmissionGroupBox(QWidget* page, const char* name, int w, int h);

// Exchange-ID records as stored, trimmed; the trim takes the CR that
// closes the last record, so it is put back.
QByteArray TrimmedXchIDRecords(const QByteArray& stored);
// The caption of value in the table; the number itself when absent.
QByteArray TableCaptionOf(TSysKomTable table, int32_t value);

// The ordered channel list: the stored channels first, ticked, in their
// order, then the other channels of the tree with a storing block,
// unticked; stored numbers without such a channel are dropped. The first
// entry is selected.
void FillOrderedChannelList(QListWidget* list, const QByteArray& stored);
// The 4-character numbers of the ticked entries, run together in list order.
QByteArray CheckedChannelNumbers(const QListWidget* list);
// The ticked numbers once the list changed since it was shown (MarkShown;
// FillOrderedChannelList marks its list); until then the stored ones stay,
// with those of channels the list does not show.
void TakeCheckedChannelNumbers(const QListWidget* list, QByteArray& stored);
// Exchanges the selected entry with its neighbour step rows away; false
// when there is none (nothing selected, or at the end).
bool MoveSelectedListRow(QListWidget* list, int step);
void CheckAllListItems(QListWidget* list);

// Loads a custom-built code file chosen in the open dialog into the memo,
// reading no more than the memo keeps. A file that cannot be read is
// reported and leaves the memo as it was. False when nothing was loaded.
bool LoadCustomCodeFile(QPlainTextEdit* memo);
inline constexpr int CustomCodeMaxChars = 10000;

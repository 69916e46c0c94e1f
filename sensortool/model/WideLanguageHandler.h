#pragma once
// Language texts of the sensor tool: German, English, French and Spanish from
// the compiled-in table, Traditional and Simplified Chinese from "zh-CHT.txt"
// and "zh-CHS.txt" in the program folder. Controls carry their text id in the
// "Tag" property (common/LangText.h).
#include "common/LangText.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QObject;

// 0 German, 10000 English, 20000 French, 30000 Spanish, 40000 Traditional
// and 50000 Simplified Chinese; -1 until chosen.
extern int SensorToolLanguageOffset;

// The table compiled into the program; tests may install another one
// (nullptr: the built-in one again).
const TLangTable& SensorToolTexts();
TLangTable LoadSensorToolTexts();
void InstallSensorToolTexts(const TLangTable* table);

// Qt's own texts in the file and input dialogs follow the tool's language
// (called once at start).
void UseSensorToolLanguageInDialogs();

// Reads both Chinese lists from the program folder (once, at start); a
// missing file leaves its list empty.
void LoadChineseTexts(const QString& progDir);

// The text of the current language without its first "&"; empty for id 0.
QString GetLanguageText(int textId);
// The same with every "&" kept (menu accelerators).
QString GetMenuLanguageText(int textId);

// Gives every control below the container (and the container) with a Tag
// its text. A QButtonGroup stands for a radio group: its buttons take the
// texts from Tag & 0xFFFF on, and a Tag above 0xFFFF titles the group box
// holding it with the text of Tag >> 16.
void TranslateComponentTexts(QObject* container);
// Item i takes the text of firstId + i where that text is not empty.
void TranslateItemTexts(QStringList& items, int firstId);
void TranslateItemTexts(QComboBox* box, int firstId);
// Column captions of a list view from their column Tags (an empty caption
// for Tag 0).
void TranslateListViewColumns(QAbstractItemView* view);
void SetColumnTags(QAbstractItemView* view, const QList<int>& tags);
QList<int> ColumnTags(const QAbstractItemView* view);

// Drops the Chinese lists and the installed table (tests).
void ResetSensorToolLanguageState();

#pragma once
// Language texts: every user text has a numeric id; the text shown is the
// entry id + LanguageOffset, falling back to the German entry id. Controls
// carry their text id in the dynamic property "Tag" (0: not translated).
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;
class QObject;
class QTabWidget;
class QWidget;

// Name of the dynamic property that holds a control's text id.
inline constexpr const char* LangTagProperty = "Tag";

void SetLangTag(QObject* control, int textId);
int LangTag(const QObject* control);

// Sets LanguageOffset from the user's locale: German 0, French 20000,
// Spanish 30000, any other language 10000.
void LangInitOffset();

QString LangText(int textId);
QString LangMenuText(int textId);
QString LangTextSubst1(int textId, const QString& arg1);
QString LangTextSubst2(int textId, const QString& arg1, const QString& arg2);
// What LangTranslateForm shows on a control labelled fallback with text id
// textId: the language text (with the fallback's closing ':'), or fallback
// when the id is 0 or has no text.
QString LangCaption(int textId, const QString& fallback);

// The tab widget whose page w is (a page stands for a tab sheet), or nullptr.
QTabWidget* LangTabWidgetOfPage(QWidget* w);
// False when o lies in a separate window below form (a dialog the form
// owns translates itself); menus are pop-up windows but part of the form.
bool LangBelongsToForm(const QObject* o, const QObject* form);

// Sets the captions of every control of a window or frame from its text id.
void LangTranslateForm(QObject* form);
// Item i takes LangText(firstId + i) where that text is not empty.
void LangTranslateItems(QStringList& items, int firstId);
void LangTranslateItems(QComboBox* box, int firstId);

// The text table: entry n is the German text of id n, n + 10000 the English,
// n + 20000 the French and n + 30000 the Spanish one.
class TLangTable
{
public:
    // The table compiled into the program (loaded on first use).
    static const TLangTable& Current();
    // Replaces the table in use (tests); nullptr goes back to the built-in one.
    static void Install(const TLangTable* table);

    // Parses the tab-separated table: header line, then id, German, English,
    // French, Spanish; "\t", "\n", "\r" and "\\" are escapes. Lines that are
    // not well-formed are reported in errors and skipped.
    static TLangTable Parse(const QByteArray& utf8, QStringList* errors = nullptr);
    static TLangTable LoadBuiltIn();

    // Entry by its full number (id + offset); empty when missing.
    QString Entry(int entry) const { return entries_.value(entry); }
    void SetEntry(int entry, const QString& text);
    // Convenience for tests: the four languages of one id (empty: no entry).
    void SetTexts(int id, const QString& de, const QString& en = {}, const QString& fr = {},
                  const QString& es = {});
    int Count() const { return int(entries_.size()); }
    bool IsEmpty() const { return entries_.isEmpty(); }

private:
    QHash<int, QString> entries_;
};

// Puts a test table in place for the lifetime of the object.
class TLangTableOverride
{
public:
    explicit TLangTableOverride(TLangTable table) : table_(std::move(table)) { TLangTable::Install(&table_); }
    ~TLangTableOverride() { TLangTable::Install(nullptr); }
    TLangTableOverride(const TLangTableOverride&) = delete;
    TLangTableOverride& operator=(const TLangTableOverride&) = delete;
    TLangTable& table() { return table_; }

private:
    TLangTable table_;
};

/*
 * Looks up user texts by numeric id in a table parsed from a tab-separated resource and puts them
 * on Qt controls. RawText adds LanguageOffset to the id and falls back to the plain German id.
 * LangText then drops the first '&' and swaps in the family name, while LangMenuText keeps the
 * access key for actions and menus. LangTranslateForm walks every object below a form, reads its
 * "Tag" property and sets whichever captions fit its widget types. TLangTable::Current serves an
 * installed table when there is one, else the built-in table, which is parsed on first call;
 * LanguageOffset is read on every lookup.
 */
#include "common/LangText.h"

#include "common/DeviceFamily.h"
#include "common/ProgramState.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Resources of a static library are registered by hand.
static void InitTextResource()
{
    // Kept outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside a
    // namespace.
    Q_INIT_RESOURCE(Texts);
}

namespace {
// Not owned: Install only stores the pointer, so the table must outlive its installation
// (TLangTableOverride keeps it as a member).
const TLangTable* installedTable = nullptr;

// Only the four escapes become characters; any other backslash pair stays as written. For example,
// backslash-t becomes a tab, while backslash-q stays as both characters.
QString Unescape(QStringView cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        // A backslash as the last character has nothing to escape and is copied as it is.
        if (c != u'\\' || i + 1 >= cell.size()) {
            out += c;
            continue;
        }
        const QChar n = cell[++i];
        if (n == u't')
            out += u'\t';
        else if (n == u'n')
            out += u'\n';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'\\')
            out += u'\\';
        else {
            out += c;
            out += n;
        }
    }
    return out;
}

// The looked-up entry, German when the language has none.
QString RawText(int textId)
{
    const TLangTable& table = TLangTable::Current();
    // With LanguageOffset 20000, id 12 reads entry 20012, else entry 12. SetEntry never stores
    // empty text, so empty here means missing.
    QString t = table.Entry(textId + LanguageOffset);
    if (t.isEmpty())
        t = table.Entry(textId);
    return t;
}

// Only the first '~' is filled; LangTextSubst2 calls this twice so that arg1 fills the first tilde
// and arg2 the next one.
QString ReplaceFirstTilde(QString text, const QString& arg)
{
    const qsizetype pos = text.indexOf(u'~');
    if (pos >= 0)
        text.replace(pos, 1, arg);
    return text;
}

QString LabelCaption(const QString& current, const QString& t)
{
    // Keeps the closing colon of the current caption: a label "Port:" with text "Anschluss"
    // becomes "Anschluss:". An empty current caption gives t unchanged.
    return !current.isEmpty() && current.endsWith(u':') ? t + u':' : t;
}
} // namespace

// The page of a QTabWidget stands for a tab sheet.
QTabWidget* LangTabWidgetOfPage(QWidget* w)
{
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!stack)
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    // The indexOf check makes sure w really is a page of that tab widget, not some other child of
    // its stack.
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

// Controls of a separate window below the form (a dialog it owns) are that
// window's business; menus are pop-up windows but part of the form.
bool LangBelongsToForm(const QObject* o, const QObject* form)
{
    // Stops at form, so the form itself may be a window; an object whose chain never reaches form
    // also ends up true.
    for (const QObject* p = o->parent(); p && p != form; p = p->parent()) {
        const auto* w = qobject_cast<const QWidget*>(p);
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return false;
    }
    return true;
}

void SetLangTag(QObject* control, int textId)
{
    control->setProperty(LangTagProperty, textId);
}

int LangTag(const QObject* control)
{
    return control->property(LangTagProperty).toInt();
}

void LangInitOffset()
{
    // The offsets match the column layout of TLangTable: an entry is id + 10000 × (language column
    // − 1).
    switch (QLocale::system().language()) {
    case QLocale::German:
        LanguageOffset = 0;
        break;
    case QLocale::French:
        LanguageOffset = 20000;
        break;
    case QLocale::Spanish:
        LanguageOffset = 30000;
        break;
    default:
        LanguageOffset = 10000;
        break;
    }
}

QString LangText(int textId)
{
    // Id 0 means "not translated": the empty result lets callers keep their own caption.
    if (textId == 0)
        return {};
    QString t = RawText(textId);
    // Only the first '&' is removed: "&Datei" becomes "Datei", and "&&" leaves a single '&'.
    const qsizetype amp = t.indexOf(u'&');
    if (amp >= 0)
        t.remove(amp, 1);
    static const QString familyWord = QStringLiteral("Brixomat");
    // Only the first occurrence is replaced, with the result of DeviceFamilyName(false).
    const qsizetype fam = t.indexOf(familyWord);
    if (fam >= 0)
        t.replace(fam, familyWord.size(), QString::fromLatin1(DeviceFamilyName(false)));
    return t;
}

QString LangMenuText(int textId)
{
    if (textId == 0)
        return {};
    // Keeps the '&' so actions and menus keep their access key; the family word is not replaced
    // here.
    return RawText(textId);
}

QString LangCaption(int textId, const QString& fallback)
{
    const QString t = LangText(textId);
    return t.isEmpty() ? fallback : LabelCaption(fallback, t);
}

QString LangTextSubst1(int textId, const QString& arg1)
{
    return ReplaceFirstTilde(LangText(textId), arg1);
}

QString LangTextSubst2(int textId, const QString& arg1, const QString& arg2)
{
    return ReplaceFirstTilde(ReplaceFirstTilde(LangText(textId), arg1), arg2);
}

void LangTranslateItems(QStringList& items, int firstId)
{
    if (firstId == 0)
        return;
    // Items past the table's run of ids, or whose ids have no text, keep their text.
    for (int i = 0; i < items.size(); ++i) {
        const QString t = LangText(firstId + i);
        if (!t.isEmpty())
            items[i] = t;
    }
}

void LangTranslateItems(QComboBox* box, int firstId)
{
    if (firstId == 0)
        return;
    for (int i = 0; i < box->count(); ++i) {
        const QString t = LangText(firstId + i);
        if (!t.isEmpty())
            box->setItemText(i, t);
    }
}

void LangTranslateForm(QObject* form)
{
    // Every object below the form, in creation order, except what belongs to
    // a separate window (a dialog owned by the form translates itself).
    const QList<QObject*> all = form->findChildren<QObject*>();
    // findChildren is recursive. Each cast below is tested on its own because one object can match
    // several of them; a page widget, for example, also gets its tab text.
    for (QObject* o : all) {
        const int tag = LangTag(o);
        if (tag == 0 || !LangBelongsToForm(o, form))
            continue;
        const QString t = LangText(tag);
        if (auto* b = qobject_cast<QPushButton*>(o); b && !t.isEmpty())
            b->setText(t);
        if (auto* b = qobject_cast<QToolButton*>(o); b && !t.isEmpty())
            b->setText(t);
        auto* w = qobject_cast<QWidget*>(o);
        // Menus are windows too but get their title through setTitle below, with the access key
        // kept.
        if (w && w->isWindow() && !qobject_cast<QMenu*>(o) && !t.isEmpty())
            w->setWindowTitle(t);
        if (auto* l = qobject_cast<QLabel*>(o); l && !t.isEmpty())
            l->setText(LabelCaption(l->text(), t));
        if (auto* c = qobject_cast<QCheckBox*>(o); c && !t.isEmpty())
            c->setText(LabelCaption(c->text(), t));
        if (auto* r = qobject_cast<QRadioButton*>(o); r && !t.isEmpty())
            r->setText(LabelCaption(r->text(), t));
        if (auto* g = qobject_cast<QGroupBox*>(o); g && !t.isEmpty())
            g->setTitle(u' ' + t + u' ');
        if (w && !t.isEmpty()) {
            if (QTabWidget* tabs = LangTabWidgetOfPage(w))
                tabs->setTabText(tabs->indexOf(w), t);
        }
        if (auto* a = qobject_cast<QAction*>(o)) {
            const QString m = LangMenuText(tag);
            if (!m.isEmpty())
                a->setText(m);
        }
        if (auto* m = qobject_cast<QMenu*>(o)) {
            const QString mt = LangMenuText(tag);
            if (!mt.isEmpty())
                m->setTitle(mt);
        }
        // On a combo box the tag is the id of the first item. The current index is saved before
        // the item texts change and restored after them.
        if (auto* c = qobject_cast<QComboBox*>(o)) {
            const int index = c->currentIndex();
            LangTranslateItems(c, tag);
            c->setCurrentIndex(index);
        }
    }
}

const TLangTable& TLangTable::Current()
{
    // A table installed for tests takes precedence over the built-in one, which is loaded only
    // once.
    if (installedTable)
        return *installedTable;
    static const TLangTable builtIn = LoadBuiltIn();
    return builtIn;
}

void TLangTable::Install(const TLangTable* table)
{
    installedTable = table;
}

void TLangTable::SetEntry(int entry, const QString& text)
{
    // Storing no empty texts keeps "empty" and "missing" one case, which the German fallback in
    // RawText relies on.
    if (text.isEmpty())
        entries_.remove(entry);
    else
        entries_.insert(entry, text);
}

void TLangTable::SetTexts(int id, const QString& de, const QString& en, const QString& fr, const QString& es)
{
    SetEntry(id, de);
    SetEntry(id + 10000, en);
    SetEntry(id + 20000, fr);
    SetEntry(id + 30000, es);
}

TLangTable TLangTable::Parse(const QByteArray& utf8, QStringList* errors)
{
    TLangTable table;
    const QString text = QString::fromUtf8(utf8);
    // Splitting on LF and then chopping a trailing CR reads LF and CRLF files alike.
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 1; n < lines.size(); ++n) { // line 0 is the header
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> cells = line.split(u'\t');
        bool ok = false;
        const int id = cells.isEmpty() ? 0 : cells[0].trimmed().toInt(&ok);
        // Ids are limited to 1..9999 so that the four language ranges do not overlap. A line with
        // only an id is accepted and sets nothing. Example: "12\tDatei\tFile" sets entries 12 and
        // 10012.
        if (!ok || id < 1 || id > 9999 || cells.size() > 5) {
            if (errors)
                errors->append(QStringLiteral("line %1: %2").arg(n + 1).arg(line.left(60)));
            continue;
        }
        for (qsizetype lang = 1; lang < cells.size(); ++lang)
            table.SetEntry(id + int(lang - 1) * 10000, Unescape(cells[lang]));
    }
    return table;
}

TLangTable TLangTable::LoadBuiltIn()
{
    InitTextResource();
    QFile f(QStringLiteral(":/texts/tavik0_texts.tsv"));
    if (!f.open(QIODevice::ReadOnly)) {
        // Without the resource the table is empty: every lookup is empty, and controls keep their
        // designed captions.
        qWarning("The language text table is missing from the program.");
        return {};
    }
    return Parse(f.readAll());
}

/*
 * Looks up interface texts by id for the language chosen in SensorToolLanguageOffset and writes
 * them onto Qt controls. A lookup tries the Chinese list read from a file first, then the compiled
 * table at id plus offset, then the plain id. TranslateComponentTexts walks a container and its
 * children and passes each tagged object to TranslateOne, which picks the setter by control type.
 * The offset, the two Chinese lists and the installed table are globals shared by every call.
 * LoadChineseTexts has to run before any Chinese text can be found.
 */
#include "sensortool/model/WideLanguageHandler.h"

#include "common/DialogService.h"

#include "sensortool/model/SdiGlobal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

// For both -1 and 0, RawText reads only table.Entry(textId): neither Chinese branch applies and
// the offset branch needs a value above 0.
int SensorToolLanguageOffset = -1;

static void InitSentrelTextResource()
{
    Q_INIT_RESOURCE(SentrelTexts);
}

namespace {
// Not owned here. While it is non-null, SensorToolTexts returns it instead of the built-in table,
// so the caller has to keep it alive.
const TLangTable* installedTable = nullptr;

// id -> text of one Chinese file; the first line of an id wins.
using TChineseList = QHash<QString, QString>;
TChineseList traditionalChinese;
TChineseList simplifiedChinese;

// Line ends are normalised to "\n" first, so CRLF, lone CR and LF files all split the same way.
// Each line splits at its first "=", so "12=A=B" maps "12" to "A=B". Lines without "=" are
// skipped, and an unreadable file gives an empty list.
TChineseList ReadChineseList(const QString& path)
{
    TChineseList list;
    QString text;
    if (!LoadWideTextFile(path, text))
        return list;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).toLower();
        if (!list.contains(name))
            list.insert(name, line.mid(eq + 1));
    }
    return list;
}

// With offset 40000 and id 15, the lookup tries "15" in the Traditional list, then table entry
// 40015, then entry 15. Any step that yields an empty text falls through to the next one.
QString RawText(int textId)
{
    QString t;
    if (SensorToolLanguageOffset == 40000)
        t = traditionalChinese.value(QString::number(textId));
    else if (SensorToolLanguageOffset == 50000)
        t = simplifiedChinese.value(QString::number(textId));
    const TLangTable& table = SensorToolTexts();
    if (t.isEmpty() && SensorToolLanguageOffset > 0)
        t = table.Entry(textId + SensorToolLanguageOffset);
    if (t.isEmpty())
        t = table.Entry(textId);
    return t;
}

void TranslateOne(QObject* o, int tag)
{
    if (auto* group = qobject_cast<QButtonGroup*>(o)) {
        const QList<QAbstractButton*> buttons = group->buttons();
        // The low 16 bits give the first button id. For example, tag 0x00140032 gives the buttons
        // the texts 50, 51, 52… and gives the surrounding group box the title of text 20. A low
        // part of 0 leaves the buttons untouched.
        const int first = tag & 0xFFFF;
        for (int i = 0; i < buttons.size(); ++i) {
            const QString t = first ? GetLanguageText(first + i) : QString();
            if (!t.isEmpty())
                buttons[i]->setText(t);
        }
        if (tag > 0xFFFF) {
            const QString t = GetLanguageText(tag >> 16);
            if (auto* box = qobject_cast<QGroupBox*>(group->parent()); box && !t.isEmpty())
                box->setTitle(t);
        }
        return;
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        const QString m = GetMenuLanguageText(tag);
        if (!m.isEmpty())
            a->setText(m);
        return;
    }
    if (auto* m = qobject_cast<QMenu*>(o)) {
        const QString mt = GetMenuLanguageText(tag);
        if (!mt.isEmpty())
            m->setTitle(mt);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // Keeps the selected row across the renaming of the items.
        const int index = c->currentIndex();
        TranslateItemTexts(c, tag);
        c->setCurrentIndex(index);
        return;
    }
    // Item views get here even with tag 0. Columns whose tag is 0 keep their caption, whereas
    // TranslateListViewColumns blanks them.
    if (auto* view = qobject_cast<QAbstractItemView*>(o)) {
        // Only the columns that carry a Tag of their own.
        const QList<int> tags = ColumnTags(view);
        for (int col = 0; col < tags.size() && view->model(); ++col) {
            if (tags[col] != 0)
                view->model()->setHeaderData(col, Qt::Horizontal, GetLanguageText(tags[col]));
        }
        return;
    }
    // One tag can set several things: the control's text, the window title of a top-level widget,
    // and the tab caption of a tab page. An empty text leaves all of them untouched.
    const QString t = GetLanguageText(tag);
    if (t.isEmpty())
        return;
    auto* w = qobject_cast<QWidget*>(o);
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(t);
    if (w && w->isWindow())
        w->setWindowTitle(t);
    if (w) {
        if (QTabWidget* tabs = LangTabWidgetOfPage(w))
            tabs->setTabText(tabs->indexOf(w), t);
    }
}
} // namespace

const TLangTable& SensorToolTexts()
{
    if (installedTable)
        return *installedTable;
    // Parsed once, on first use; the initialisation of a function-local static runs only once.
    static const TLangTable builtIn = LoadSensorToolTexts();
    return builtIn;
}

TLangTable LoadSensorToolTexts()
{
    // Registers the SentrelTexts resource before its ":/" path is opened.
    InitSentrelTextResource();
    QFile f(QStringLiteral(":/sentrel/sentrel_texts.tsv"));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("The sensor tool's text table is missing from the program.");
        // Without the resource, the function returns a default-constructed table.
        return {};
    }
    return TLangTable::Parse(f.readAll());
}

void InstallSensorToolTexts(const TLangTable* table)
{
    installedTable = table;
}

void LoadChineseTexts(const QString& progDir)
{
    const QDir dir(progDir);
    // Each call replaces both lists completely. The keys are matched against
    // QString::number(textId).
    traditionalChinese = ReadChineseList(dir.filePath(QStringLiteral("zh-CHT.txt")));
    simplifiedChinese = ReadChineseList(dir.filePath(QStringLiteral("zh-CHS.txt")));
}

QString GetMenuLanguageText(int textId)
{
    if (textId == 0)
        return {};
    return RawText(textId);
}

QString GetLanguageText(int textId)
{
    // Only the first "&" is removed, so "A&B&C" becomes "AB&C" and "&File" becomes "File".
    QString t = GetMenuLanguageText(textId);
    const qsizetype amp = t.indexOf(u'&');
    if (amp >= 0)
        t.remove(amp, 1);
    return t;
}

void TranslateComponentTexts(QObject* container)
{
    if (!container)
        return;
    // The container itself is always translated if it has a tag. Only its children are checked
    // with LangBelongsToForm.
    QList<QObject*> all{container};
    all += container->findChildren<QObject*>();
    for (QObject* o : all) {
        const int tag = LangTag(o);
        // Item views are not skipped at tag 0, because their captions come from the separate
        // "ColumnTags" property.
        if (tag == 0 && !qobject_cast<QAbstractItemView*>(o))
            continue;
        if (o != container && !LangBelongsToForm(o, container))
            continue;
        TranslateOne(o, tag);
    }
}

void TranslateItemTexts(QStringList& items, int firstId)
{
    // The ids are consecutive from firstId. A missing text keeps the item's current wording.
    for (int i = 0; i < items.size(); ++i) {
        const QString t = GetLanguageText(firstId + i);
        if (!t.isEmpty())
            items[i] = t;
    }
}

void TranslateItemTexts(QComboBox* box, int firstId)
{
    for (int i = 0; i < box->count(); ++i) {
        const QString t = GetLanguageText(firstId + i);
        if (!t.isEmpty())
            box->setItemText(i, t);
    }
}

void SetColumnTags(QAbstractItemView* view, const QList<int>& tags)
{
    QVariantList v;
    for (int t : tags)
        v.append(t);
    // Stored as a QVariantList in a dynamic property. Without the property, ColumnTags returns an
    // empty list, and entries that are not numbers read back as 0.
    view->setProperty("ColumnTags", v);
}

QList<int> ColumnTags(const QAbstractItemView* view)
{
    QList<int> tags;
    for (const QVariant& v : view->property("ColumnTags").toList())
        tags.append(v.toInt());
    return tags;
}

void TranslateListViewColumns(QAbstractItemView* view)
{
    if (!view || !view->model())
        return;
    const QList<int> tags = ColumnTags(view);
    const int columns = view->model()->columnCount();
    for (int col = 0; col < columns; ++col)
        view->model()->setHeaderData(col, Qt::Horizontal, GetLanguageText(tags.value(col)));
}

void UseSensorToolLanguageInDialogs()
{
    // The lambda captures nothing and reads the offset each time it runs, so it uses whatever
    // language is current at that moment.
    SetDialogLanguage([] { return DialogLocaleNameOf(SensorToolLanguageOffset); });
}

void ResetSensorToolLanguageState()
{
    // Also returns the language to "not chosen".
    SensorToolLanguageOffset = -1;
    traditionalChinese.clear();
    simplifiedChinese.clear();
    installedTable = nullptr;
}

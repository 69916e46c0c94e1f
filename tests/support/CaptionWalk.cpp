/*
 * Walks a widget tree to collect the captions it shows — window title, menu bar and pop-up menu
 * items, labels, group box titles, buttons and tab texts — and checks them. TCaptionLexicon builds
 * runs of words from a language table plus kept names, and a caption is explained when its words
 * split completely into such runs. CutCaptions, CutTabsAndButtons and CoveredCaptions report text
 * that needs more room than the control and its ancestors give, or that a sibling overlaps.
 * EnglishStandardButtons reports dialog buttons still showing the toolkit's English. OnEveryTab
 * shows each tab page in turn for a visitor, and the *OnEveryTab functions use it to gather
 * findings from every page without duplicates.
 */
#include "CaptionWalk.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/VisibleControls.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// Qt's mnemonic marks: "&&" shows one "&", a single "&" nothing.
QString WithoutMnemonic(const QString& text)
{
    // "&File" gives "File" and "A&&B" gives "A&B". An '&' at the very end is kept, because nothing
    // follows it.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Rich text is taken through an HTML fragment to plain text, so tags never count as words or as
// width.
QString PlainText(const QLabel* l)
{
    const QString t = l->text();
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t))
               ? QTextDocumentFragment::fromHtml(t).toPlainText()
               : t;
}

// Runs of letters, case folded; everything else separates them. A run
// glued to digits ("RS485", "8N1", "COM1", "F7") is a code and no word, a
// single letter a terminal, variable or unit.
QStringList Words(QStringView text)
{
    // For example, "RS485 port 8N1 a" gives only "port": "RS485" and "8N1" hold digits, and "a" is
    // a single letter. Words are compared case folded, so "Port" and "PORT" match.
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < text.size() && text[i].isLetterOrNumber())
            digit = text[i++].isDigit() || digit;
        if (!digit && i - start > 1)
            words << text.mid(start, i - start).toString().toCaseFolded();
    }
    return words;
}

QString Where(const QObject* o)
{
    // A path from the nearest window down to o, using object names where set and class names
    // otherwise, such as "MainForm/QGroupBox/SaveButton".
    QStringList names;
    for (; o; o = o->parent()) {
        const QString n = o->objectName();
        names.prepend(n.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : n);
        if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isWindow())
            break;
    }
    return names.join(u'/');
}

bool SkippedBy(const QObject* o, const QSet<QString>& skip)
{
    // An object without a name is never skipped, even if the skip set holds an empty string.
    return !o->objectName().isEmpty() && skip.contains(o->objectName());
}

void AddMenu(QList<TShownCaption>& out, QMenu* menu, QSet<QMenu*>& seen, const QString& where)
{
    // The seen set keeps a menu that can be reached twice from being listed twice, and keeps a
    // menu that leads back to itself from recursing forever.
    if (seen.contains(menu))
        return;
    seen.insert(menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // The path uses the action's object name when it has one, and its text otherwise. The
        // shown caption is always the text without mnemonic marks.
        const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
        out.append({where + u'/' + name, WithoutMnemonic(a->text())});
        if (a->menu())
            AddMenu(out, a->menu(), seen, where + u'/' + name);
    }
}

} // namespace

QList<TShownCaption> ShownCaptions(QWidget* root, const QSet<QString>& skip)
{
    QList<TShownCaption> out;
    // Only a window with a non-empty title adds a title entry.
    if (root->isWindow() && !root->windowTitle().isEmpty())
        out.append({Where(root) + QStringLiteral(" (title)"), root->windowTitle()});
    QSet<QMenu*> seenMenus;
    // Menu bar items are collected only when root is a QMainWindow whose menu widget is a
    // QMenuBar.
    if (auto* main = qobject_cast<QMainWindow*>(root); main && main->menuWidget()) {
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget())) {
            for (QAction* a : bar->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
                out.append({Where(bar) + u'/' + name, WithoutMnemonic(a->text())});
                if (a->menu())
                    AddMenu(out, a->menu(), seenMenus, Where(bar) + u'/' + name);
            }
        }
    }
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // Pop-up menus of the window's controls (shown on demand).
            if (LangBelongsToForm(menu, root) && !SkippedBy(menu, skip))
                AddMenu(out, menu, seenMenus, Where(menu));
            continue;
        }
        // isVisibleTo(root) asks whether the widget would show if root were shown, so the walk
        // also works on a window that is not on screen.
        if (!w->isVisibleTo(root) || SkippedBy(w, skip))
            continue;
        QString text;
        // The order of the casts matters: QLabel and QGroupBox come before the general button. A
        // tab widget adds each visible tab's text under its page's path and has no caption of its
        // own.
        if (auto* l = qobject_cast<QLabel*>(w))
            text = PlainText(l);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = WithoutMnemonic(b->text());
        else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    out.append({Where(tabs->widget(i)) + QStringLiteral(" (tab)"),
                                WithoutMnemonic(tabs->tabText(i))});
            continue;
        }
        // Captions of blanks only are dropped.
        if (!text.trimmed().isEmpty())
            out.append({Where(w), text});
    }
    return out;
}

QStringList KeptCaptionNames()
{
    // Names and abbreviations that a caption may contain even though no language text has them.
    // Through Words, digits and single letters fall away, so "Solvyn 3 net" becomes the run
    // "solvyn net".
    return {
        // products, makers and families
        "ZAV",
        // the program's name, in English in every language
        "ZAV Data Logger Operating Program",
        "Brixomat",
        "Zelvane",
        "Korvo",
        "Ruv",
        "Sentrel",
        "Solvyn",
        "Juv",
        "Astrevo",
        "Fendral",
        "PWS",
        "Mirevo",
        "OMBREL",
        "Dravex",
        "Quintel",
        "UNIGATE",
        "Thies",
        "RDI",
        "ChannelMaster",
        "Kestra",
        "Vek",
        "Hayes",
        "Excel",
        "Plon",
        "ORBCOMM",
        "Inmarsat",
        "METEOSAT",
        "GOES",
        "VAV",
        "VEVORO",
        "Com. Manager",
        "Solvyn 3 net",
        "eDevice eDBox",
        "Baro",
        // the voice announcer's trend item, one word in every language
        "Tendenz",
        // units
        "mA",
        "mV",
        "ms",
        "min",
        "Hz",
        "mm",
        "cm",
        "km",
        "kB",
        "Bit",
        "Baud",
        "dB",
        "dBm",
        "Ohm",
        "NTC",
        "hh",
        "ss",
        "ppm",
        // protocols, interfaces and standards
        "SDI",
        "RS",
        "GPRS",
        "GSM",
        "IP",
        "TCP",
        "UDP",
        "HTTP",
        "HTTPS",
        "FTP",
        "SMTP",
        "SMS",
        "DSL",
        "LAN",
        "PPP",
        "USB",
        "XML",
        "CSV",
        "XLS",
        "DB",
        "NTP",
        "SNTP",
        "ISDN",
        "ZML",
        "ML",
        "DHCP",
        "DNS",
        "APN",
        "PIN",
        "MAC",
        "UUID",
        "Modbus",
        "ASCII",
        "CRC",
        "IrDA",
        "ETH",
        "COM",
        "NAND",
        "BIOS",
        "SPI",
        "ISO",
        "UTC",
        "GMT",
        "RSSI",
        "ID",
        "IDs",
        "GND",
        "hdx",
        "fdx",
        "Point",
        "Multi",
        "Web UI",
        // the word for a PLC of each language
        "SPS",
        "PLC",
        "API",
    };
}

TCaptionLexicon::TCaptionLexicon(const TLangTable& table, int languageOffset, const QStringList& keptNames)
{
    // Ids 1 to 9999 of the chosen language are read, and an empty entry falls back to the entry at
    // the bare id.
    for (int id = 1; id < 10000; ++id) {
        QString t = table.Entry(id + languageOffset);
        if (t.isEmpty())
            t = table.Entry(id);
        if (t.isEmpty())
            continue;
        // "~" stands for a value put in, "Brixomat" for the family's name; a
        // caption may leave out what a text has in brackets.
        t.replace(QStringLiteral("Brixomat"), QStringLiteral("~"));
        // Splitting at '~', parentheses and square brackets makes each piece its own run. For
        // example, "Port (COM ~) open" gives "port", "com" and "open", so the caption "Port open"
        // is explained.
        static const QRegularExpression pieces(QStringLiteral(R"([~()\[\]])"));
        for (const QString& piece : WithoutMnemonic(t).split(pieces))
            add(piece);
    }
    for (const QString& name : keptNames)
        add(name);
}

void TCaptionLexicon::add(const QString& text)
{
    const QStringList words = Words(text);
    if (words.isEmpty())
        return;
    // Runs are grouped under their first word for lookup in Explains. A text without any word adds
    // nothing, and a repeated run is stored once.
    QList<QStringList>& runs = byFirstWord_[words.first()];
    if (!runs.contains(words))
        runs.append(words);
}

bool TCaptionLexicon::Explains(const QString& caption) const
{
    // reach[i] is true when the first i words are covered by whole runs placed one after another.
    // With the runs "save file" and "as", "Save file as" reaches 2 and then 3, so the caption is
    // explained. A caption with no words is explained, since reach[0] starts true.
    const QStringList words = Words(WithoutMnemonic(caption));
    QList<bool> reach(words.size() + 1, false);
    reach[0] = true;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!reach[i])
            continue;
        const auto runs = byFirstWord_.constFind(words[i]);
        if (runs == byFirstWord_.cend())
            continue;
        for (const QStringList& run : *runs) {
            // A run longer than the words left cannot match from here.
            if (i + run.size() > words.size())
                continue;
            bool same = true;
            for (qsizetype k = 1; k < run.size() && same; ++k)
                same = run[k] == words[i + k];
            if (same)
                reach[i + run.size()] = true;
        }
    }
    return reach[words.size()];
}

QStringList TCaptionLexicon::Unexplained(QWidget* root, const QSet<QString>& skip) const
{
    // Each line reads where: "text" for a caption the lexicon cannot explain.
    QStringList out;
    for (const TShownCaption& c : ShownCaptions(root, skip))
        if (!Explains(c.text))
            out << c.where + QStringLiteral(": \"") + c.text + u'"';
    return out;
}

namespace {

// The tabs of bar that do not show whole: the bar scrolls (its arrow
// buttons show), or a tab is narrower than its text and the style's room
// around it (the text is elided).
void AddCutTabs(QStringList& out, QTabBar* bar)
{
    // The scroll arrows are direct QToolButton children of the bar. If any is visible, every
    // visible tab is reported, because part of the bar is out of view.
    bool scrolls = false;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        scrolls = scrolls || arrow->isVisible();
    const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        // The need is the text width, with mnemonics taken into account, plus the style's
        // horizontal tab space. For example, text 80 px plus space 24 px needs 104 px, so a tab
        // 100 px wide is reported.
        const int need = bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)).width() + room;
        // A tab rectangle reaching past either end of the bar is also cut off.
        const bool outside = tab.left() < 0 || tab.right() >= bar->width();
        if (scrolls || outside || tab.width() < need)
            out << QStringLiteral("%1 (tab %2): \"%3\" (needs %4, has %5%6)")
                       .arg(Where(bar))
                       .arg(i)
                       .arg(WithoutMnemonic(bar->tabText(i)))
                       .arg(need)
                       .arg(tab.width())
                       .arg(scrolls ? QStringLiteral(", behind scroll arrows") : QString());
    }
}

// A wrapped label breaks only between words: its longest word needs a line
// of its own.
int LongestWordWidth(const QLabel* label)
{
    // The width of the longest piece between line-break chances, after trimming its trailing
    // blanks, plus the label's contents margins, twice its margin and its indent. A negative
    // indent counts as 0. Without any text the result is 0.
    int widest = 0;
    const QString text = WithoutMnemonic(PlainText(label));
    // The pieces between the places where a line may break (blanks,
    // zero-width spaces, after a hyphen), without their trailing blanks.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype end = breaks.position();
        widest =
            std::max(widest, label->fontMetrics().horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    if (widest == 0)
        return 0;
    const QMargins m = label->contentsMargins();
    return widest + m.left() + m.right() + 2 * label->margin() + std::max(0, label->indent());
}

// A part of a control the toolkit puts together itself (a calendar's month
// button, a spin box's editor): the control answers for its parts.
bool InsideComposite(const QWidget* w, const QWidget* root)
{
    // Only ancestors below root are checked. A combo box, spin box, calendar or tab bar above w
    // means that w is one of its parts.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

// The choice a drop-down list shows (not one typed in) needs the room of
// its text in the list's edit field.
void AddCutChoice(QStringList& out, QComboBox* combo)
{
    // Editable combo boxes and empty choices are not checked.
    const QString text = combo->currentText();
    if (combo->isEditable() || text.trimmed().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The edit field is measured as the style lays it out for a drop-down that is not editable,
    // framed like the combo box itself.
    option.editable = false;
    option.currentText = text;
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int have = field.width();
    // Each ancestor cuts the room down to its own right edge. The walk stops before a scroll
    // area's viewport, since the user can scroll there, and it stops at the window.
    for (QWidget* p = combo->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(p->parentWidget()))
            break;
        have = std::min(have, p->width() - combo->mapTo(p, field.topLeft()).x());
        if (p->isWindow())
            break;
    }
    // Only the text width is compared with the field; for example, a need of 120 px against 100 px
    // is reported.
    const int need = combo->fontMetrics().horizontalAdvance(text);
    if (need > have)
        out << QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(Where(combo), text).arg(need).arg(have);
}

} // namespace

QStringList CutCaptions(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isVisibleTo(root) && !SkippedBy(combo, skip) && !InsideComposite(combo, root))
                AddCutChoice(out, combo);
            continue;
        }
        // Besides combo boxes, only labels, check boxes and radio buttons are measured here.
        auto* label = qobject_cast<QLabel*>(w);
        const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if ((!label && !box) || !w->isVisibleTo(root) || SkippedBy(w, skip))
            continue;
        const QString text = label ? label->text() : static_cast<QAbstractButton*>(w)->text();
        if (text.trimmed().isEmpty())
            continue;
        // The need is the size hint. A word-wrapped label instead needs at least its longest
        // word's width, and the height it takes at its current width.
        QSize need = w->sizeHint();
        if (label && label->wordWrap())
            need = QSize(std::max(w->width(), LongestWordWidth(label)), label->heightForWidth(w->width()));
        // The room the control has, less what a parent cuts off; inside a
        // scroll area the user scrolls to the rest.
        int haveWidth = w->width();
        int haveHeight = w->height();
        // Width and height are clipped by each ancestor's right and bottom edges. The walk stops
        // at a scroll area's viewport or at the window.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(p->parentWidget()))
                break;
            const QPoint at = w->mapTo(p, QPoint(0, 0));
            haveWidth = std::min(haveWidth, p->width() - at.x());
            haveHeight = std::min(haveHeight, p->height() - at.y());
            if (p->isWindow())
                break;
        }
        if (need.width() > haveWidth || need.height() > haveHeight)
            out << QStringLiteral("%1: \"%2\" (needs %3 x %4, has %5 x %6)")
                       .arg(Where(w), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(haveWidth)
                       .arg(haveHeight);
    }
    // A caption a neighbour covers is cut as well.
    out << CoveredCaptions(root, skip);
    return out;
}

void OnEveryTab(QWidget* root, const std::function<void()>& visit)
{
    // Pending events are handled first, so the first visit sees the current layout.
    QApplication::processEvents();
    visit();
    const QList<QTabWidget*> tabWidgets = root->findChildren<QTabWidget*>();
    // The index each tab widget showed at the start, restored after its own round and once more at
    // the end.
    QHash<QTabWidget*, int> kept;
    for (QTabWidget* t : tabWidgets)
        kept.insert(t, t->currentIndex());
    // Signals are blocked, so changing the page does not run the program's page-change handlers.
    const auto bringForward = [](QTabWidget* t, int index) {
        const QSignalBlocker quiet(t);
        t->setCurrentIndex(index);
    };
    for (QTabWidget* t : tabWidgets) {
        // The tab widgets holding t show the page it lies on.
        for (QWidget* child = t; child && child != root; child = child->parentWidget()) {
            // A tab widget keeps its pages inside an inner page holder, so the tab widget that
            // owns child sits two parents up. Showing those pages makes a nested tab widget
            // visible before its own tabs are visited.
            auto* holder = child->parentWidget()
                               ? qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget())
                               : nullptr;
            if (holder) {
                const int page = holder->indexOf(child);
                if (page >= 0)
                    bringForward(holder, page);
            }
        }
        for (int i = 0; i < t->count(); ++i) {
            // Hidden tabs and the tab shown at the start, which the first visit already saw, are
            // skipped.
            if (!t->isTabVisible(i) || i == kept.value(t))
                continue;
            bringForward(t, i);
            // Handling events after each switch lets layouts settle before the visit.
            QApplication::processEvents();
            visit();
        }
        bringForward(t, kept.value(t));
    }
    // Outer tab widgets brought forward for nested ones get their first pages back here.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        bringForward(it.key(), it.value());
    QApplication::processEvents();
}

QStringList CutTabsAndButtons(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || SkippedBy(w, skip))
            continue;
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            // A tab bar is skipped when its parent, normally the tab widget, is named in the skip
            // set.
            if (!SkippedBy(bar->parentWidget(), skip))
                AddCutTabs(out, bar);
            continue;
        }
        auto* button = qobject_cast<QPushButton*>(w);
        if (!button || button->text().trimmed().isEmpty())
            continue;
        // What the text needs with the style's margins, not the style's
        // least button width (small "..." buttons are narrower by design).
        const QStyle* style = button->style();
        // Only the width is compared: the height in the need is 0. The need is the text plus the
        // style's button margin and two frame widths. For example, text 60 px, margin 6 px and
        // frame 2 px need 70 px.
        const QSize need(button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
                             style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button),
                         0);
        int haveWidth = button->width();
        // The room is clipped as for labels, up to a scroll area's viewport or the window.
        for (QWidget* p = button->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(p->parentWidget()))
                break;
            haveWidth = std::min(haveWidth, p->width() - button->mapTo(p, QPoint(0, 0)).x());
            if (p->isWindow())
                break;
        }
        if (need.width() > haveWidth)
            out << QStringLiteral("%1: \"%2\" (needs %3, has %4)")
                       .arg(Where(button), WithoutMnemonic(button->text()))
                       .arg(need.width())
                       .arg(haveWidth);
    }
    return out;
}

namespace {

// The part of a caption control (in its parent's coordinates) where its
// text shows, and the text; an empty rectangle for no caption.
QRect CaptionTextRect(QWidget* w, QString& text)
{
    // The rectangle is built in w's own coordinates, then moved by w's position into its parent's
    // coordinates.
    QRect at;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = PlainText(label);
        const QRect room = label->contentsRect();
        QSize size = label->sizeHint();
        // A wrapped label fills the whole content width and is as tall as it needs at that width.
        // The size is then bounded by the content rectangle and placed by the label's alignment.
        if (label->wordWrap())
            size = QSize(room.width(), label->heightForWidth(room.width()));
        at = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size.boundedTo(room.size()),
                                 room);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        text = box->title();
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel;
        // A checkable group box shows its check box beside the title, so both areas count as the
        // caption.
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        at = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        if (box->isCheckable())
            at |=
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // Indicator and text from the leading edge.
        text = static_cast<QAbstractButton*>(w)->text();
        // The indicator and the text take the size hint from the leading edge, clipped to the
        // control's size.
        at = QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                 w->sizeHint().boundedTo(w->size()), w->rect());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Other buttons count their whole rectangle.
        text = button->text();
        at = w->rect();
    }
    // A widget that is none of these, or has a caption of blanks only, gives an empty rectangle.
    if (text.trimmed().isEmpty())
        return {};
    return at.translated(w->pos());
}

// A container that paints nothing of its own: what covers is what it holds.
bool IsPlainContainer(const QWidget* w)
{
    // The metaObject must be exactly QWidget, or exactly QFrame with no frame shape. Subclasses,
    // and widgets that fill their background, paint something of their own.
    if (w->autoFillBackground())
        return false;
    const QMetaObject* type = w->metaObject();
    if (type == &QWidget::staticMetaObject)
        return true;
    const auto* frame = qobject_cast<const QFrame*>(w);
    return type == &QFrame::staticMetaObject && frame->frameShape() == QFrame::NoFrame;
}

// A control that others are laid on: a frame, panel, group or page holder.
bool IsBackground(const QWidget* w)
{
    // Exact QWidget and QFrame, plus any group box, tab widget or scroll area, including their
    // subclasses.
    const QMetaObject* type = w->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

// The parts of w that show something, in the coordinates in which origin
// is the top left of w's parent: w itself, or, for a plain container, the
// controls it holds.
void AddCovers(QList<QPair<QWidget*, QRect>>& out, QWidget* w, const QPoint& origin, const QRect& clip)
{
    // w's geometry is shifted by origin and clipped. Nothing that falls outside the clip covers
    // anything.
    QRect at = w->geometry().translated(origin) & clip;
    if (at.isEmpty())
        return;
    // A label without background or frame shows only its text or picture.
    if (auto* label = qobject_cast<QLabel*>(w);
        label && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame) {
        QRect content;
        // An unscaled picture covers only its aligned size. A text covers its caption area,
        // shifted back into the label's own coordinates. A label with neither covers nothing, and
        // a scaled picture covers the whole label.
        if (const QPixmap picture = label->pixmap(); !picture.isNull() && !label->hasScaledContents())
            content = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                          picture.deviceIndependentSize().toSize(), label->contentsRect());
        else if (!label->text().isEmpty()) {
            QString ignored;
            content = CaptionTextRect(label, ignored).translated(-label->pos());
        } else if (picture.isNull())
            return;
        else
            content = label->rect();
        // The content lies in the label's own coordinates, so it moves by the label's position
        // plus origin before clipping.
        at &= content.translated(w->pos() + origin);
        if (!at.isEmpty())
            out.append({w, at});
        return;
    }
    // Any widget other than a plain container covers its whole clipped rectangle.
    if (!IsPlainContainer(w)) {
        out.append({w, at});
        return;
    }
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // Children are searched with the container's rectangle as their clip. Windows and
        // explicitly hidden children cover nothing.
        if (child && !child->isWindow() && !child->isHidden())
            AddCovers(out, child, origin + w->pos(), at);
    }
}

} // namespace

QStringList CoveredCaptions(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // Children of a composite control are skipped; the control stands for them.
        if (!parent || w->isWindow() || !w->isVisibleTo(root) || SkippedBy(w, skip) ||
            InsideComposite(w, root))
            continue;
        QString caption;
        const QRect text = CaptionTextRect(w, caption);
        if (text.isEmpty())
            continue;
        // The order of children is the order of painting, so later siblings are drawn over w.
        const QObjectList siblings = parent->children();
        const qsizetype own = siblings.indexOf(w);
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            auto* other = qobject_cast<QWidget*>(siblings[i]);
            if (!other || other == w || other->isWindow() || !other->isVisibleTo(root))
                continue;
            // Beneath the caption, a frame or page the caption is laid on is
            // no cover; a control showing content is.
            if (i < own && IsBackground(other))
                continue;
            QList<QPair<QWidget*, QRect>> covers;
            // A sibling that is a plain container reports the children it holds as the covers.
            AddCovers(covers, other, QPoint(), parent->rect());
            for (const auto& [cover, at] : covers) {
                const QRect both = at & text;
                // An edge shared by a pixel is no cover.
                if (both.width() < 2 || both.height() < 2)
                    continue;
                out << QStringLiteral("%1: \"%2\" covered by %3 (%4 x %5 px)")
                           .arg(Where(w), WithoutMnemonic(caption), Where(cover))
                           .arg(both.width())
                           .arg(both.height());
            }
        }
    }
    return out;
}

QStringList EnglishStandardButtons(QWidget* root, int languageOffset)
{
    QStringList out;
    // For a language offset of 10000 nothing is checked.
    if (languageOffset == 10000)
        return out;
    // The toolkit's own captions of its standard buttons, without a translation.
    static const QHash<int, QString> english = {
        {QDialogButtonBox::Save, "Save"},
        {QDialogButtonBox::SaveAll, "Save All"},
        {QDialogButtonBox::Open, "Open"},
        {QDialogButtonBox::Yes, "Yes"},
        {QDialogButtonBox::YesToAll, "Yes to All"},
        {QDialogButtonBox::No, "No"},
        {QDialogButtonBox::NoToAll, "No to All"},
        {QDialogButtonBox::Abort, "Abort"},
        {QDialogButtonBox::Retry, "Retry"},
        {QDialogButtonBox::Ignore, "Ignore"},
        {QDialogButtonBox::Close, "Close"},
        {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Discard, "Discard"},
        {QDialogButtonBox::Help, "Help"},
        {QDialogButtonBox::Apply, "Apply"},
        {QDialogButtonBox::Reset, "Reset"},
        {QDialogButtonBox::RestoreDefaults, "Restore Defaults"},
    };
    // A language may use the English word itself (Spanish "No"): the
    // program's own dialog words of the language are no toolkit leftovers.
    QStringList ownWords;
    {
        // The global LanguageOffset is switched for these calls, so MessageDlgWord gives the
        // checked language's words. It is restored afterwards.
        const int kept = LanguageOffset;
        LanguageOffset = languageOffset;
        for (TMessageDlgWord word : {TMessageDlgWord::Yes, TMessageDlgWord::No, TMessageDlgWord::OK,
                                     TMessageDlgWord::Cancel, TMessageDlgWord::Help})
            ownWords << WithoutMnemonic(MessageDlgWord(word));
        LanguageOffset = kept;
    }
    QList<QDialogButtonBox*> boxes = root->findChildren<QDialogButtonBox*>();
    // Root itself is checked first when it is a button box.
    if (auto* own = qobject_cast<QDialogButtonBox*>(root))
        boxes.prepend(own);
    for (QDialogButtonBox* box : boxes) {
        for (QAbstractButton* b : box->buttons()) {
            const QString shown = WithoutMnemonic(b->text());
            // A button that is not a standard one finds no entry, gets an empty caption and is not
            // checked.
            const QString toolkit = english.value(box->standardButton(b));
            // Case is ignored, so "CANCEL" still counts as the toolkit's "Cancel".
            if (!toolkit.isEmpty() && shown.compare(toolkit, Qt::CaseInsensitive) == 0 &&
                !ownWords.contains(shown))
                out << QStringLiteral("%1: \"%2\" (the toolkit's English caption)").arg(Where(b), shown);
        }
    }
    return out;
}

QStringList CutCaptionsOnEveryTab(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    // Each visit collects cut captions, cut tabs and buttons, and English standard buttons for the
    // current LanguageOffset.
    const auto walk = [&] {
        OnEveryTab(root, [&] {
            out << CutCaptions(root, skip) << CutTabsAndButtons(root, skip)
                << EnglishStandardButtons(root, LanguageOffset);
        });
    };
    // A window is handed to AtOpeningAndLeastSizeOf, which calls the walk; any other widget is
    // walked once at its present size.
    if (root->isWindow())
        AtOpeningAndLeastSizeOf(root, [&](const QString&) { walk(); });
    else
        walk();
    // The same finding seen on several pages or visits is kept once.
    out.removeDuplicates();
    return out;
}

QStringList TCaptionLexicon::UnexplainedOnEveryTab(QWidget* root, const QSet<QString>& skip) const
{
    QStringList out;
    // Captions are collected on every tab page, and a caption found again on another page is kept
    // once.
    OnEveryTab(root, [&] { out << Unexplained(root, skip); });
    out.removeDuplicates();
    return out;
}

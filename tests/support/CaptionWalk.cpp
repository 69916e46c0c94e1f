#include "CaptionWalk.h"

#include "common/LangText.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// Qt's mnemonic marks: "&&" shows one "&", a single "&" nothing.
QString WithoutMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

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
    return !o->objectName().isEmpty() && skip.contains(o->objectName());
}

void AddMenu(QList<TShownCaption>& out, QMenu* menu, QSet<QMenu*>& seen, const QString& where)
{
    if (seen.contains(menu))
        return;
    seen.insert(menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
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
    if (root->isWindow() && !root->windowTitle().isEmpty())
        out.append({Where(root) + QStringLiteral(" (title)"), root->windowTitle()});
    QSet<QMenu*> seenMenus;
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
        if (!w->isVisibleTo(root) || SkippedBy(w, skip))
            continue;
        QString text;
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
        if (!text.trimmed().isEmpty())
            out.append({Where(w), text});
    }
    return out;
}

QStringList KeptCaptionNames()
{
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
    for (int id = 1; id < 10000; ++id) {
        QString t = table.Entry(id + languageOffset);
        if (t.isEmpty())
            t = table.Entry(id);
        if (t.isEmpty())
            continue;
        // "~" stands for a value put in, "Brixomat" for the family's name; a
        // caption may leave out what a text has in brackets.
        t.replace(QStringLiteral("Brixomat"), QStringLiteral("~"));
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
    QList<QStringList>& runs = byFirstWord_[words.first()];
    if (!runs.contains(words))
        runs.append(words);
}

bool TCaptionLexicon::Explains(const QString& caption) const
{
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
    bool scrolls = false;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        scrolls = scrolls || arrow->isVisible();
    const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        const int need = bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)).width() + room;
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

} // namespace

QStringList CutCaptions(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        auto* label = qobject_cast<QLabel*>(w);
        const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if ((!label && !box) || !w->isVisibleTo(root) || SkippedBy(w, skip))
            continue;
        const QString text = label ? label->text() : static_cast<QAbstractButton*>(w)->text();
        if (text.trimmed().isEmpty())
            continue;
        QSize need = w->sizeHint();
        if (label && label->wordWrap())
            need = QSize(w->width(), label->heightForWidth(w->width()));
        // The room the control has, less what a parent cuts off; inside a
        // scroll area the user scrolls to the rest.
        int haveWidth = w->width();
        int haveHeight = w->height();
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
    return out;
}

void OnEveryTab(QWidget* root, const std::function<void()>& visit)
{
    QApplication::processEvents();
    visit();
    const QList<QTabWidget*> tabWidgets = root->findChildren<QTabWidget*>();
    QHash<QTabWidget*, int> kept;
    for (QTabWidget* t : tabWidgets)
        kept.insert(t, t->currentIndex());
    const auto bringForward = [](QTabWidget* t, int index) {
        const QSignalBlocker quiet(t);
        t->setCurrentIndex(index);
    };
    for (QTabWidget* t : tabWidgets) {
        // The tab widgets holding t show the page it lies on.
        for (QWidget* child = t; child && child != root; child = child->parentWidget()) {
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
            if (!t->isTabVisible(i) || i == kept.value(t))
                continue;
            bringForward(t, i);
            QApplication::processEvents();
            visit();
        }
        bringForward(t, kept.value(t));
    }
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
        const QSize need(button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
                             style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button),
                         0);
        int haveWidth = button->width();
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

QStringList CutCaptionsOnEveryTab(QWidget* root, const QSet<QString>& skip)
{
    QStringList out;
    OnEveryTab(root, [&] { out << CutCaptions(root, skip) << CutTabsAndButtons(root, skip); });
    out.removeDuplicates();
    return out;
}

QStringList TCaptionLexicon::UnexplainedOnEveryTab(QWidget* root, const QSet<QString>& skip) const
{
    QStringList out;
    OnEveryTab(root, [&] { out << Unexplained(root, skip); });
    out.removeDuplicates();
    return out;
}

/*
 * Checks a widget tree for controls a user could not fully see or use: controls outside the part
 * of their parent that its ancestors leave shown, controls smaller than their minimum size hint,
 * and tabs outside a bar that has no scroll arrows. HiddenOrSqueezedControls returns one readable
 * line per fault, naming the control by its path of object or class names up to the window. Inner
 * parts of composite controls and names in the skip set are left out. AtOpeningAndLeastSizeOf lets
 * a test run such a check at the window's opening size and again after shrinking it as far as it
 * allows.
 */
#include "support/VisibleControls.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace {
// The path runs from the window down to w, with the class name standing in for an empty object
// name; e.g. an unnamed QLineEdit directly in a window named "main" gives "main/QLineEdit".
QString ControlPath(const QWidget* w)
{
    QStringList names;
    for (const QWidget* o = w; o; o = o->parentWidget()) {
        const QString n = o->objectName();
        names.prepend(n.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : n);
        if (o->isWindow())
            break;
    }
    return names.join(u'/');
}

// Only a scroll area's own viewport counts; its children scroll, so their place against it says
// nothing about what can be reached.
bool IsScrollViewport(const QWidget* w)
{
    const auto* area = w ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// Qt's own parts of a composite control: the control answers for them.
bool IsInnerPart(const QWidget* w, const QWidget* root, const QSet<QString>& skip)
{
    // w itself counts as an inner part only by its name, while an ancestor that is a combo box,
    // spin box, tab bar, scroll bar, header or calendar makes w part of that control.
    for (const QWidget* o = w; o && o != root; o = o->parentWidget()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && skip.contains(name))
            return true;
        // Names starting with "qt_" mark Qt's private children; the scroll area viewport and the
        // tab widget's page stack are kept because user controls live inside them.
        if (name.startsWith(QLatin1String("qt_")) && name != QLatin1String("qt_scrollarea_viewport") &&
            name != QLatin1String("qt_tabwidget_stackedwidget"))
            return true;
        if (o == w)
            continue;
        if (qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
            qobject_cast<const QTabBar*>(o) || qobject_cast<const QScrollBar*>(o) ||
            qobject_cast<const QHeaderView*>(o) || qobject_cast<const QCalendarWidget*>(o))
            return true;
    }
    return IsScrollViewport(w) || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QHeaderView*>(w);
}

// The part of p (in p's coordinates) that its parents up to the window
// leave shown; a scroll area's content is reached by scrolling.
QRect ShownPart(const QWidget* p)
{
    QRect shown = p->rect();
    // Each ancestor's rect, shifted into p's coordinates, clips what is shown; e.g. p at x 10 in a
    // parent 50 wide keeps at most x -10 to 40 of its own coordinates.
    for (const QWidget* a = p; !a->isWindow() && a->parentWidget(); a = a->parentWidget()) {
        const QWidget* up = a->parentWidget();
        if (IsScrollViewport(up))
            break;
        shown &= up->rect().translated(-p->mapTo(up, QPoint(0, 0)));
    }
    return shown;
}

QString SizeText(const QSize& s)
{
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}
} // namespace

QStringList HiddenOrSqueezedControls(QWidget* root, const QSet<QString>& skip)
{
    QStringList faults;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Other windows, controls not visible when root is shown, and inner parts are not checked.
        if (w->isWindow() || !w->isVisibleTo(root) || IsInnerPart(w, root, skip))
            continue;
        QWidget* parent = w->parentWidget();
        // Children of a scroll viewport are not held to the viewport's bounds.
        if (parent && !IsScrollViewport(parent)) {
            const QRect shown = ShownPart(parent);
            if (!shown.contains(w->geometry()))
                faults << QStringLiteral(
                              "%1: %2 at %3,%4 size %5 outside its parent's shown part %6,%7 size %8")
                              .arg(ControlPath(w), QString::fromLatin1(w->metaObject()->className()))
                              .arg(w->x())
                              .arg(w->y())
                              .arg(SizeText(w->size()))
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(SizeText(shown.size()));
        }
        QSize need = w->minimumSizeHint();
        auto* label = qobject_cast<QLabel*>(w);
        // A picture scaled to its label is meant to take the label's size.
        if (label && label->hasScaledContents())
            need = QSize();
        // A wrapping label needs the height its text takes at its current width, not the height
        // its hint gives.
        if (label && label->wordWrap() && !label->text().isEmpty())
            need.setHeight(label->heightForWidth(w->width()));
        const QSizePolicy policy = w->sizePolicy();
        // An Ignored policy means the control takes any size in that direction, so it is never too
        // narrow or too low there.
        bool narrow = need.width() > 0 && policy.horizontalPolicy() != QSizePolicy::Ignored &&
                      w->width() < need.width();
        bool low = need.height() > 0 && policy.verticalPolicy() != QSizePolicy::Ignored &&
                   w->height() < need.height();
        // A scroll area only has to show its content whole in a direction it
        // does not scroll.
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            // The content's minimum size counts where it is larger than its hint; the largest
            // viewport is compared, so a squeeze is only reported where even that is too small.
            const QSize content = area->widget()->minimumSizeHint().expandedTo(area->widget()->minimumSize());
            const QSize shown = area->maximumViewportSize();
            narrow = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                     shown.width() < content.width();
            low = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                  shown.height() < content.height();
            need = content;
        }
        if (narrow || low)
            faults << QStringLiteral("%1: %2 has %3, needs %4")
                          .arg(ControlPath(w), QString::fromLatin1(w->metaObject()->className()),
                               SizeText(w->size()), SizeText(need));
    }
    // A tab bar without scroll arrows reaches no tab that lies outside it.
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
        // The parent is tested rather than the bar, since a tab widget's own bar carries a "qt_"
        // name and would otherwise be skipped.
        if (!bar->isVisibleTo(root) || bar->usesScrollButtons() ||
            IsInnerPart(bar->parentWidget(), root, skip))
            continue;
        const QRect shown = ShownPart(bar);
        for (int i = 0; i < bar->count(); ++i) {
            // Hidden tabs do not count; a tab fits only when its whole rect lies in the bar's
            // shown part.
            if (!bar->isTabVisible(i) || shown.contains(bar->tabRect(i)))
                continue;
            faults << QStringLiteral("%1: tab %2 \"%3\" at %4 width %5 outside its bar's shown part %6,%7 "
                                     "size %8 (no scroll arrows)")
                          .arg(ControlPath(bar))
                          .arg(i)
                          .arg(bar->tabText(i))
                          .arg(bar->tabRect(i).x())
                          .arg(bar->tabRect(i).width())
                          .arg(shown.x())
                          .arg(shown.y())
                          .arg(SizeText(shown.size()));
        }
    }
    return faults;
}

void AtOpeningAndLeastSizeOf(QWidget* window, const std::function<void(const QString& size)>& visit)
{
    // Pending events are handled first so that the size read is the one after layout.
    QApplication::processEvents();
    const QSize opening = window->size();
    visit(QStringLiteral("opening size ") + SizeText(opening));
    // The window's minimum size limits the resize to 1 x 1, which leaves its least size; that
    // second visit is skipped when the window did not shrink.
    window->resize(1, 1);
    QApplication::processEvents();
    if (window->size() != opening)
        visit(QStringLiteral("least size ") + SizeText(window->size()));
    // The opening size is put back so that later checks find the window as it was.
    window->resize(opening);
    QApplication::processEvents();
}

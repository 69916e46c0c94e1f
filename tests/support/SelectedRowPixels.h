#pragma once
// The rendered selected row of a list view, as the user sees it: the view is
// grabbed and the inside of the row's first cell is looked at pixel by
// pixel. A row whose text is drawn in its background colour is blank.
#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QModelIndex>

// The pixels inside the first cell of index's row that stand out from the
// cell's most frequent colour (its background): the drawn text.
inline int SelectedRowTextPixels(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect cell = view->visualRect(index.siblingAtColumn(0)).adjusted(4, 3, -4, -3);
    if (cell.isEmpty())
        return 0;
    const QImage image = view->viewport()->grab().toImage();
    QMap<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const QColor bg(background);
    int text = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key());
        const int contrast = std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                             std::abs(c.blue() - bg.blue());
        if (contrast > 150)
            text += it.value();
    }
    return text;
}

// The selected row shows its text in the highlight colours.
inline bool SelectedRowIsHighlighted(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect cell = view->visualRect(index.siblingAtColumn(0)).adjusted(4, 3, -4, -3);
    if (cell.isEmpty())
        return false;
    const QImage image = view->viewport()->grab().toImage();
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = view->palette().color(QPalette::Inactive, QPalette::Highlight);
    int onHighlight = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c(image.pixel(x, y));
            onHighlight += c == highlight || c == inactive;
        }
    return onHighlight > cell.width() * cell.height() / 3;
}

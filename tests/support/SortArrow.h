#pragma once
// The sort arrow a header shows, read from the rendered header: the pixels
// that change when the arrow is hidden, and whether that shape narrows
// upwards or downwards.
#include <QHeaderView>
#include <QImage>
#include <QPixmap>

enum class TSortArrow { None, Up, Down };

inline TSortArrow RenderedSortArrow(QHeaderView* header, int section)
{
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() != section)
        return TSortArrow::None;
    const QImage with = header->grab().toImage();
    header->setSortIndicatorShown(false);
    const QImage without = header->grab().toImage();
    header->setSortIndicatorShown(true);
    const int left = header->sectionViewportPosition(section);
    const int right = left + header->sectionSize(section);
    int firstRow = -1, firstWidth = 0, lastWidth = 0;
    for (int y = 0; y < with.height() && y < without.height(); ++y) {
        int width = 0;
        for (int x = std::max(0, left); x < right && x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ++width;
        if (width == 0)
            continue;
        if (firstRow < 0) {
            firstRow = y;
            firstWidth = width;
        }
        lastWidth = width;
    }
    if (firstRow < 0 || firstWidth == lastWidth)
        return TSortArrow::None;
    return firstWidth < lastWidth ? TSortArrow::Up : TSortArrow::Down;
}

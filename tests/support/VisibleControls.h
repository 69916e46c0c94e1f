#pragma once
// The controls of a window or page that a user cannot see or use whole: a
// control shown below root must lie inside the part of its parent that is
// itself shown (the content of a scroll area counts whole: the user scrolls
// to it) and be at least as large as its minimum size hint (a scroll area:
// its content whole in a direction it does not scroll). Parts that Qt's
// composite controls build for themselves (scroll bars, viewports, the
// editor of a combo box, a tab bar's buttons) are left to their owner. A tab
// bar without scroll arrows has every tab inside the part of it that shows.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Each fault as "where: class (what)"; controls named in skip, and
// everything inside them, are left out.
QStringList HiddenOrSqueezedControls(QWidget* root, const QSet<QString>& skip = {});

// Runs visit at window's size as it is and at the least size the window
// allows (made as small as it lets itself be), naming the size; gives the
// window its size back.
void AtOpeningAndLeastSizeOf(QWidget* window, const std::function<void(const QString& size)>& visit);

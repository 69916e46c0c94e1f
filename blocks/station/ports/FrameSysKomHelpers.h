#pragma once
// Small control helpers shared by the source files of the serial-port page.
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <initializer_list>

namespace syskompage {

inline QByteArray text(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

inline void setText(QLineEdit* e, const QByteArray& s)
{
    e->setText(FromAnsi(s));
}

inline void setIndex(QComboBox* c, int index)
{
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

} // namespace syskompage

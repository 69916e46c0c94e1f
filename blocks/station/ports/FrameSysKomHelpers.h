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

inline QComboBox* dropDownList(QWidget* parent, const char* name, int x, int y, int w,
                               const QStringList& items)
{
    auto* c = MakeControl<QComboBox>(parent, name, x, y, w, 22);
    c->addItems(items);
    return c;
}

inline QSpinBox* spinEdit(QWidget* parent, const char* name, int x, int y, int min, int max, int value)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 70, 22);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

inline QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int textId,
                           const QString& caption)
{
    auto* b = MakeControl<QPushButton>(parent, name, x, y, w, 24);
    b->setText(caption);
    if (textId > 0)
        SetLangTag(b, textId);
    return b;
}

// A time of day shown as "hh:mm:ss".
inline QTimeEdit* timePicker(QWidget* parent, const char* name, int x, int y)
{
    auto* t = MakeControl<QTimeEdit>(parent, name, x, y, 90, 22);
    t->setDisplayFormat("HH:mm:ss");
    return t;
}

inline QListWidget* checkList(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    return MakeControl<QListWidget>(parent, name, x, y, w, h);
}

inline QWidget* tabSheet(QTabWidget* tabs, const char* name, int textId, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    if (textId > 0)
        SetLangTag(page, textId);
    tabs->addTab(page, LangCaption(textId, caption));
    return page;
}

inline void enable(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        w->setEnabled(on);
}

inline void setShown(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        w->setVisible(on);
}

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

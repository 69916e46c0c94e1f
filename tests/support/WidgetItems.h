#pragma once
// The texts of a list or combo box, in their order.
#include <QComboBox>
#include <QListWidget>
#include <QStringList>

inline QStringList Items(const QListWidget* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->item(i)->text();
    return items;
}

inline QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

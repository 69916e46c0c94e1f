#pragma once
// The bus listener window; for now an empty window.
#include <QWidget>

class TSDIListenerForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSDIListenerForm(QWidget* parent = nullptr) : QWidget(parent) {}
};

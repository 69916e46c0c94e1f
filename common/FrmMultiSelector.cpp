/*
 * Lets the user pick one line of a text in a fixed-size modal dialog. SetItemsText fills the list.
 * OK, a double click or Return in the list all go through Choose, which stores the 1-based row in
 * Selection and accepts the dialog, while Cancel rejects it and leaves Selection as it was.
 */
#include "common/FrmMultiSelector.h"

#include "common/LangText.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

TFrmMultiSelector::TFrmMultiSelector(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmMultiSelector");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(262, 146);

    ListBoxMultiSelector = new QListWidget(this);
    ListBoxMultiSelector->setObjectName("ListBoxMultiSelector");
    ListBoxMultiSelector->setGeometry(6, 6, 250, 100);
    ListBoxMultiSelector->setSelectionMode(QAbstractItemView::SingleSelection);
    // The dialog filters the list's key presses, so Return and Enter choose the current line.
    ListBoxMultiSelector->installEventFilter(this);

    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButOK->setObjectName("ButOK");
    ButOK->setGeometry(50, 114, 75, 25);
    // With auto-default off, a focused button does not become the dialog's default button.
    ButOK->setAutoDefault(false);
    SetLangTag(ButOK, 46);
    ButCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButCancel->setObjectName("ButCancel");
    ButCancel->setGeometry(137, 114, 75, 25);
    ButCancel->setAutoDefault(false);
    SetLangTag(ButCancel, 47);

    connect(ButOK, &QPushButton::clicked, this, &TFrmMultiSelector::Choose);
    connect(ListBoxMultiSelector, &QListWidget::itemDoubleClicked, this, &TFrmMultiSelector::Choose);
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);

    LangTranslateForm(this);
}

void TFrmMultiSelector::SetItemsText(const QString& text)
{
    QString t = text;
    // CR LF becomes LF and one trailing line end is dropped, so "a\r\nb\r\n" gives the two items
    // "a" and "b" with no empty last item.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    ListBoxMultiSelector->clear();
    if (!text.isEmpty())
        ListBoxMultiSelector->addItems(t.split(u'\n'));
}

void TFrmMultiSelector::Choose()
{
    const QList<QListWidgetItem*> selected = ListBoxMultiSelector->selectedItems();
    // Rows count from 0, so picking the third line stores 3; with nothing selected Selection is 0,
    // yet the dialog is still accepted.
    Selection = selected.isEmpty() ? 0 : ListBoxMultiSelector->row(selected.first()) + 1;
    accept();
}

bool TFrmMultiSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBoxMultiSelector && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            // Returning true consumes the key, so the list does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

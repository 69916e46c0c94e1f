/*
 * Edits a coded voice sequence: a virtual terminal chosen in a combo box and a fixed number of
 * numbered slot rows filled by dragging prompts from the window's prompt list. SetCfgString loads
 * a value into the combo and the rows. The user drops prompts onto rows or empties them with
 * Delete. ButOKClick writes the value back into InOutStr. Both buttons set Running to false. The
 * slot list's drags and key presses reach this widget through its event filter, which passes drags
 * to HandlePromptDrag.
 */
#include "operations/FrameVoiceCoded.h"

#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "operations/VoiceImage.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QByteArray SlotRow(int row, const QByteArray& prompt)
{
    // The five-character "[nn] " prefix is what ButOKClick and ListBoxSeqKeyDown cut off the front
    // of a row.
    return "[" + IntToStrZero(row, 2) + "] " + prompt;
}

} // namespace

bool HandlePromptDrag(QEvent* event, QListWidget* list, QListWidget* source,
                      const std::function<void(int row)>& dropped)
{
    // Drag events are always reported as handled, so the list's own drag handling never runs. Only
    // drags from source that carry a current item are accepted.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (source && e->source() == source && source->currentItem())
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (source && e->source() == source) {
            QListWidgetItem* target = list->itemAt(e->position().toPoint());
            // A drop outside any row reports -1, which the callback ignores.
            dropped(target ? list->row(target) : -1);
            e->acceptProposedAction();
        }
        return true;
    }
    default:
        return false;
    }
}

TFrameVoiceCoded::TFrameVoiceCoded(QWidget* owner, QListWidget* prompts) : QWidget(owner), prompts_(prompts)
{
    setObjectName(QStringLiteral("FrameVoiceCoded"));
    // The editor is just its group: the window lays it over its sequence
    // group, so nothing beside that group is covered.
    GrpBoxVoiceCoded = new QGroupBox(u' ' + LangText(6321) + u' ', this);
    GrpBoxVoiceCoded->setObjectName(QStringLiteral("GrpBoxVoiceCoded"));
    GrpBoxVoiceCoded->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(GrpBoxVoiceCoded);
    auto* layout = new QVBoxLayout(GrpBoxVoiceCoded);
    LblVirtKlemmeNr = new QLabel(LangText(501) + u' ' + LangText(5791), GrpBoxVoiceCoded);
    LblVirtKlemmeNr->setObjectName(QStringLiteral("LblVirtKlemmeNr"));
    CmbBoxVirtKlemmeNr = new QComboBox(GrpBoxVoiceCoded);
    CmbBoxVirtKlemmeNr->setObjectName(QStringLiteral("CmbBoxVirtKlemmeNr"));
    CmbBoxVirtKlemmeNr->setMaxVisibleItems(20);
    for (const QByteArray& name : SplitTextLines(VirtualTerminalNameList()))
        CmbBoxVirtKlemmeNr->addItem(FromAnsi(name));
    ListBoxSeq = new QListWidget(GrpBoxVoiceCoded);
    ListBoxSeq->setObjectName(QStringLiteral("ListBoxSeq"));
    // Four rows at least; the list takes whatever height the group has.
    ListBoxSeq->setMinimumHeight(4 * ListBoxSeq->fontMetrics().height() + 2 * ListBoxSeq->frameWidth());
    // Drags arrive at the scroll area's viewport while key presses go to the list itself, so both
    // get this filter.
    ListBoxSeq->setAcceptDrops(true);
    ListBoxSeq->viewport()->setAcceptDrops(true);
    ListBoxSeq->viewport()->installEventFilter(this);
    ListBoxSeq->installEventFilter(this);
    ButOK = new QPushButton(LangText(46), GrpBoxVoiceCoded);
    ButOK->setObjectName(QStringLiteral("ButOK"));
    ButCancel = new QPushButton(LangText(47), GrpBoxVoiceCoded);
    ButCancel->setObjectName(QStringLiteral("ButCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButOK);
    buttons->addWidget(ButCancel);
    layout->addWidget(LblVirtKlemmeNr);
    layout->addWidget(CmbBoxVirtKlemmeNr);
    layout->addWidget(ListBoxSeq, 1);
    layout->addLayout(buttons);
    // Until the window lays it over its group: the size its captions need.
    resize(sizeHint());
    connect(ButOK, &QPushButton::clicked, this, &TFrameVoiceCoded::ButOKClick);
    connect(ButCancel, &QPushButton::clicked, this, &TFrameVoiceCoded::ButCancelClick);
}

void TFrameVoiceCoded::SetCfgString(const QByteArray& value)
{
    InOutStr = value;
    const int terminal = CodedTerminalNumber(value);
    // Terminal numbers count from 1. A number of 0, or one past the combo's entries, leaves no
    // entry selected.
    CmbBoxVirtKlemmeNr->setCurrentIndex(terminal - 1 < CmbBoxVirtKlemmeNr->count() ? terminal - 1 : -1);
    const QByteArrayList slotTexts = SplitCodedPrompts(value.mid(3));
    ListBoxSeq->clear();
    // There are always SlotRows rows; slots missing from the value show only their prefix.
    for (int i = 0; i < SlotRows; ++i)
        ListBoxSeq->addItem(FromAnsi(SlotRow(i, i < slotTexts.size() ? slotTexts[i] : QByteArray())));
}

void TFrameVoiceCoded::ButOKClick()
{
    QByteArray value;
    bool filled = false;
    for (int i = 0; i < ListBoxSeq->count(); ++i) {
        // Every row adds "/" + slot, even an empty one, so positions survive. Rows "a", "", "b"
        // give "/a//b".
        const QByteArray slot = TrimBytes(ToAnsi(ListBoxSeq->item(i)->text()).mid(5));
        filled = filled || !slot.isEmpty();
        value += "/" + slot;
    }
    // The "V" terminal prefix is added only when some slot is filled. With nothing selected,
    // currentIndex is -1 and the terminal written is 0.
    if (filled)
        value.prepend("V" + IntToStrZero(CmbBoxVirtKlemmeNr->currentIndex() + 1, 3) + " ");
    InOutStr = value;
    Running = false;
}

void TFrameVoiceCoded::ButCancelClick()
{
    Running = false;
}

void TFrameVoiceCoded::ListBoxSeqDragDrop(int row)
{
    QListWidgetItem* prompt = prompts_ ? prompts_->currentItem() : nullptr;
    // A drop outside a row, or with no prompt selected, changes nothing.
    if (!prompt || row < 0 || row >= ListBoxSeq->count())
        return;
    ListBoxSeq->item(row)->setText(FromAnsi(SlotRow(row, ToAnsi(prompt->text()))));
    ListBoxSeq->setCurrentRow(row);
}

void TFrameVoiceCoded::ListBoxSeqKeyDown(int key)
{
    QListWidgetItem* item = ListBoxSeq->currentItem();
    if (key != Qt::Key_Delete || !item)
        return;
    // Delete keeps only the row prefix, emptying the slot while keeping its number.
    item->setText(item->text().left(5));
}

bool TFrameVoiceCoded::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBoxSeq->viewport() &&
        HandlePromptDrag(event, ListBoxSeq, prompts_, [this](int row) { ListBoxSeqDragDrop(row); }))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Delete is consumed so the list does not act on it; other keys pass on.
        if (watched == ListBoxSeq && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            ListBoxSeqKeyDown(Qt::Key_Delete);
            return true;
        }
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

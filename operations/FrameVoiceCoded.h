#pragma once
// The editor of a coded value: a virtual terminal and up to 64 prompt slots
// that the logger speaks by the terminal's value. It lies over the voice
// window's sequence group while it is open; prompts come by drag and drop
// from the window's prompt list.
#include <QByteArray>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// Drag and drop of a prompt from `source` onto the viewport of `list`: true
// when the event was one of its steps; a drop calls `dropped` with the row
// under it (-1 on no line).
bool HandlePromptDrag(QEvent* event, QListWidget* list, QListWidget* source,
                      const std::function<void(int row)>& dropped);

class TFrameVoiceCoded : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SlotRows = 64;

    // prompts: the voice window's prompt list, the only drag source.
    TFrameVoiceCoded(QWidget* owner, QListWidget* prompts);

    void SetCfgString(const QByteArray& value);
    QByteArray GetCfgString() const { return InOutStr; }
    void ButOKClick();
    void ButCancelClick();
    // The selected prompt of the window's list onto the row (none: nothing).
    void ListBoxSeqDragDrop(int row);
    void ListBoxSeqKeyDown(int key);

    QByteArray InOutStr;
    bool Running = false;

    QGroupBox* GrpBoxVoiceCoded = nullptr;
    QLabel* LblVirtKlemmeNr = nullptr;
    QComboBox* CmbBoxVirtKlemmeNr = nullptr;
    QListWidget* ListBoxSeq = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* prompts_;
};

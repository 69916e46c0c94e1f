#pragma once
// The settings page of one block of the function tree (communication
// interface, limit, alarm management, display) in a small dialog of the
// bubbler basic operation. The caller sets CurrentFuncNode to the block's
// node before showing it and clears it afterwards; OK is the only way out
// and takes the page's values into the block.
#include <QDialog>

class QPushButton;
class TFuncFrame;
class TFuncObj;

class TFrmRUVBasicOpFrame : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRUVBasicOpFrame(QWidget* owner);
    ~TFrmRUVBasicOpFrame() override;

    QPushButton* ButtonOK = nullptr;

    // Creates the page of the block of CurrentFuncNode and fills it.
    void FormShow();
    void ButtonOKClick();

    // The page while it is shown, else nullptr.
    TFuncFrame* Page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // Forgets the page in the block and the selection state.
    void releasePage();
    TFuncObj* block_ = nullptr;
    TFuncFrame* page_ = nullptr;
};

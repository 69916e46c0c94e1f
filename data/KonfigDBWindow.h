#pragma once
// The configuration database window: the stored configurations of the
// selected family in a sortable list with their comments; load, delete and
// import from another installation's table. The table is opened for each
// action only.
#include "app/DataServices.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TKonfigDBTable;

class TKonfigDBWindow : public TFrmKonfigDB
{
    Q_OBJECT
public:
    explicit TKonfigDBWindow(QWidget* owner);
    ~TKonfigDBWindow() override;

    // List columns: number, name, device, date saved, version.
    enum { ColNo, ColName, ColDevice, ColDateSave, ColVersion, ColCount };

    QTreeWidget* ListViewCnfDB = nullptr;
    QPlainTextEdit* MemoCnfDB = nullptr;
    QMenu* PopupMenuKonfigDB = nullptr;
    QAction* MnuOK = nullptr;
    QAction* MnuDelete = nullptr;
    QAction* MnuImportConfigDB = nullptr;

    int KonfigDBSortIdxOld = 0;
    // Number of the record whose comment the memo shows.
    QByteArray DBNoSave;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FillKonfigList();
    void ListViewCnfDBMouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void ListViewCnfDBChange();
    void ListViewCnfDBDblClick();
    void ListViewCnfDBColumnClick(int column);
    void ListViewCnfDBKeyDown(int key);
    // < 0, 0 or > 0 as a sorts before, with or after b in the sort column.
    int ListViewCnfDBCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;
    void MnuOKClick();
    void MnuDeleteClick();
    void MnuImportConfigDBClick();

    // The station number of a list entry.
    static QByteArray EntryNo(const QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TKonfigDBAction;
    void sortList();
    // Writes the selected record into the local configuration file and
    // closes the window.
    void loadSelected();
    void selectNo(const QByteArray& no);

    // The table of the action under way; nested actions share it.
    std::unique_ptr<TKonfigDBTable> table_;
    int actionDepth_ = 0;
    bool actionFailed_ = false;
    bool changeAttached_ = false;
    bool shown_ = false;
};

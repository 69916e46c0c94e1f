#pragma once
// The phone-book window: every station of the phone book in a sortable
// table, with type-ahead search, new, edit and delete, the imports and the
// CSV export. It is opened modally to browse the book, to pick a dial
// number (dial dialog) or an IP address (the address-book button).
#include "comm/FrmKomMdmDlg.h"
#include "comm/PhoneBook.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmKomPhoneBook : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmKomPhoneBook(QWidget* owner);
    ~TFrmKomPhoneBook() override;

    // Columns of LVPB.
    enum Column { ColName, ColID, ColNr1, ColNr2, ColIPAdr, ColHTTPS, ColPassword, ColNotiz, ColCount };

    bool SortDir = false; // false ascending
    int SortCol = -1;     // -1 until the user sorts: name order
    int SearchColumn = ColName;
    std::unique_ptr<TPhoneBookIniFile> PBIniFile;
    bool IPMode = false;
    QByteArray SelectedNo;
    QByteArray SelectedNo2;
    bool HTTPS = false;

    QWidget* PanelList = nullptr;
    QTreeWidget* LVPB = nullptr;
    QWidget* PanelBut = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButEdit = nullptr;
    QPushButton* ButNew = nullptr;
    QPushButton* ButDelete = nullptr;
    QPushButton* ButBeenden = nullptr;
    QLineEdit* EditSearch = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* MnuDatei = nullptr;
    QAction* MnuImportJx3 = nullptr;
    QAction* MnuExportCSV = nullptr;
    QAction* MnuImportCSV = nullptr;
    QAction* MnuImportPhonebook = nullptr;
    QAction* MnuEnd = nullptr;
    QMenu* PopupMenuFiles = nullptr;
    QAction* PMnuOK = nullptr;
    QAction* PMnuNew = nullptr;
    QAction* PMnuEdit = nullptr;
    QAction* PMnuDelete = nullptr;

    void FillTable();
    // A click on a column header.
    void LVPBColumnClick(int column);
    // A key the window sees before its controls; true when consumed.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void Search();
    void HideSearch();
    // Takes the selected row (OK, double click, Enter, pop-up menu).
    void Choose();
    void Exit();
    void ButNewClick();
    void ButEditClick();
    void ButDeleteClick();
    void MnuImportJx3Click();
    void MnuExportCSVClick();
    void MnuImportCSVClick();
    void MnuImportPhonebookClick();

    // The entry a row shows (the ID is the row's section name).
    TPhoneBookRec RowEntry(const QTreeWidgetItem* row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FillRow(QTreeWidgetItem* row, const QByteArray& id, const TPhoneBookRec& rec);
    QTreeWidgetItem* RowOfID(const QByteArray& id) const;
    // Stores the editor's entry in a row: the row of its ID, or a new one.
    void StoreEntry(const TPhoneBookRec& rec, QTreeWidgetItem* sameRow);
    // The entry editor on a new entry (row nullptr) or on a row's entry.
    void RunEditor(const QString& what, const TPhoneBookRec& rec, QTreeWidgetItem* row);
    void SelectRow(QTreeWidgetItem* row);
    void ApplySort();
    void RestartIdleCountdown();
    void ShowImported(int count, bool refill, const QStringList& refusedPasswords);
    void ShowRefusedPasswords(const QStringList& entries);
    // The current row when it is selected.
    QTreeWidgetItem* SelectedRow() const;
    // Edit and Delete need a selected row.
    void EnableRowCommands();
    bool shown_ = false;
};

// Parses the window state text: height, width and the widths of columns 0
// to 5, each right-aligned in 5 characters. False when a piece is no number.
bool ParsePhoneBookInfo(const QByteArray& text, int (&values)[8]);

// The opener that shows the phone-book window; installed as PhoneBookOpener
// from the start.
TPhoneBookOpener& PhoneBookWindowOpener();

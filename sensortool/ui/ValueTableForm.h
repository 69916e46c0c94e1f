#pragma once
// A window showing recorded values as a table (index, date, time, one column
// per channel), saving them as CSV and printing them as a report.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TSensorReport;

class TValueTableForm : public QWidget
{
    Q_OBJECT
public:
    // Without owner; frees itself when closed.
    explicit TValueTableForm(QWidget* parent = nullptr);
    ~TValueTableForm() override;

    QFrame* TitlePanel = nullptr;
    QLabel* TitleLabel = nullptr;
    QTableWidget* ValueGrid = nullptr;
    QLabel* LoadingLabel = nullptr;
    QFrame* LowerPanel = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* PrintPDFButton = nullptr;
    QProgressBar* LoadingProgressbar = nullptr;

    // The rows handed to the window, kept for saving.
    QString RowsText;

    void SetTableTitle(const QString& title);
    void SetTableClosedNotice(std::function<void()> notice) { onTableClosed_ = std::move(notice); }
    // Rows: lines ended by CR LF, fields by ";"; column names separated by ";".
    void FillTable(const QString& rowsText, const QString& columnNames);
    // Header cells in grid order (the fixed first row).
    QStringList HeaderTexts() const;
    void SaveClick();
    std::shared_ptr<TSensorReport> BuildReport() const;
    void PrintTable();
    void FormResize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    std::function<void()> onTableClosed_;
};

// A table window without owner, 400 x 400, centred on over's window, titled
// and shown; the caller fills it. closed runs when it is closed.
TValueTableForm* OpenValueTableWindow(const QWidget* over, const QString& title,
                                      std::function<void()> closed = {});

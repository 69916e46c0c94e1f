#pragma once
// The bus listener: the USB adapter listens passively on the SDI-12 or
// RS-485 bus through a connection of its own, and every line heard is shown
// time-stamped, commands red and answers green, optionally into a log file.
#include <QDialog>
#include <QFile>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;
class TGlobalConnectionHandler;

class TSDIListenerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSDIListenerForm(QWidget* parent = nullptr);
    ~TSDIListenerForm() override;

    void StartButtonClick();
    void StopButtonClick();
    void SDI12CheckBoxClick();
    void RS485CheckBoxClick();
    void ReadTimerTimer();
    void StartLogButtonClick();
    void StopLogButtonClick();
    void ClearLogButtonClick();
    void SelectPopUpClick();
    void CopyPopUpClick();
    void SaveToFilePopUpClick();
    void ClearPopUpClick();

    // The window's own adapter connection, never the main window's.
    std::unique_ptr<TGlobalConnectionHandler> ListenerConnection;
    bool LogFileOn = false;
    QString LogFileName;
    bool ReadBusy = false;

    QTextEdit* SDItestRTF = nullptr;
    QMenu* richEditContextMenu = nullptr;
    QAction* SelectPopUp = nullptr;
    QAction* CopyPopUp = nullptr;
    QAction* SaveToFilePopUp = nullptr;
    QAction* ClearPopUp = nullptr;
    QFrame* OperaterPanel = nullptr;
    QCheckBox* SDI12CheckBox = nullptr;
    QCheckBox* RS485CheckBox = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* ClearLogButton = nullptr;
    QComboBox* ChosenUSBDeviceCombobox = nullptr;
    QPushButton* StartLogButton = nullptr;
    QPushButton* StopLogButton = nullptr;
    QLabel* DataPanel = nullptr;
    QTimer* ReadTimer = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormResize();
    void FormClose();
    void WriteLogLine(const QString& text);
    void ColourLastLine(bool isAnswer);
    void SetDataPanel(const QColor& colour, const QString& caption);
    QString ProposedLogFile() const;

    QFile logFile_;
};

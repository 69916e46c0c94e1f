#pragma once
// The terminal window: the technician talks to a connected logger in its
// command language. On byte links every key and command line goes out as it
// is and the logger's output scrolls in the memo; on IP links a command line
// becomes a request of one of the logger's web pages.
#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTimer;
class TKomObj;

// Shows the terminal window (modemTerminal false) or the modem terminal
// window modally on the open link.
void ShowTerminalWindow(QWidget* owner, TKomObj& kom, bool modemTerminal);

// Frees the terminal window's command history (at program end).
void FreeTerminalHistory();

// Forgets the command histories and the remembered choices of both windows.
void ResetTerminalState();

class TFrmTerminal : public QDialog
{
    Q_OBJECT
public:
    TFrmTerminal(QWidget* owner, TKomObj& kom);
    ~TFrmTerminal() override;

    QPlainTextEdit* TermMemo = nullptr;
    QStatusBar* TermStatusBar = nullptr;
    QWidget* PanelOp = nullptr;
    QLineEdit* EditCmd = nullptr;
    QComboBox* CmbBoxCmd = nullptr;
    QTimer* MyTimer = nullptr;

    bool TimerRunning = false;
    bool CRgemerkt = false;
    int CmdEditBufferIdx = -1;
    QByteArray IPLineBuf;

    // The local time (tests set a fixed one).
    std::function<QDateTime()> Clock;
    // Every pause of the window (tests record them instead of waiting).
    std::function<void(int ms)> Wait;
    // Hands a stored picture to the desktop's image viewer.
    std::function<void(const QString& file)> OpenPicture;

    // Runs once when the window is first shown.
    virtual void FormActivate();
    // The key handlers of the command edit, the command list and the memo;
    // true when the key was taken.
    bool EditCmdKeyDown(int key);
    bool TermMemoKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    // The list's current entry was chosen (click or Enter).
    void CmbBoxCmdSelect();
    // Sends one typed character or one command line.
    void SendChar(char c);
    void SendLine(const QByteArray& line);
    // The receive timer's handler.
    void MyTimerTimer();
    // The memo's text ("\n" between lines).
    QString MemoText() const;
    // Closes the window unless it must stay open (Esc, the close button).
    void reject() override;

protected:
    // The window's own command history and its remembered list index.
    virtual QByteArrayList& History();
    virtual int& RememberedCmdIndex();
    virtual void FillCommandList();
    virtual void ChooseEntry(const QByteArray& entry);
    virtual bool CanClose() { return true; }
    virtual void FormClose();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void AppendMemo(const QByteArray& text);
    void SetStatus(const QString& text);
    void SetupCommandHistory();
    void SelectRememberedCmdIndex();
    void StartTimer(int intervalMs);

    TKomObj& kom_;

private:
    bool LinkLost();
    void SendBytes(const QByteArray& bytes, bool isLine);
    void SendIP(const QByteArray& line);
    void SavePicture(const QByteArray& picture);
    bool activated_ = false;
};

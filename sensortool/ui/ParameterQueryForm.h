#pragma once
// Asks the parameter values of one sub-command before it is sent: one row
// per parameter with the control its definition asks for, range checks of
// FLOAT entries, and the parameter string the device page appends to the
// sub-command's PREFIX ("ERROR" after Cancel).
#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QList>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TParameter;
class TSubCommand;

class TParameterQueryForm : public QDialog
{
    Q_OBJECT
public:
    explicit TParameterQueryForm(QWidget* owner = nullptr);

    QLabel* TitlePanel = nullptr;
    QFrame* MainPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* Timer1 = nullptr;

    TSubCommand* SubCommand = nullptr; // not owned
    QList<QWidget*> InputControls;     // one per parameter, in parameter order
    QList<QFrame*> ParameterPanels;    // the rows, top to bottom
    qint32 NextPanelTop = 0;
    QByteArray ParameterString;

    static constexpr int RowHeight = 40;

    // The clock behind the date and time defaults; the local time unless set.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    void InitQuery(const QString& title, TSubCommand* subCommand);
    void AddParameter(TParameter* parameter);
    // The default value with its "DATE:" and "TIME:" pieces filled in.
    QString ExpandDefaultValue(const QByteArray& defaultValue) const;
    static QString ExpandDefaultValue(const QByteArray& defaultValue, const QDateTime& now,
                                      QChar timeSeparator);

    void OKButtonClick();
    void CancelButtonClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Any other way out counts as Cancel, so nothing is sent.
    void reject() override;

private:
    QFrame* CreateParameterPanel();
    void FormShow();
    void FormResize();
    void CenterPanelControls(QFrame* panel);
    void SetTabOrders();
    // False (after its message) when a FLOAT entry fails its range check.
    bool CheckFloatRange(TParameter& parameter, const QString& text);

    std::function<QDateTime()> clock_;
};

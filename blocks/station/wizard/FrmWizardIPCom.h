#pragma once
// The IP set-up wizard: one question per page, answers kept in block objects
// of its own until the finish inserts them under the communication list
// nodes. Two paths: connection and device (pages 1-42), transmission and
// server (pages 101-152). Every page takes its rows from one pool of controls.
#include "common/WidgetsFwd.h"
#include "config/WizardIPCom.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class TSystemIPCFunc;
class TSystemIPDFunc;
class TSystemIPSFunc;
class TSystemIPTFunc;
class TTreeNode;

// Pause of one slide frame in milliseconds; the pause between the pages of
// the return after a refused finish is ten of them. Tests set it to 0.
extern int WizardSlidePauseMs;

// A row caption: a language text id or a text.
struct TWizardCaption
{
    TWizardCaption(int textId);
    TWizardCaption(const QString& text) : Text(text) {}
    TWizardCaption(const char* text) : Text(QString::fromLatin1(text)) {}
    QString Text;
};

// What a row of a page is: a field that must be filled carries the "*"
// mark; a secret one shows its text masked.
enum TWizardRowMark : int { RowPlain = 0, RowRequired = 1, RowSecret = 2 };

class TFrmWizardIPCom : public TWizardIPComWindow
{
    Q_OBJECT
public:
    explicit TFrmWizardIPCom(QWidget* owner);
    ~TFrmWizardIPCom() override;

    void InitWizardConnectionDevice() override;
    void InitWizardTransmissionServer() override;

    QFrame* PanelHeadline = nullptr;
    QLabel* LblPfad = nullptr;
    QFrame* PanelOp = nullptr;
    QLabel* LblFrage = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* LblEdit1 = nullptr;
    QLabel* LblEdit2 = nullptr;
    QLabel* LblEdit3 = nullptr;
    QLabel* LblEdit4 = nullptr;
    QLabel* LblEdit5 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* LblComboBox1 = nullptr;
    QLabel* LblComboBox2 = nullptr;
    QLabel* LblComboBox3 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* LblSpinEdit1 = nullptr;
    QTimeEdit* TimePicker1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QLabel* LabelX = nullptr;
    QFrame* PanelButtons = nullptr;
    QPushButton* BitBtnZurueck = nullptr;
    QPushButton* BitBtnWeiter = nullptr;
    QPushButton* BitBtnAbbrechen = nullptr;
    QLabel* ImageRfeilRechts = nullptr;
    QLabel* ImageAufrufeGelb = nullptr;

    int Step = 1;
    int StepTo = 0;
    int StepFrom = 0;
    int LastStep = 999;
    bool StepIsOut = false;
    bool LetPageVisible = false;
    bool SpeedFast = false;
    QList<QLineEdit*> ListOfEdits;
    QByteArray PfadCaption;
    // Appends a step to the path shown in the head.
    void AddPfad(const QString& segment);
    bool MitCheck = false;
    bool StepNot = false;
    int BaudrateIdx = 6;
    bool BitBtnZurueckMerk = false;
    bool BitBtnWeiterMerk = false;
    bool BitBtnAbbrechenMerk = false;

    // The blocks being built; each is handed to the tree by the finish.
    std::unique_ptr<TSystemIPCFunc> IPCon;
    std::unique_ptr<TSystemIPDFunc> IPDev;
    std::unique_ptr<TSystemIPTFunc> IPTrans;
    std::unique_ptr<TSystemIPSFunc> IPServ;
    int _ConnectionType = 0;
    bool _NewServer = false;
    bool _AllChannels = false;

    void BitBtnWeiterClick();
    void BitBtnZurueckClick();
    void BitBtnAbbrechenClick();
    void EditXChange();
    void CheckBox1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void ComboBox1Change();

    // The first block of the type (226, 227, 224, 225, 14) with that name,
    // searched up to the first channel; nullptr when none.
    static TTreeNode* FindFuncNodeByName(int typNr, const QByteArray& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void LockButtons(bool restore);
    void ShowStep();
    void LeaveStep(bool check);
    void RunStep();
    void HideStepControls();
    void PlaceControl(QLabel* label, QWidget* control, const TWizardCaption& caption, const QVariant& value,
                      int maxLength = 0, const QString& items = QString(), int mark = RowPlain);
    void SetListOfEdits(std::initializer_list<QLineEdit*> edits);
    void ShowPfad();
    void RemovePfadSegments();
    // Asks the page's question and adds segment to the path (onceOnly: not
    // again when the page is shown again after a refused answer).
    void Question(const QString& text, const QString& segment, bool onceOnly = false);
    void Space(int pixels) { Y += pixels; }
    void Frame();
    void SlideOut(int direction, int growth);
    void SlideIn(int direction, int start, int shrink);

    // Pages 1-42 and their finish.
    void RunConnectionStep();
    // The radio buttons of a device kind on COM1 and, but on the Korvo 500,
    // COM2 (COM1 chosen when no port is).
    void PlaceComRadios(QRadioButton* com1, QRadioButton* com2, int kindText);
    // A device name page; its segment is added once, not after a refused name.
    void ShowDeviceNamePage(const QString& question, const QString& segment);
    void ShowSwitchingPage(int questionId, int page);
    void LeaveSwitchingPage();
    int FinishConnectionDevice();
    // Pages 101-152 and their finish.
    void RunTransmissionStep();
    void DataFormatRules();
    int FinishTransmissionServer();

    // The trimmed text of an edit as the blocks store it.
    static QByteArray Text(const QLineEdit* e);
    // Checks a name against a name list; a listed one shows the message.
    bool NameRefused(const QByteArray& name, const QByteArray& names, int textId);
    // Takes a name from Edit1; a listed one, when checked, keeps the page.
    void TakeName(QByteArray& name, const QByteArray& names, int textId);

    int Y = 70;
    bool shown_ = false;
};

// Installs the wizard as the window the main window's wizard menu opens.
void RegisterWizardIPCom();
void ResetFrmWizardIPComState();

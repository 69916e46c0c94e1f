/*
 * Runs a modal pick window with a country-code combo and an operator combo, each with its own
 * button. Insert stores the country-code pick result and accepts. The operator OK stores a result
 * only for an operator row above 0. Cancel clears the result and rejects. CountryCodeSMSCPick
 * shows the window over an edit and, when the result is not empty, merges it into the edit's text
 * through ApplyCountryCodeSMSCPick.
 */
#include "blocks/station/ports/FrmCountryCodeSMSC.h"

#include "blocks/station/ports/CountryCodeSMSC.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TFrmCountryCodeSMSC::TFrmCountryCodeSMSC(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmCountryCodeSMSC");
    setWindowTitle("GSM Modem");
    setFixedSize(420, 190);
    GroupBoxCountryCode = MakeControl<QGroupBox>(this, "GroupBoxCountryCode", 8, 8, 404, 60);
    CmbBoxCountryCode = MakeControl<QComboBox>(GroupBoxCountryCode, "CmbBoxCountryCode", 10, 25, 290, 22);
    ButInsert = MakeLangButton(GroupBoxCountryCode, "ButInsert", 310, 24, 84, 6301, "Insert");
    auto* groupOperator = MakeControl<QGroupBox>(this, "GroupBoxOperator", 8, 76, 404, 60);
    SetLangTag(groupOperator, 5728);
    CmbBoxSMSOperator = MakeControl<QComboBox>(groupOperator, "CmbBoxSMSOperator", 10, 25, 290, 22);
    ButOperatorOK = MakeLangButton(groupOperator, "ButOperatorOK", 310, 24, 84, 0, "OK");
    ButBreak = MakeControl<QPushButton>(this, "ButBreak", 328, 152, 84, 26);
    ButBreak->setText("Cancel");
    SetLangTag(ButBreak, 47);
    // Monospaced, so the numbers stand in one column behind the padded names.
    QFont mono("Courier New");
    // The monospace hint keeps a fixed-width font even where the named family is missing.
    mono.setStyleHint(QFont::Monospace);
    CmbBoxCountryCode->setFont(mono);
    CmbBoxSMSOperator->setFont(mono);

    // Runs before the combos are filled; the group title depends on LanguageOffset, and value 0
    // gets the German title.
    UpdateGUI();
    CmbBoxSMSOperator->addItems(SMSOperatorItems());
    // Row 0 is the "no operator" row for ButOperatorOKClick.
    CmbBoxSMSOperator->setCurrentIndex(0);
    CmbBoxCountryCode->addItems(CountryCodeItems());
    CmbBoxCountryCode->setCurrentIndex(CountryCodeDefaultIndex(LanguageOffset));

    connect(ButInsert, &QPushButton::clicked, this, [this] { ButInsertClick(); });
    connect(ButOperatorOK, &QPushButton::clicked, this, [this] { ButOperatorOKClick(); });
    connect(ButBreak, &QPushButton::clicked, this, [this] { ButBreakClick(); });
}

void TFrmCountryCodeSMSC::UpdateGUI()
{
    GroupBoxCountryCode->setTitle(LanguageOffset == 0 ? " Landesvorwahl " : " Country code ");
    LangTranslateForm(this);
}

void TFrmCountryCodeSMSC::ButInsertClick()
{
    SMSCNo = CountryCodePickResult(CmbBoxCountryCode->currentText());
    accept();
}

void TFrmCountryCodeSMSC::ButOperatorOKClick()
{
    // With row 0, SMSCNo keeps its value, which is empty in a fresh window, so OK then leaves the
    // edit as it is even though the window accepts.
    if (CmbBoxSMSOperator->currentIndex() > 0)
        SMSCNo = OperatorPickResult(CmbBoxSMSOperator->currentText());
    accept();
}

void TFrmCountryCodeSMSC::ButBreakClick()
{
    // An empty result tells CountryCodeSMSCPick to leave the edit alone.
    SMSCNo.clear();
    reject();
}

void CountryCodeSMSCPick(QLineEdit* edit)
{
    if (!edit)
        return;
    // The window lives on the stack, is parented to the edit's top-level window, and exec blocks
    // until it closes.
    TFrmCountryCodeSMSC form(edit->window());
    form.exec();
    // Empty after a cancel and after an operator OK on row 0.
    if (form.SMSCNo.isEmpty())
        return;
    // The edit text is converted to ANSI bytes, merged with the pick, and converted back.
    edit->setText(FromAnsi(ApplyCountryCodeSMSCPick(ToAnsi(edit->text()), form.SMSCNo)));
}

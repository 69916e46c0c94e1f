#pragma once
// The page of the instantaneous-value output (blocks/measurement/OutMomwertFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TFrameMomwert : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMomwert(QWidget* owner = nullptr);

    QGroupBox* GrpBoxMomwert = nullptr;
    QCheckBox* ChkBoxMomwertScaleDisplay = nullptr;
    QLabel* LblMomwertAXB1 = nullptr;
    QLineEdit* EditMomwertAXB_A = nullptr;
    QLabel* LblMomwertAXB2 = nullptr;
    QLineEdit* EditMomwertAXB_B = nullptr;
    QLabel* LblMomwertDimension = nullptr;
    QLineEdit* EditMomwertDimension = nullptr;
    QFrame* BevelMomwert = nullptr;
    QCheckBox* ChkBoxMomHandwert = nullptr;
    QCheckBox* ChkBoxMomHandCalc = nullptr;
    QCheckBox* ChkBoxMomHandNichtAnzeigen = nullptr;
    QLabel* LblMomHandChanToObserve = nullptr;
    QListWidget* ChkLstBoxMomHandChanToObserve = nullptr;

    // Called with a sender for a user's click, without one by the block:
    // each enables the controls that its box switches on.
    void ChkBoxMomwertScaleDisplayClick(QObject* sender);
    void ChkBoxMomHandwertClick(QObject* sender);
};

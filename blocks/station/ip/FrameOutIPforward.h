#pragma once
// The page of the IP forward output (blocks/station/ip/OutIPforwardFunc.h): the
// transmission chosen from the IP transmissions' names; the data format
// stays hidden.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/OutIPforwardFunc.h"

class TFrameOutIPforward : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameOutIPforward(QWidget* owner = nullptr);

    QGroupBox* GrpBoxOutIPforward = nullptr;
    QComboBox* CmbBoxTransmission = nullptr;
};

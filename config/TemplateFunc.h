#pragma once
// The template writer and reader. Blocks write their template element into
// WrStr; an empty WrStr after WriteTemplate means the block has no template.
#include <QByteArray>

class TTemplateFunc
{
public:
    virtual ~TTemplateFunc() = default;
    QByteArray WrStr;
};

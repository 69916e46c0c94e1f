#pragma once
// A block's template written and read back as the Korvo's template reader
// reads it.
#include "config/FuncFactory.h"
#include "config/TemplateFunc.h"

#include <QByteArray>
#include <memory>

// The block the template of block gives back (nullptr unless exactly one);
// templateText receives the template's text.
inline std::unique_ptr<TFuncObj> StationTemplateRoundTrip(TFuncObj& block, QByteArray* templateText = nullptr)
{
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, "Korvo", {&block});
    if (templateText)
        *templateText = text;
    tf.RdStr = text + "\r\n";
    tf.RdAnalyseTemplate();
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(
        tf, [](int32_t type, int32_t) -> std::unique_ptr<TFuncObj> { return CreateFuncObj(type, false, 0); });
    TemplateFuncObj = nullptr;
    return blocks.size() == 1 ? std::move(blocks[0].Obj) : nullptr;
}

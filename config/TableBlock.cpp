/*
 * Non-template helpers for TTableBlock. They move a value between a field and a page control
 * according to the control's widget kind, print one row, mask secrets and drive the global
 * template writer. Each template helper does nothing while TemplateFuncObj is null.
 */
#include "config/TableBlock.h"

#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

namespace tableblock {

bool QuickReDisp()
{
    return TreeQuickReDisp;
}

void SetRange(QWidget* page, const char* control, int min, int max)
{
    // A missing control, or one that is not a spin box, is left alone.
    if (auto* s = FindControl<QSpinBox>(page, control))
        s->setRange(min, max);
}

void ShowValue(QWidget* page, const char* control, const ParamVariant& value, int lineBase)
{
    QWidget* w = FindControl<QWidget>(page, control);
    // A combo box shows the index value minus lineBase, so lineBase 1 and value 3 select item 2. A
    // missing control, or a widget of any other kind, shows nothing.
    if (auto* c = qobject_cast<QComboBox*>(w))
        SelectListItem(c, value.toInt32() - lineBase);
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        ShowSpinValue(s, value.toInt32());
    else if (auto* b = qobject_cast<QCheckBox*>(w))
        ShowFlag(b, value.toInt32());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(FromAnsi(value.isString() ? value.toString() : ValueText(value)));
}

ParamVariant TakenValue(QWidget* page, const char* control, const ParamVariant& stored, int lineBase)
{
    QWidget* w = FindControl<QWidget>(page, control);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return ParamVariant::fromInt32(SelectedListItem(c, stored.toInt32() - lineBase) + lineBase);
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return ParamVariant::fromInt32(ShownSpinValue(s, stored.toInt32()));
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return ParamVariant::fromInt32(ShownFlag(b, stored.toInt32()));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return ParamVariant::fromString(ToAnsi(e->text()));
    // When no known control is found, the stored value comes back unchanged, so taking it back
    // changes nothing.
    return stored;
}

void PrintRow(QByteArray& s, int level, int label, const QByteArray& text)
{
    ParamPrintLine(s, 1, "", level, text, "", label);
}

void PrintRow(QByteArray& s, int level, const QByteArray& label, const QByteArray& text)
{
    ParamPrintLine(s, 1, "", level, text, "", label);
}

QByteArray ValueText(const ParamVariant& v)
{
    return ParamValueText(v, false);
}

QByteArray MaskedSecret(const ParamVariant& v)
{
    // NUL bytes count as blanks, so a padded field of only NULs prints "-" rather than "****".
    return TrimBytes(QByteArray(v.toString()).replace('\0', ' ')).isEmpty() ? "-" : "****";
}

void OpenTemplate()
{
    if (TemplateFuncObj)
        TemplateFuncObj->WrModulStart("", true);
}

void StoreTemplate()
{
    if (TemplateFuncObj)
        TemplateFuncObj->WrModulStore("", true, "");
}

void WriteRawTemplate(const char* module, TFuncObj& block)
{
    if (!TemplateFuncObj)
        return;
    // The module line and RawConfig opening come first, then one raw line per parameter from the
    // block's WriteParams, then RawConfig and Module are closed.
    TemplateFuncObj->WrModulStartRaw(module);
    TemplateFuncObj->WrParamsRaw(block);
    TemplateFuncObj->WrModulStoreRaw();
}

QWidget* AsWidget(QGroupBox* box)
{
    return box;
}

} // namespace tableblock

#pragma once
// One finding of the communication check as the rule tables compare it.
#include "blocks/station/checks/IPCommCheck.h"
#include "config/FuncTree.h"

#include <QByteArray>
#include <ostream>

struct Finding
{
    QByteArray Text;
    int Severity = 1;
    QByteArray Control;
    bool operator==(const Finding&) const = default;
};

inline void PrintTo(const Finding& f, std::ostream* os)
{
    *os << "{\"" << f.Text.constData() << "\", " << f.Severity << ", " << f.Control.constData() << "}";
}

// The check of a block of the tree, at its node.
inline Finding CheckBlock(TTreeNodes& tree, TFuncObj* block)
{
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == block) {
            const TCommCheckResult r = CheckIPCommunicationConfig(block->TypNr, n);
            return {r.Text, r.Severity, r.CompName};
        }
    return {"not in the tree", 0, {}};
}

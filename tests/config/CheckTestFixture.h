#pragma once
// Common frame of the plausibility-check tests: the error list reads back as text.
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace checktest {

// Communication checks as the station blocks would install them, answered by the test.
struct TestCommChecks : TConfigCheckHooks
{
    std::function<TCommCheckResult(int kind, TTreeNode* node)> Check;
    std::function<QByteArray(int interfaceInstanzNr)> Description;

    TCommCheckResult CheckIPCommunicationConfig(int kind, TTreeNode* node) override
    {
        return Check ? Check(kind, node) : TCommCheckResult{};
    }
    void ResetIPCommunicationCheck() override {}
    QByteArray InterfaceDescription(int interfaceInstanzNr) override
    {
        return Description ? Description(interfaceInstanzNr) : QByteArray();
    }
};

class CheckStateTest : public ::testing::Test
{
protected:
    // The error list's lines as they stand.
    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < PCheckErrorLst.Count(); ++i)
            out.push_back(PCheckErrorLst.Strings(i).toStdString());
        return out;
    }
    static QByteArray text(int id) { return LangText(id).toLatin1(); }
};

} // namespace checktest

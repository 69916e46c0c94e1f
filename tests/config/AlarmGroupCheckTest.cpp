// The check of the alarm groups: a member that a member byte cannot hold
// stops the writing instead of vanishing from the file.
#include "CheckTestFixture.h"
#include "CheckTestTree.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <gtest/gtest.h>

namespace {

using checktest::Tree;

class AlarmGroupCheck : public checktest::CheckStateTest
{
protected:
    // The findings about member positions in a configuration of 256 addresses whose group holds the given
    // members.
    static std::vector<std::string> check(const QByteArray& members)
    {
        for (int i = 1; i <= 256; ++i)
            AlarmAdressArray.append({.Name = "A" + QByteArray::number(i)});
        AlarmGroupArray = {{.Name = "Team", .Adressen = members}, {.Name = "Rest", .Adressen = "A1\r\n"}};
        Tree t;
        t.plainChannel("0001", "C1");
        auto alarm = std::make_unique<TFuncObj>();
        alarm->TypNr = TypAlarm;
        t.nodes.AddObject(nullptr, "Alarm", std::move(alarm));
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        std::vector<std::string> found;
        for (const std::string& l : lines())
            if (l.find("255th") != std::string::npos)
                found.push_back(l);
        return found;
    }
};

} // namespace

TEST_F(AlarmGroupCheck, MemberBehindThe255thAddressIsAnError)
{
    LanguageOffset = 10000;
    const std::vector<std::string> found = check("A2\r\na256\r\nA257\r\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(
        found[0].find("Address group 'Team': 'a256' lies behind the 255th address and cannot be a member"),
        std::string::npos);
    EXPECT_EQ(CheckErrorLineSeverity(QByteArray::fromStdString(found[0])), 1);
}

TEST_F(AlarmGroupCheck, MembersUpToThe255thAddressPass)
{
    EXPECT_TRUE(check("A255\r\nA1\r\nGhost\r\n").empty());
}

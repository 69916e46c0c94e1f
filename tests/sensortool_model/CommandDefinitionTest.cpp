// The element rule of the command definitions, the preparation of a
// definition text and the basic SDI-12 definition compiled into the program.
#include "sensortool/model/CommandDefinition.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/SensorToolFixture.h"

#include <QRegularExpression>
#include <QSet>

namespace {
class CommandDefinition : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SensorToolLanguageOffset = 10000;
    }
};
} // namespace

TEST_F(CommandDefinition, ElementRuleReadsAndConsumes)
{
    struct Case
    {
        const char* tag;
        const char* source;
        const char* result;
        const char* rest;
    };
    const Case cases[] = {
        // The tag name is upper-cased; the element goes from the text.
        {"name", "a<NAME>x</NAME>b", "x", "ab"},
        // Opening tags are case-sensitive.
        {"NAME", "<name>x</name>", "dflt", "<name>x</name>"},
        // No closing tag: default, text unchanged.
        {"NAME", "<NAME>x", "dflt", "<NAME>x"},
        // Empty value gives the default, the element still goes.
        {"NAME", "<NAME></NAME>rest", "dflt", "rest"},
        // CR LF pairs are dropped from the value, lone ones stay.
        {"NAME", "<NAME>a\r\nb\nc</NAME>", "ab\nc", ""},
        // The first closing tag ends the element, nested or not.
        {"A", "<A>1<A>2</A>3</A>", "1<A>2", "3</A>"},
        // A closing tag before the opening one: default, nothing consumed.
        {"A", "</A>x<A>y", "dflt", "</A>x<A>y"},
        {"A", "<A></A", "dflt", "<A></A"},
        // Values are not trimmed.
        {"V", "<V> 1 </V>", " 1 ", ""},
    };
    for (const Case& c : cases) {
        QByteArray source(c.source);
        EXPECT_EQ(ExtractXMLTag(c.tag, source, "dflt"), QByteArray(c.result)) << c.source;
        EXPECT_EQ(source, QByteArray(c.rest)) << c.source;
    }
}

TEST_F(CommandDefinition, RepeatedReadsReturnTheOccurrencesInOrderThenTheDefault)
{
    QByteArray source("<ITEM>1</ITEM>x<ITEM>2</ITEM><ITEM>3</ITEM>");
    QList<QByteArray> seen;
    for (QByteArray v = ExtractXMLTag("ITEM", source); !v.isEmpty(); v = ExtractXMLTag("ITEM", source))
        seen.append(v);
    EXPECT_EQ(seen, (QList<QByteArray>{"1", "2", "3"}));
    EXPECT_EQ(source, QByteArray("x"));
}

TEST_F(CommandDefinition, PreparationDropsShortAndCommentLinesAndJoinsTheRest)
{
    const QByteArray text = "// a comment\r\n"
                            "  <A>x</A>  \r\n"
                            "\r\n"
                            "   // indented comment\n"
                            " x\r"
                            "\t\x01y\x02\n"
                            "<B>http://host</B>\n"
                            "  <C>1</C>";
    EXPECT_EQ(StripCommentLines(text), QByteArray("  <A>x</A>  <B>http://host</B>  <C>1</C>"));
}

TEST_F(CommandDefinition, ReaderNamesTheElementAndValueOfTheFirstConversionError)
{
    TDefinitionReader reader;
    QByteArray source(
        "<LENGTH>12</LENGTH><PRECISION>2x</PRECISION><RANGEMIN>1,5</RANGEMIN><MAXLOOPS>z</MAXLOOPS>"
        "<BAUDRATE>fast</BAUDRATE><RANGEMAX>nan</RANGEMAX>");
    EXPECT_EQ(reader.Int("LENGTH", source, -1), 12);
    EXPECT_FALSE(reader.Failed());
    EXPECT_FLOAT_EQ(reader.Float("RANGEMIN", source, -1), 1.5f);
    EXPECT_EQ(reader.IntOr("BAUDRATE", source, 4800), 4800);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.Int("PRECISION", source, -1), -1);
    ASSERT_TRUE(reader.Failed());
    EXPECT_TRUE(reader.Error().contains(QStringLiteral("PRECISION"))) << reader.Error().toStdString();
    EXPECT_TRUE(reader.Error().contains(QStringLiteral("\"2x\""))) << reader.Error().toStdString();
    // The first error stays.
    reader.Int("MAXLOOPS", source, 1);
    EXPECT_FALSE(reader.Error().contains(QStringLiteral("MAXLOOPS")));

    TDefinitionReader other;
    other.Float("RANGEMAX", source, -1);
    EXPECT_TRUE(other.Failed());
}

TEST_F(CommandDefinition, NamesShowTheirLanguageTextOrTheNameWhenTheTableHasNone)
{
    EXPECT_EQ(LangTextOrName(13, "X"), QStringLiteral("Unknown"));
    EXPECT_EQ(LangTextOrName(-1, "Level"), QStringLiteral("Level"));
    EXPECT_EQ(LangTextOrName(0, "Level"), QStringLiteral("Level"));
    // A maker's sensor-parameter id that our table does not hold.
    EXPECT_EQ(LangTextOrName(9999, "Pegel \xE4"), QStringLiteral("Pegel ä"));
}

TEST_F(CommandDefinition, BasicDefinitionHasABasicAndAnExtendedGroupOnly)
{
    const QByteArray text = LoadCommandResource(QStringLiteral("basiccommandxml"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.count('\n'), 20);
    TCommandModel model;
    ASSERT_TRUE(BuildCommandModel(StripCommentLines(text), model)) << model.Error.toStdString();
    ASSERT_TRUE(model.Basic);
    ASSERT_TRUE(model.Extended);
    EXPECT_FALSE(model.Service);
    EXPECT_FALSE(model.Calibration);
    EXPECT_FALSE(model.Firmware);
    EXPECT_TRUE(model.BinaryGroups.empty());

    // Every command has one sub-command with a PREFIX (a! has none) and a
    // name text of its own in all four languages.
    QSet<QByteArray> prefixes;
    QSet<int> ids;
    for (const TCommandGroup* group : {model.Basic.get(), model.Extended.get()}) {
        for (const auto& c : group->Commands) {
            ASSERT_EQ(c->GetCommands.size() + c->SetCommands.size(), 1u) << c->Name.constData();
            const TSubCommand& sub = c->GetCommands.empty() ? *c->SetCommands[0] : *c->GetCommands[0];
            EXPECT_FALSE(prefixes.contains(sub.Prefix)) << sub.Prefix.constData();
            prefixes.insert(sub.Prefix);
            EXPECT_GT(c->TextId, 1402);
            ids.insert(c->TextId);
            for (const auto& a : sub.Answers)
                ids.insert(a->TextId);
            for (const auto& p : sub.Parameters)
                ids.insert(p->TextId);
        }
    }
    for (int id : ids) {
        EXPECT_GT(id, 1402);
        for (int offset : {0, 10000, 20000, 30000}) {
            SensorToolLanguageOffset = offset;
            EXPECT_FALSE(GetLanguageText(id).isEmpty()) << id << " at " << offset;
        }
    }

    // The whole public command set, and no address query.
    QSet<QByteArray> expected{"", "I", "A", "M", "MC", "V", "C", "CC", "X"};
    for (int n = 1; n <= 9; ++n) {
        for (const char* p : {"M", "MC", "C", "CC"})
            expected.insert(p + QByteArray::number(n));
    }
    for (int n = 0; n <= 9; ++n) {
        for (const char* p : {"D", "R", "RC"})
            expected.insert(p + QByteArray::number(n));
    }
    EXPECT_EQ(prefixes, expected);
}

TEST_F(CommandDefinition, BasicDefinitionCommandsHaveTheirTypesAndAnswers)
{
    TCommandModel model;
    ASSERT_TRUE(
        BuildCommandModel(StripCommentLines(LoadCommandResource(QStringLiteral("BASICCOMMANDXML"))), model));
    auto find = [&](const QByteArray& prefix) -> std::pair<TCommand*, TSubCommand*> {
        for (TCommandGroup* group : {model.Basic.get(), model.Extended.get()}) {
            for (const auto& c : group->Commands) {
                for (const auto* list : {&c->GetCommands, &c->SetCommands}) {
                    for (const auto& s : *list) {
                        if (s->Prefix == prefix)
                            return {c.get(), s.get()};
                    }
                }
            }
        }
        return {nullptr, nullptr};
    };

    // aM! and aMC! stay parameterless measurements of the basic section.
    struct Case
    {
        const char* prefix;
        quint8 type;
        bool basic;
    };
    const Case cases[] = {
        {"M", ctMeasurement, true},   {"MC", ctMeasurementCrc, true},   {"V", ctMeasurement, true},
        {"M3", ctMeasurement, false}, {"MC9", ctMeasurementCrc, false}, {"C", ctValue, false},
        {"CC5", ctValue, false},      {"D0", ctValue, false},           {"RC9", ctValue, false}};
    for (const Case& c : cases) {
        const auto [command, sub] = find(c.prefix);
        ASSERT_TRUE(command) << c.prefix;
        EXPECT_EQ(command->CommandType, c.type) << c.prefix;
        EXPECT_EQ(command->SectionKind, c.basic ? skBasic : skExtended) << c.prefix;
        EXPECT_TRUE(sub->Parameters.empty()) << c.prefix;
    }

    // The concurrent answer: three digits of seconds, two of the count.
    TSubCommand& c = *find("C").second;
    c.ResetValues();
    EXPECT_EQ(c.SplitAnswer("01512"), (QList<QByteArray>{"015", "12"}));

    // Identification fields.
    TSubCommand& i = *find("I").second;
    i.ResetValues();
    EXPECT_EQ(i.SplitAnswer("14ZAVTECH QT200 1.2SN-0815"),
              (QList<QByteArray>{"14", "ZAVTECH ", "QT200 ", "1.2", "SN-0815"}));

    // Acknowledge: the empty answer is the sensor's address alone.
    TSubCommand& a = *find("").second;
    a.ResetValues();
    a.SplitAnswer("");
    EXPECT_EQ(a.GetValueDisplayText(0), QStringLiteral("Sensor answered"));
    a.SplitAnswer("ERROR");
    EXPECT_EQ(a.GetValueDisplayText(0), QStringLiteral("Fehler: ERROR"));

    // Change address: a SET command with one STRING character; X: free text.
    auto [addressCommand, address] = find("A");
    EXPECT_TRUE(addressCommand->GetCommands.empty());
    ASSERT_EQ(address->Parameters.size(), 1u);
    EXPECT_EQ(address->Parameters[0]->ValueType, vtString);
    EXPECT_EQ(address->Parameters[0]->Length, 1);
    const TSubCommand* x = find("X").second;
    ASSERT_EQ(x->Parameters.size(), 1u);
    EXPECT_EQ(x->Parameters[0]->ValueType, vtString);
    EXPECT_LE(x->Parameters[0]->Length, 0);
}

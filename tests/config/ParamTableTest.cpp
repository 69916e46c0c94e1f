// The parameter table helpers on a block with one field of every kind they
// take: what is written (tag, value type, family), what reading takes back,
// the text rules, and the field copy of Clone.
#include "config/ParamTable.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "support/ParamCapture.h"

#include <gtest/gtest.h>

namespace {

// Test block with one field for each kind of value the table helpers take; the defaults are the
// values the first test expects written.
class TAllKinds : public TFuncObj
{
public:
    int16_t I16 = -3;
    uint16_t U16 = 7;
    int32_t I32 = -70000;
    uint32_t U32 = 4000000000u;
    float F = 0.1f;
    double D = 2.5;
    bool B = true;
    QByteArray Padded = "Pegel";
    QByteArray ID = "0042";
    QByteArray Nul = "text";
    QVector<int32_t> A16 = {-1, 300};
    QVector<int32_t> AU32 = {5, 6, 7};
    QVector<float> AF = {0.5f, -2.0f};
    int32_t Only28 = 9;
    int32_t ReadEverywhere = 11;
    int32_t Derived = 0; // stored as twice Half, taken back halved
    int32_t Half = 21;
    int32_t Fixed = 4; // stored, never read

    void Clone() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
};

// One row per field: parameter number, the tag it is written with and the member; optional members
// set text width and reading rule, a family condition (When), reading on any family
// (ReadAnyFamily), custom conversion (Out, In) and write-only.
const TParamSpec<TAllKinds> AllKindsParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagInt16, .Field = &TAllKinds::I16},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TAllKinds::U16},
    {.Nr = 4, .Tag = ConfigBin::TagInt32, .Field = &TAllKinds::I32},
    {.Nr = 5, .Tag = ConfigBin::TagUInt32, .Field = &TAllKinds::U32},
    {.Nr = 6, .Tag = ConfigBin::TagFloat, .Field = &TAllKinds::F},
    {.Nr = 7, .Tag = ConfigBin::TagFloat, .Field = &TAllKinds::D},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &TAllKinds::B},
    {.Nr = 9,
     .Tag = ConfigBin::TagString,
     .Field = &TAllKinds::Padded,
     .Width = 8,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 10,
     .Tag = ConfigBin::TagString,
     .Field = &TAllKinds::ID,
     .TextIn = TTextIn::StationID,
     .Digits = 4},
    {.Nr = 11, .Tag = ConfigBin::TagStringNul, .Field = &TAllKinds::Nul, .TextIn = TTextIn::NoTerminator},
    {.Nr = 12, .Tag = ConfigBin::TagArrayInt16, .Field = &TAllKinds::A16},
    {.Nr = 13, .Tag = ConfigBin::TagArrayUInt32, .Field = &TAllKinds::AU32},
    {.Nr = 14, .Tag = ConfigBin::TagArrayFloat, .Field = &TAllKinds::AF},
    {.Nr = 15, .Tag = ConfigBin::TagUInt16, .Field = &TAllKinds::Only28, .When = OnFamily28},
    {.Nr = 16,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TAllKinds::ReadEverywhere,
     .When = OnFamily28,
     .ReadAnyFamily = true},
    {.Nr = 17,
     .Tag = ConfigBin::TagInt32,
     .Field = &TAllKinds::Half,
     .Out = [](const TAllKinds& b) { return ParamVariant::fromInt32(2 * b.Half); },
     .In = [](TAllKinds& b, const ParamVariant& v) { b.Half = v.toInt32() / 2; }},
    {.Nr = 18, .Tag = ConfigBin::TagUInt16, .Field = &TAllKinds::Fixed, .WriteOnly = true},
};

// CloneByParamTable builds the copy in CloneObj from the fields the table names; the clone test
// shows it also carries TypNr and copies family-conditioned fields on any family.
void TAllKinds::Clone()
{
    CloneByParamTable<TFuncObj>(*this, AllKindsParams);
}

// WriteParamTable writes one entry per row in table order, skipping rows whose When does not hold
// for the sink's family.
void TAllKinds::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, AllKindsParams);
}

// ReadParamTable finds the row by number and converts the value into its field; a number with no
// row, or the write-only row, gives false and changes nothing.
void TAllKinds::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, AllKindsParams);
}

// Renders every field into one string so whole blocks compare in one check; the float gets 9
// significant digits so a rounding change would show.
QString fields(const TAllKinds& b)
{
    auto list = [](const auto& v) {
        QStringList l;
        for (auto x : v)
            l << QString::number(x);
        return l.join(',');
    };
    return QString("%1 %2 %3 %4 %5 %6 %7 '%8' '%9' '%10' [%11] [%12] [%13] %14 %15 %16 %17")
        .arg(b.I16)
        .arg(b.U16)
        .arg(b.I32)
        .arg(b.U32)
        .arg(double(b.F), 0, 'g', 9)
        .arg(b.D)
        .arg(b.B)
        .arg(QString::fromLatin1(b.Padded), QString::fromLatin1(b.ID), QString::fromLatin1(b.Nul))
        .arg(list(b.A16), list(b.AU32), list(b.AF))
        .arg(b.Only28)
        .arg(b.ReadEverywhere)
        .arg(b.Half)
        .arg(b.Fixed);
}

class ParamTable : public ::testing::Test
{
};

} // namespace

TEST_F(ParamTable, WritesEachKindWithItsTagAndValueType)
{
    // Rows 15 and 16 hold only on family 28; CaptureWriteParams here follows the family this flag
    // selects, so both appear.
    DeviceType28Flag = true;
    TAllKinds b;
    const std::vector<TCapturedParam> p = CaptureWriteParams(b);
    auto ints = [](ParamVariant::Type t, std::initializer_list<ParamVariant> e) {
        return ParamVariant::fromArray(t, QVector<ParamVariant>(e));
    };
    // Each entry is number, value type, value. D goes out as a single (2.5), B as 1, Padded
    // blank-padded to its width of 8, and Half through Out as 2 * 21 = 42; the write-only Fixed is
    // still written.
    const std::vector<TCapturedParam> expected = {
        {2, 2, ParamVariant::fromInt32(-3)},
        {3, 3, ParamVariant::fromInt32(7)},
        {4, 4, ParamVariant::fromInt32(-70000)},
        {5, 5, ParamVariant::fromUInt32(4000000000u)},
        {6, 6, ParamVariant::fromSingle(0.1f)},
        {7, 6, ParamVariant::fromSingle(2.5f)},
        {8, 3, ParamVariant::fromInt32(1)},
        {9, 10, ParamVariant::fromString("Pegel   ")},
        {10, 10, ParamVariant::fromString("0042")},
        {11, 20, ParamVariant::fromString("text")},
        {12, 12,
         ints(ParamVariant::Type::Int16, {ParamVariant::fromInt16(-1), ParamVariant::fromInt16(300)})},
        {13, 15,
         ints(ParamVariant::Type::UInt32,
              {ParamVariant::fromUInt32(5), ParamVariant::fromUInt32(6), ParamVariant::fromUInt32(7)})},
        {14, 16,
         ints(ParamVariant::Type::Single, {ParamVariant::fromSingle(0.5f), ParamVariant::fromSingle(-2.0f)})},
        {15, 3, ParamVariant::fromInt32(9)},
        {16, 3, ParamVariant::fromInt32(11)},
        {17, 4, ParamVariant::fromInt32(42)},
        {18, 3, ParamVariant::fromInt32(4)},
    };
    EXPECT_EQ(p, expected);
}

TEST_F(ParamTable, EveryKindEncodesAndReadsBackThroughTheFile)
{
    DeviceType28Flag = true;
    TAllKinds b;
    b.I16 = 12;
    b.U16 = 65535;
    b.I32 = -5;
    b.U32 = 3;
    b.F = -7.75f;
    b.D = 0.125;
    b.B = false;
    // Longer than the width of 8, so it is written cut to 'Name too'.
    b.Padded = "Name too long for eight";
    b.ID = "7";
    b.Nul = "x";
    b.A16 = {3};
    // An empty array must come back empty, not be dropped.
    b.AU32 = {};
    b.AF = {1.5f};
    b.Only28 = 1;
    b.ReadEverywhere = 2;
    b.Half = 8;
    // Write-only: 99 is written but not read, so back keeps its default 4; Half goes out as 16 and
    // comes back as 8.
    b.Fixed = 99;
    // Through the encoder and the decoder, as a configuration file holds them.
    ConfigBinEncoder enc;
    std::vector<TCapturedParam> stored;
    for (const TCapturedParam& p : CaptureWriteParams(b)) {
        // The list is cleared for each value so it always decodes from offset 0.
        enc.ParamListe.clear();
        ASSERT_TRUE(enc.AddParamList(p.Datentyp, p.Value)) << p.ParamNr;
        ConfigBinValue v;
        ASSERT_EQ(ConfigBinDecodeValue(enc.ParamListe, 0, &v), ConfigBinValueStatus::Ok) << p.ParamNr;
        stored.push_back({p.ParamNr, p.Datentyp, v.isArray ? v.wholeArray : v.scalar});
    }
    TAllKinds back;
    for (const TCapturedParam& c : stored) {
        TReadParam p;
        p.Nr = c.ParamNr;
        // The selected family is family 28 here, so rows 15 and 16 are both read.
        p.Family = TLoggerFamily::Current();
        (c.Value.isArray() ? p.Array : p.Value) = c.Value;
        back.ReadParams(p);
    }
    // The padded name comes back cut and trimmed, the identifier with its
    // digits, the write-only field as it was.
    EXPECT_EQ(fields(back).toStdString(),
              "12 65535 -5 3 -7.75 0.125 0 'Name too' '0007' 'x' [3] [] [1.5] 1 2 8 4");
}

TEST_F(ParamTable, FamilyConditionsDecideWhatIsWrittenAndRead)
{
    const struct
    {
        bool family28;
        bool written15, written16;
        int read15, read16;
    } cases[] = {
        {true, true, true, 1, 2},
        {false, false, false, 9, 2}, // 16 is taken back on any family, 15 only on its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family28);
        // The family handed over decides, not the one the program has selected.
        DeviceType28Flag = !c.family28;
        TLoggerFamily family;
        family.Type28 = c.family28;
        TAllKinds b;
        TParamCapture capture;
        capture.Family = family;
        b.WriteParams(capture);
        bool has15 = false, has16 = false;
        for (const TCapturedParam& p : capture.Params) {
            has15 |= p.ParamNr == 15;
            has16 |= p.ParamNr == 16;
        }
        EXPECT_EQ(has15, c.written15);
        EXPECT_EQ(has16, c.written16);
        TReadParam p;
        p.Family = family;
        p.Nr = 15;
        p.Value = ParamVariant::fromUInt16(1);
        b.ReadParams(p);
        p.Nr = 16;
        p.Value = ParamVariant::fromUInt16(2);
        b.ReadParams(p);
        // Row 15 is taken only on family 28, otherwise Only28 keeps its default 9; row 16 has
        // ReadAnyFamily and becomes 2 either way.
        EXPECT_EQ(b.Only28, c.read15);
        EXPECT_EQ(b.ReadEverywhere, c.read16);
    }
}

TEST_F(ParamTable, UnknownParameterNumbersAreLeftToTheBlock)
{
    TAllKinds b;
    const QString before = fields(b);
    // 1, 19 and 200 have no row and 18 is write-only, so every read returns false.
    for (uint16_t nr : {uint16_t(1), uint16_t(18), uint16_t(19), uint16_t(200)}) {
        EXPECT_EQ(ReadParamTable(ReadParamOf(nr, ParamVariant::fromUInt16(1)), b, AllKindsParams), false)
            << nr;
    }
    EXPECT_EQ(fields(b), before);
}

TEST_F(ParamTable, CloneCopiesEveryFieldOfTheTableOnAnyFamily)
{
    TAllKinds b;
    b.TypNr = 77;
    b.I16 = 1;
    b.U32 = 2;
    b.D = -1;
    b.B = false;
    b.Padded = "abc";
    b.AF = {9.0f};
    b.Only28 = 3; // not stored on this family, still copied
    b.Half = 5;
    b.Fixed = 6;
    b.Clone();
    auto* c = dynamic_cast<TAllKinds*>(b.CloneObj.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TypNr, 77);
    EXPECT_EQ(fields(*c), fields(b));
}

namespace {

// Five text fields, one per padding rule, the last a secret.
class TTexts : public TFuncObj
{
public:
    QByteArray Blank = " ab ";
    QByteArray Nul = " ab ";
    QByteArray NulMin = " ab ";
    QByteArray Script = "abcdefghij";
    QByteArray Password = "geheim";
};

// Pad chooses the filler: blanks by default, Nul pads with NUL bytes, NulMin strips the blanks
// before NUL-padding, NulMinMax pads only up to MinWidth, and Secret keeps the value out of
// templates.
const TParamSpec<TTexts> TextsParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagString, .Field = &TTexts::Blank, .Width = 6},
    {.Nr = 3, .Tag = ConfigBin::TagString, .Field = &TTexts::Nul, .Width = 6, .Pad = TPad::Nul},
    {.Nr = 4, .Tag = ConfigBin::TagString, .Field = &TTexts::NulMin, .Width = 6, .Pad = TPad::NulMin},
    {.Nr = 5,
     .Tag = ConfigBin::TagString,
     .Field = &TTexts::Script,
     .Width = 8,
     .Pad = TPad::NulMinMax,
     .MinWidth = 4},
    {.Nr = 6,
     .Tag = ConfigBin::TagString,
     .Field = &TTexts::Password,
     .Width = 8,
     .Pad = TPad::Nul,
     .Secret = true},
};

// Capture sink that reports itself as a raw template, where secret fields are written empty.
class TRawTemplateCapture : public TParamCapture
{
public:
    bool RawTemplate() const override { return true; }
};

} // namespace

TEST_F(ParamTable, TextsArePaddedByTheirRuleAndSecretsStayOutOfTemplates)
{
    TTexts b;
    // A two-character script shows NulMinMax stopping at MinWidth 4: ab plus two NUL bytes.
    b.Script = "ab";
    TParamCapture file;
    WriteParamTable(file, b, TextsParams);
    // Left at its defaults, whose ten-character script is longer than the width of 8.
    TTexts cut;
    TParamCapture cutFile;
    WriteParamTable(cutFile, cut, TextsParams);
    TRawTemplateCapture raw;
    WriteParamTable(raw, b, TextsParams);

    const QByteArray nul(1, '\0');
    struct Row
    {
        uint16_t nr;
        QByteArray file, raw;
    };
    const Row rows[] = {
        {2, " ab   ", " ab   "},
        {3, " ab " + nul + nul, " ab " + nul + nul},
        {4, "ab" + nul + nul + nul + nul, "ab" + nul + nul + nul + nul},
        {5, "ab" + nul + nul, "ab" + nul + nul},
        {6, "geheim" + nul + nul, ""},
    };
    // Every row yields one entry in both sinks, the secret included, only with an empty value in
    // the template.
    ASSERT_EQ(file.Params.size(), std::size(rows));
    ASSERT_EQ(raw.Params.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(file.Params[i].ParamNr, rows[i].nr);
        EXPECT_EQ(file.Params[i].Value.toString(), rows[i].file) << rows[i].nr;
        EXPECT_EQ(raw.Params[i].Value.toString(), rows[i].raw) << rows[i].nr;
    }
    // A text longer than its width is cut there.
    EXPECT_EQ(cutFile.Params[3].Value.toString(), "abcdefgh");
}

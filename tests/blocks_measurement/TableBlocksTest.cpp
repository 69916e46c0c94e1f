// The linearisation table and the discharge block: what they store, their
// pages with the table grid, templates, printouts and golden bytes.
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/DravexQCalcFunc.h"
#include "blocks/measurement/LinTabelleFunc.h"
#include "blocks/measurement/TableGrid.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Builds a table list the way the blocks store it: always 20 Single elements with data type 16,
// filled with -999999 past the given values. List(2, {1, 2}) holds 1, 2, then 18 times -999999.
P List(uint16_t nr, const QVector<float>& values)
{
    QVector<ParamVariant> e;
    for (int i = 0; i < 20; ++i)
        e.append(ParamVariant::fromSingle(i < values.size() ? values[i] : -999999.0f));
    return {nr, 16, ParamVariant::fromArray(ParamVariant::Type::Single, e)};
}

TLinTabelleFunc* linOf(TTreeNode* n)
{
    return dynamic_cast<TLinTabelleFunc*>(n->Data());
}

TDravexQCalcFunc* qOf(TTreeNode* n)
{
    return dynamic_cast<TDravexQCalcFunc*>(n->Data());
}

// Table rows are numbered from 1 and grid rows from 0, so row 1 writes grid row 0. Column 0 is IN
// and column 1 is OUT.
void setCell(QTableWidget* g, int row, int column, const QString& text)
{
    g->item(row - 1, column)->setText(text);
}

QString cell(QTableWidget* g, int row, int column)
{
    return g->item(row - 1, column)->text();
}

// This claim names the "tables" group of golden files. CheckGoldenFiles compares every family's
// encoded bytes against them after registering the test creators.
const golden::Claim TableBlocksGoldenGroups{"tables"};

TEST(TableBlocksGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(TableBlocksGoldenGroups, RegisterMeasurementTestCreators);
}

TEST(LinTable, NewBlockAndStoredTable)
{
    MeasurementTree t("025");
    TLinTabelleFunc f;
    EXPECT_EQ(f.TypText, "Linearizer table");
    EXPECT_EQ(f.HelpCtx, 323);
    // A new block stores an empty IN list (2), an empty OUT list (3) and 0 in parameter 4.
    EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{List(2, {}), List(3, {}), U16(4, 0)}));

    // Five stored pairs: five rows shown and printed.
    TTreeNode* n = t.addNew(TypLinTable);
    // A 1 in parameter 4 shows as the no-extrapolation check box ticked.
    ReadBackParams({List(2, {1, 2, 3, 4, 5}), List(3, {10, 20, 30, 40, 50}), U16(4, 1)}, *n->Data());
    EXPECT_EQ(linOf(n)->InArry.size(), 5);
    t.select(n);
    auto* grid = t.ctl<QTableWidget>("StrGridLinTab");
    ASSERT_TRUE(grid);
    // Five stored rows fill grid rows 1-5, so row 5 OUT reads "50" and row 6 stays empty.
    EXPECT_EQ(cell(grid, 5, 1), "50");
    EXPECT_EQ(cell(grid, 6, 0), "");
    EXPECT_TRUE(t.ctl<QCheckBox>("ChkBoxLinTabNoExtrapolation")->isChecked());
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "     IN");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "     OUT");
    t.leave();
    const QList<QByteArray> lines = linOf(n)->XMLPrintParams({}).split('\n');
    int rowLines = 0;
    for (const QByteArray& l : lines)
        rowLines += l.contains(" 5:") || l.contains(" 1:") ? 1 : 0;
    EXPECT_EQ(rowLines, 2) << linOf(n)->XMLPrintParams({}).constData();
    EXPECT_EQ(linOf(n)->XMLPrintParams({}).count("\n"), 7);
}

TEST(LinTable, PageEditsAreNormalisedAndStored)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        QVector<double> in;
        QVector<double> out;
    } cases[] = {
        {"ascending after a tree click", {{"3", "30"}, {"1", "10"}, {"2", ""}}, {1, 2, 3}, {10, 0, 30}},
        {"single precision", {{"12.3456789", "1"}}, {12.34568}, {1}},
        {"end marker", {{"1", "-999999"}, {"-999999", "5"}}, {-999998, 1}, {5, -999998}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementTree t("02800");
        // DecimalSeparator is a global. Fixing it to '.' makes typed text parse the same on every
        // locale.
        DecimalSeparator = '.';
        TTreeNode* n = t.addNew(TypLinTable);
        t.select(n);
        auto* grid = t.ctl<QTableWidget>("StrGridLinTab");
        for (size_t r = 0; r < c.typed.size(); ++r) {
            setCell(grid, int(r) + 1, 0, c.typed[r].first);
            setCell(grid, int(r) + 1, 1, c.typed[r].second);
        }
        t.leave();
        EXPECT_EQ(linOf(n)->InArry.size(), c.in.size());
        for (int i = 0; i < c.in.size() && i < linOf(n)->InArry.size(); ++i) {
            EXPECT_DOUBLE_EQ(linOf(n)->InArry[i], c.in[i]) << i;
            EXPECT_DOUBLE_EQ(linOf(n)->OutArry[i], c.out[i]) << i;
        }
    }
}

// An open cell editor is committed when the node is left.
TEST(LinTable, OpenCellEditorIsTakenOver)
{
    MeasurementTree t("025");
    DecimalSeparator = '.';
    TTreeNode* n = t.addNew(TypLinTable);
    t.select(n);
    auto* grid = t.ctl<QTableWidget>("StrGridLinTab");
    setCell(grid, 1, 0, "5");
    setCell(grid, 1, 1, "50");
    // Grid row 1 is the second table row. editItem opens a QLineEdit in the viewport, and the "2"
    // typed into it is not committed yet.
    grid->setCurrentCell(1, 0);
    grid->editItem(grid->item(1, 0));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("2");
    t.leave();
    // Leaving takes the open editor's "2" as a second row with an empty OUT. Sorting puts it
    // before 5, and its OUT is stored as 0.
    EXPECT_EQ(linOf(n)->InArry, (QVector<double>{2, 5}));
    EXPECT_EQ(linOf(n)->OutArry, (QVector<double>{0, 50}));
}

TEST(LinTable, PlusAndMinusButtons)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypLinTable);
    // Only the IN and OUT lists are given; parameter 4 is left out.
    ReadBackParams({List(2, {1, 2}), List(3, {10, 20})}, *n->Data());
    t.select(n);
    auto* grid = t.ctl<QTableWidget>("StrGridLinTab");
    auto* plus = t.ctl<QPushButton>("ButTabPlus");
    auto* minus = t.ctl<QPushButton>("ButTabMinus");
    // The current cell is in table row 2. "+" inserts an empty row there and moves "2" down to row
    // 3.
    grid->setCurrentCell(1, 1);
    plus->click();
    EXPECT_EQ(cell(grid, 2, 0), "");
    EXPECT_EQ(cell(grid, 3, 0), "2");
    EXPECT_FALSE(minus->isEnabled());
    // Selecting a cell normalises: the empty row goes, "-" is back.
    grid->setCurrentCell(0, 0);
    EXPECT_TRUE(minus->isEnabled());
    EXPECT_EQ(cell(grid, 2, 0), "2");
    // Cell (0,0) is current now, so "-" deletes row 1 ("1") and "2" moves up.
    minus->click();
    EXPECT_EQ(cell(grid, 1, 0), "2");
    // The last row stays.
    minus->click();
    EXPECT_EQ(cell(grid, 1, 0), "2");
    // All 20 rows are filled. Selecting a cell refreshes the buttons, and "+" is disabled because
    // the table is full.
    for (int r = 1; r <= 20; ++r)
        setCell(grid, r, 0, QString::number(r));
    grid->setCurrentCell(3, 0);
    EXPECT_FALSE(plus->isEnabled());
    t.leave();
    EXPECT_EQ(linOf(n)->InArry.size(), 20);
}

TEST(LinTable, Template)
{
    MeasurementTree t("025");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TLinTabelleFunc empty;
    const QByteArray text = BuildTemplateText(tf, "Brixomat", {&empty});
    // An empty block with extrapolation allowed writes useExtrapolation="true" and an empty
    // TableEntries list.
    EXPECT_TRUE(text.contains(
        "<CalculatingTable useExtrapolation=\"true\" >\r\n <TableEntries>\r\n </TableEntries>\r\n"))
        << text.constData();

    QByteArray entries;
    for (int i = 1; i <= 25; ++i)
        entries += "  <TableEntry inValue=\"" + QByteArray::number(i) + "\" outValue=\"" +
                   QByteArray::number(i * 2) + "\" />\r\n";
    const struct
    {
        const char* name;
        QByteArray from;
        QByteArray to;
        int rows;
        int noExtrapolation;
    } cases[] = {
        {"25 entries keep 20", " <TableEntries>\r\n", " <TableEntries>\r\n" + entries, 20, 0},
        {"missing outValue ends the table", " <TableEntries>\r\n",
         " <TableEntries>\r\n  <TableEntry inValue=\"1\" outValue=\"2\" />\r\n  <TableEntry inValue=\"3\" "
         "/>\r\n"
         "  <TableEntry inValue=\"5\" outValue=\"6\" />\r\n",
         1, 0},
        {"no useExtrapolation", "useExtrapolation=\"true\"", "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray edited = text;
        edited.replace(c.from, c.to);
        std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, edited);
        auto* back = dynamic_cast<TLinTabelleFunc*>(block.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->InArry.size(), c.rows);
        EXPECT_EQ(back->OutArry.size(), c.rows);
        EXPECT_EQ(back->NoExtrapolation, c.noExtrapolation);
        if (c.rows > 0) {
            EXPECT_EQ(back->OutArry[0], 2);
        }
    }
    TemplateFuncObj = nullptr;
}

TEST(DravexQCalc, NewBlockCaptionsAndStore)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypDravexQCalc);
    TDravexQCalcFunc* f = qOf(n);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TypText, "Dravex Q calculation");
    EXPECT_EQ(CaptureWriteParams(*f),
              (std::vector<P>{U16(2, 1), U16(3, 0), List(4, {}), List(5, {}), U16(6, 0), U16(7, 0)}));
    // The caption shows level and flow sensors in the first brackets, with 0 shown as "---", then
    // the type. The output terminal follows in the last brackets, empty while it is 0.
    EXPECT_EQ(t.quickCaption(n), "[V01,---]  Dravex Q calculation  []");

    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxDravexQCalcVirtSsPegel")->currentText(), "V01");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxDravexQCalcVirtSsFlowV")->currentText(), "---");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxDravexQCalcVirtKlemmeNrQ")->currentText(), "---");
    // The level combo has no "---", so index 4 stores sensor 5. The Q combo starts with "---", so
    // index 12 stores terminal 12.
    t.ctl<QComboBox>("CmbBoxDravexQCalcVirtSsPegel")->setCurrentIndex(4);
    t.ctl<QComboBox>("CmbBoxDravexQCalcVirtKlemmeNrQ")->setCurrentIndex(12);
    t.leave();
    EXPECT_EQ(n->Text(), "[V05,---]  Dravex Q calculation  [V12]");
    EXPECT_EQ(t.quickCaption(n), "[V05,---]  Dravex Q calculation  [V12]");
    EXPECT_EQ(f->VirtSsNrPegel, 5);
    EXPECT_EQ(f->VirtKlemmeNrQ, 12);

    f->SetInterfaceInfo();
    // Each info string starts with the two-digit number, or "--" when unset, followed by its
    // description.
    EXPECT_EQ(f->InputInfo[1], "05Water level");
    EXPECT_EQ(f->InputInfo[2], "--Flow velocity");
    EXPECT_EQ(f->OutputInfo[1], "12Virtual Terminal ID of Q");
}

TEST(DravexQCalc, TemplateAndPrintout)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TDravexQCalcFunc f;
    f.VirtSsNrPegel = 3;
    f.VirtSsNrFlowV = 4;
    f.VirtKlemmeNrQ = 5;
    f.NoExtrapolation = 1;
    f.WArry = {1.5, 2};
    f.AArry = {2.25, 3.5};
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    // NoExtrapolation 1 is written as useExtrapolation="false", after the level, discharge and
    // velocity ids.
    EXPECT_TRUE(text.contains("<DravexQCalc virtualSensorIdWaterLevel=\"3\" virtualTerminalIdDischarge=\"5\" "
                              "virtualSensorIdVelocity=\"4\" useExtrapolation=\"false\" >"))
        << text.constData();
    // The IN value 2 is written as "2.0", while 1.5, 2.25 and 3.5 keep their own digits.
    EXPECT_TRUE(text.contains("  <TableEntry inValue=\"1.5\" outValue=\"2.25\" />\r\n"
                              "  <TableEntry inValue=\"2.0\" outValue=\"3.5\" />\r\n"));
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TDravexQCalcFunc*>(block.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WArry, f.WArry);
    EXPECT_EQ(back->AArry, f.AArry);
    EXPECT_EQ(back->VirtSsNrFlowV, 4);
    EXPECT_EQ(back->NoExtrapolation, 1);

    DecimalSeparator = '.';
    const QByteArray print = f.XMLPrintParams({});
    // The printout heads the table columns with the level and k * A, lists each pair, and names
    // the level sensor as V03.
    EXPECT_TRUE(print.contains("IN (Water level)  OUT ( k * A )")) << print.constData();
    EXPECT_TRUE(print.contains("1.5         2.25")) << print.constData();
    EXPECT_TRUE(print.contains("V03")) << print.constData();
}

TEST(DravexQCalc, ImportsFillThePageAndLeavingStoresThem)
{
    MeasurementTree t("025");
    DecimalSeparator = '.';
    TestTempDir dir;
    // The file holds its rows in descending order (2 then 1). The import fills the grid in file
    // order without any message.
    QByteArray xml = "<TABLE><DESCRIPTION>Quintel2 export of a table for the logger</DESCRIPTION>"
                     "<INVALUE><DESCRIPTION>Water level</DESCRIPTION></INVALUE>"
                     "<OUTVALUE><DESCRIPTION>k*A</DESCRIPTION></OUTVALUE><VALUES>"
                     "<VALUE><IN>2</IN><OUT>20</OUT></VALUE><VALUE><IN>1</IN><OUT>10</OUT></VALUE>"
                     "</VALUES></TABLE>";
    ASSERT_TRUE(dir.write("T.xml", xml));
    TTreeNode* n = t.addNew(TypDravexQCalc);
    t.select(n);
    TQueuedDialogService dialogs;
    // The queued service answers the next file dialog with this path instead of asking a user.
    dialogs.FileAnswers.enqueue(dir.file("T.xml"));
    t.ctl<QPushButton>("ButDravexQCalcLoadNewWkATabXML")->click();
    auto* grid = t.ctl<QTableWidget>("StrGridDravexQCalcWkATab");
    EXPECT_EQ(cell(grid, 1, 0), "2");
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    // Normalised when the user works in the grid before leaving.
    grid->setCurrentCell(2, 0);
    t.leave();
    EXPECT_EQ(qOf(n)->WArry, (QVector<double>{1, 2}));
    EXPECT_EQ(qOf(n)->AArry, (QVector<double>{10, 20}));
}

TEST(TableBlocks, ToolButtonsAndTemplateKeysDropTheBlocks)
{
    // No test tree is built here. Family flags and block creators are set directly before the main
    // form is made.
    SetFamilyFlagsFromSelDeviceNo("025");
    RegisterMeasurementTestCreators();
    auto w = std::make_unique<TFrmLPBase>();
    for (const auto& [button, typNr, type] :
         {std::tuple<const char*, int, const std::type_info&>{"ToolButtonLinTabelle", TypLinTable,
                                                              typeid(TLinTabelleFunc)},
          std::tuple<const char*, int, const std::type_info&>{"ToolButtonDravexQCalc", TypDravexQCalc,
                                                              typeid(TDravexQCalcFunc)}}) {
        // A drop with a tool button name and type 0, or with no name and a type number, must both
        // create the same block class.
        std::unique_ptr<TFuncObj> b = w->CreateBlockForDrop(button, 0, 0);
        ASSERT_TRUE(b) << button;
        EXPECT_EQ(typeid(*b), type) << button;
        std::unique_ptr<TFuncObj> t = w->CreateBlockForDrop({}, typNr, 0);
        ASSERT_TRUE(t) << typNr;
        EXPECT_EQ(typeid(*t), type) << typNr;
    }
}

TEST(TableBlocks, EmptyTablesAreReportedByTheirGrids)
{
    MeasurementTree t("025");
    t.addNew(TypLinTable);
    t.addNew(TypDravexQCalc);
    QByteArray result;
    // CheckConfiguration fills the global PCheckErrorLst. Each empty table must be reported
    // exactly once, under its grid name with severity 2.
    CheckConfiguration(t.tree, result);
    QByteArrayList lines;
    for (int i = 0; i < PCheckErrorLst.Count(); ++i)
        lines << PCheckErrorLst.Strings(i);
    for (const QByteArray grid : {"StrGridLinTab", "StrGridDravexQCalcWkATab"}) {
        const QByteArray line = grid + "$Table is empty";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QByteArray& l) {
                                    return l.endsWith(line) && CheckErrorLineSeverity(l) == 2;
                                }),
                  1)
            << lines.join("\n").constData();
    }
}

TEST(TableBlocks, RoundTripThroughWriterAndReader)
{
    for (const char* family : {"025", "02800"}) {
        SCOPED_TRACE(family);
        MeasurementTree t(family);
        TTreeNode* lin = t.addNew(TypLinTable);
        linOf(lin)->InArry = {-1.5, 0, 12.25};
        linOf(lin)->OutArry = {3, 4, 5};
        linOf(lin)->NoExtrapolation = 1;
        TTreeNode* q = t.addNew(TypDravexQCalc);
        qOf(q)->VirtSsNrPegel = 7;
        qOf(q)->VirtSsNrFlowV = 8;
        qOf(q)->VirtKlemmeNrQ = 9;
        qOf(q)->WArry = {1, 2};
        qOf(q)->AArry = {0.5, 0.75};
        const std::vector<P> linBefore = CaptureWriteParams(*lin->Data());
        const std::vector<P> qBefore = CaptureWriteParams(*q->Data());
        // writeAndReadBack writes the whole tree and reads it back. Modules 0 and 1 are the blocks
        // in the order they were added, so they are compared with the parameters taken before.
        ASSERT_TRUE(t.writeAndReadBack());
        ASSERT_TRUE(linOf(t.module(0)));
        ASSERT_TRUE(qOf(t.module(1)));
        EXPECT_EQ(linOf(t.module(0))->InArry, (QVector<double>{-1.5, 0, 12.25}));
        EXPECT_EQ(qOf(t.module(1))->AArry, (QVector<double>{0.5, 0.75}));
        EXPECT_EQ(CaptureWriteParams(*t.module(0)->Data()), linBefore);
        EXPECT_EQ(CaptureWriteParams(*t.module(1)->Data()), qBefore);
    }
}

} // namespace

/*
 * Drives a TTreeNodes tree through adds, inserts, moves, deletes, expansion, selection and
 * clearing while a fatal QAbstractItemModelTester checks every signal of the TFuncTreeModel built
 * on it. Expansion and the current node are checked in both directions between the nodes and the
 * QTreeView.
 */
#include "app/FuncTreeModel.h"
#include "common/Win1252.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <gtest/gtest.h>

// The item model stays consistent with the node tree through every kind of
// change (the model tester checks each signal against the model's answers).
TEST(FuncTreeModel, FollowsEveryChangeOfTheTree)
{
    TTreeNodes nodes;
    QTreeView view;
    TFuncTreeModel model(&nodes, &view);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    TTreeNode* st = nodes.Add(nullptr, "Station");
    TTreeNode* k1 = nodes.Add(st, "K1");
    TTreeNode* m1 = nodes.AddChild(k1, "M1");
    // Insert puts M0 before M1 among K1's children, so K1 has two rows and M1 sits at row 1.
    nodes.Insert(m1, "M0");
    TTreeNode* k2 = nodes.Add(nullptr, "K2");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowCount(model.indexOf(k1)), 2);
    EXPECT_EQ(model.parent(model.indexOf(m1)), model.indexOf(k1));
    EXPECT_EQ(model.indexOf(m1).row(), 1);

    k1->SetText(QByteArray("Kan\xe4l"));
    EXPECT_EQ(model.data(model.indexOf(k1), Qt::DisplayRole).toString(), QString::fromUtf8("Kanäl"));

    // Moves within one parent, both ways, and to the end.
    TTreeNode* m0 = k1->getFirstChild();
    ASSERT_TRUE(nodes.MoveTo(m0, k1, 1));
    EXPECT_EQ(k1->Item(1), m0);
    ASSERT_TRUE(nodes.MoveTo(m0, k1, 0));
    EXPECT_EQ(k1->Item(0), m0);
    // Index 99 is past the three top rows, so the station goes last, to TopItem(2).
    ASSERT_TRUE(nodes.MoveTo(st, nullptr, 99));
    EXPECT_EQ(nodes.TopItem(2), st);
    ASSERT_TRUE(nodes.MoveTo(st, nullptr, 0));
    EXPECT_EQ(model.indexOf(st).row(), 0);

    ASSERT_TRUE(nodes.MoveTo(m1, k2, 0));
    EXPECT_EQ(model.rowCount(model.indexOf(k2)), 1);
    nodes.Delete(k1);
    // Deleting K1 leaves Station and K2 as the two top rows.
    EXPECT_EQ(model.rowCount(), 2);

    k2->Expand(false);
    EXPECT_TRUE(view.isExpanded(model.indexOf(k2)));
    view.collapse(model.indexOf(k2));
    EXPECT_FALSE(k2->Expanded());

    nodes.SetSelected(m1);
    EXPECT_EQ(view.currentIndex(), model.indexOf(m1));
    view.setCurrentIndex(model.indexOf(st));
    EXPECT_EQ(nodes.Selected(), st);

    nodes.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    nodes.Add(nullptr, "again");
    EXPECT_EQ(model.rowCount(), 1);
}

/*
 * Checks that a shown main window registers as FrmLP and unregisters when destroyed.
 */
#include "app/FrmLP.h"

#include <gtest/gtest.h>

TEST(MainWindow, OpensAndClosesCleanly)
{
    {
        TFrmLP w;
        w.show();
        EXPECT_EQ(FrmLP, &w);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(FrmLP, nullptr);
}

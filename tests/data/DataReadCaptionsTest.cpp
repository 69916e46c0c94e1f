// No caption of the read-out windows is cut, in any of the four languages.
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "data/DataReadWindow.h"
#include "data/StorageReadWindow.h"
#include "support/CaptionWalk.h"

#include <gtest/gtest.h>
#include <memory>

class DataReadCaptions : public ::testing::TestWithParam<int>
{
};

TEST_P(DataReadCaptions, NothingIsCut)
{
    LanguageOffset = GetParam();
    ServiceMode = true; // shows the INFO (F0012X) box too
    const QSet<QString> values = {"LblStartDate", "LblEndDate", "LblDTFrom", "LblDTto"};
    for (bool fendral : {false, true}) {
        TStorageReadWindow storage(nullptr);
        storage.IsFendral = fendral;
        storage.show();
        EXPECT_EQ(CutCaptions(&storage, values), QStringList()) << LanguageOffset;
    }
    TDataReadWindow read(nullptr);
    read.show();
    EXPECT_EQ(CutCaptions(&read, values), QStringList()) << LanguageOffset;
}

INSTANTIATE_TEST_SUITE_P(Languages, DataReadCaptions, ::testing::Values(0, 10000, 20000, 30000));

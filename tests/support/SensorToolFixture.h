#pragma once
// The base of the sensor tool tests; like every test, each starts from the
// program's start values (the test main resets them).
#include "common/NumUtils.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/PeerActivity.h"

#include <gtest/gtest.h>

// The tool's clock stands still while a simulated peer owes an answer: a
// loaded machine makes answers late, never the tool's waits short.
class SensorToolTest : public ::testing::Test
{
protected:
    SensorToolTest() { SensorToolPeersBusy = &peer_activity::AnyBusy; }
};

// English texts and the point as decimal separator, whatever the machine's
// locale.
class SensorToolEnglishTest : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SensorToolLanguageOffset = 10000;
        DecimalSeparator = '.';
    }
};

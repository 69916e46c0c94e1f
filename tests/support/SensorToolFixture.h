#pragma once
// Each sensor tool test starts from the program's start values.
#include "sensortool/model/SdiGlobal.h"

#include <gtest/gtest.h>

class SensorToolTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSensorToolState(); }
    void TearDown() override { ResetSensorToolState(); }
};

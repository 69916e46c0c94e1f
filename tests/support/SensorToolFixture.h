#pragma once
// The base of the sensor tool tests; like every test, each starts from the
// program's start values (the test main resets them).
#include "sensortool/model/SdiGlobal.h"

#include <gtest/gtest.h>

class SensorToolTest : public ::testing::Test
{
};

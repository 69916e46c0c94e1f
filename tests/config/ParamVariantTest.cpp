/*
 * Checks that a ParamVariant keeps the type it was built with, how it converts to integers, and
 * that arrays count their elements from 1, with bad conversions and out-of-range indexes throwing.
 */
#include "config/ParamVariant.h"

#include <gtest/gtest.h>

TEST(ParamVariant, KeepsItsTypeAndConverts)
{
    EXPECT_EQ(ParamVariant::fromUInt16(7).type(), ParamVariant::Type::UInt16);
    EXPECT_EQ(ParamVariant(QByteArray("12")).toInt32(), 12);
    EXPECT_EQ(ParamVariant(2.5).toInt32(), 2); // halves to even
    // 3.5 lies between 3 and 4 and goes to the even 4, so together with 2.5 going to 2 this pins
    // ties to the even neighbour.
    EXPECT_EQ(ParamVariant(3.5).toInt32(), 4);
    EXPECT_THROW(ParamVariant(QByteArray("abc")).toInt32(), ParamConversionError);
}

TEST(ParamVariant, ArraysAreOneBased)
{
    auto a = ParamVariant::fromArray(ParamVariant::Type::Single,
                                     {ParamVariant::fromSingle(1.5f), ParamVariant::fromSingle(2.5f)});
    EXPECT_EQ(a.lowBound(), 1);
    EXPECT_EQ(a.highBound(), 2);
    EXPECT_DOUBLE_EQ(a.at(2).toDouble(), 2.5);
    EXPECT_THROW(a.at(0), ParamConversionError);
    EXPECT_THROW(a.at(3), ParamConversionError);
}

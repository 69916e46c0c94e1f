#pragma once
// A tool button and, where it has one, a template key that must create a
// block of the given class when dropped on the tree.
#include "app/FrmLPBase.h"

#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>
#include <vector>

struct DropCase
{
    const char* button;
    int templateType; // -1: the block has no template key
    const std::type_info& type;
};

inline void ExpectDropsCreate(TFrmLPBase& w, const std::vector<DropCase>& cases)
{
    for (const DropCase& c : cases) {
        std::unique_ptr<TFuncObj> b = w.CreateBlockForDrop(c.button, 0, 0);
        ASSERT_TRUE(b) << c.button;
        EXPECT_EQ(typeid(*b), c.type) << c.button;
        if (c.templateType < 0)
            continue;
        std::unique_ptr<TFuncObj> t = w.CreateBlockForDrop({}, c.templateType, 0);
        ASSERT_TRUE(t) << c.templateType;
        EXPECT_EQ(typeid(*t), c.type) << c.templateType;
    }
}

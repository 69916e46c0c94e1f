#pragma once
// The environment for a test program that starts itself to run one child
// test: without ctest's shard settings, which would leave the child's only
// test to another shard and run nothing.
#include <QProcessEnvironment>

inline QProcessEnvironment ChildTestEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(var));
    return env;
}

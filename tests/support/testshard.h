// SPDX-License-Identifier: GPL-3.0-or-later
// The share of a long table that one program of a sharded test runs.
// kolmira_add_test(... SHARDS n) (or READER_SHARDS n) registers the program n
// times with KOLMIRA_TEST_SHARD "i/n"; shard i takes rows i - 1, i - 1 + n,
// i - 1 + 2n, ... of each table that asks it. Without the variable, or with a
// value that is no shard, the program runs every row.
#pragma once

#include <QString>
#include <QStringList>

namespace kolmira::test {

struct TestShard
{
    int index = 1; // from 1
    int count = 1;

    // Whether row `row` (from 0) of a table is this shard's.
    bool holds(int row) const { return row >= 0 && row % count == index - 1; }
};

inline TestShard testShard()
{
    const QStringList parts = qEnvironmentVariable("KOLMIRA_TEST_SHARD").split(u'/');
    bool okIndex = false;
    bool okCount = false;
    const int index = parts.value(0).toInt(&okIndex);
    const int count = parts.value(1).toInt(&okCount);
    if (parts.size() != 2 || !okIndex || !okCount || count < 1 || index < 1 || index > count)
        return {};
    return {index, count};
}

// Whether row k (from 0) is this program's.
inline bool inTestShard(int k)
{
    return testShard().holds(k);
}

} // namespace kolmira::test

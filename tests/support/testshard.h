// SPDX-License-Identifier: GPL-3.0-or-later
// The shard of a long table a test program checks when it is registered
// with kolmira_add_test(... SHARDS n): KOLMIRA_TEST_SHARD "i/n" in its
// environment, row k in shard k mod n + 1.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace kolmira::test {

// The shard, 1 of 1 unless told.
inline std::pair<int, int> testShard()
{
    const QStringList parts = qEnvironmentVariable("KOLMIRA_TEST_SHARD").split(u'/');
    bool okIndex = false, okCount = false;
    const int index = parts.value(0).toInt(&okIndex);
    const int count = parts.value(1).toInt(&okCount);
    if (parts.size() != 2 || !okIndex || !okCount || count < 1 || index < 1 || index > count)
        return {1, 1};
    return {index, count};
}

// Whether row k (from 0) is this program's.
inline bool inTestShard(int k)
{
    const auto [index, count] = testShard();
    return k >= 0 && k % count == index - 1;
}

} // namespace kolmira::test

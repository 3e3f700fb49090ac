#pragma once
// The one edit-script routine: common prefix and suffix trimmed, then Myers'
// greedy O(ND) forward search over the differing middles, bounded so a huge
// difference costs one coarse change instead of quadratic work.
#include "learning/diff/CorrectionDiff.h"

#include <unordered_map>

namespace CorrectionDiff {

template <typename T>
std::vector<Change> changes(const std::vector<T>& old, const std::vector<T>& revised)
{
    if (old == revised)
        return {};
    const int oldCount = int(old.size());
    const int newCount = int(revised.size());
    int p = 0;
    while (p < oldCount && p < newCount && old[size_t(p)] == revised[size_t(p)])
        ++p;
    int s = 0;
    const int maxSuffix = std::min(oldCount, newCount) - p;
    while (s < maxSuffix && old[size_t(oldCount - 1 - s)] == revised[size_t(newCount - 1 - s)])
        ++s;
    const int n = oldCount - p - s;
    const int m = newCount - p - s;
    if (n + m > myersLimit)
        return {Change{p, p + n, p, p + m}};
    auto a = [&](int i) -> const T& { return old[size_t(p + i)]; };
    auto b = [&](int j) -> const T& { return revised[size_t(p + j)]; };

    // Forward search, keeping each round's furthest points to trace back.
    const int maxD = n + m;
    const int offset = maxD + 1;
    std::vector<int> v(size_t(2 * maxD + 3), 0);
    // Round d keeps only the diagonals -d..d it can reach.
    std::vector<std::vector<int>> trace;
    int finalD = 0;
    bool done = n == 0 && m == 0;
    for (int d = 0; d <= maxD && !done; ++d) {
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                x = v[size_t(offset + k + 1)];
            else
                x = v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a(x) == b(y)) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                finalD = d;
                done = true;
                break;
            }
        }
    }
    std::vector<bool> deleted(size_t(n), false);
    std::vector<bool> inserted(size_t(m), false);
    int x = n;
    int y = m;
    for (int d = finalD; d > 0; --d) {
        const std::vector<int>& round = trace[size_t(d)];
        auto previous = [&](int k) { return round[size_t(k + d)]; };
        const int k = x - y;
        int previousK;
        if (k == -d || (k != d && previous(k - 1) < previous(k + 1)))
            previousK = k + 1;
        else
            previousK = k - 1;
        const int previousX = previous(previousK);
        const int previousY = previousX - previousK;
        while (x > previousX && y > previousY) {
            --x;
            --y;
        }
        if (previousK == k + 1)
            inserted[size_t(previousY)] = true;
        else
            deleted[size_t(previousX)] = true;
        x = previousX;
        y = previousY;
    }

    std::vector<Change> result;
    int i = 0;
    int j = 0;
    int groupA = -1;
    int groupB = -1;
    auto open = [&] {
        if (groupA < 0) {
            groupA = i;
            groupB = j;
        }
    };
    auto close = [&] {
        if (groupA >= 0)
            result.push_back(Change{p + groupA, p + i, p + groupB, p + j});
        groupA = -1;
    };
    while (i < n || j < m) {
        if (i < n && deleted[size_t(i)]) {
            open();
            ++i;
        } else if (j < m && inserted[size_t(j)]) {
            open();
            ++j;
        } else {
            close();
            ++i;
            ++j;
        }
    }
    close();
    return result;
}

}

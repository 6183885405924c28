/*
 * Keeps the indexes within 0..count−1, then sorts them and drops duplicates: {3, 1, 3, 7} with
 * count 5 gives {1, 3}.
 */
#include "measure/ChosenPoints.h"

#include <algorithm>

std::vector<int> ChosenPointsInOrder(const std::vector<int> &chosen, int count)
{
    std::vector<int> points;
    for (int i : chosen)
        if (i >= 0 && i < count)
            points.push_back(i);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

#pragma once
// The points a window remembered one by one while no processing window was open: a point
// may be stored twice and in any order, but an export lists each once, in line order.
#include <vector>

// The chosen indexes that lie on a line of `count` points, ascending, each once.
std::vector<int> ChosenPointsInOrder(const std::vector<int> &chosen, int count);

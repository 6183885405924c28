#pragma once
// The block means of a decimal-stream window: every AveragingCount() samples make one
// point, their mean. The running block lives in the window (AverageSum, AverageCountdown),
// so a stream block that ends inside an averaging block leaves its samples to the next.
#include <functional>
#include <vector>

class TfmDatMeasureMDI;

// Adds the samples to the window's running block and calls onMean with the mean and the
// block's size for each block they complete, in order.
void TakeBlockMeans(TfmDatMeasureMDI &window, const std::vector<double> &samples,
                    const std::function<void(double mean, int n)> &onMean);

/*
 * Keeps the averaging state on the window, so consecutive calls continue the same block.
 */
#include "measure/BlockMeans.h"

#include "measure/DatMeasureMDIFM.h"

void TakeBlockMeans(TfmDatMeasureMDI &window, const std::vector<double> &samples,
                    const std::function<void(double mean, int n)> &onMean)
{
    for (double v : samples) {
        window.AverageSum += v;
        // The countdown reaches zero on a block's last sample. With n = 4, four samples take it
        // from 4 to 0, and the mean is the sum divided by 4.
        if (--window.AverageCountdown > 0)
            continue;
        // AveragingCount() is read again at each block end, so a changed count applies from the
        // next block.
        const int n = window.AveragingCount();
        window.AverageCountdown = n;
        const double mean = window.AverageSum / n;
        window.AverageSum = 0;
        onMean(mean, n);
    }
}

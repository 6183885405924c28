// The points an export lists: the chosen ones, or the span between the two markers.
#include "measure/MarkedPlot.h"
#include "platform/plot/XYPlot.h"

#include <gtest/gtest.h>

namespace
{

// A marker's visibility and its tag, the point index it sits on.
struct Marker {
    bool visible;
    int tag;
};

struct Case {
    const char *name;
    int count;
    std::vector<int> chosen;
    Marker line, reference;
    std::vector<int> expected;
};

} // namespace

TEST(ExportedPoints, ChosenPointsOrSpanBetweenMarkers)
{
    // Non-empty chosen lists win: sorted, duplicates merged, indexes off the line dropped.
    // Otherwise the span between the markers, both ends included, is listed. A hidden line marker
    // means the first point, and a hidden reference means the last. With 6 points and tags 1 and 3
    // this gives 1, 2, 3.
    const Case cases[] = {
        {"empty line lists nothing, chosen or not", 0, {0, 1}, {true, 0}, {true, 0}, {}},
        {"chosen: sorted, each once, off-line ones dropped",
         5,
         {4, -1, 2, 9, 2},
         {true, 1},
         {true, 0},
         {2, 4}},
        {"chosen: a point stored three times is listed once",
         3,
         {1, 1, 0, 1},
         {false, 0},
         {false, 0},
         {0, 1}},
        {"markers hidden: every point", 4, {}, {false, 2}, {false, 1}, {0, 1, 2, 3}},
        {"reference after the line marker", 6, {}, {true, 1}, {true, 3}, {1, 2, 3}},
        {"line marker alone: from the first point", 5, {}, {true, 2}, {false, 4}, {0, 1, 2}},
        {"reference alone: to the last point", 5, {}, {false, 0}, {true, 3}, {3, 4}},
        {"tags off the line are clamped", 3, {}, {true, 7}, {true, -2}, {0, 1, 2}},
    };
    XYPlot plot;
    // Both markers are reused across cases, so each case sets both fields before checking.
    LineMarker line(&plot), reference(&plot);
    for (const Case &c : cases) {
        line.SetVisible(c.line.visible);
        line.SetTag(c.line.tag);
        reference.SetVisible(c.reference.visible);
        reference.SetTag(c.reference.tag);
        EXPECT_EQ(ExportedPoints(c.chosen, c.count, &line, &reference), c.expected) << c.name;
    }
}

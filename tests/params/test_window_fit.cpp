/*
 * window_fit: stored window places and sizes limited to the screen area,
 * including the extreme values a damaged settings file holds.
 */
#include "params/window_fit.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WindowFit, SizesAndPlacesAreLimitedToTheArea) {
    const window_box area = {-1280, 0, 3200, 1080}; // two screens side by side
    struct {
        window_box in, out;
        int changed;
    } cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}, 0},            // fits: untouched
        {{-1280, 0, 3200, 1080}, {-1280, 0, 3200, 1080}, 0},      // exactly the area
        {{0, 0, 32767, 32767}, {-1280, 0, 3200, 1080}, 1},        // larger than every screen
        {{0, 0, INT_MAX, INT_MAX}, {-1280, 0, 3200, 1080}, 1},    // the largest value
        {{INT_MAX, INT_MAX, 800, 600}, {1120, 480, 800, 600}, 1}, // far beyond the right bottom
        {{INT_MIN, INT_MIN, 800, 600}, {-1280, 0, 800, 600}, 1},  // far beyond the left top
        {{1900, 1000, 800, 600}, {1120, 480, 800, 600}, 1},       // partly off the area
        {{0, 0, 0, -5}, {0, 0, 1, 1}, 1},                         // no area at all
    };
    for (auto &c : cases) {
        window_box b = c.in;
        EXPECT_EQ(window_fit(&b, &area), c.changed) << c.in.left << "," << c.in.top;
        EXPECT_EQ(b.left, c.out.left) << c.in.left;
        EXPECT_EQ(b.top, c.out.top) << c.in.top;
        EXPECT_EQ(b.width, c.out.width) << c.in.width;
        EXPECT_EQ(b.height, c.out.height) << c.in.height;
    }
    window_box b = {5, 5, 99999, 99999};
    const window_box none = {0, 0, 0, 0};
    EXPECT_EQ(window_fit(&b, &none), 0) << "no screen known: nothing to fit to";
    EXPECT_EQ(b.width, 99999);
}

} // namespace

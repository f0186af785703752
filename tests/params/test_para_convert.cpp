/*
 * Conversions between parameter block fields and control values. Pure: no
 * panel, no Qt.
 */
#include "params/para_convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FixedPoint, TeachCellsBecomeFixedPointWithinRange) {
    const struct {
        double digits;
        int32_t fixed;
    } cases[] = {{1.5, 98304},      {-1.5, -98304},    {-0.00001, 0}, {2047.0000153, 134152193},
                 {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
    for (const auto &c : cases)
        EXPECT_EQ(fixed_from_digits(c.digits), c.fixed) << c.digits;
    EXPECT_EQ(fixed_from_digits(std::nan("")), 0);
}

} // namespace

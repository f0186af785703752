/*
 * Fitting a stored window place and size to the screens (window_fit.h).
 */
#include "params/window_fit.h"

namespace {

// value limited to lo .. hi (hi wins when hi < lo), computed without overflow.
int limit(long long value, long long lo, long long hi) {
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return (int)value;
}

} // namespace

int window_fit(window_box *box, const window_box *area) {
    if (!box || !area || area->width < 1 || area->height < 1) return 0;
    const window_box before = *box;
    box->width = limit(box->width, 1, area->width);
    box->height = limit(box->height, 1, area->height);
    box->left = limit(box->left, area->left, (long long)area->left + area->width - box->width);
    box->top = limit(box->top, area->top, (long long)area->top + area->height - box->height);
    return box->left != before.left || box->top != before.top || box->width != before.width ||
           box->height != before.height;
}

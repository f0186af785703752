/*
 * Event helpers of the tests (see event_helpers.h).
 */
#include "tests/event_helpers.h"

#include "platform/sys.h"
#include "platform/ui_event.h"

void later(int delay_ms, std::function<void()> fn) {
    // ui_call_later passes only a void pointer, so the callable is moved to the heap; the callback
    // runs it once and then deletes it.
    auto *held = new std::function<void()>(std::move(fn));
    ui_call_later(
        delay_ms,
        [](void *p) {
            auto *f = static_cast<std::function<void()> *>(p);
            (*f)();
            delete f;
        },
        held);
}

// This pumps events in 5 ms slices and tests pred once more at the end, so a success at the
// deadline still counts.
bool wait_until(const std::function<bool()> &pred, double seconds) {
    double end = sys_timer() + seconds;
    while (!pred() && sys_timer() < end)
        ui_wait_events(0.005);
    return pred();
}

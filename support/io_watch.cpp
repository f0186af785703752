/*
 * The registered readiness watcher (see io_watch.h).
 */
#include "support/io_watch.h"

namespace {
const io_watch_ops *registered = nullptr; // the event loop's watcher, or null
}

void io_watch_set(const io_watch_ops *ops) {
    registered = ops;
}

const io_watch_ops *io_watch_get(void) {
    return registered;
}

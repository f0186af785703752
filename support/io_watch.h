/*
 * Readiness of a file descriptor, reported by whatever event loop the
 * program runs: code below the user interface (the TCP client) asks for
 * reports here without knowing the loop, and the program's user-interface
 * layer registers the loop's watcher at start-up. Only the registration
 * lives here; no Qt, no I/O.
 */
#ifndef KORVEX_SUPPORT_IO_WATCH_H
#define KORVEX_SUPPORT_IO_WATCH_H

#ifdef __cplusplus
extern "C" {
#endif

/* Called from the event loop when the watched descriptor can be read. */
typedef void (*io_ready_fn)(void *context);

/* The operations of a watcher. */
typedef struct io_watch_ops {
    /* Starts watching fd for reading; ready(context) runs while the loop
     * processes events and the watch is enabled. The watch starts disabled.
     * Returns the watch, or null when none can be made. */
    void *(*add)(int fd, io_ready_fn ready, void *context);
    /* Enables (on non-zero) or disables the reports of a watch. */
    void (*set_enabled)(void *watch, int on);
    /* Ends a watch; its ready function is never called again. Safe from
     * inside that ready function. */
    void (*remove)(void *watch);
} io_watch_ops;

/* Registers the watcher (null: none). Connections made afterwards use it. */
void io_watch_set(const io_watch_ops *ops);
/* The registered watcher, or null. */
const io_watch_ops *io_watch_get(void);

#ifdef __cplusplus
}
#endif

#endif

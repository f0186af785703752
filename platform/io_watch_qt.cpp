/*
 * The event loop's readiness watcher (support/io_watch.h) made of
 * QSocketNotifier: ui_init registers it, so TCP connections made afterwards
 * get their data-ready callback while events are processed.
 */
#include "platform/ui_internal.h"
#include "support/io_watch.h"

#include <QSocketNotifier>

namespace {

struct qt_watch {
    QSocketNotifier *notifier = nullptr; // reports readability to the event loop
    io_ready_fn ready = nullptr;         // what to call
    void *context = nullptr;             // its argument
    bool in_ready = false;               // ready is running
    bool removed = false;                // removed while ready ran: freed when it returns
};

void *watch_add(int fd, io_ready_fn ready, void *context) {
    auto *w = new qt_watch;
    w->ready = ready;
    w->context = context;
    w->notifier = new QSocketNotifier((qintptr)fd, QSocketNotifier::Read);
    w->notifier->setEnabled(false);
    QObject::connect(w->notifier, &QSocketNotifier::activated, [w]() {
        w->in_ready = true;
        w->ready(w->context);
        w->in_ready = false;
        if (w->removed) delete w;
    });
    return w;
}

void watch_set_enabled(void *watch, int on) {
    auto *w = static_cast<qt_watch *>(watch);
    if (w->notifier) w->notifier->setEnabled(on != 0);
}

void watch_remove(void *watch) {
    auto *w = static_cast<qt_watch *>(watch);
    w->notifier->setEnabled(false);
    if (w->in_ready) {
        w->notifier->deleteLater(); // its signal is being delivered right now
        w->notifier = nullptr;
        w->removed = true;
        return;
    }
    delete w->notifier;
    delete w;
}

const io_watch_ops qt_watch_ops = {watch_add, watch_set_enabled, watch_remove};

} // namespace

void ui::register_io_watch() {
    io_watch_set(&qt_watch_ops);
}

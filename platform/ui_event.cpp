/*
 * Event loop, the non-waiting user-event poll, posted events and key
 * presses, deferred calls, and timer controls.
 *
 * The poll queue holds commits that happened while a callback was
 * processing events, and user events the program posted; a top-level
 * dispatch empties it (ui_core.cpp, dispatch()).
 */
#include "ui_internal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

using namespace ui;

namespace ui {

// Runs the program's event loops and its queue of polled events on top of Qt. ui_run_event_loop
// nests a QEventLoop and records it as top_loop so that ui_quit_event_loop can end it.
// ui_process_events and ui_wait_events run events between processing_enter and processing_leave,
// and ui_poll_event drains the queue from the front after one such pass. Timer ticks, posted key
// presses, simulated events and deferred calls reach callbacks through dispatch or a Qt
// single-shot timer. One flag gates every timer tick.
std::vector<queued_event> &poll_queue() {
    static std::vector<queued_event> q;
    return q;
}

// Read by timer_tick before each tick. While it is true, ticks are dropped rather than held back,
// so none is delivered late after ui_resume_timers.
static bool timers_suspended = false;
// Set by ui_quit_event_loop and cleared when ui_run_event_loop returns. A quit requested while no
// loop runs makes the next ui_run_event_loop return at once.
static bool quit_flag = false;
// The innermost running loop, or null. Each run saves the previous value and restores it on
// return, so nested runs behave as a stack.
static QEventLoop *top_loop = nullptr;

// The enabled flag is checked here as well as where the Qt timer is started or stopped. A tick is
// therefore lost, not queued, while timers are suspended.
void timer_tick(control *c) {
    if (timers_suspended || !c->timer_enabled) return;
    dispatch(c->owner, c, UI_EVENT_TIMER_TICK, 0, 0);
}

// Wakes a dispatcher blocked in ui_wait_events once its time is up.
static QTimer *wake_timer() {
    // Created on first use and kept for the program's life. Being single-shot and precise, it ends
    // a wait close to the requested time.
    static QTimer *t = nullptr;
    if (!t) {
        t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        // The timer's expiry is the event that ends a wait when nothing else arrives; the
        // connected slot itself does nothing.
        QObject::connect(t, &QTimer::timeout, [] {});
    }
    return t;
}

} // namespace ui

extern "C" {

int ui_run_event_loop(void) {
    if (!application_ready()) return UI_ERR_NO_APPLICATION;
    // A pending quit is consumed here without entering a loop.
    if (quit_flag) {
        quit_flag = false;
        return UI_OK;
    }
    QEventLoop loop;
    // Saving the enclosing loop lets a nested run restore it on exit, so ui_quit_event_loop always
    // ends the innermost running loop.
    QEventLoop *outer = top_loop;
    top_loop = &loop;
    loop.exec();
    top_loop = outer;
    quit_flag = false;
    return UI_OK;
}

void ui_quit_event_loop(void) {
    quit_flag = true;
    // Without a running loop only the flag is set.
    if (top_loop) top_loop->exit(0);
}

int ui_quit_requested(void) {
    return quit_flag ? 1 : 0;
}

void ui_process_events(void) {
    if (!application_ready()) return;
    // The bracketing marks this as processing, so commits dispatched during it are also queued for
    // ui_poll_event.
    processing_enter();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    processing_leave();
}

void ui_wait_events(double max_seconds) {
    if (!application_ready()) return;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    // With no dispatcher, or a time of zero or less, this becomes a single non-waiting pass.
    if (!d || max_seconds <= 0) {
        ui_process_events();
        return;
    }
    // Rounds to the nearest millisecond with a floor of 1. For example, 0.0125 s gives (int)(12.5
    // + 0.5) = 13 ms, and 0.0002 s gives 1 ms instead of a zero timeout.
    int ms = (int)(max_seconds * 1000.0 + 0.5);
    if (ms < 1) ms = 1;
    QTimer *t = wake_timer();
    t->start(ms);
    processing_enter();
    d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    processing_leave();
    // Stopping the timer means a wait that other input ended early leaves no timeout pending.
    t->stop();
    // Posted events (queued replots, deferred calls) that the wake-up made
    // due are handled now rather than on the next pass.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs a non-waiting pass first, so input that arrived since the last call is queued before the
// check. Entries come out first in, first out.
int ui_poll_event(int *panel, int *control) {
    ui_process_events();
    auto &q = poll_queue();
    if (q.empty()) return 0;
    // The entry is copied before erase, because erase invalidates the reference returned by front.
    queued_event e = q.front();
    q.erase(q.begin());
    if (panel) *panel = e.panel;
    if (control) *control = e.control;
    return e.kind;
}

int ui_post_user_event(int panel, int control) {
    poll_queue().push_back({UI_EVENT_USER, panel, control});
    // The event is only queued, never dispatched. The wake-up returns a dispatcher blocked in
    // ui_wait_events, so a polling loop sees the event without waiting out its timeout.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) d->wakeUp();
    return UI_OK;
}

int ui_post_key(int key) {
    int p = active_panel_internal();
    ui::panel *pp = find_panel(p);
    if (!pp || !pp->active_control) return UI_ERR_NO_ACTIVE_CONTROL;
    int number = pp->active_control;
    // The lambda captures panel and control numbers and looks both up again when it fires. A panel
    // or control removed in the meantime makes the key press vanish instead of being dispatched.
    QTimer::singleShot(0, [p, number, key] {
        ui::panel *target = find_panel(p);
        control *c = find_control(p, number);
        if (target && c) dispatch(target, c, UI_EVENT_KEYPRESS, key, 0);
    });
    return UI_OK;
}

int ui_call_later(int delay_ms, void (*fn)(void *), void *arg) {
    if (!fn) return UI_ERR_ARGUMENT;
    if (!application_ready()) return UI_ERR_NO_APPLICATION;
    // A negative delay is treated as 0. fn runs from whichever loop next processes timers, nested
    // ones included.
    QTimer::singleShot(delay_ms < 0 ? 0 : delay_ms, [fn, arg] { fn(arg); });
    return UI_OK;
}

int ui_simulate_event(int panel, int number, int event, int data1, int data2) {
    ui::panel *p = find_panel(panel);
    if (!p) return UI_ERR_PANEL;
    control *c = nullptr;
    // Control number 0 addresses the panel's own callback, with a null control pointer.
    if (number != 0) {
        c = find_control(panel, number);
        if (!c) return UI_ERR_CONTROL;
    }
    return dispatch(p, c, event, data1, data2);
}

int ui_set_timer_interval(int panel, int number, double seconds) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_TIMER) return UI_ERR_KIND;
    // The negated comparison also rejects NaN. The interval is rounded to milliseconds, so 0.25 s
    // gives 250.
    if (!(seconds > 0)) return UI_ERR_ARGUMENT;
    c->interval = seconds;
    // A control without a Qt timer keeps the interval only in c->interval.
    if (c->timer) c->timer->setInterval((int)(seconds * 1000.0 + 0.5));
    return UI_OK;
}

int ui_set_timer_enabled(int panel, int number, int enabled) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_TIMER) return UI_ERR_KIND;
    c->timer_enabled = enabled != 0;
    if (c->timer) {
        if (c->timer_enabled)
            c->timer->start();
        else
            c->timer->stop();
    }
    return UI_OK;
}

// Only the flag changes; the Qt timers keep running. Ticks resume at the first timeout after
// ui_resume_timers, and none missed meanwhile is replayed.
void ui_suspend_timers(void) {
    timers_suspended = true;
}
void ui_resume_timers(void) {
    timers_suspended = false;
}

} // extern "C"

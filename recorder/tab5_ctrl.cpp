/*
 * The recorder panel's button states, the elapsed-time record, and the
 * RUN loop's hand-over points. Record files and the timed recording steps
 * join this file with the recorder work; until then a start records
 * nothing and RUN mode goes on polling.
 */
#include "recorder/tab5_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"

#include <cstdio>
#include <cstring>

// Mode AUTO LIMITED with its flags: everything shown, the autosend
// condition dimmed, the manual store button hidden.
int recorder[20] = {REC_AUTO_LIMITED, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0};
time_record trem = {0, 0, 0, 0};

static const int rec_controls[9] = {TAB5_MODE,          TAB5_INTERVAL,    TAB5_COUNT,
                                    TAB5_AUTOSEND_COND, TAB5_START,       TAB5_STOP,
                                    TAB5_MANUAL_STORE,  TAB5_SELECT_FILE, TAB5_SHOW_GRAPH};

void set_rec_buttons(int running, const int *rec) {
    if (!tab5 || !rec) return;
    for (int i = 0; i < 9; i++) {
        int control = rec_controls[i];
        ui_set_visible(tab5, control, rec[1 + 2 * i]);
        int dimmed = rec[2 + 2 * i];
        if (running && control != TAB5_STOP) dimmed = 1;
        ui_set_dimmed(tab5, control, dimmed);
    }
    ui_set_color(tab5, TAB5_START, running ? 0xFF0000 : 0xE0E0E0);
}

void recorder_idle(void) {
    if (!tab5) return;
    ui_set_text(tab5, TAB5_TIME_TEXT, "");
    ui_set_text(tab5, TAB5_COUNT_TEXT, "");
    ui_set_double(tab5, TAB5_TIME_BAR, 0.0);
    ui_set_double(tab5, TAB5_COUNT_BAR, 0.0);
    set_rec_buttons(0, recorder);
}

void inc_sec_on_struct(time_record *t) {
    if (++t->seconds < 60) return;
    t->seconds = 0;
    if (++t->minutes < 60) return;
    t->minutes = 0;
    if (++t->hours < 24) return;
    t->hours = 0;
    t->days++;
}

void rem_time_to_str(const time_record *t, char *text, int size) {
    if (!text || size <= 0) return;
    text[0] = '\0';
    const struct {
        const char *format;
        int value;
    } parts[] = {{"%i Days, ", t->days},
                 {"%i Hours, ", t->hours},
                 {"%i Min., ", t->minutes},
                 {"%i Sec., ", t->seconds}};
    int used = 0;
    for (const auto &p : parts) {
        if (size - used <= 9) break;
        int n = std::snprintf(text + used, (size_t)(size - used), p.format, p.value);
        if (n < 0 || n >= size - used) break;
        used += n;
    }
}

int rec_start_recording(void) {
    return 1;
}
void rec_after_poll(void) {}
void rec_after_autosend(void) {}
void rec_manual_store(void) {}

void rec_stop_by_user(void) {
    record_to_file = 0;
    ui_set_text(tab5, TAB5_TIME_TEXT, "Stopped by user.");
    ui_set_double(tab5, TAB5_TIME_BAR, 0.0);
    ui_set_double(tab5, TAB5_COUNT_BAR, 0.0);
    set_rec_buttons(0, recorder);
}

void rec_reset(void) {
    record_to_file = 0;
}

/*
 * The recorder panel and the recorder's part in RUN mode (see tab5_ctrl.h):
 * button states, time and count displays, the panel callbacks, the record
 * graph, and the hand-over points the RUN loop calls. Record files and the
 * timing decisions come from recorder.h; this file reads the panel, calls
 * them and shows what they decided. It sends only order 30 (autosend on and
 * off) itself.
 */
#include "recorder/tab5_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "link/connection_settings.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "link/tab1_ctrl.h"
#include "link/transport.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

// Mode AUTO LIMITED with its flags: everything shown, the autosend
// condition dimmed, the manual store button hidden.
int recorder[20] = {REC_AUTO_LIMITED, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0};
time_record trem = {0, 0, 0, 0};
char file_pathname[SYS_MAX_PATH] = "";

namespace {

const char title_file_error[] = "File error!";
const char text_no_file[] = "No file selected.";
const char text_aborted[] = "Record aborted.";
const char text_all_recorded[] = "All data recorded.";
const char text_max_reached[] = "Max. nunber of data.";
const char text_stopped[] = "Stopped by user.";

const int rec_controls[9] = {TAB5_MODE, TAB5_INTERVAL,     TAB5_COUNT,       TAB5_AUTOSEND_COND, TAB5_START,
                             TAB5_STOP, TAB5_MANUAL_STORE, TAB5_SELECT_FILE, TAB5_SHOW_GRAPH};

// (visible, dimmed) of the nine controls per mode.
const int mode_flags[4][18] = {
    // ring  interval count  autosend start  stop   manual file   graph
    {1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}, // AUTO LIMITED
    {1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}, // AUTO UNLIMITED
    {1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0}, // MANUAL
    {1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}, // AUTOTRIGGERED
};

rec_session session;         // the recording the RUN loop runs
int stop_button_pressed = 0; // 1 after a press on the recorder's stop button
int autosend_on = 0;         // 1 after the unit was told to send frames on its own
char last_dir[SYS_MAX_PATH]; // folder of the last file selection

// The header block's facts about link, program and unit, read now.
int write_header(int mode, int maximum, int interval) {
    char date[16], clock[16], panel[64] = "";
    sys_date_string(date, sizeof date);
    sys_time_string(clock, sizeof clock);
    ui_get_text(tab1, TAB1_DESCRIPTION, panel, sizeof panel);
    char port_name[80];
    serial_port_name(connect.port, port_name, sizeof port_name);
    rec_header_info info = {connect.port, connect.baudrate, pc_version_str, connect.unit_id, panel, date,
                            clock,        port_name};
    return print_file_header(file_pathname, &info, mode, maximum, interval);
}

// Appends the current data record as data set index. 0 when written.
int write_dataset(void *, int index) {
    // The clock text changes once a second; a fast recording asks for it at
    // every poll.
    static char clock[16];
    static std::time_t clock_second = -1;
    std::time_t now = std::time(nullptr);
    if (now != clock_second) {
        sys_time_string(clock, sizeof clock);
        clock_second = now;
    }
    return print_file_dataset(file_pathname, index, &rawdata, clock) == REC_OK ? 0 : -1;
}

void show_info(void) {
    if (session.mode == REC_AUTOTRIGGERED) {
        // The time since the start, also while frames come faster than the
        // waiting callback's one-second tick.
        seconds_to_struct(&trem, (long)(sys_timer() - session.last_tick));
        set_rec_info(session.mode, &trem, &trem, (int)session.count, (int)session.maximum);
        return;
    }
    set_rec_info(session.mode, &session.shown, &session.total, (int)session.count, (int)session.maximum);
}

// A recording is over: idle buttons, the message in the time text, both
// bars full.
void finish(const char *message) {
    record_to_file = REC_IDLE;
    set_rec_buttons(0, recorder);
    ui_set_text(tab5, TAB5_TIME_TEXT, message);
    ui_set_double(tab5, TAB5_TIME_BAR, 100.0);
    ui_set_double(tab5, TAB5_COUNT_BAR, 100.0);
}

void aborted(void) {
    record_to_file = REC_IDLE;
    set_rec_buttons(0, recorder);
    ui_set_text(tab5, TAB5_TIME_TEXT, text_aborted);
    ui_message_popup(title_file_error, text_aborted);
}

// What a step decided, on the panel.
void show_step(int step) {
    record_to_file = session.state;
    switch (step) {
    case REC_STEP_INFO:
        show_info();
        break;
    case REC_STEP_ALL_RECORDED:
        finish(text_all_recorded);
        break;
    case REC_STEP_MAX_REACHED:
        finish(text_max_reached);
        break;
    case REC_STEP_WRITE_FAILED:
        aborted();
        break;
    default:
        break;
    }
}

// Reads what has arrived until the link stays quiet for a while (bounded),
// then empties the receive buffer: frames the unit sent before it took an
// order must not pass for the reply to the next one.
void discard_input(void) {
    const double quiet = 0.05, bound = 0.5;
    double start = sys_timer(), last = start;
    // The guard keeps a RUN or VIDEO press, taken while a dead link waits
    // on user input, from starting a loop on a link that is being cleared.
    exch_active = 1;
    exch.count = 0;
    while (sys_timer() - start < bound && sys_timer() - last < quiet) {
        int before = exch.count;
        if (link_receive(&connect, &exch, LINK_LINE_ERRORS_RECEIVE) != 0) break;
        if (exch.count != before) last = sys_timer();
        exch.count = 0;
        link_wait_input(&connect, 0.005);
    }
    exch.count = 0;
    exch_active = 0;
}

} // namespace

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

int rec_mode_flags(int mode, int *rec) {
    if (mode < 0 || mode > 3 || !rec) return -1;
    rec[0] = mode;
    for (int i = 0; i < 18; i++)
        rec[1 + i] = mode_flags[mode][i];
    return 0;
}

void set_rec_info(int mode, const time_record *shown, const time_record *total, int count, int maximum) {
    if (mode < 0 || mode > 3 || !shown || !total) return;
    char text[64];
    rem_time_to_str(shown, text, sizeof text);
    ui_set_text(tab5, TAB5_TIME_TEXT, text);
    if (mode == REC_AUTO_LIMITED) {
        ui_set_double(tab5, TAB5_TIME_BAR, rem_time_to_perc(shown, total));
        std::snprintf(text, sizeof text, "%i of %i remaining ...", count, maximum);
    } else {
        ui_set_double(tab5, TAB5_TIME_BAR, 100.0);
        std::snprintf(text, sizeof text, "%i data recorded ...", count);
    }
    ui_set_text(tab5, TAB5_COUNT_TEXT, text);
    // A recording of no data sets is complete from the start.
    ui_set_double(tab5, TAB5_COUNT_BAR, maximum > 0 ? 100.0 - 100.0 * count / maximum : 100.0);
}

void recorder_idle(void) {
    if (!tab5) return;
    ui_set_text(tab5, TAB5_TIME_TEXT, "");
    ui_set_text(tab5, TAB5_COUNT_TEXT, "");
    ui_set_double(tab5, TAB5_TIME_BAR, 0.0);
    ui_set_double(tab5, TAB5_COUNT_BAR, 0.0);
    set_rec_buttons(0, recorder);
}

// ---- callbacks ----

int CC_TAB5(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_EDIT_SELECTRECMODE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int mode = -1;
    ui_get_int(panel, control, &mode);
    rec_mode_flags(mode, recorder); // another value only reapplies the flags
    set_rec_buttons(0, recorder);
    return 0;
}

int CC_CMDB_SELECTFILE(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // A recording in progress keeps its file (the button is dimmed then).
    if (event != UI_EVENT_COMMIT || record_to_file != REC_IDLE) return 0;
    char path[SYS_MAX_PATH] = "";
    int chosen = ui_file_select_popup(last_dir, "*.csv", "*.csv;*.txt;*.dat", "Select record file",
                                      UI_FILE_SELECT, 0, 1, path, sizeof path);
    if (chosen == UI_FILE_CANCELLED || !path[0]) {
        file_pathname[0] = '\0';
        ui_set_text(tab5, TAB5_FILE_NAME, "");
        ui_message_popup(title_file_error, text_no_file);
        return 0;
    }
    // The path is kept as chosen: on a case-sensitive file system another
    // case names another file.
    std::snprintf(file_pathname, sizeof file_pathname, "%s", path);
    char name[SYS_MAX_PATH] = "";
    sys_split_path(file_pathname, nullptr, 0, last_dir, sizeof last_dir, name, sizeof name);
    ui_set_text(tab5, TAB5_FILE_NAME, name);
    if (rec_create_file(file_pathname) != REC_OK) {
        file_pathname[0] = '\0';
        ui_set_text(tab5, TAB5_FILE_NAME, "");
        ui_message_popup(title_file_error, "The selected file could not be created.");
    }
    return 0;
}

int CC_CMDB_MANUALREC(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // Inside RUN (or VIDEO) mode the press reaches the running loop as a
    // button code instead.
    if (event != UI_EVENT_COMMIT || run || exch_active) return 0;
    ui_message_popup("Communication with sensor stopped.", "Please enter 'RUN' mode to use this function.");
    return 0;
}

int CC_CMDB_SHOWGRAPH(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    static rec_columns cols;
    int r = rec_read_columns(file_pathname, &cols);
    if (r == REC_ERR_NO_FILE) {
        ui_message_popup(title_file_error, "The selected file does not exist.");
        return 0;
    }
    if (r != REC_OK) {
        ui_message_popup(title_file_error, "The selected file could not be opened.");
        return 0;
    }
    if (cols.count == 0) return 0; // no column header line: nothing to plot
    const char *labels[REC_COLUMNS + 1];
    for (int i = 0; i < cols.count; i++)
        labels[i] = cols.label[i];
    int column = -1;
    if (!ui_list_select_popup("Record graph", "Select the column to plot", labels, cols.count, &column) ||
        column < 0 || column >= cols.count)
        return 0;
    // A second column on the right axis, for example result B beside
    // result A; the first entry plots the one column alone.
    const char *second_labels[REC_COLUMNS + 1] = {"(none)"};
    for (int i = 0; i < cols.count; i++)
        second_labels[i + 1] = cols.label[i];
    int second = 0;
    if (!ui_list_select_popup("Record graph", "Select a second column (right axis)", second_labels,
                              cols.count + 1, &second))
        second = 0;
    static std::vector<double> x[2], y[2];
    int chosen[2] = {column, second - 1};
    ui_chart_series series[2];
    int count = 0;
    char title[2 * REC_LABEL_SIZE + 4];
    std::snprintf(title, sizeof title, "%s", cols.label[column]);
    for (int k = 0; k < 2; k++) {
        if (chosen[k] < 0 || chosen[k] >= cols.count) continue;
        x[k].resize(REC_MAX_DATASETS);
        y[k].resize(REC_MAX_DATASETS);
        int n = rec_read_column(file_pathname, cols.data_offset, chosen[k], x[k].data(), y[k].data(),
                                REC_MAX_DATASETS, nullptr);
        if (n < 0) {
            ui_message_popup(title_file_error, "The selected file could not be opened.");
            return 0;
        }
        series[count++] = {cols.label[chosen[k]], x[k].data(), y[k].data(), n};
        if (k == 1) {
            std::strncat(title, " / ", sizeof title - std::strlen(title) - 1);
            std::strncat(title, cols.label[chosen[k]], sizeof title - std::strlen(title) - 1);
        }
    }
    ui_chart_window(title, "data set index", series, count);
    return 0;
}

void register_recorder_callbacks(void) {
    ui_register_callback("CC_TAB5", CC_TAB5);
    ui_register_callback("CC_EDIT_SELECTRECMODE", CC_EDIT_SELECTRECMODE);
    ui_register_callback("CC_CMDB_SELECTFILE", CC_CMDB_SELECTFILE);
    ui_register_callback("CC_CMDB_MANUALREC", CC_CMDB_MANUALREC);
    ui_register_callback("CC_CMDB_SHOWGRAPH", CC_CMDB_SHOWGRAPH);
}

// ---- RUN loop ----

int rec_start_recording(void) {
    int mode = REC_AUTO_LIMITED, interval = 0, count = 0;
    ui_get_int(tab5, TAB5_MODE, &mode);
    ui_get_int(tab5, TAB5_INTERVAL, &interval);
    ui_get_int(tab5, TAB5_COUNT, &count);
    if (mode != REC_AUTO_LIMITED && mode != REC_AUTO_UNLIMITED && mode != REC_AUTOTRIGGERED) return 1;
    int maximum = mode == REC_AUTO_LIMITED ? (uint16_t)count : REC_MAX_DATASETS;
    if (write_header(mode, maximum, (uint16_t)interval) != REC_OK) {
        record_to_file = REC_IDLE;
        ui_message_popup(title_file_error, text_no_file);
        return 1;
    }
    if (mode == REC_AUTOTRIGGERED) {
        trem = {0, 0, 0, 0};
        int r = exchange_frame(&connect, ORDER_AUTOSEND, ARG_AUTOSEND_ON, nullptr, 0, nullptr, 0, nullptr);
        // A button pressed meanwhile does not undo an order that went out.
        int normal = switch_status(r, nullptr, 0);
        if (normal != LINK_OK && normal != LINK_STOP) {
            record_to_file = REC_IDLE;
            ui_message_popup("Communication error!", "Starting autosend failed.");
            return 0;
        }
        autosend_on = 1;
    }
    rec_session_start(&session, mode, interval, count, sys_timer());
    record_to_file = session.state;
    show_info();
    set_rec_buttons(1, recorder);
    return mode == REC_AUTOTRIGGERED ? 2 : 1;
}

void rec_after_poll(void) {
    if (record_to_file != REC_STATE_LIMITED && record_to_file != REC_STATE_UNLIMITED) return;
    show_step(rec_poll_step(&session, sys_timer(), write_dataset, nullptr));
}

void rec_after_autosend(void) {
    if (record_to_file != REC_STATE_AUTOTRIGGERED) return;
    show_step(rec_autosend_step(&session, write_dataset, nullptr));
}

void rec_manual_store(void) {
    if (!session.manual_header) {
        if (write_header(REC_MANUAL, 0, 0) != REC_OK) {
            ui_message_popup(title_file_error, text_no_file);
            return;
        }
        session.manual_header = 1;
    }
    // The outcome stays in str_data, which the RUN loop shows on every
    // frame until its next rate report.
    std::snprintf(str_data, sizeof str_data, "Storing data ... ");
    show_status_line(str_data);
    if (write_dataset(nullptr, session.index) != 0) {
        std::snprintf(str_data, sizeof str_data, "Failure! No file selected.");
    } else {
        session.index++;
        std::strncat(str_data, "Success.", sizeof str_data - std::strlen(str_data) - 1);
    }
    show_status_line(str_data);
}

void rec_stop_by_user(void) {
    record_to_file = REC_IDLE;
    session.state = REC_IDLE;
    ui_set_text(tab5, TAB5_TIME_TEXT, text_stopped);
    ui_set_double(tab5, TAB5_TIME_BAR, 0.0);
    ui_set_double(tab5, TAB5_COUNT_BAR, 0.0);
    set_rec_buttons(0, recorder);
}

void rec_reset(void) {
    record_to_file = REC_IDLE;
    stop_button_pressed = 0;
    rec_session_reset(&session);
}

namespace {

// Tells the unit to stop sending frames on its own and drops those already
// on their way.
void autosend_off(void) {
    if (!autosend_on) return;
    autosend_on = 0;
    if (connect.status < 1) return;
    exchange_frame(&connect, ORDER_AUTOSEND, ARG_AUTOSEND_OFF, nullptr, 0, nullptr, 0, nullptr);
    discard_input();
}

} // namespace

void rec_stop_button_pressed(void) {
    stop_button_pressed = 1;
}

int rec_stop_autosend_recording(void) {
    int pressed = stop_button_pressed;
    stop_button_pressed = 0;
    if (!pressed || !autosend_on) return 0;
    autosend_off();
    rec_stop_by_user();
    return 1;
}

void rec_run_ended(void) {
    set_rec_buttons(0, recorder);
    stop_button_pressed = 0;
    if (record_to_file == REC_STATE_AUTOTRIGGERED) {
        // STOP ended the wait for frames: the recording ends with RUN mode.
        record_to_file = REC_IDLE;
        session.state = REC_IDLE;
        ui_set_text(tab5, TAB5_TIME_TEXT, text_stopped);
    }
    autosend_off();
}

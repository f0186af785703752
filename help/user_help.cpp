/*
 * The help panels and the routing of right clicks and F1 into context help
 * (see user_help.h). The help text panel (graph2) and the demonstration
 * panel (graph3) take the place of the numerics panel (graph1) while help
 * is shown; the demonstration is drawn from active_helpscr on each tick of
 * graph3's timer.
 */
#include "help/user_help.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "help/help_table.h"
#include "help/tooltips.h"
#include "platform/ui.h"

#include <cstring>

help_screen active_helpscr;
int help_status = 0;
// 12.5 steps a second: the fast sines (8 and 16 ticks) still show as
// smooth curves, and the repaints of the two charts, which are nearly all
// of a step's cost, stay well under 2 % of one core (bench_help).
const double help_demo_interval_s = 0.08;

namespace {

const int button_grey = 0xC0C0C0;  // help button pressed: tooltips on
const int button_light = 0xE0E0E0; // help button released

void hide_help_panels(void) {
    ui_hide_panel(graph1);
    ui_hide_panel(graph2);
    ui_hide_panel(graph3);
}

void show_and_focus(int panel, int control) {
    ui_display_panel(panel);
    ui_set_active_panel(panel);
    ui_set_active_ctrl(panel, control);
}

int platform_plot_style(int style) {
    return style == HELP_PLOT_FAT ? UI_PLOT_FAT_LINE : UI_PLOT_THIN_LINE;
}

int platform_line_style(int style) {
    return style == HELP_LINE_DASHED ? UI_LINE_DASH : UI_LINE_SOLID;
}

// Sets up one demonstration chart: n traces with the record's colours and
// styles, or one invisible trace when the chart has none.
void setup_chart(int chart, int count, const int *colour, const int *plot, const int *line) {
    if (count < 1) {
        ui_strip_set_trace_count(graph3, chart, 1);
        ui_strip_set_trace_visible(graph3, chart, 1, 0);
        return;
    }
    int n = count > HELP_TRACES ? HELP_TRACES : count;
    ui_strip_set_trace_count(graph3, chart, n);
    for (int i = 0; i < n; i++) {
        bool transparent = colour[i] == HELP_TRANSPARENT;
        ui_strip_set_trace(graph3, chart, i + 1, transparent ? 0 : colour[i], platform_line_style(line[i]),
                           platform_plot_style(plot[i]), transparent ? 0 : 1);
    }
}

void append_points(int chart, const int *values, int count) {
    if (count < 1) return;
    int n = count > HELP_TRACES ? HELP_TRACES : count;
    double points[HELP_TRACES];
    for (int i = 0; i < n; i++)
        points[i] = values[i];
    ui_strip_append(graph3, chart, points, n);
}

// Points of a demonstration chart computed while the demonstration panel is
// hidden behind the help text: they are kept here instead of being drawn
// (a hidden chart's repaints would cost as much as a visible one's) and go
// to the chart in one piece when it is shown, so it opens full.
const int screen_points = 128; // points one screen of a demonstration chart shows
struct pending_points {
    double values[screen_points * HELP_TRACES]; // interleaved by point, oldest first
    int points;                                 // points held, 0..screen_points
    int traces;                                 // values per point, 0..8
};
pending_points pending_upper, pending_lower;

void pending_reset(pending_points &p, int count) {
    p.points = 0;
    p.traces = count < 0 ? 0 : (count > HELP_TRACES ? HELP_TRACES : count);
}

void pending_keep(pending_points &p, const int *values) {
    if (p.traces < 1) return;
    if (p.points == screen_points) {
        std::memmove(p.values, p.values + p.traces,
                     sizeof(double) * (size_t)((screen_points - 1) * p.traces));
        p.points--;
    }
    for (int i = 0; i < p.traces; i++)
        p.values[p.points * p.traces + i] = values[i];
    p.points++;
}

void pending_draw(int chart, pending_points &p) {
    if (p.points > 0 && p.traces > 0) ui_strip_append(graph3, chart, p.values, p.points * p.traces);
    p.points = 0;
}

void show_values(void) {
    int shown = active_helpscr.upper_count > HELP_TRACES ? HELP_TRACES : active_helpscr.upper_count;
    for (int i = 0; i < shown; i++)
        ui_set_int(graph3, GRAPH3_VALUE_1 + i, active_helpscr.upper_values[i]);
}

void stop_demonstration(void) {
    ui_set_timer_enabled(graph3, GRAPH3_TIMER, 0);
}

bool is_f1(int event, int data1) {
    return event == UI_EVENT_KEYPRESS && data1 == UI_KEY_F1;
}

} // namespace

void init_helpscr(const help_screen *r) {
    if (!r) return;
    ui_textbox_set_wrap(graph2, GRAPH2_PANEL_TEXT, 1); // help prose reads without sideways scrolling
    ui_textbox_set_wrap(graph2, GRAPH2_CONTROL_TEXT, 1);
    ui_set_text(graph2, GRAPH2_PANEL_TEXT, r->panel_text);
    ui_set_text(graph2, GRAPH2_CONTROL_TEXT, r->control_text);

    ui_set_label(graph3, GRAPH3_UPPER_CHART, r->upper_label);
    ui_set_label(graph3, GRAPH3_LOWER_CHART, r->lower_label);
    ui_strip_clear(graph3, GRAPH3_UPPER_CHART);
    ui_strip_clear(graph3, GRAPH3_LOWER_CHART);
    // A new demonstration runs even if the last one was paused.
    ui_strip_set_paused(graph3, GRAPH3_UPPER_CHART, 0);
    ui_set_label(graph3, GRAPH3_RUN_PAUSE, "RUN");
    for (int i = 0; i < HELP_TRACES; i++)
        ui_set_visible(graph3, GRAPH3_VALUE_1 + i, 0);

    // The value displays of the drawn upper traces. The chart settings of
    // the record describe the original chart's presentation, which the
    // platform's stripchart has no counterpart for; they are not applied.
    int shown = r->upper_count > HELP_TRACES ? HELP_TRACES : r->upper_count;
    for (int i = 0; i < shown; i++) {
        ui_set_label(graph3, GRAPH3_VALUE_1 + i, r->value_label[i]);
        ui_set_int(graph3, GRAPH3_VALUE_1 + i, r->upper_values[i]);
        ui_set_visible(graph3, GRAPH3_VALUE_1 + i, 1);
    }
    setup_chart(GRAPH3_UPPER_CHART, r->upper_count, r->upper_colour, r->upper_plot_style,
                r->upper_line_style);
    setup_chart(GRAPH3_LOWER_CHART, r->lower_count, r->lower_colour, r->lower_plot_style,
                r->lower_line_style);

    pending_reset(pending_upper, r->upper_count);
    pending_reset(pending_lower, r->lower_count);
    ui_set_timer_interval(graph3, GRAPH3_TIMER, help_demo_interval_s);
    ui_set_timer_enabled(graph3, GRAPH3_TIMER, 1);
}

void show_context_help(const char *panel_text, const char *control_text, const help_screen *record) {
    hide_help_panels();
    copy_helpscr(&active_helpscr, record ? record : &std_helpscr_noVisual);
    std::strncpy(active_helpscr.panel_text, panel_text ? panel_text : "", HELP_TEXT_SIZE - 1);
    active_helpscr.panel_text[HELP_TEXT_SIZE - 1] = '\0';
    std::strncpy(active_helpscr.control_text, control_text ? control_text : "", HELP_TEXT_SIZE - 1);
    active_helpscr.control_text[HELP_TEXT_SIZE - 1] = '\0';
    init_helpscr(&active_helpscr);
    show_and_focus(graph2, GRAPH2_CLOSE);
}

void close_context_help(void) {
    ui_hide_panel(graph2);
    ui_hide_panel(graph3);
    ui_display_panel(graph1);
    stop_demonstration();
}

int help_panel_handle(int help_panel) {
    switch (help_panel) {
    case HELP_PANEL_MPANEL:
        return mpanel;
    case HELP_PANEL_OSCI1:
        return osci1;
    case HELP_PANEL_TAB1:
        return tab1;
    case HELP_PANEL_TAB2:
        return tab2;
    case HELP_PANEL_TAB3:
        return tab3;
    case HELP_PANEL_TAB4:
        return tab4;
    case HELP_PANEL_TAB5:
        return tab5;
    case HELP_PANEL_TAB6:
        return tab6;
    case HELP_PANEL_TAB7:
        return tab7;
    case HELP_PANEL_TAB8:
        return tab8;
    case HELP_PANEL_TAB9:
        return tab9;
    case HELP_PANEL_TAB10:
        return tab10;
    case HELP_PANEL_TAB11:
        return tab11;
    case HELP_PANEL_TAB12:
        return tab12;
    case HELP_PANEL_TAB13:
        return tab13;
    case HELP_PANEL_TAB14:
        return tab14;
    case HELP_PANEL_GRAPH1:
        return graph1;
    case HELP_PANEL_GRAPH2:
        return graph2;
    case HELP_PANEL_GRAPH3:
        return graph3;
    case HELP_PANEL_POPUP1:
        return popup1;
    case HELP_PANEL_POPUP3:
        return popup3;
    default:
        return 0;
    }
}

int help_panel_of(int panel) {
    if (panel <= 0) return HELP_PANEL_NONE;
    for (int hp = HELP_PANEL_NONE + 1; hp < HELP_PANEL_CHAN; hp++)
        if (help_panel_handle(hp) == panel) return hp;
    return HELP_PANEL_NONE;
}

int help_right_click(int panel, int control) {
    int hp = help_panel_of(panel);
    if (hp == HELP_PANEL_NONE) return 0;
    help_answer a{};
    int r = help_lookup(hp, control, &a);
    // A control the tables do not name (a caption, a frame) helps as its
    // panel's background does.
    if (r == HELP_PASS && control != 0) r = help_lookup(hp, 0, &a);
    if (r == HELP_SHOW) {
        show_context_help(a.panel_text, a.control_text, a.record);
        if (hp == HELP_PANEL_OSCI1) {
            // The help appears in the main window: bring it in front of the
            // oscillograph window the click came from.
            ui_display_panel(mpanel);
            show_and_focus(graph2, GRAPH2_CLOSE);
        }
    }
    return r == HELP_PASS ? 0 : 1;
}

int help_event_hook(int panel, int control, int event, int data1, int) {
    bool right_click = event == UI_EVENT_RIGHT_CLICK;
    bool on_help = panel > 0 && (panel == graph2 || panel == graph3);
    if (on_help && event == UI_EVENT_KEYPRESS && data1 == UI_KEY_ESC) {
        close_context_help(); // the desktop's way out of a help window
        return 1;
    }
    if (!right_click && !is_f1(event, data1)) return 0;
    if (on_help) {
        // Anywhere on the help panels a right click closes the help.
        if (right_click) close_context_help();
        return 1;
    }
    return help_right_click(panel, control);
}

// ---- callbacks ----

int CC_ANI_TIMER(int, int, int event, int, int) {
    if (event != UI_EVENT_TIMER_TICK) return 0;
    bool drawn = ui_panel_visible(graph3) == 1;
    int t = help_advance_tick();
    help_step_upper(&active_helpscr, t);
    if (drawn) {
        append_points(GRAPH3_UPPER_CHART, active_helpscr.upper_values, active_helpscr.upper_count);
        show_values();
    } else {
        pending_keep(pending_upper, active_helpscr.upper_values);
    }
    help_step_lower(&active_helpscr, t);
    if (drawn)
        append_points(GRAPH3_LOWER_CHART, active_helpscr.lower_values, active_helpscr.lower_count);
    else
        pending_keep(pending_lower, active_helpscr.lower_values);
    return 0;
}

int CC_CMDB_HELP_SWICH(int panel, int control, int event, int data1, int) {
    if (event == UI_EVENT_RIGHT_CLICK || is_f1(event, data1))
        return help_event_hook(panel, control, event, data1, 0);
    if (event != UI_EVENT_COMMIT) return 0;
    hide_help_panels();
    if (panel == graph2) {
        pending_draw(GRAPH3_UPPER_CHART, pending_upper);
        pending_draw(GRAPH3_LOWER_CHART, pending_lower);
        show_values();
        show_and_focus(graph3, GRAPH3_TO_TEXT);
    } else {
        show_and_focus(graph2, GRAPH2_TO_DEMO);
    }
    return 0;
}

int CC_CMDB_HELP_CLOSE(int panel, int control, int event, int data1, int) {
    if (event == UI_EVENT_RIGHT_CLICK || is_f1(event, data1))
        return help_event_hook(panel, control, event, data1, 0);
    if (event != UI_EVENT_COMMIT) return 0;
    close_context_help();
    return 0;
}

int CC_GRAPH1(int panel, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? help_right_click(panel, 0) : 0;
}

// A right click on the help text panel closes the help. The demonstration
// timer stops too: nothing of it is visible once graph1 is back.
int CC_GRAPH2(int, int, int event, int, int) {
    if (event != UI_EVENT_RIGHT_CLICK) return 0;
    close_context_help();
    return 1;
}

int CC_GRAPH3(int, int, int event, int, int) {
    if (event != UI_EVENT_RIGHT_CLICK) return 0;
    close_context_help();
    return 1;
}

int CC_CBTN_HELP(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return help_right_click(panel, control);
    if (event != UI_EVENT_COMMIT) return 0;
    help_status = help_status ? 0 : 1;
    if (help_status) {
        ui_set_color(mpanel, MPANEL_HELP, button_grey);
        init_tooltips();
    } else {
        ui_set_color(mpanel, MPANEL_HELP, button_light);
        quit_tooltips();
    }
    ui_set_active_ctrl(mpanel, MPANEL_SELECT_CONNECTION);
    return 0;
}

int CC_NUMERICS_HELP(int panel, int control, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? help_right_click(panel, control) : 0;
}

int CC_CONTROLER_IF(int panel, int control, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? help_right_click(panel, control) : 0;
}

void register_help_callbacks(void) {
    ui_register_callback("CC_ANI_TIMER", CC_ANI_TIMER);
    ui_register_callback("CC_CMDB_HELP_SWICH", CC_CMDB_HELP_SWICH);
    ui_register_callback("CC_CMDB_HELP_CLOSE", CC_CMDB_HELP_CLOSE);
    ui_register_callback("CC_GRAPH1", CC_GRAPH1);
    ui_register_callback("CC_GRAPH2", CC_GRAPH2);
    ui_register_callback("CC_GRAPH3", CC_GRAPH3);
    ui_register_callback("CC_CBTN_HELP", CC_CBTN_HELP);
    ui_register_callback("CC_NUMERICS_HELP", CC_NUMERICS_HELP);
    ui_register_callback("CC_CONTROLER_IF", CC_CONTROLER_IF);
    ui_set_event_hook(help_event_hook);
    help_status = 0; // a fresh start shows no tooltips
}

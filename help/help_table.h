/*
 * What the context help and the tooltips say, as data: the panel texts, the
 * binding from a panel and control to its panel text, control text and
 * demonstration, and the tooltip table. The texts themselves live in one
 * file, help/help_texts.cpp; this header only describes the tables and
 * the look-ups over them. No user interface: panels are named by the
 * help_panel numbers below, which the help panels map to their handles;
 * controls by their numbers in the resource file (app/userif.h).
 */
#ifndef KORVEX_HELP_HELP_TABLE_H
#define KORVEX_HELP_HELP_TABLE_H

#include "help/helpscr.h"

/* The panels that carry help or tooltips. HELP_PANEL_CHAN stands for both
 * channel panels (one resource loaded twice) in binding rows. */
enum help_panel {
    HELP_PANEL_NONE = 0,
    HELP_PANEL_MPANEL,
    HELP_PANEL_OSCI1,
    HELP_PANEL_TAB1,
    HELP_PANEL_TAB2, /* channel A panel */
    HELP_PANEL_TAB3, /* channel B panel */
    HELP_PANEL_TAB4,
    HELP_PANEL_TAB5,
    HELP_PANEL_TAB6,
    HELP_PANEL_TAB7,
    HELP_PANEL_TAB8,
    HELP_PANEL_TAB9,
    HELP_PANEL_TAB10,
    HELP_PANEL_TAB11,
    HELP_PANEL_TAB12,
    HELP_PANEL_TAB13,
    HELP_PANEL_TAB14,
    HELP_PANEL_GRAPH1,
    HELP_PANEL_GRAPH2,
    HELP_PANEL_GRAPH3,
    HELP_PANEL_POPUP1,
    HELP_PANEL_POPUP3,
    HELP_PANEL_CHAN, /* either channel panel (binding rows only) */
    HELP_PANEL_COUNT
};

/* Panel texts. HELP_TEXT_CHANNEL picks channel A or B by the panel. */
enum help_text_id {
    HELP_TEXT_NONE = 0, /* no help: the right click is only swallowed */
    HELP_TEXT_MAIN,
    HELP_TEXT_PANELSELECTOR,
    HELP_TEXT_CHAN_A,
    HELP_TEXT_CHAN_B,
    HELP_TEXT_CHANNEL,
    HELP_TEXT_TEACHTABLE,
    HELP_TEXT_RECORDER,
    HELP_TEXT_OSCILLOGRAPH,
    HELP_TEXT_CONCERNALL,
    HELP_TEXT_HIDDEN,
    HELP_TEXT_LINEARINFO,
    HELP_TEXT_CONNECT,
    HELP_TEXT_TRACES,
    HELP_TEXT_INTERFACE,
    HELP_TEXT_QDX_PARAM,
    HELP_TEXT_QDX_CONFIG,
    HELP_TEXT_COUNT
};

/* Demonstration shown with a help screen. */
enum help_record_id {
    HELP_RECORD_NONE = 0, /* std_helpscr_noVisual */
    HELP_RECORD_RAW_NORM,
    HELP_RECORD_MIN_MAX,
    HELP_RECORD_TRIGG_COUNT
};

/* One row of the binding. control 0 is the panel background. */
typedef struct help_binding {
    int panel;                /* help_panel */
    int control;              /* control number in the resource file, 0 = background */
    int panel_text;           /* help_text_id; HELP_TEXT_NONE = swallow without help */
    const char *control_text; /* the control's own text, or descr_click_on_panel */
    int record;               /* help_record_id */
} help_binding;

extern const help_binding help_bindings[];
extern const int help_binding_count;

/* The panel texts (descr_ texts) and the control text of a background. */
extern const char descr_panel_main[];
extern const char descr_panelselector[];
extern const char descr_panel_chanA[];
extern const char descr_panel_chanB[];
extern const char descr_panel_teachtable[];
extern const char descr_panel_recorder[];
extern const char descr_panel_oscillograph[];
extern const char descr_panel_concernall[];
extern const char descr_panel_hidden[];
extern const char descr_panel_linearinfo[];
extern const char descr_panel_connect[];
extern const char descr_help_on_traces[];
extern const char descr_help_on_interface[];
extern const char descr_panel_qdxpara[];
extern const char descr_panel_qdxconfig[];
extern const char descr_click_on_panel[];

/* The text of a panel text id, or "" for HELP_TEXT_NONE and unknown ids.
 * HELP_TEXT_CHANNEL gives the channel A text. */
const char *help_panel_text(int id);
/* The constant record of a record id (std_helpscr_noVisual for unknown). */
const help_screen *help_record(int id);

/* What a right click on a control (0 = background) of a panel shows. */
enum { HELP_PASS = 0, HELP_SHOW = 1, HELP_SWALLOW = 2 };
typedef struct help_answer {
    const char *panel_text;   /* upper text */
    const char *control_text; /* lower text */
    const help_screen *record;
} help_answer;

/* Looks a right click up: HELP_SHOW with the answer filled, HELP_SWALLOW
 * when the click is handled without help, HELP_PASS when the table does
 * not know the control (the answer is then left unchanged). Channel panel
 * rows apply to HELP_PANEL_TAB2 and HELP_PANEL_TAB3; their panel text
 * follows the panel. */
int help_lookup(int panel, int control, help_answer *out);

/* Tooltips: how the text ends. */
enum {
    TIP_NEW_LINE = 0,  /* text, " \n<RIGHT CLICK> for help!" */
    TIP_SAME_LINE = 1, /* text, " <RIGHT CLICK> for help!" */
    TIP_WHOLE = 2      /* the text stands complete */
};
typedef struct help_tooltip {
    int panel;        /* help_panel (never HELP_PANEL_CHAN) */
    int control;      /* control number */
    const char *text; /* text before the ending */
    int ending;       /* TIP_NEW_LINE, TIP_SAME_LINE or TIP_WHOLE */
} help_tooltip;

/* The 150 tooltips the help button installs. */
extern const help_tooltip help_tooltips[];
extern const int help_tooltip_count;
/* Tooltips of controls beyond those 150 (oscillograph window, report and
 * the remaining buttons), in the same style. */
extern const help_tooltip help_extra_tooltips[];
extern const int help_extra_tooltip_count;

/* Builds the full tooltip text into buf (size bytes, always terminated).
 * Returns the length written. */
int help_tooltip_text(const help_tooltip *tip, char *buf, int size);

#endif

/*
 * Names of the panels and controls of the user-interface resource file
 * "UserIF.uir": the resource number of every panel and the number of every
 * control the program addresses, plus the inventory of both (userif.cpp)
 * that the resource file is checked against.
 *
 * Only numbers and names live here; loading and showing panels is the
 * platform's, filling and reading them the owning modules'. The two channel
 * panels are one resource loaded twice, so their controls share the CHAN_*
 * names. Numbers never change once given: add, do not renumber.
 */
#ifndef KORVEX_PANELS_USERIF_H
#define KORVEX_PANELS_USERIF_H

/* File name of the resource file, beside the program. */
#define UIR_FILE_NAME "UserIF.uir"

/* ---- panel resource numbers ---- */
enum {
    RES_GRAPH1 = 1, /* numerics panel: live values, stripchart, small oscillograph graphs (child of mpanel) */
    RES_GRAPH2 = 2, /* help text panel (child of mpanel) */
    RES_GRAPH3 = 3, /* help demonstration panel (child of mpanel) */
    RES_MPANEL = 4, /* main window */
    RES_OSCI1 = 5,  /* separate oscillograph window */
    RES_POPUP1 = 6, /* general message popup */
    RES_POPUP3 = 8, /* statistics report popup */
    RES_TAB1 = 9,   /* connection panel */
    RES_TAB10 = 10, /* hidden settings 2: filters, derivation, previous samples */
    RES_TAB11 = 11, /* hidden settings 3: counter effects */
    RES_TAB12 = 12, /* application parameter panel ("QDX PARAMETER") */
    RES_TAB13 = 13, /* application configuration panel ("QDX CONFIGURATION") */
    RES_TAB14 = 14, /* lock panel ("SOFTWARE LOCKED") */
    RES_CHAN = 15,  /* channel panel, loaded twice: tab2 (channel A) and tab3 (channel B) */
    RES_TAB2 = 15,  /* same resource as RES_CHAN */
    RES_TAB3 = 15,  /* same resource as RES_CHAN */
    RES_TAB4 = 17,  /* teach tables */
    RES_TAB5 = 18,  /* data recorder */
    RES_TAB6 = 19,  /* oscillograph settings */
    RES_TAB7 = 20,  /* general settings and analog output */
    RES_TAB8 = 21,  /* hidden settings 1: dirt accumulation, analog output switch */
    RES_TAB9 = 22   /* linearisation */
};

/* Where the program places the child panels inside mpanel (pixels). */
enum {
    UIR_TAB_TOP = 119,        /* tab1..tab7, tab9, tab12..tab14 */
    UIR_TAB_TOP_HIDDEN = 145, /* tab8, tab10, tab11 */
    UIR_TAB_LEFT = 8,
    UIR_GRAPH_TOP = 63, /* graph1..graph3 */
    UIR_GRAPH_LEFT = 288,
    UIR_MAIN_WIDTH = 790, /* main and oscillograph windows, restored by a double click */
    UIR_MAIN_HEIGHT = 548
};

/* ---- mpanel: main window ---- */
enum {
    MPANEL_STOP = 3,                  /* command: STOP (CC_CBTN_STOP) */
    MPANEL_SELECT_CONNECTION = 4,     /* selector -> tab1; width 63 full view, 258 reduced view */
    MPANEL_SELECT_CHAN_A = 5,         /* selector -> tab2 (full view only) */
    MPANEL_SELECT_TEACH = 6,          /* selector -> tab4 (full view only) */
    MPANEL_SELECT_CHAN_B = 7,         /* selector -> tab3 (full view only) */
    MPANEL_SELECT_HIDDEN1 = 8,        /* selector -> tab8 (extended settings, hidden at start) */
    MPANEL_SELECT_HIDDEN3 = 9,        /* selector -> tab11 (extended settings, hidden at start) */
    MPANEL_SELECT_HIDDEN2 = 10,       /* selector -> tab10 (extended settings, hidden at start) */
    MPANEL_SELECT_QDX_CONFIG = 11,    /* selector -> tab13 (reduced view only) */
    MPANEL_SELECT_QDX_PARAM = 12,     /* selector -> tab12 (reduced view only) */
    MPANEL_SELECT_RECORDER = 13,      /* selector -> tab5 (both views) */
    MPANEL_SELECT_LINEARISATION = 14, /* selector -> tab9 (full view only) */
    MPANEL_SELECT_OSCI = 15,          /* selector -> tab6 (full view only) */
    MPANEL_SELECT_GENERAL = 16,       /* selector -> tab7 (full view only) */
    MPANEL_LOGO_STRIP = 17,           /* decoration: blue logo strip, coloured at start-up */
    MPANEL_TOOLBAR_FRAME = 18,        /* decoration: button bar frame, shown at start-up */
    MPANEL_TARGET_FILE = 19,          /* toggle: storage target local file (CC_MEMORY) */
    MPANEL_SEND = 20,                 /* command: SEND parameters (CC_EXCHANGE) */
    MPANEL_GET = 21,                  /* command: GET parameters (CC_EXCHANGE) */
    MPANEL_VIDEO = 22,                /* command: VIDEO mode (CC_CBTN_VIDEO) */
    MPANEL_RUN = 23,                  /* command: RUN mode (CC_CBTN_RUN) */
    MPANEL_TARGET_RAM = 24,           /* toggle: storage target RAM (CC_MEMORY) */
    MPANEL_HELP = 25,                 /* command: tooltips on/off (CC_CBTN_HELP) */
    MPANEL_TARGET_ROM = 26,           /* toggle: storage target non-volatile memory (CC_MEMORY) */
    MPANEL_VIEW_SWITCH = 27,          /* command: reduced / full panel set (CC_CBTN_EXPERT) */
    MPANEL_BANNER = 28                /* message: publisher's contact text at top 12, left 12 */
};

/* ---- osci1: separate oscillograph window ---- */
enum {
    OSCI1_LOGO_STRIP = 2,     /* decoration: blue logo strip, coloured at start-up */
    OSCI1_TOOLBAR_FRAME = 3,  /* decoration: trace selection frame, shown at start-up */
    OSCI1_ANALOG_GRAPH = 4,   /* graph: both channels, four cursors (CC_CURSOR) */
    OSCI1_DIGITAL_GRAPH = 5,  /* graph: IN0 / IN1 levels of the channel drawn last */
    OSCI1_LEGEND = 6,         /* canvas: legend */
    OSCI1_VWIN_END = 7,       /* numeric display: vertical window end, % of full scale */
    OSCI1_VWIN_START = 8,     /* slider: vertical window start, % of full scale (CC_VSLIDE) */
    OSCI1_HWIN_END = 9,       /* numeric display: horizontal window end, % of the record */
    OSCI1_HWIN_START = 10,    /* slider: horizontal window start, % of the record (CC_HSLIDE) */
    OSCI1_TIME_AXIS_MS = 11,  /* switch: time axis in samples (0) or milliseconds (1) (CC_BINS_SCALEX) */
    OSCI1_CURSOR1_ON = 12,    /* check box: measuring cursor 1 on (CC_CURSOR_EN) */
    OSCI1_CURSOR2_ON = 13,    /* check box: measuring cursor 2 on (CC_CURSOR_EN) */
    OSCI1_CURSOR1_X = 14,     /* numeric display: x of measuring cursor 1 */
    OSCI1_CURSOR1_Y = 15,     /* numeric display: y of measuring cursor 1 */
    OSCI1_CURSOR2_X = 16,     /* numeric display: x of measuring cursor 2 */
    OSCI1_CURSOR2_Y = 17,     /* numeric display: y of measuring cursor 2 */
    OSCI1_DELTA_X = 18,       /* numeric display: x2 - x1 */
    OSCI1_DELTA_Y = 19,       /* numeric display: y2 - y1 */
    OSCI1_BANNER = 20,        /* message: publisher's contact text at top 12, left 12 */
    OSCI1_TRACE_A_RAW = 22,   /* trace check boxes and zoom rings: same numbers as on graph1 */
    OSCI1_TRACE_A_VALUE = 23, /* (CC_TRACE_SELECT) */
    OSCI1_TRACE_A_MINMAX = 24,
    OSCI1_TRACE_A_COUNTER = 25,
    OSCI1_TRACE_A_RESULT = 26,
    OSCI1_TRACE_B_RAW = 27,
    OSCI1_TRACE_B_VALUE = 28,
    OSCI1_TRACE_B_MINMAX = 29,
    OSCI1_TRACE_B_COUNTER = 30,
    OSCI1_TRACE_B_RESULT = 31,
    OSCI1_ZOOM_V = 37,   /* ring: vertical zoom, span in counts */
    OSCI1_ZOOM_H = 38,   /* ring: horizontal zoom, span in samples */
    OSCI1_SAVE_CSV = 39, /* command: save the shown recordings as CSV (CC_CMDB_OSCI_SAVE) */
    OSCI1_SAVE_PNG = 40  /* command: save the analog graph as PNG (CC_CMDB_OSCI_SAVE) */
};

/* Cursors of OSCI1_ANALOG_GRAPH. */
enum {
    OSCI_CURSOR_PRETRIGGER_A = 1,
    OSCI_CURSOR_PRETRIGGER_B = 2,
    OSCI_CURSOR_MEASURE_1 = 3,
    OSCI_CURSOR_MEASURE_2 = 4
};

/* ---- tab1: connection panel ---- */
enum {
    TAB1_TRANSPORT = 2,          /* ring: 0 RS-232, 1 TCP (CC_RING_COMMODE) */
    TAB1_PORT_LIST = 3,          /* string, made a combo at start-up: COM ports (CC_COMB_SELPORT) */
    TAB1_TCP_PORT = 4,           /* string: TCP port number, hidden in the RS-232 view */
    TAB1_CONFIRM = 6,            /* command: confirm the pairing (CC_CMDB_COMACCEPT), dimmed until paired */
    TAB1_CHANGE_BAUD = 7,        /* command: change the unit's baud rate (CC_CMDB_CHANGEBAUD) */
    TAB1_PASSWORD_FRAME = 8,     /* decoration shown with the password field */
    TAB1_BAUD_RATE = 10,         /* ring: baud-rate index 0..4 (9600 .. 115200) */
    TAB1_ADDRESS_LIST = 11,      /* string, made a combo at start-up: server addresses (CC_COMB_IPADDRESS) */
    TAB1_TRY_CONNECT = 12,       /* command: pair (CC_CMDB_TRYCONNECT) */
    TAB1_PASSWORD = 13,          /* string, made a password field at start-up (CC_PWDC_PASSWORD), hidden */
    TAB1_DESCRIPTION = 14,       /* string: description of the connection (CC_TEXT_PANELID) */
    TAB1_DESCRIPTION_FRAME = 15, /* decoration shown with the description field */
    TAB1_LOG = 16,               /* text box: log window (CC_TEXT_CONNECTSTAT) */
    TAB1_HEALTH = 17,            /* text box, read-only: link health line while paired */
    TAB1_HEALTH_TIMER = 18       /* timer, 1 s: refreshes the link health line (CC_TIMER_LINKHEALTH) */
};

/* ---- tab2 / tab3: channel panel (one resource) ---- */
enum {
    CHAN_SOURCE = 2,           /* ring: source "1" = 1, "2" = 0; "OFF" = -1 added on tab3 (CC_RING_CHAN) */
    CHAN_POWER = 3,            /* numeric int: laser power */
    CHAN_TRIGGER_HYST = 4,     /* numeric int: hysteresis of trigger level 1 */
    CHAN_TRIGGER = 5,          /* numeric int: trigger level 1 */
    CHAN_TIMER_ON = 6,         /* switch: delay timer, on -1, off 0 (CC_RING_TIMER) */
    CHAN_TIMER_INTERVAL = 7,   /* numeric int: delay timer interval (CC_RING_TIMER) */
    CHAN_TIMER_COND = 8,       /* ring of conditions: timer start (CC_RING_TIMER) */
    CHAN_COUNTER_COND = 9,     /* ring of conditions: counted event */
    CHAN_NORMALISATION = 10,   /* check box: normalisation on */
    CHAN_OUTPUT_COND = 11,     /* ring of conditions: digital output 0 (A) / 1 (B) */
    CHAN_OUTPUT_MIN_ON = 12,   /* ring, number list: minimal ON hold time of the output */
    CHAN_EVAL_SPAN = 13,       /* ring of spans: evaluation start and stop */
    CHAN_AVERAGING = 14,       /* numeric int: depth of averaging */
    CHAN_EVAL_MODE = 15,       /* ring, number list: evaluation mode 0..21 */
    CHAN_RESET = 16,           /* command: reset the channel (CC_CMDB_RESET) */
    CHAN_EVAL_START_COND = 19, /* ring of conditions: evaluation start (hidden; the span list is used) */
    CHAN_EVAL_STOP_COND = 20,  /* ring of conditions: evaluation stop (hidden; the span list is used) */
    CHAN_TIMER_MODE = 22       /* check box: timer runs without retriggering */
};

/* ---- tab4: teach tables ---- */
enum {
    TAB4_TABLE_A = 2,     /* table 1 x 3: reference, high tolerance, low tolerance of channel A */
    TAB4_TEACH_A = 3,     /* command: teach channel A (CC_CMDB_TEACH) */
    TAB4_EXT_TEACH_A = 4, /* numeric int: external teach mode of channel A (0 = off) */
    TAB4_TABLE_B = 5,     /* table 1 x 3: channel B */
    TAB4_TEACH_B = 6,     /* command: teach channel B (CC_CMDB_TEACH) */
    TAB4_EXT_TEACH_B = 7  /* numeric int: external teach mode of channel B */
};
/* Columns of the teach tables (row 1 holds teach set 0). */
enum { TEACH_COL_REFERENCE = 1, TEACH_COL_HIGH_TOL = 2, TEACH_COL_LOW_TOL = 3 };

/* ---- tab5: data recorder ---- */
enum {
    TAB5_AUTOSEND_COND = 2, /* ring of conditions: autosend condition */
    TAB5_MODE =
        3, /* ring: 0 AUTO LIMITED, 1 AUTO UNLIMITED, 2 MANUAL, 3 AUTOTRIGGERED (CC_EDIT_SELECTRECMODE) */
    TAB5_INTERVAL = 4,     /* numeric int: seconds between two data sets */
    TAB5_COUNT = 5,        /* numeric int: number of data sets (AUTO LIMITED) */
    TAB5_START = 6,        /* command: start recording (CC_CBTN_RUN) */
    TAB5_MANUAL_STORE = 7, /* command: store one data set (CC_CMDB_MANUALREC) */
    TAB5_STOP = 8,         /* command: stop recording (CC_CBTN_STOP) */
    TAB5_PANEL_ID = 9,     /* string display: description of the connection */
    TAB5_SELECT_FILE = 10, /* command: select the record file (CC_CMDB_SELECTFILE) */
    TAB5_SHOW_GRAPH = 11,  /* command: record graph (CC_CMDB_SHOWGRAPH) */
    TAB5_FILE_NAME = 12,   /* string display: record file name */
    TAB5_COUNT_BAR = 17,   /* slider display 0..100: data sets */
    TAB5_COUNT_TEXT = 18,  /* string display: "%i of %i remaining ..." */
    TAB5_TIME_BAR = 19,    /* slider display 0..100: time */
    TAB5_TIME_TEXT = 20    /* string display: remaining / elapsed time and recorder messages */
};

/* ---- tab6: oscillograph settings ---- */
enum {
    TAB6_A_MASTER = 2,      /* command: copy A to B (CC_CBTN_MASTER) */
    TAB6_B_MASTER = 3,      /* command: copy B to A (CC_CBTN_MASTER) */
    TAB6_PRETRIGGER_B = 4,  /* numeric int: pretrigger of B (CC_PRETRIGGER) */
    TAB6_SKIP_B = 5,        /* numeric int: skip count of B (CC_NUMS_TAKESAMPLES) */
    TAB6_PRETRIGGER_A = 6,  /* numeric int: pretrigger of A (CC_PRETRIGGER) */
    TAB6_SKIP_A = 7,        /* numeric int: skip count of A (CC_NUMS_TAKESAMPLES) */
    TAB6_RECORD_COND_B = 8, /* ring of conditions: record condition of B */
    TAB6_RECORD_COND_A = 9, /* ring of conditions: record condition of A */
    TAB6_MODE_A = 12,       /* ring: -1 Off, 0 Auto, 1 Once; label "Trigger = ..." (CC_RING_ONCE) */
    TAB6_MODE_B = 13        /* ring: as TAB6_MODE_A for channel B */
};

/* ---- tab7: general settings and analog output ---- */
enum {
    TAB7_DIRT_OUTPUT = 10,      /* check box: dirt accumulation output (CC_RING_DIRTOUTPUT) */
    TAB7_ANAOUT_SOURCE = 11,    /* ring: analog output source 0..11 (CC_RING_ANALOGOUTMODE) */
    TAB7_NORM_COND = 12,        /* ring of conditions: normalisation condition (CC_RING_NORMCOND1) */
    TAB7_NORM_TIMEBASE = 13,    /* numeric int: normalisation time base, s (CC_NUMS_NORMTIMECONSTANT) */
    TAB7_SCAN_INTERVAL = 14,    /* numeric int: scan interval, us (CC_NUMS_SCANRATE) */
    TAB7_SCAN_MODE = 15,        /* ring: 0 as fast as possible, -1 defined interval (CC_RING_SCANSETTING) */
    TAB7_SAMPLE_FREQ = 16,      /* numeric display: sampling frequency, kHz */
    TAB7_AD_TIME = 17,          /* numeric display: duration of the A/D routine, us */
    TAB7_ANAOUT_TRANSFER = 18,  /* ring: transfer mode, refilled by the program (CC_RING_ANALOGOUTMODE) */
    TAB7_NORM_NOW = 19,         /* command: acquire the norm factor now (CC_CMDB_NORM_NOW) */
    TAB7_TRANSFER_GRAPH = 20,   /* graph: transfer characteristic (CC_GRPH_TRANSFER), transfer window */
    TAB7_XFER_START_INPUT = 21, /* numeric int: start input value (CC_MANU_SCALE), transfer window */
    TAB7_XFER_START_VOLT = 22,  /* numeric real: start voltage (CC_MANU_SCALE), transfer window */
    TAB7_XFER_END_INPUT = 23,   /* numeric int: end input value (CC_MANU_SCALE), transfer window */
    TAB7_XFER_END_VOLT = 24,    /* numeric real: end voltage (CC_MANU_SCALE), transfer window */
    TAB7_XFER_OPEN = 25,        /* command: open the transfer window (CC_CMDB_CLOSE) */
    TAB7_XFER_CLOSE = 26,       /* command: close the transfer window (CC_CMDB_CLOSE), transfer window */
    TAB7_FRAME_SCAN = 30,       /* decoration: frame of the scan settings */
    TAB7_FRAME_NORM = 31,       /* decoration: frame of the normalisation settings */
    TAB7_FRAME_OUTPUTS = 32,    /* decoration: frame of the dirt output */
    TAB7_FRAME_TRANSFER = 33,   /* decoration: frame of the transfer window */
    TAB7_TITLE_SCAN = 34,       /* message: title of the scan settings */
    TAB7_TITLE_NORM = 35,       /* message: title of the normalisation settings */
    TAB7_TITLE_OUTPUTS = 36,    /* message: title of the dirt output */
    TAB7_TITLE_TRANSFER = 37    /* message: title of the transfer window */
};

/* ---- tab8: hidden settings 1 ---- */
enum {
    TAB8_DIRT_TIMEOUT_B = 6, /* numeric int: dirt accumulation mean time, B */
    TAB8_POTENTIOMETER = 7,  /* numeric int: usage of the potentiometer (unit's code) */
    TAB8_ANAOUT_SWITCH =
        8,                 /* ring: external input switching the analog source 0..3 (CC_RING_SWITCH_ANAOUT) */
    TAB8_DIRT_LEVEL_B = 9, /* numeric int: dirt accumulation upper level, B */
    TAB8_DIRT_TIMEOUT_A = 10, /* numeric int: dirt accumulation mean time, A */
    TAB8_DIRT_LEVEL_A = 14    /* numeric int: dirt accumulation upper level, A */
};

/* ---- tab9: linearisation ---- */
enum {
    TAB9_INFO_A = 2,    /* text box: header of channel A's linearisation data */
    TAB9_FILE_A = 3,    /* string display: channel A's file label */
    TAB9_INFO_B = 4,    /* text box: channel B */
    TAB9_FILE_B = 5,    /* string display: channel B's file label */
    TAB9_LIN_ON_B = 10, /* check box: linearisation of channel B on the unit */
    TAB9_LIN_ON_A = 11, /* check box: linearisation of channel A on the unit */
    TAB9_LOAD_A = 13,   /* command: load file A (CC_CMDB_LOAD_LINFILE) */
    TAB9_CLEAR_A = 14,  /* command: clear file A (CC_CMDB_CLEAR_LINFILE) */
    TAB9_LOAD_B = 15,   /* command: load file B (CC_CMDB_LOAD_LINFILE) */
    TAB9_CLEAR_B = 17,  /* command: clear file B (CC_CMDB_CLEAR_LINFILE) */
    TAB9_SEND = 18,     /* command: send tables and texts to the unit (CC_CMDB_SEND_LIN), dimmed */
    TAB9_READ = 19,     /* command: read the stored texts (CC_CMDB_REFRESH_LIN) */
    TAB9_CHECK = 20     /* command: check the files (CC_CMDB_CHECK_LIN) */
};

/* ---- tab10: hidden settings 2 ---- */
enum {
    TAB10_PREV_SAMPLES_B = 5,  /* numeric int: previous samples kept at reset, B */
    TAB10_FILTER_B = 6,        /* ring: IIR filter -1 keep, 0 off, 1..3 presets, B */
    TAB10_PREV_SAMPLES_A = 8,  /* numeric int: previous samples kept at reset, A */
    TAB10_FILTER_A = 10,       /* ring: IIR filter, A */
    TAB10_USE_FILTERED_B = 11, /* check box: use the filtered value, B */
    TAB10_DERIVATION_B = 12,   /* check box: use the derivation value, B */
    TAB10_DERIVATION_A = 13,   /* check box: use the derivation value, A */
    TAB10_USE_FILTERED_A = 14  /* check box: use the filtered value, A */
};

/* ---- tab11: hidden settings 3 ---- */
enum {
    TAB11_COUNTER_EFFECT_B = 7, /* numeric int: effect of the B counter on the A counter */
    TAB11_COUNTER_EFFECT_A = 8  /* numeric int: effect of the A counter on the B counter */
};

/* ---- tab12: application parameters ---- */
enum {
    TAB12_TEACH = 2,         /* command: teach both channels (CC_CMDB_TEACH) */
    TAB12_REFERENCE = 3,     /* numeric int: reference, digits */
    TAB12_HIGH_TOL_B = 4,    /* numeric int: high tolerance of B, digits */
    TAB12_LOW_TOL_B = 5,     /* numeric int: low tolerance of B, digits */
    TAB12_HIGH_TOL_A = 6,    /* numeric int: high tolerance of A, digits */
    TAB12_LOW_TOL_A = 7,     /* numeric int: low tolerance of A, digits */
    TAB12_POWER_A = 10,      /* numeric int: laser power */
    TAB12_SELECTION = 11,    /* numeric int: application selection 0..7 */
    TAB12_OUTPUT_MIN_ON = 12 /* ring, number list: minimal ON hold time of outputs 0 and 1 */
};

/* ---- tab13: application configuration ---- */
enum {
    TAB13_LOCK = 2,          /* command: lock the screen (CC_CMDB_LOCK_UNLOCK) */
    TAB13_PRINT_REPORT = 3,  /* command: statistics report (CC_CMDB_PRINT_REPORT) */
    TAB13_SCALED_OUTPUT = 4, /* switch: scaled output (CC_BINS_RUNSCALED) */
    TAB13_SCALE = 5,         /* numeric real: scale, mm (CC_NUMR_MANUSCALE) */
    TAB13_PERCENTAGE = 6,    /* numeric real: percentage (CC_CMDB_DOSOMETHING) */
    TAB13_SCALE_LIST =
        7, /* ring, real values: 0 no scale, 1 "MANUAL SET", sensors appended (CC_RING_SELECTSCALE) */
    TAB13_RESET = 13,           /* command: reset channels A and B (CC_CMDB_RESET) */
    TAB13_NORM_NOW = 14,        /* command: acquire the norm factor now (CC_CMDB_NORM_NOW) */
    TAB13_PASSWORD_REPEAT = 15, /* string, made a password field at start-up: repetition */
    TAB13_PASSWORD_NEW = 16,    /* string, made a password field at start-up: new password */
    TAB13_VERIFY_SENDS = 17,    /* checkbox: read a sent block back and compare (CC_CHKB_VERIFY) */
    TAB13_COMPARE_FIRST = 18,   /* ring, COMPARE_* sources: first set of a comparison */
    TAB13_COMPARE_SECOND = 19,  /* ring, COMPARE_* sources: second set of a comparison */
    TAB13_COMPARE = 20          /* command: compare the two sets (CC_CMDB_COMPARE) */
};

/* ---- tab14: lock panel ---- */
enum {
    TAB14_MESSAGE = 2, /* message: "SOFTWARE LOCKED" */
    TAB14_UNLOCK = 3,  /* command: unlock (CC_CMDB_LOCK_UNLOCK) */
    TAB14_PASSWORD = 5 /* string, made a password field at start-up */
};

/* ---- graph1: numerics panel ---- */
enum {
    GRAPH1_RAW_B = 3, /* numeric displays of channel B (CC_NUMERICS_HELP) */
    GRAPH1_MAX_RAW_B = 4,
    GRAPH1_VAL_B = 5, /* normalised value; shares its place with FILTERED / DERIVATED */
    GRAPH1_MIN_VAL_B = 6,
    GRAPH1_MAX_VAL_B = 7,
    GRAPH1_FILTERED_B = 8,  /* hidden unless the filtered value is in use */
    GRAPH1_DERIVATED_B = 9, /* hidden unless the derivation value is in use */
    GRAPH1_SMOOTHED_B = 10,
    GRAPH1_COUNTER_B = 11,
    GRAPH1_RAW_A = 12, /* numeric displays of channel A (CC_NUMERICS_HELP) */
    GRAPH1_MAX_RAW_A = 13,
    GRAPH1_VAL_A = 14,
    GRAPH1_MIN_VAL_A = 15,
    GRAPH1_MAX_VAL_A = 16,
    GRAPH1_FILTERED_A = 17,
    GRAPH1_DERIVATED_A = 18,
    GRAPH1_SMOOTHED_A = 19,
    GRAPH1_COUNTER_A = 20,
    GRAPH1_RESULT_A = 21,    /* real */
    GRAPH1_TRACE_A_RAW = 22, /* check boxes: trace selection (CC_TRACE_SELECT) */
    GRAPH1_TRACE_A_VALUE = 23,
    GRAPH1_TRACE_A_MINMAX = 24,
    GRAPH1_TRACE_A_COUNTER = 25,
    GRAPH1_TRACE_A_RESULT = 26,
    GRAPH1_TRACE_B_RAW = 27,
    GRAPH1_TRACE_B_VALUE = 28,
    GRAPH1_TRACE_B_MINMAX = 29,
    GRAPH1_TRACE_B_COUNTER = 30,
    GRAPH1_TRACE_B_RESULT = 31,
    GRAPH1_RESULT_B = 32,   /* real */
    GRAPH1_STRIPCHART = 33, /* stripchart, 24 traces (CC_STRIPCHART) */
    GRAPH1_PROGRESS = 34,   /* slider display 0..100: activity, resting 100 */
    GRAPH1_PROGRESS_2 = 35, /* slider display 0..100: second indicator, resting 0 */
    GRAPH1_STATUS = 36,     /* string display: status line */
    GRAPH1_ZOOM_V = 37,     /* ring: vertical zoom (CC_TRACE_SELECT) */
    GRAPH1_ZOOM_H = 38,     /* ring: horizontal zoom (CC_TRACE_SELECT) */
    GRAPH1_LED_IN0 = 39,    /* LEDs: digital inputs and outputs (CC_CONTROLER_IF) */
    GRAPH1_LED_IN1 = 40,
    GRAPH1_LED_OUT0 = 41,     /* output 0 / output A */
    GRAPH1_LED_OUT1 = 42,     /* output 1 / output B */
    GRAPH1_LED_OUT2 = 43,     /* output 2 / dirt accumulation output */
    GRAPH1_ANAOUT_LEVEL = 44, /* numeric display: analog output level (CC_CONTROLER_IF) */
    GRAPH1_OSCI_A = 45,    /* graph: channel A oscillograph / linearisation screen (CC_OSCILLOGPH), hidden */
    GRAPH1_SHOW_OSCI = 46, /* command: open the oscillograph window (CC_CMDB_ACVIDEO) */
    GRAPH1_OSCI_B = 47     /* graph: channel B oscillograph / linearisation screen (CC_OSCILLOGPH), hidden */
};

/* ---- graph2: help text panel ---- */
enum {
    GRAPH2_PANEL_TEXT = 2,   /* text box: panel description */
    GRAPH2_CONTROL_TEXT = 3, /* text box: control description */
    GRAPH2_TO_DEMO = 4,      /* command: show the demonstration (CC_CMDB_HELP_SWICH) */
    GRAPH2_TO_DEMO_2 = 5,    /* command: show the demonstration (CC_CMDB_HELP_SWICH) */
    GRAPH2_CLOSE = 6         /* command: close the help (CC_CMDB_HELP_CLOSE); active when shown */
};

/* ---- graph3: help demonstration panel ---- */
enum {
    GRAPH3_CLOSE = 3,     /* command: close the help (CC_CMDB_HELP_CLOSE) */
    GRAPH3_TO_TEXT = 4,   /* command: back to the help text (CC_CMDB_HELP_SWICH) */
    GRAPH3_TO_TEXT_2 = 5, /* command: back to the help text (CC_CMDB_HELP_SWICH) */
    GRAPH3_RUN_PAUSE = 6, /* command: pause / run the upper chart (CC_CBTN_RUNSTOP, left click) */
    GRAPH3_VALUE_1 = 7,   /* numeric displays 1..8: GRAPH3_VALUE_1 + i - 1 */
    GRAPH3_VALUE_2 = 8,
    GRAPH3_VALUE_3 = 9,
    GRAPH3_VALUE_4 = 10,
    GRAPH3_VALUE_5 = 11,
    GRAPH3_VALUE_6 = 12,
    GRAPH3_VALUE_7 = 13,
    GRAPH3_VALUE_8 = 14,
    GRAPH3_TIMER = 15,       /* timer: demonstration tick (CC_ANI_TIMER) */
    GRAPH3_UPPER_CHART = 17, /* stripchart: upper demonstration chart, carries the pause flag */
    GRAPH3_LOWER_CHART = 18  /* stripchart: lower demonstration chart */
};

/* ---- popup1: general message popup ---- */
enum {
    POPUP1_TEXT = 2, /* message: the text */
    POPUP1_OK = 3    /* command: close (CC_POPUP1) */
};

/* ---- popup3: statistics report ---- */
enum {
    POPUP3_HISTOGRAM = 2,     /* graph: frequency of occurrence */
    POPUP3_STAT_CANVAS = 3,   /* canvas: label column of the statistics, 16 rows of 20 px */
    POPUP3_COLOUR = 4,        /* switch: colour 1 / grey 0 */
    POPUP3_PRINT = 5,         /* command: print (CC_CMDB_REPORT) */
    POPUP3_REFRESH = 6,       /* command: rebuild with the colour switch (CC_CMDB_REPORT) */
    POPUP3_CLOSE = 7,         /* command: close (CC_CMDB_REPORT) */
    POPUP3_SCALE_NAME = 10,   /* string displays, one per canvas row from the top: */
    POPUP3_UNIT_VERSION = 11, /*   control unit version */
    POPUP3_DATE_TIME = 12,    /*   "date; time" */
    POPUP3_REFERENCE = 13,
    POPUP3_PERCENTAGE = 14,
    POPUP3_WIN2_LOW = 15,
    POPUP3_WIN2_HIGH = 16,
    POPUP3_WIN1_LOW = 17,
    POPUP3_WIN1_HIGH = 18,
    POPUP3_MEAN = 19,
    POPUP3_STD_DEV = 20,
    POPUP3_TOTAL = 21,
    POPUP3_INSIDE_WIN2 = 22,
    POPUP3_OUTSIDE_WIN2 = 23,
    POPUP3_INSIDE_WIN1 = 24, /* string displays below the others: first window counts */
    POPUP3_OUTSIDE_WIN1 = 25,
    POPUP3_SAVE_PDF = 26,    /* command: save the report as PDF (CC_CMDB_REPORT) */
    POPUP3_SAVE_PNG = 27,    /* command: save the chart as PNG (CC_CMDB_REPORT) */
    POPUP3_READ_WARNING = 28 /* message beside the title, shown while the last read failed */
};

/* ---- inventory ---- */

/* One panel of the resource file. */
struct uir_panel_ref {
    int resource;         // resource number (RES_*)
    const char *name;     // the panel's Name in the resource file
    const char *callback; // the panel's own callback, or null
};

/* One control the program addresses. */
struct uir_control_ref {
    int resource;         // resource number of its panel (RES_*)
    int control;          // control number (<PANEL>_*)
    int kind;             // UI_KIND_* the program expects
    const char *role;     // what it is for, in a few words
    const char *callback; // callback named in the resource file, or null
};

extern const uir_panel_ref uir_panels[];
extern const int uir_panel_count;
extern const uir_control_ref uir_inventory[];
extern const int uir_inventory_count;

/* Controls of tab7 hidden while the analog output transfer window is open
 * and shown again when it closes; the window's own controls are the other
 * way round. */
extern const int tab7_settings_controls[];
extern const int tab7_settings_control_count;
extern const int tab7_transfer_controls[];
extern const int tab7_transfer_control_count;

#endif

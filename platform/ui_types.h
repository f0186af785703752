/*
 * Result codes and control kinds shared by the user-interface operations.
 * Plain constants only.
 */
#ifndef KORVEX_PLATFORM_UI_TYPES_H
#define KORVEX_PLATFORM_UI_TYPES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the user-interface operations: 0 success, negative failure. */
enum {
    UI_OK = 0,
    UI_ERR_PANEL = -1,             /* no panel with that handle */
    UI_ERR_CONTROL = -2,           /* no control with that number on the panel */
    UI_ERR_KIND = -3,              /* operation does not fit the control's kind or data type */
    UI_ERR_INDEX = -4,             /* list index, table cell, cursor or plot out of range */
    UI_ERR_RESOURCE = -5,          /* resource file missing, unreadable or damaged */
    UI_ERR_NO_RESOURCE_PANEL = -6, /* the resource file has no panel with that number */
    UI_ERR_ARGUMENT = -7,          /* a required argument is missing or invalid */
    UI_ERR_NOT_FOUND = -8,         /* a searched list entry does not exist */
    UI_ERR_NO_ACTIVE_CONTROL = -9, /* no control has the input focus */
    UI_ERR_NO_APPLICATION = -10,   /* ui_init() has not run */
    UI_ERR_FILE = -11              /* a file could not be written */
};

/* Control kinds of the resource file ("Kind" key in brackets). */
enum {
    UI_KIND_NONE = 0,
    UI_KIND_NUMERIC,    /* "numeric": integer or real number, editable or display */
    UI_KIND_STRING,     /* "string": one line of text, editable or display */
    UI_KIND_TEXTBOX,    /* "textbox": several lines with scrolling */
    UI_KIND_RING,       /* "ring": drop-down choice of labelled values */
    UI_KIND_LISTBOX,    /* "listbox": visible list of labelled values */
    UI_KIND_COMBO,      /* "combo": editable text with a list (made from a string) */
    UI_KIND_TABLE,      /* "table": grid of numeric or text cells */
    UI_KIND_SWITCH,     /* "switch": binary switch with an on and an off value */
    UI_KIND_CHECKBOX,   /* "checkbox": check box, value 1 or 0 */
    UI_KIND_LED,        /* "led": indicator lamp, value 1 or 0 */
    UI_KIND_COMMAND,    /* "command": push button */
    UI_KIND_TOGGLE,     /* "toggle": button that stays pressed, value 1 or 0 */
    UI_KIND_PASSWORD,   /* "password": masked text entry (made from a string) */
    UI_KIND_MESSAGE,    /* "message": static text */
    UI_KIND_DECORATION, /* "decoration": frame or box without a value */
    UI_KIND_GRAPH,      /* "graph": x-y graph with plots and cursors */
    UI_KIND_STRIPCHART, /* "stripchart": scrolling chart of traces */
    UI_KIND_CANVAS,     /* "canvas": drawing surface */
    UI_KIND_TIMER,      /* "timer": periodic tick, no widget */
    UI_KIND_SLIDER      /* "slider": horizontal or vertical slider, integer or real */
};

/* Data types of valued controls and list entries ("Type" key). */
enum { UI_TYPE_INT = 0, UI_TYPE_DOUBLE = 1, UI_TYPE_STRING = 2 };

#ifdef __cplusplus
}
#endif

#endif

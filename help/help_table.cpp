/*
 * Look-ups over the help tables (see help_table.h): the panel text of an
 * id, the constant record of a demonstration, the binding row of a right
 * click and the full text of a tooltip. Pure; the tables themselves are in
 * help_texts.cpp.
 */
#include "help/help_table.h"

#include <cstdio>

// HELP_TEXT_CHAN_A and HELP_TEXT_CHANNEL give the same text; help_lookup resolves
// HELP_TEXT_CHANNEL to A or B before it calls this, so the shared case matters only to direct
// callers. HELP_TEXT_NONE and unknown ids fall to "".
const char *help_panel_text(int id) {
    switch (id) {
    case HELP_TEXT_MAIN:
        return descr_panel_main;
    case HELP_TEXT_PANELSELECTOR:
        return descr_panelselector;
    case HELP_TEXT_CHAN_A:
    case HELP_TEXT_CHANNEL:
        return descr_panel_chanA;
    case HELP_TEXT_CHAN_B:
        return descr_panel_chanB;
    case HELP_TEXT_TEACHTABLE:
        return descr_panel_teachtable;
    case HELP_TEXT_RECORDER:
        return descr_panel_recorder;
    case HELP_TEXT_OSCILLOGRAPH:
        return descr_panel_oscillograph;
    case HELP_TEXT_CONCERNALL:
        return descr_panel_concernall;
    case HELP_TEXT_HIDDEN:
        return descr_panel_hidden;
    case HELP_TEXT_LINEARINFO:
        return descr_panel_linearinfo;
    case HELP_TEXT_CONNECT:
        return descr_panel_connect;
    case HELP_TEXT_TRACES:
        return descr_help_on_traces;
    case HELP_TEXT_INTERFACE:
        return descr_help_on_interface;
    case HELP_TEXT_QDX_PARAM:
        return descr_panel_qdxpara;
    case HELP_TEXT_QDX_CONFIG:
        return descr_panel_qdxconfig;
    default:
        return "";
    }
}

// Never returns null: HELP_RECORD_NONE and any unknown id get std_helpscr_noVisual.
const help_screen *help_record(int id) {
    switch (id) {
    case HELP_RECORD_RAW_NORM:
        return &helpscr_RAW_NORM;
    case HELP_RECORD_MIN_MAX:
        return &helpscr_MIN_MAX;
    case HELP_RECORD_TRIGG_COUNT:
        return &helpscr_TRIGG_COUNT;
    default:
        return &std_helpscr_noVisual;
    }
}

// Linear scan that returns the first match, so a later duplicate of a panel/control pair is never
// reached.
static const help_binding *find_row(int panel, int control) {
    for (int i = 0; i < help_binding_count; i++)
        if (help_bindings[i].panel == panel && help_bindings[i].control == control) return &help_bindings[i];
    return nullptr;
}

// The exact panel row is searched first, so the TAB2 and TAB3 background rows win over the shared
// channel rows. A HELP_TEXT_NONE row swallows the click before out is looked at, and a null out
// still gets HELP_SHOW but nothing is filled.
int help_lookup(int panel, int control, help_answer *out) {
    const help_binding *row = find_row(panel, control);
    bool channel = panel == HELP_PANEL_TAB2 || panel == HELP_PANEL_TAB3;
    if (!row && channel) row = find_row(HELP_PANEL_CHAN, control);
    if (!row) return HELP_PASS;
    if (row->panel_text == HELP_TEXT_NONE) return HELP_SWALLOW;
    if (!out) return HELP_SHOW;
    int text = row->panel_text;
    // Example: a row for CHAN_POWER found for HELP_PANEL_TAB3 gives the channel B text; the same
    // row for TAB2 gives channel A.
    if (text == HELP_TEXT_CHANNEL) text = panel == HELP_PANEL_TAB3 ? HELP_TEXT_CHAN_B : HELP_TEXT_CHAN_A;
    out->panel_text = help_panel_text(text);
    // Rows whose control text is null fall back to the background text.
    out->control_text = row->control_text ? row->control_text : descr_click_on_panel;
    out->record = help_record(row->record);
    return HELP_SHOW;
}

// Any ending other than the two named ones, TIP_WHOLE included, adds no suffix.
int help_tooltip_text(const help_tooltip *tip, char *buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = '\0';
    if (!tip || !tip->text) return 0;
    const char *ending = tip->ending == TIP_NEW_LINE    ? " \n<RIGHT CLICK> for help!"
                         : tip->ending == TIP_SAME_LINE ? " <RIGHT CLICK> for help!"
                                                        : "";
    int n = std::snprintf(buf, (size_t)size, "%s%s", tip->text, ending);
    // A negative snprintf result gives 0. A cut text reports the length actually stored; for
    // example size 10 returns 9 whatever the full length.
    return n < 0 ? 0 : (n >= size ? size - 1 : n);
}

/*
 * Tooltips on and off (see tooltips.h): the tooltip tables of help_table
 * applied to the loaded panels through the platform's tooltip facility.
 */
#include "help/tooltips.h"

#include "help/help_table.h"
#include "help/user_help.h"
#include "platform/ui.h"

namespace {

void apply(const help_tooltip *tips, int count, bool on) {
    char text[512];
    for (int i = 0; i < count; i++) {
        int panel = help_panel_handle(tips[i].panel);
        if (panel <= 0) continue;
        if (on)
            help_tooltip_text(&tips[i], text, sizeof text);
        else
            text[0] = '\0';
        ui_set_tooltip(panel, tips[i].control, text);
    }
}

} // namespace

void init_tooltips(void) {
    apply(help_tooltips, help_tooltip_count, true);
    apply(help_extra_tooltips, help_extra_tooltip_count, true);
}

void quit_tooltips(void) {
    apply(help_tooltips, help_tooltip_count, false);
    apply(help_extra_tooltips, help_extra_tooltip_count, false);
}

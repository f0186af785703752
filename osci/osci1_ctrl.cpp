/*
 * The separate oscillograph window: shared time-axis state and the legend.
 * Recordings, cursors and the window sliders join this file with the
 * oscillograph work; until then deleting a drawing and applying the window
 * leave the graphs as they are.
 */
#include "osci/osci1_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"

int osci_mode = 0;
double osci_gain = 1.0;

void print_osci1_legend(void) {
    static const struct {
        const char *label;
        int rgb;
    } lines[] = {{"IN0", 0x00FFFF}, {"IN1", 0xFF00FF}, {"CHAN A", 0x0000FF}, {"CHAN B", 0x00FF00}};
    ui_canvas_clear(osci1, OSCI1_LEGEND, 0xFFFFFF);
    for (int i = 0; i < 4; i++) {
        int y = 10 + 16 * i;
        ui_canvas_line(osci1, OSCI1_LEGEND, 8, y + 6, 32, y + 6, lines[i].rgb, 3);
        ui_canvas_text(osci1, OSCI1_LEGEND, y, 40, lines[i].label, 0x000000, 0);
    }
    // Pretrigger cursors: a vertical mark with " PRE-" over "TRIG A/B".
    ui_canvas_line(osci1, OSCI1_LEGEND, 14, 76, 14, 104, 0x0000FF, 2);
    ui_canvas_text(osci1, OSCI1_LEGEND, 76, 18, " PRE-", 0x0000FF, 0);
    ui_canvas_text(osci1, OSCI1_LEGEND, 90, 18, "TRIG A", 0x0000FF, 0);
    ui_canvas_line(osci1, OSCI1_LEGEND, 70, 76, 70, 104, 0x00FF00, 2);
    ui_canvas_text(osci1, OSCI1_LEGEND, 76, 74, " PRE-", 0x00A000, 0);
    ui_canvas_text(osci1, OSCI1_LEGEND, 90, 74, "TRIG B", 0x00A000, 0);
}

void osci_delete_channel_drawing(int) {}
void osci_apply_window(void) {}

/*
 * The linearisation panel: loading and clearing a channel's linearisation
 * file, checking both channels into tables, sending tables and info texts
 * to the unit in nine parts and reading the stored texts back, the graph
 * setup on the numerics panel, and the sensor list of the application
 * configuration panel. The tables and file arithmetic are linear_data's.
 */
#ifndef KORVEX_LINEARISATION_TAB9_CTRL_H
#define KORVEX_LINEARISATION_TAB9_CTRL_H

#include <cstdint>

/* Fills table (length entries, 0..full) from the linearisation file at path
 * with `lines` data lines. Returns 1, or 0 on any failure; only a file that
 * cannot be opened shows a message ("Error" / "Could not open file").
 * reason, when given, receives the lin_result (LIN_OK on success). */
int get_linear_data(const char *path, int lines, int full, int16_t *table, int length, int *reason = nullptr);

/* Fills table with the standard transfer curve. Returns 1. */
int get_default_linear_data(int full, int16_t *table, int length);

/* Channel 0 (A) or 1 (B). With a path: the file's header into the info box,
 * its name into the file label and, when x and y are given, its curve
 * (1024 entries each; points not in the file stay 0). Returns 1, or 0 when
 * the file does not exist (nothing changed) or cannot be opened ("Could
 * not open specified file!" in the info box). Without a path: the
 * standard-curve state (and the ideal line in x, y). *points, when given,
 * receives the number of curve points filled. */
int update_linear_info(const char *path, int channel, int16_t *x, int16_t *y, int *points = nullptr);

/* Graph setup of the linearisation view: both analog data screens visible
 * with 0..4096 on x and left y, stripchart hidden, send button dimmed. */
void prep_for_linear_curve(void);

/* Replaces the info box of channel 0 (A) or 1 (B) by text (line feeds
 * separate lines), sets its background to white and the file label to
 * "<data from flash memory>". Returns 1, or 0 when text is null. */
int refresh_linear_info(int channel, const char *text);

/* Fills a list (panel, control) from the sensor list file: one entry per
 * section, labelled with the section name, valued with its "Aperture Width".
 * keep 0 empties the list first, otherwise appends. Returns 0, or -1 when
 * the panel or control is 0, the file cannot be read, or a section has no
 * valid "Aperture Width" (the entries inserted before it stay). */
int fill_KORVEX_sensorlist_from_file(const char *path, int panel, int control, int keep);

int CC_TAB9(int panel, int control, int event, int data1, int data2);
int CC_CMDB_LOAD_LINFILE(int panel, int control, int event, int data1, int data2);
int CC_CMDB_CLEAR_LINFILE(int panel, int control, int event, int data1, int data2);
int CC_CMDB_CHECK_LIN(int panel, int control, int event, int data1, int data2);
int CC_CMDB_SEND_LIN(int panel, int control, int event, int data1, int data2);
int CC_CMDB_REFRESH_LIN(int panel, int control, int event, int data1, int data2);

/* Registers the callbacks above under their resource-file names. */
void register_tab9_callbacks(void);

#endif

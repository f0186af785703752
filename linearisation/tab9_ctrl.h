/*
 * The linearisation panel: the info boxes and file labels of the two
 * channels, and the sensor list of the application configuration panel.
 */
#ifndef KORVEX_LINEARISATION_TAB9_CTRL_H
#define KORVEX_LINEARISATION_TAB9_CTRL_H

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

#endif

/*
 * The check of the loaded resource file against the program's inventory
 * (panels/userif.h): every control the program addresses must be there
 * with the kind it expects, and every callback the file names must be one
 * the program knows. A file that fails it stops the start, so that no
 * later step works on a control that is not there (a save at exit that
 * silently drops a list, a button that does nothing).
 */
#ifndef KORVEX_APP_RESOURCE_CHECK_H
#define KORVEX_APP_RESOURCE_CHECK_H

/* Checks a panel just loaded from the file at path (resource number,
 * handle), before the start-up changes any of its controls: every control
 * of the inventory on that panel must be there with the kind it expects.
 * Returns 0; or -1 with the fault in problem (at most size - 1
 * characters): the file, the panel and the control with what is wrong. */
int check_panel_controls(const char *path, int resource, int panel, char *problem, int size);

/* Checks that every callback the file at path names is one the program
 * knows: registered, or named in the inventory. Returns 0 (also for a file that cannot be read: loading it
 * reports that); or -1 with the file, the section and the name in problem. */
int check_callback_names(const char *path, char *problem, int size);

/* The panel's name in the resource file, or "?" for an unknown number. */
const char *uir_panel_name(int resource);

/* Tells the user that the resource file cannot be used: problem on stderr
 * and in a message box (when the platform can show one). */
void report_resource_problem(const char *problem);

#endif

/*
 * Tooltips of the controls, switched on and off as a whole by the main
 * panel's help button. The texts are help/help_table's tooltip tables.
 */
#ifndef KORVEX_HELP_TOOLTIPS_H
#define KORVEX_HELP_TOOLTIPS_H

/* Sets the tooltip of every control of the tooltip tables. Controls of
 * panels not loaded are skipped. */
void init_tooltips(void);
/* Clears the same controls' tooltips again. */
void quit_tooltips(void);

#endif

/*
 * The analog output's transfer characteristic window on the general
 * settings panel.
 */
#ifndef KORVEX_ANAOUT_TAB8_CTRL_H
#define KORVEX_ANAOUT_TAB8_CTRL_H

/* Opens (display 1) or closes (display 0) the transfer characteristic
 * window of the general settings panel. */
void set_anaout_transfer(int display);

#endif

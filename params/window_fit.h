/*
 * Fitting a window's stored place and size to the screens: a settings file
 * may hold sizes from a larger screen, from another machine or from damage,
 * and a window bigger than every screen, or placed beyond them, can be
 * neither seen nor grabbed. Pure arithmetic; the screen area comes from the
 * caller.
 */
#ifndef KORVEX_PARAMS_WINDOW_FIT_H
#define KORVEX_PARAMS_WINDOW_FIT_H

/* A rectangle on the desktop, pixels. */
struct window_box {
    int left;   // x of the left edge, pixels
    int top;    // y of the top edge, pixels
    int width;  // pixels, at least 1 in a usable box
    int height; // pixels, at least 1 in a usable box
};

/* Limits box to area: width and height to 1 .. the area's, then the place
 * so that the whole window lies inside the area. An area without size
 * leaves box as it is. Returns 1 when something had to change, else 0. */
int window_fit(window_box *box, const window_box *area);

#endif

/*
 * The names of the panels and controls of the resource file live in
 * panels/userif.h; this header is kept for the application shell and for
 * code written against the old place.
 */
#ifndef KORVEX_APP_USERIF_FORWARD_H
#define KORVEX_APP_USERIF_FORWARD_H

#include "panels/userif.h"

#endif

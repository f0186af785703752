/*
 * Kept so that code written against the old place still builds: the
 * functions live in link/rs232.h, which needs no Qt.
 */
#ifndef KORVEX_PLATFORM_RS232_H
#define KORVEX_PLATFORM_RS232_H

#include "link/rs232.h"

#endif

/*
 * Kept so that code written against the old place still builds: the
 * functions live in link/tcp.h, which needs no Qt.
 */
#ifndef KORVEX_PLATFORM_TCP_H
#define KORVEX_PLATFORM_TCP_H

#include "link/tcp.h"

#endif

/*
 * Kept so that code written against the old place still builds: the
 * functions live in support/sys.h, which needs no Qt.
 */
#ifndef KORVEX_PLATFORM_SYS_H
#define KORVEX_PLATFORM_SYS_H

#include "support/sys.h"

#endif

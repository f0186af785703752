/*
 * The user-interface operations in one include: panels and controls, lists,
 * graphs and stripcharts, popups, events and timers. Files and time are in
 * sys.h, the serial port and the TCP client in their own headers.
 *
 * No Qt type crosses these headers.
 */
#ifndef KORVEX_PLATFORM_UI_H
#define KORVEX_PLATFORM_UI_H

#include "ui_types.h"
#include "ui_event.h"
#include "ui_panel.h"
#include "ui_list.h"
#include "ui_graph.h"
#include "ui_popup.h"

#endif

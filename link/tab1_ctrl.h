/*
 * The connection panel: transport choice, the port and address lists with
 * their most-recently-used order, pairing with a unit (orders 5 and 7 and
 * the version check), confirming it (limits, parameters and linearisation
 * information), the baud-rate change, the connection description and the
 * log window. Opening and closing the transport is serial_com's; frames and
 * result codes are the exchange's.
 */
#ifndef KORVEX_LINK_TAB1_CTRL_H
#define KORVEX_LINK_TAB1_CTRL_H

#include "link/connection_settings.h"

/* The trigger word that opens the hidden password field. */
#define TAB1_TRIGGER_WORD "marigold"

/* Shows the RS-232 view (port list and baud-rate ring; tcp 0) or the TCP
 * view (address list and TCP port field; tcp 1). */
void show_transport_view(int tcp);

/* The version tag of an identification text: the five characters from the
 * first capital V that is followed by a digit ("V2.00"). Returns 1 and
 * copies the tag (6 bytes with the terminator), or 0 when there is none. */
int version_tag(const char *text, char tag[6]);

/* Moves text to the top of a most-recently-used list (a combo box): deletes
 * an equal entry, inserts it at index 0, selects it, keeps at most
 * TAB1_LIST_MAX entries. */
void mru_insert(int panel, int control, const char *text);

/* Pairing, confirmation and baud-rate change, as the buttons run them. */
void pair_with_unit(void);
void confirm_unit(void);
void change_baud_rate(void);

int CC_TAB1(int panel, int control, int event, int data1, int data2);
int CC_RING_COMMODE(int panel, int control, int event, int data1, int data2);
int CC_COMB_SELPORT(int panel, int control, int event, int data1, int data2);
int CC_COMB_IPADDRESS(int panel, int control, int event, int data1, int data2);
int CC_CMDB_TRYCONNECT(int panel, int control, int event, int data1, int data2);
int CC_CMDB_COMACCEPT(int panel, int control, int event, int data1, int data2);
int CC_CMDB_CHANGEBAUD(int panel, int control, int event, int data1, int data2);
int CC_TEXT_PANELID(int panel, int control, int event, int data1, int data2);
int CC_TEXT_CONNECTSTAT(int panel, int control, int event, int data1, int data2);

/* Puts the connection panel's callbacks into the platform's registry. */
void register_tab1_callbacks(void);

#endif

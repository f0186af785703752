/*
 * The connection settings the link layer owns for the panels above it and
 * for the scope settings file: the connection description with the window
 * titles it sets, the limits of the port and address lists, and the parsing
 * of a typed COM port or number. The connection panel (tab1_ctrl) and the
 * scope settings file (params/scope_para) both reach them here, so neither
 * needs the other.
 */
#ifndef KORVEX_LINK_CONNECTION_SETTINGS_H
#define KORVEX_LINK_CONNECTION_SETTINGS_H

/* Description of the connection, shown in the window titles. */
extern char panel_id[64];

/* Longest entries of the two lists. */
enum { TAB1_PORT_NAME_MAX = 63, TAB1_ADDRESS_MAX = 63, TAB1_LIST_MAX = 8 };

/* A decimal number with blanks around it and nothing else: stores it and
 * returns 1, else returns 0 and leaves value unchanged. */
int parse_decimal_text(const char *text, long *value);

/* Parses a typed COM port: a plain number, "COM" or "com" followed by a
 * number, blanks around allowed. Returns the number 0..255, or -1 when the
 * text is none of these forms or the number is out of range. */
int parse_com_port(const char *text);

/* Parses a serial port as typed or chosen from the port list: a COM port
 * as parse_com_port takes it, or a device given by its absolute path
 * ("/dev/ttyUSB0", at most TAB1_PORT_NAME_MAX characters) or by its name in /dev ("ttyUSB0", starting with a
 * letter, of letters, digits, '_' and '-'; a name starting with "COM" in
 * any case counts as a COM port). What follows " (" or " - " is the list's
 * description and is ignored ("COM1 (ttyS0)", "ttyUSB0 - FT232R USB UART").
 * Returns the COM number 0..255 or the device's port number (from
 * RS232_DEVICE_PORT_FIRST up, rs232.h), or -1. */
int parse_serial_port(const char *text);

/* The name a serial port is listed and stored by: "COM<n>", or the device
 * path. Writes it into buf (size bytes, always terminated). */
void serial_port_name(int port, char *buf, int size);

/* Sets the main and oscillograph window titles from the description and
 * shows it on the recorder panel. */
void apply_panel_id(const char *text);

#endif

/*
 * The serial port list of the connection panel: the ports used most
 * recently (as "COM<n>" or a device path, kept in the scope settings file)
 * followed, while the list is open, by the serial devices present on the
 * machine, each with what the system says of it ("COM1 (ttyS0)",
 * "ttyUSB0 - FT232R USB UART"). Choosing one of those puts its plain name
 * at the top like a typed port.
 */
#ifndef KORVEX_LINK_PORT_LIST_H
#define KORVEX_LINK_PORT_LIST_H

/* The list entry of a device present: "COM<n> (ttyS<n-1>)" for the
 * standard serial ports, "<name> - <description>" for others ("<name>"
 * without a description). Writes it into label (size bytes). */
void port_list_label(const char *name, const char *description, char *label, int size);

/* Removes the entries of present devices, keeping the recently used ports. */
void port_list_strip_devices(int panel, int control);

/* Refreshes the list: the recently used ports, then the devices present
 * that are not among them. The typed text stays as it is. */
void port_list_refresh(int panel, int control);

#endif

/*
 * The serial ports the operating system knows of, as the port list offers
 * them: the device's name and path and what the system says about it (the
 * adapter's description, its maker). Reads the system's port information;
 * opens no port.
 */
#ifndef KORVEX_PLATFORM_SERIAL_PORTS_H
#define KORVEX_PLATFORM_SERIAL_PORTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* One serial port of the system. */
typedef struct ui_serial_port {
    char name[64];         // device name: "ttyUSB0", "ttyS0"
    char path[256];        // device path: "/dev/ttyUSB0"
    char description[128]; // what the system says of it ("FT232R USB UART"); may be empty
} ui_serial_port;

/* Writes up to max ports, sorted by name, into out. Returns how many the
 * system has (may be more than max). */
int ui_serial_ports(ui_serial_port *out, int max);

#ifdef __cplusplus
}
#endif

#endif

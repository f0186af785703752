/*
 * The system's serial ports through Qt's serial port information.
 */
#include "serial_ports.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>

extern "C" int ui_serial_ports(ui_serial_port *out, int max) {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Ports are sorted by name before copying, so when max is smaller than the count, the ports
    // kept are the first by name and not the first in the system's order.
    std::sort(ports.begin(), ports.end(),
              [](const QSerialPortInfo &a, const QSerialPortInfo &b) { return a.portName() < b.portName(); });
    int n = 0;
    for (const QSerialPortInfo &p : ports) {
        // Counting goes on past max or with a null out, so a call with out null only returns how
        // many ports exist.
        if (out && n < max) {
            ui_serial_port &o = out[n];
            std::snprintf(o.name, sizeof o.name, "%s", p.portName().toLocal8Bit().constData());
            std::snprintf(o.path, sizeof o.path, "%s", p.systemLocation().toLocal8Bit().constData());
            QString what = p.description();
            // An empty description falls back to the manufacturer, which may itself be empty;
            // snprintf cuts each string to its buffer.
            if (what.isEmpty()) what = p.manufacturer();
            std::snprintf(o.description, sizeof o.description, "%s", what.toLocal8Bit().constData());
        }
        n++;
    }
    return n;
}

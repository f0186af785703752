/*
 * The byte transport the exchange loop calls (transport.h): picks the
 * operations of the record's mode and reports a failed send on the screen
 * through the link's hooks.
 */
#include "link/transport.h"

#include "link/link_hooks.h"
#include "link/result_codes.h"
#include "link/serial_com.h"

const link_transport *link_transport_of(const connect_data *link) {
    switch (link->mode) {
    case LINK_MODE_RS232:
        return &link_transport_serial;
    case LINK_MODE_TCP:
        return &link_transport_tcp;
    default:
        return nullptr;
    }
}

int link_send(connect_data *link, const uint8_t *bytes, int count) {
    const link_transport *t = link_transport_of(link);
    if (!t) return LINK_ERR_CALL;
    if (t->send(link, bytes, count) == 0) return 0;
    link_show(link, 0);
    return LINK_ERR_SEND;
}

int link_output_pending(connect_data *link) {
    const link_transport *t = link_transport_of(link);
    return t ? t->output_pending(link) : 0;
}

int link_receive(connect_data *link, exch_buffer *buf, int line_errors) {
    const link_transport *t = link_transport_of(link);
    return t ? t->receive(link, buf, line_errors) : 0;
}

void link_wait_input(connect_data *link, double max_seconds) {
    const link_transport *t = link_transport_of(link);
    int r = t ? t->wait_input(link, max_seconds) : -1;
    if (r < 0) // a dead port or connection wakes at once: wait on user input instead of spinning
        link_wait_events(max_seconds);
}

void link_wait_output(connect_data *link, double max_seconds) {
    const link_transport *t = link_transport_of(link);
    if (t) t->wait_output(link, max_seconds);
}

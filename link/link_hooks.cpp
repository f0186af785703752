/*
 * The registered screen hooks of the link (see link_hooks.h).
 */
#include "link/link_hooks.h"

#include "support/sys.h"

namespace {
link_ui_hooks hooks = {}; // as registered; all null until the program registers its own
}

void link_set_ui_hooks(const link_ui_hooks *h) {
    hooks = h ? *h : link_ui_hooks{};
}

const link_ui_hooks *link_ui(void) {
    return &hooks;
}

void link_process_events(void) {
    if (hooks.process_events) hooks.process_events();
}

void link_wait_events(double max_seconds) {
    if (hooks.wait_events) {
        hooks.wait_events(max_seconds);
        return;
    }
    sys_sleep(max_seconds);
}

void link_show(struct connect_data *link, int error_flag) {
    if (hooks.show_link) hooks.show_link(link, error_flag);
}

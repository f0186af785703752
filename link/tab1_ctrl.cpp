/*
 * The connection panel: transport view, port and address lists, pairing,
 * confirmation, baud-rate change, description and log window.
 *
 * Every exchange goes through exchange_frame and every result through the
 * one table of result codes; opening and closing the link is serial_com's.
 * Nothing here runs while an exchange or an acquisition loop is running: a
 * pairing would close the port under it.
 */
#include "link/tab1_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "link/connection_settings.h"
#include "link/link_health.h"
#include "link/link_panel.h"
#include "link/port_list.h"
#include "linearisation/tab9_ctrl.h"
#include "params/para_block.h"
#include "params/para_binding.h"
#include "platform/ui.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const version_question_title = "Mismatch of versions";
const char *const version_question =
    "Different versions of controller\nfirmware and PC software. There \nmay "
    "occur problems due to incon-\nsistencies in the parameter layout\nDo you want "
    "to continue anyway?";

/* Codes whose long and short texts the connection panel shows: the link
 * failures and busy, plus one code of the step's own (-15 for pairing and
 * confirmation, -13 for the baud-rate change). */
bool shows_texts(int code, int own_code) {
    return code == own_code || code == LINK_BUSY || code == LINK_ERR_NO_CONNECTION ||
           (code <= LINK_ERR_CALL && code >= LINK_ERR_LINE);
}

/* Puts the code's long text into the status line and its short text into
 * the link's status. */
void show_code_texts(int code) {
    show_status_line(link_long_text(code));
    std::snprintf(connect.status_text, sizeof connect.status_text, "%s", link_short_text(code));
}

/* A failed pairing or confirmation step: the link closed logically with
 * "CONNECT PROTOCOL ERROR:" and the cause's short text in the log, and its
 * long text left in the status line. Every code names its cause (a button
 * pressed meanwhile counts as stopped by the user), so the log never
 * repeats the connected line of the link that just failed. */
void pairing_failed(int code) {
    // The button codes have no texts of their own; all other codes the
    // exchange returns do.
    const int cause = switch_status(code, nullptr, 0) == LINK_STOP ? LINK_STOP : code;
    std::snprintf(connect.status_text, sizeof connect.status_text, "%s", link_short_text(cause));
    connect_update_gui(&connect, 1);
    show_status_line(link_long_text(cause));
}

/* True while the link must not be touched from the panel. */
bool link_busy() {
    return exch_active || run;
}

/* Copies the text of an order-7 reply (two characters per word, low byte
 * first) into out: at most size - 1 characters, up to the first zero. */
void words_to_text(const uint16_t *words, int count, char *out, int size) {
    int n = 0;
    for (int i = 0; i < count && n < size - 1; i++) {
        char pair[2] = {(char)(words[i] & 0xFF), (char)(words[i] >> 8)};
        for (char ch : pair) {
            if (ch == '\0' || n >= size - 1) {
                out[n] = '\0';
                return;
            }
            out[n++] = ch;
        }
    }
    out[n] = '\0';
}

/* snprintf whose cut at size is intended: status texts are bounded. */
void format_into(char *out, int size, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(out, (size_t)size, fmt, args);
    va_end(args);
}

/* Builds the found-unit text from unit_id: name and detail split at the
 * braces when both are there. */
void found_unit_text(char *out, int size) {
    char port_name[TAB1_PORT_NAME_MAX + 1];
    serial_port_name(connect.port, port_name, sizeof port_name);
    const char *open = std::strchr(connect.unit_id, '{');
    const char *close = open ? std::strchr(open, '}') : nullptr;
    if (open && close) {
        char name[128], detail[128];
        int n = (int)(open - connect.unit_id);
        while (n > 0 && std::isspace((unsigned char)connect.unit_id[n - 1]))
            n--;
        std::snprintf(name, sizeof name, "%.*s", n, connect.unit_id);
        std::snprintf(detail, sizeof detail, "%.*s", (int)(close - open - 1), open + 1);
        if (connect.mode == LINK_MODE_TCP)
            format_into(out, size, "FOUND SENSOR\n\"%s\n{%s}\"\nON (AND LINKED TO) SERVER\n\"%s\"", name,
                        detail, connect.server);
        else
            format_into(out, size, "FOUND SENSOR\n\"%s\n{%s}\"\nON %s, LINKED TO SENSOR", name, detail,
                        port_name);
    } else if (connect.mode == LINK_MODE_TCP) {
        format_into(out, size, "FOUND SENSOR\n\"%s\"\nON (AND LINKED TO) SERVER\n\"%s\"", connect.unit_id,
                    connect.server);
    } else {
        format_into(out, size, "FOUND SENSOR\n\"%s\"\nON %s, LINKED TO SENSOR", connect.unit_id, port_name);
    }
}

int first_entry(int panel, int control, char *buf, int size) {
    int n = 0;
    if (ui_list_count(panel, control, &n) != UI_OK || n < 1) return -1;
    return ui_list_get_label(panel, control, 0, buf, size) == UI_OK ? 0 : -1;
}

} // namespace

void show_transport_view(int tcp) {
    ui_set_visible(tab1, TAB1_PORT_LIST, !tcp);
    ui_set_visible(tab1, TAB1_BAUD_RATE, !tcp);
    ui_set_visible(tab1, TAB1_ADDRESS_LIST, tcp);
    ui_set_visible(tab1, TAB1_TCP_PORT, tcp);
}

int version_tag(const char *text, char tag[6]) {
    for (const char *p = text; p && *p; p++)
        if (*p == 'V' && std::isdigit((unsigned char)p[1])) {
            std::snprintf(tag, 6, "%.5s", p);
            return 1;
        }
    return 0;
}

void mru_insert(int panel, int control, const char *text) {
    int index = -1;
    if (ui_list_find_label(panel, control, 0, text, &index) == UI_OK)
        ui_list_delete(panel, control, index, 1);
    ui_list_insert_text(panel, control, 0, text, nullptr);
    ui_list_set_index(panel, control, 0);
    ui_list_delete(panel, control, TAB1_LIST_MAX, -1);
}

void pair_with_unit(void) {
    // 1. Open the transport chosen on the panel.
    int tcp = 0;
    ui_get_int(tab1, TAB1_TRANSPORT, &tcp);
    char entry[128];
    bool opened = false;
    if (tcp) {
        char port_text[32] = "";
        long tcp_port = 0;
        ui_get_text(tab1, TAB1_TCP_PORT, port_text, sizeof port_text);
        if (parse_decimal_text(port_text, &tcp_port) && tcp_port >= 1 && tcp_port <= 65535 &&
            first_entry(tab1, TAB1_ADDRESS_LIST, entry, sizeof entry) == 0)
            opened = init_tcp(&connect, (int)tcp_port, entry, 1) == 1;
        else
            show_status_line("Invalid server address or TCP port number.");
    } else {
        int baud_index = 4;
        ui_get_int(tab1, TAB1_BAUD_RATE, &baud_index);
        int port =
            first_entry(tab1, TAB1_PORT_LIST, entry, sizeof entry) == 0 ? parse_serial_port(entry) : -1;
        if (port >= 0)
            opened = init_rs232(&connect, port, baud_index, 1) == 1;
        else
            show_status_line("Invalid COM port.");
    }
    // 2.
    connect_update_gui(&connect, 0);
    if (!opened || connect.status < 1) return;
    link_health_reset(&link_stats); // the counters tell about this pairing

    // 3. Probe.
    show_status_line("Searching for control unit ... ");
    uint16_t zeros[16] = {0};
    int r = exchange_frame(&connect, ORDER_PAIRING_PROBE, ARG_NONE, zeros, 16, nullptr, 0, nullptr);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    show_status_line("Searching for control unit ... Success.");

    // 5. Identification text.
    show_status_line("Requesting version info ... ");
    uint16_t words[256];
    int count = 0;
    r = exchange_frame(&connect, ORDER_IDENTIFY, ARG_NONE, nullptr, 0, words, 0, &count);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    words_to_text(words, count, str_data, sizeof str_data);
    show_status_line(str_data);

    // 6. Version check: a different tag is only a warning.
    char unit_tag[6], own_tag[6];
    bool accept = !version_tag(str_data, unit_tag) || !version_tag(pc_version_str, own_tag) ||
                  std::strcmp(unit_tag, own_tag) == 0 ||
                  ui_confirm_popup(version_question_title, version_question);
    if (!accept) {
        pairing_failed(LINK_ERR_VERSION_REFUSED);
        return;
    }
    std::snprintf(connect.unit_id, sizeof connect.unit_id, "%.127s", str_data);
    ui_set_dimmed(tab1, TAB1_CONFIRM, 0);
}

void confirm_unit(void) {
    uint16_t words[256];
    int count = 0;
    // 1. and 2. The limit blocks.
    int r = exchange_frame(&connect, ORDER_LIMITS, ARG_LIMITS_MIN, nullptr, 0, words, PARA_WORDS, &count);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    para_from_words(&para_rd, words);
    para_min = para_rd;
    pt_para_min = &para_min;
    r = exchange_frame(&connect, ORDER_LIMITS, ARG_LIMITS_MAX, nullptr, 0, words, PARA_WORDS, &count);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    para_from_words(&para_rd, words);
    para_max = para_rd;
    pt_para_max = &para_max;

    // 3. The unit's working parameters, loaded on the panels if the user wants.
    r = exchange_frame(&connect, ORDER_READ_RAM, ARG_NONE, nullptr, 0, words, PARA_WORDS, &count);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    para_from_words(&para_rd, words);
    if (ui_confirm_popup("Load parameter from RAM",
                         "Do you want to synchronize with\nthe sensor and load RAM parameter?")) {
        para_pc = para_rd;
        update_PARA(&para_pc);
    }

    // 4. The linearisation information block: 256 bytes per channel.
    uint16_t request = 256;
    r = exchange_frame(&connect, ORDER_STORAGE_READ, ARG_STORAGE_LINEAR_INFO, &request, 1, words, 256,
                       &count);
    if (r != 0) {
        pairing_failed(r);
        return;
    }
    show_status_line(link_long_text(LINK_OK));
    // Each channel's text is zero-terminated within its 256 bytes; a block
    // without the terminator is cut at 255 characters.
    char text_a[256], text_b[256];
    words_to_text(words, 128, text_a, sizeof text_a);
    words_to_text(words + 128, 128, text_b, sizeof text_b);
    refresh_linear_info(0, text_a);
    refresh_linear_info(1, text_b);

    // 5. Found.
    found_unit_text(connect.status_text, sizeof connect.status_text);
    connect_update_gui(&connect, 0);
}

void change_baud_rate(void) {
    static const char *const texts[] = {
        "Connection reset: b:9600, d:8, s:1, p:None", "Connection reset: b:19200, d:8, s:1, p:None",
        "Connection reset: b:38400, d:8, s:1, p:None", "Connection reset: b:57600, d:8, s:1, p:None",
        "Connection reset: b:115200, d:8, s:1, p:None"};
    int index = -1;
    ui_get_int(tab1, TAB1_BAUD_RATE, &index);
    int r = exchange_frame(&connect, ORDER_BAUD_RATE, index, nullptr, 0, nullptr, 0, nullptr);
    if (r == 0)
        show_status_line(index >= 0 && index <= 4 ? texts[index] : "Failure!");
    else if (shows_texts(r, LINK_ERR_FRAME_SIZE))
        show_code_texts(r);
    // Pair again, which reopens the port at the newly selected rate.
    ui_set_active_ctrl(tab1, TAB1_TRY_CONNECT);
    ui_post_key(UI_KEY_ENTER);
}

int CC_TAB1(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_COMMODE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int tcp = 0;
    ui_get_int(panel, control, &tcp);
    show_transport_view(tcp);
    return 0;
}

int CC_COMB_SELPORT(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event == UI_EVENT_DROP_DOWN) {
        port_list_refresh(panel, control);
        return 0;
    }
    if (event != UI_EVENT_COMMIT) return 0;
    char text[64] = "";
    ui_get_text(panel, control, text, sizeof text);
    int port = parse_serial_port(text);
    if (port < 0) {
        char first[TAB1_PORT_NAME_MAX + 1] = "";
        if (first_entry(panel, control, first, sizeof first) == 0) ui_list_set_index(panel, control, 0);
        ui_set_text(panel, control, first);
        return 0;
    }
    char name[TAB1_PORT_NAME_MAX + 1];
    serial_port_name(port, name, sizeof name);
    port_list_strip_devices(panel, control);
    mru_insert(panel, control, name);
    return 0;
}

int CC_COMB_IPADDRESS(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    char text[TAB1_ADDRESS_MAX + 1] = "";
    ui_get_text(panel, control, text, sizeof text);
    if (!text[0]) { // nothing typed: keep the list as it is
        char first[TAB1_ADDRESS_MAX + 1] = "";
        if (first_entry(panel, control, first, sizeof first) == 0) ui_list_set_index(panel, control, 0);
        return 0;
    }
    mru_insert(panel, control, text);
    return 0;
}

int CC_CMDB_TRYCONNECT(int, int, int event, int data1, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    bool go = event == UI_EVENT_COMMIT || (event == UI_EVENT_KEYPRESS && data1 == UI_KEY_ENTER);
    if (go && !link_busy()) pair_with_unit();
    return event == UI_EVENT_KEYPRESS ? 1 : 0;
}

int CC_CMDB_COMACCEPT(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event == UI_EVENT_COMMIT && !link_busy()) confirm_unit();
    return 0;
}

int CC_CMDB_CHANGEBAUD(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event == UI_EVENT_COMMIT && !link_busy()) change_baud_rate();
    return 0;
}

int CC_TEXT_PANELID(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    char text[sizeof panel_id] = "";
    ui_get_text(panel, control, text, sizeof text);
    if (std::strcmp(text, TAB1_TRIGGER_WORD) == 0) {
        ui_set_visible(panel, TAB1_DESCRIPTION, 0);
        ui_set_visible(panel, TAB1_DESCRIPTION_FRAME, 0);
        ui_set_visible(panel, TAB1_PASSWORD, 1);
        ui_set_visible(panel, TAB1_PASSWORD_FRAME, 1);
        ui_set_text(panel, TAB1_DESCRIPTION, panel_id);
        return 0;
    }
    apply_panel_id(text);
    return 0;
}

int CC_TEXT_CONNECTSTAT(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_LEFT_DOUBLE_CLICK) return 0;
    ui_textbox_clear(panel, control);
    return 1;
}

void register_tab1_callbacks(void) {
    ui_register_callback("CC_TAB1", CC_TAB1);
    ui_register_callback("CC_RING_COMMODE", CC_RING_COMMODE);
    ui_register_callback("CC_COMB_SELPORT", CC_COMB_SELPORT);
    ui_register_callback("CC_COMB_IPADDRESS", CC_COMB_IPADDRESS);
    ui_register_callback("CC_CMDB_TRYCONNECT", CC_CMDB_TRYCONNECT);
    ui_register_callback("CC_CMDB_COMACCEPT", CC_CMDB_COMACCEPT);
    ui_register_callback("CC_CMDB_CHANGEBAUD", CC_CMDB_CHANGEBAUD);
    ui_register_callback("CC_TEXT_PANELID", CC_TEXT_PANELID);
    ui_register_callback("CC_TEXT_CONNECTSTAT", CC_TEXT_CONNECTSTAT);
    ui_register_callback("CC_TIMER_LINKHEALTH", CC_TIMER_LINKHEALTH);
}

/*
 * Moving the parameter block between the panels, the unit and files: the
 * storage target, the block exchange with the unit and the SEND and GET
 * flows. Reading and showing the panels is para_binding's.
 */
#include "params/para_exchange.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "params/para_compare.h"
#include "params/para_file_dialog.h"
#include "params/scope_para.h"
#include "platform/ui.h"

namespace {

// The colours are given as 0xRRGGBB.
const int busy_red = 0xFF0000;
const int light_grey = 0xE0E0E0;

/* SEND and GET while an exchange runs: dimmed and red. */
void exchange_buttons_busy(int busy) {
    // Without a main panel there are no buttons to change.
    if (mpanel <= 0) return;
    for (int c : {MPANEL_SEND, MPANEL_GET}) {
        ui_set_color(mpanel, c, busy ? busy_red : light_grey);
        ui_set_dimmed(mpanel, c, busy);
    }
}

void append(char *text, int size, const char *more) {
    // Appends only while there is room for at least one more character and the terminator; with
    // size 10 and 9 characters already used, nothing is added.
    const size_t used = std::strlen(text);
    if (used + 1 < (size_t)size) std::snprintf(text + used, (size_t)size - used, "%s", more);
}

/* Reads back what a successful send put into the unit (type EXCH_READ_RAM
 * or, after a store to ROM, EXCH_LOAD_READ) and appends the outcome to
 * text. The block read goes to a scratch copy: para_pc and para_rd stay. */
void verify_send(int read_type, const para_block *sent, char *text, int size) {
    char read_text[256] = "";
    // back starts as a copy of the sent block, so any word the read does not replace compares
    // equal.
    para_block back = *sent;
    const int r =
        parameter_exchange(read_type, 0, read_text, sizeof read_text, nullptr, 0, &back, PARA_WORDS);
    if (r != 0) {
        append(text, size, "Verify: ");
        append(text, size, read_text);
        return;
    }
    char names[160];
    // Up to 3 differing names go into the verify-error message; a result of 0 means the read-back
    // matches word for word.
    if (para_compare_summary(sent, &back, 3, names, sizeof names) == 0) {
        append(text, size, link_long_text(LINK_VERIFIED));
        return;
    }
    char differs[256];
    std::snprintf(differs, sizeof differs, link_long_text(LINK_ERR_VERIFY), names);
    append(text, size, differs);
}

/* Sends para_pc to the unit with the write type and verifies it when asked. */
void send_block(int write_type) {
    // The status text goes to str_data, and verification runs only after a successful send.
    const int r =
        parameter_exchange(write_type, 0, str_data, sizeof str_data, &para_pc, PARA_WORDS, nullptr, 0);
    if (r == 0 && verify_sends)
        verify_send(write_type == EXCH_WRITE_STORE ? EXCH_LOAD_READ : EXCH_READ_RAM, &para_pc, str_data,
                    sizeof str_data);
}

} // namespace

// Verified sends start on; CC_CHKB_VERIFY turns them on or off.
int verify_sends = 1;

/* ---- storage target ---- */

int get_para_target(void) {
    if (mpanel <= 0) return TARGET_NONE;
    const int buttons[3] = {MPANEL_TARGET_RAM, MPANEL_TARGET_ROM, MPANEL_TARGET_FILE};
    for (int i = 0; i < 3; i++) {
        int on = 0;
        // The first button found on wins; its index is added to the RAM target, so the button
        // order here must match the order of the target values.
        if (ui_get_int(mpanel, buttons[i], &on) == UI_OK && on)
            return (expert_status ? TARGET_QDX_RAM : TARGET_RAM) + i;
    }
    return TARGET_NONE;
}

/* ---- exchange with the unit ---- */

int parameter_exchange(int type, int value, char *text, int text_size, const para_block *tx, int tx_words,
                       para_block *rx, int rx_words) {
    // Without a text buffer the function returns at once, with no status text and no button
    // change.
    if (!text || text_size <= 0) return LINK_ERR_CALL;
    // Bad arguments are reported through switch_status, so the text explains the error.
    if (type < EXCH_WRITE_RAM || type > EXCH_LOAD_READ || tx_words < 0 || tx_words > PARA_WORDS ||
        rx_words < 0 || rx_words > PARA_WORDS)
        return switch_status(LINK_ERR_CALL, text, text_size);
    // A null pointer or a zero count both mean no transfer in that direction, so the later code
    // tests only the pointer.
    if (!tx) tx_words = 0;
    if (tx_words == 0) tx = nullptr;
    if (!rx) rx_words = 0;
    if (rx_words == 0) rx = nullptr;

    // Every path after this point reaches the reset at the end, so the buttons never stay busy.
    exchange_buttons_busy(1);
    uint16_t out[PARA_WORDS];
    if (tx) para_to_words(tx, out);
    uint16_t in[FRAME_MAX_WORDS];
    int count = 0;
    // Copies what a successful step received into rx, over its first words.
    auto deliver = [&]() {
        if (!rx) return;
        uint16_t words[PARA_WORDS];
        para_to_words(rx, words);
        std::memcpy(words, in, sizeof(uint16_t) * (size_t)rx_words);
        para_from_words(rx, words);
    };

    int result = 0;
    if (type == EXCH_WRITE_RAM || type == EXCH_WRITE_STORE) {
        int r = exchange_frame(&connect, ORDER_WRITE_RAM, value, tx ? out : nullptr, tx_words,
                               rx ? in : nullptr, rx_words, rx ? &count : nullptr);
        result = switch_status(r, text, text_size);
        if (result == 0) deliver();
        // A block the unit found implausible is not made permanent.
        if (type == EXCH_WRITE_STORE && result == 0 && data_in.argument == 0) {
            append(text, text_size, " Store to ROM ... ");
            r = exchange_frame(&connect, ORDER_STORE_ROM, value, nullptr, 0, nullptr, 0, nullptr);
            result = switch_status(r, text, text_size);
        }
    } else {
        // The load step's status is kept apart so it can be put in front of the read step's
        // status.
        char load_text[128] = "";
        int loaded = 1;
        if (type == EXCH_LOAD_READ) {
            std::snprintf(load_text, sizeof load_text, "Load from ROM ... ");
            int r = exchange_frame(&connect, ORDER_LOAD_ROM, value, nullptr, 0, nullptr, 0, nullptr);
            result = switch_status(r, load_text, sizeof load_text);
            // When the load fails, the read is skipped and the text holds only the load status.
            if (result != 0) {
                std::snprintf(text, (size_t)text_size, "%s", load_text);
                loaded = 0;
            }
        }
        if (loaded) {
            int r = exchange_frame(&connect, ORDER_READ_RAM, value, tx ? out : nullptr, tx_words,
                                   rx ? in : nullptr, rx_words, rx ? &count : nullptr);
            result = switch_status(r, text, text_size);
            if (result == 0) deliver();
            if (type == EXCH_LOAD_READ) {
                char read_text[256];
                // The read status is copied out first, because text cannot be both source and
                // destination of one snprintf.
                std::snprintf(read_text, sizeof read_text, "%s", text);
                std::snprintf(text, (size_t)text_size, "%s%s", load_text, read_text);
            }
        }
    }
    // A nonzero argument from the unit turns an otherwise successful exchange into a plausibility
    // error and replaces the text.
    if (result == 0 && data_in.argument != 0) {
        std::snprintf(text, (size_t)text_size, link_long_text(LINK_ERR_PLAUSIBILITY), (int)data_in.argument);
        result = LINK_ERR_PLAUSIBILITY;
    }
    exchange_buttons_busy(0);
    return result;
}

/* ---- the SEND and GET flows ---- */

void parameter_send_flow(void) {
    // The flow does nothing while an exchange runs.
    if (exch_active) return;
    std::snprintf(str_data, sizeof str_data, "Sending data ... ");
    show_status_line(str_data);
    const int target = get_para_target();
    switch (target) {
    case TARGET_RAM:
    case TARGET_ROM:
        // On yes, the panels are read into para_pc and written as the basic file; they are read
        // again below either way before the send.
        if (ui_confirm_popup(
                "Set as default?",
                "Do you want to keep these\nparameter as default base\nfor the QDX application?")) {
            acquire_PARA(&para_pc, target);
            write_basic_para(&para_pc);
        }
        acquire_PARA(&para_pc, target);
        send_block(target == TARGET_RAM ? EXCH_WRITE_RAM : EXCH_WRITE_STORE);
        break;
    case TARGET_QDX_RAM:
    case TARGET_QDX_ROM:
        // Without the basic parameters there is no block to send: the
        // previous one would reach the unit without the panel's values.
        if (acquire_para_checked(&para_pc, target) != 0)
            std::snprintf(str_data, sizeof str_data, "Error while reading file.");
        else
            send_block(target == TARGET_QDX_RAM ? EXCH_WRITE_RAM : EXCH_WRITE_STORE);
        break;
    case TARGET_FILE:
    case TARGET_QDX_FILE:
        // The file is saved only when reading the panels succeeded; "Done." is appended to
        // "Sending data ... ".
        if (acquire_para_checked(&para_pc, target) == 0 &&
            parameter_save2file(nullptr, &para_pc, pt_para_max, pt_para_min) == PARA_FILE_OK)
            append(str_data, sizeof str_data, "Done.");
        else
            std::snprintf(str_data, sizeof str_data, "Error while saving file.");
        break;
    default:
        break;
    }
    show_status_line(str_data);
}

void parameter_read_flow(void) {
    if (exch_active) return;
    std::snprintf(str_data, sizeof str_data, "Reading data ... ");
    show_status_line(str_data);
    const int target = get_para_target();
    // Starting from -1 keeps para_pc unchanged for an unknown target.
    int result = -1;
    switch (target) {
    case TARGET_RAM:
    case TARGET_QDX_RAM:
        result =
            parameter_exchange(EXCH_READ_RAM, 0, str_data, sizeof str_data, nullptr, 0, &para_rd, PARA_WORDS);
        break;
    case TARGET_ROM:
    case TARGET_QDX_ROM:
        result = parameter_exchange(EXCH_LOAD_READ, 0, str_data, sizeof str_data, nullptr, 0, &para_rd,
                                    PARA_WORDS);
        break;
    case TARGET_FILE:
    case TARGET_QDX_FILE:
        result = parameter_file2para(nullptr, &para_rd);
        if (result == PARA_FILE_OK)
            append(str_data, sizeof str_data, "Done.");
        else if (result == PARA_FILE_INCOMPLETE)
            append(str_data, sizeof str_data, para_file_strerror(result));
        else
            std::snprintf(str_data, sizeof str_data, "Error while reading file.");
        break;
    default:
        break;
    }
    // This test compares against 0 for both exchange results and file results; only on success is
    // the read block copied into para_pc and shown.
    if (result == 0) {
        para_pc = para_rd;
        update_PARA(&para_pc);
    }
    show_status_line(str_data);
}

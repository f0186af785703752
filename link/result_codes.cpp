/*
 * The table of link result codes and their texts, and switch_status. Pure
 * code: no I/O, no user interface.
 */
#include "link/result_codes.h"

#include <string.h>

namespace {

// One row per result code; a code without a row reads as "" from all three text lookups, and texts
// that hold %i or %s are templates that the caller fills in.
struct result_text {
    int code;            // result code
    const char *longer;  // status line or message text
    const char *shorter; // upper-case status word of the connection dialog
    const char *summary; // text switch_status writes
};

// Row order does not matter because find scans the whole table, but each code should appear only
// once, since find returns the first row that matches.
const result_text table[] = {
    {LINK_OK, "Success.", "", "Done. "},
    {LINK_BUSY, "Transmit busy.", "TRANSMIT BUSY", "Transmit busy."},
    {LINK_AUTOSEND, "", "", ""},
    {LINK_READY_A, "", "", "Done. "},
    {LINK_READY_B, "", "", "Done. "},
    {LINK_READY_AB, "", "", "Done. "},
    {LINK_VERIFIED, "Verified.", "VERIFIED", "Verified."},
    {LINK_ERR_CALL, "Function call error.", "FUNCTION CALL ERROR", "Function call error."},
    {LINK_ERR_SEND, "Error while sending.", "ERROR WHILE SENDING", "Error while sending."},
    {LINK_ERR_SEND_TIMEOUT, "Timeout while sending.", "TIMEOUT WHILE SENDING", "Timeout while sending."},
    {LINK_ERR_RECV_TIMEOUT, "Timeout while receiving.", "TIMEOUT WHILE RECEIVING",
     "Timeout while receiving."},
    {LINK_ERR_CRC, "CRC8 error on received frame.", "CRC8 ERROR ON FRAME", "CRC8 error on received frame."},
    {LINK_STOP, "Stopped by user.", "STOPPED BY USER", "Stopped."},
    {LINK_ERR_LINE, "Wrong baudrate.", "WRONG BAUDRATE", "Wrong baudrate."},
    {LINK_BTN_SEND_PARA, "", "", "Stopped."},
    {LINK_BTN_READ_PARA, "", "", "Stopped."},
    {LINK_BTN_REC_STORE, "", "", "Stopped."},
    {LINK_BTN_REC_START, "", "", "Stopped."},
    {LINK_BTN_REC_STOP, "", "", "Stopped."},
    {LINK_ERR_FRAME_SIZE, "Not enough bytes in received frame.", "FRAME SIZE ERROR",
     "Insufficient number of bytes."},
    {LINK_ERR_PLAUSIBILITY, "%i plausibility check errors!", "", ""},
    {LINK_ERR_UNKNOWN_ORDER, "Unknown order number.", "UNKNOWN ORDER NUMBER", ""},
    {LINK_BTN_NORM, "", "", "Stopped."},
    {LINK_ERR_NO_CONNECTION, "No connection established with control unit.", "NO CONNECTION",
     "No connection established with control unit."},
    {LINK_BTN_RESET, "", "", ""},
    {LINK_ERR_WRITE_INDEX, "Invalid recording (write index %i), previous recording kept.",
     "INVALID RECORDING", ""},
    {LINK_ERR_VERIFY, "Read back differs: %s.", "VERIFY FAILED", ""},
    {LINK_ERR_VERSION_REFUSED, "Versions of unit and program differ: link refused.", "VERSION REFUSED", ""},
    {LINK_ERR_OVERSIZE, "Unknown error.", "OVERSIZE FRAME", "Unknown error."},
};

// Linear search over the table; returns nullptr for a code with no row, which the three lookups
// turn into "".
const result_text *find(int code) {
    for (const result_text &t : table)
        if (t.code == code) return &t;
    return nullptr;
}

// Replaces the buffer's contents, keeping at most size-1 characters and always terminating. A null
// buffer or a size of 0 or less does nothing, which is how switch_status only normalises.
void copy_text(char *buffer, int size, const char *text) {
    if (!buffer || size <= 0) return;
    strncpy(buffer, text, (size_t)size - 1);
    buffer[size - 1] = 0;
}

// Adds text after what the buffer already holds. strnlen limits the search to size-1, so an
// unterminated buffer counts as full: used becomes size-1, nothing is copied, and the last byte is
// set to 0. Example: size 16 holding "Verified." (9 characters) leaves room for 6, so "Done. "
// fits exactly.
void append_text(char *buffer, int size, const char *text) {
    if (!buffer || size <= 0) return;
    size_t used = strnlen(buffer, (size_t)size - 1);
    strncpy(buffer + used, text, (size_t)size - 1 - used);
    buffer[size - 1] = 0;
}

} // namespace

const char *link_long_text(int code) {
    const result_text *t = find(code);
    return t ? t->longer : "";
}

const char *link_short_text(int code) {
    const result_text *t = find(code);
    return t ? t->shorter : "";
}

const char *link_summary_text(int code) {
    const result_text *t = find(code);
    return t ? t->summary : "";
}

// The codes the VIDEO loop acts on give "", and recorder stop reads like the stop button with
// "Stopped.". Any code not listed falls to the default and reads "Unknown error.", the long text
// of the oversize row. This includes 6, -13, -14, -19, -20 and -21.
const char *link_video_text(int code) {
    switch (code) {
    case LINK_OK:
    case LINK_READY_A:
    case LINK_READY_B:
    case LINK_READY_AB:
    case LINK_BTN_RESET:
    case LINK_BTN_NORM:
    case LINK_BTN_READ_PARA:
    case LINK_BTN_SEND_PARA:
        return "";
    case LINK_AUTOSEND:
        return "Misplaced AUTO frame received.";
    case LINK_BTN_REC_START:
    case LINK_BTN_REC_STORE:
        return "Not allowed in VIDEO mode.";
    case LINK_STOP:
    case LINK_BTN_REC_STOP:
        return link_summary_text(LINK_STOP);
    case LINK_BUSY:
    case LINK_ERR_CALL:
    case LINK_ERR_SEND:
    case LINK_ERR_SEND_TIMEOUT:
    case LINK_ERR_RECV_TIMEOUT:
    case LINK_ERR_CRC:
    case LINK_ERR_LINE:
    case LINK_ERR_UNKNOWN_ORDER:
    case LINK_ERR_NO_CONNECTION:
        return link_long_text(code);
    default:
        return link_long_text(LINK_ERR_OVERSIZE); // "Unknown error."
    }
}

// Only the success family appends, so successive results can build one line of "Done. " summaries;
// every other case replaces the buffer. Example: -9 (read-parameter button) writes "Stopped." and
// returns -6, while -14 is not listed, so it returns -1000 with "Unknown error.".
int switch_status(int code, char *buffer, int size) {
    switch (code) {
    case LINK_OK:
    case LINK_READY_A:
    case LINK_READY_B:
    case LINK_READY_AB:
        // Codes 3..5 are reported as plain success, so the returned value no longer carries which
        // recording is ready.
        append_text(buffer, size, link_summary_text(LINK_OK));
        return LINK_OK;
    case LINK_STOP:
    case LINK_BTN_SEND_PARA:
    case LINK_BTN_READ_PARA:
    case LINK_BTN_REC_STORE:
    case LINK_BTN_REC_START:
    case LINK_BTN_REC_STOP:
    case LINK_BTN_NORM:
    case LINK_BTN_RESET: // a reset press during a transfer is a button like the others
        copy_text(buffer, size, link_summary_text(LINK_STOP));
        return LINK_STOP;
    case LINK_BUSY:
    case LINK_ERR_CALL:
    case LINK_ERR_SEND:
    case LINK_ERR_SEND_TIMEOUT:
    case LINK_ERR_RECV_TIMEOUT:
    case LINK_ERR_CRC:
    case LINK_ERR_LINE:
    case LINK_ERR_FRAME_SIZE:
    case LINK_ERR_NO_CONNECTION:
        copy_text(buffer, size, link_summary_text(code));
        return code;
    default:
        copy_text(buffer, size, link_summary_text(LINK_ERR_OVERSIZE));
        return LINK_ERR_OVERSIZE;
    }
}

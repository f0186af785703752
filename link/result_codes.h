/*
 * The result codes of the control-unit link and their texts: one table that
 * every caller uses, so a code always reads the same wherever it is shown.
 * Pure code: no I/O, no user interface. When a code is added, add its texts
 * here as well.
 *
 * Codes: 0 success, 1 busy, 2 autosend frame received, 3..5 success with a
 * recording ready, negative values errors and button codes. "The unit said
 * no" (-13, -14, -15) is kept apart from "the link failed" (-2..-5, -7, -17).
 */
#ifndef KORVEX_LINK_RESULT_CODES_H
#define KORVEX_LINK_RESULT_CODES_H

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LINK_OK = 0,                  /* success */
    LINK_BUSY = 1,                /* another exchange is running */
    LINK_AUTOSEND = 2,            /* autosend frame received */
    LINK_READY_A = 3,             /* success; order-8 reply with argument 1 */
    LINK_READY_B = 4,             /* success; order-8 reply with argument 2 */
    LINK_READY_AB = 5,            /* success; order-8 reply with argument 3 */
    LINK_VERIFIED = 6,            /* a sent block read back equal word for word */
    LINK_ERR_CALL = -1,           /* bad call arguments */
    LINK_ERR_SEND = -2,           /* transport write failed; the link is closed */
    LINK_ERR_SEND_TIMEOUT = -3,   /* output not drained within 1.0 s */
    LINK_ERR_RECV_TIMEOUT = -4,   /* no complete reply within 2.0 s */
    LINK_ERR_CRC = -5,            /* payload CRC mismatch */
    LINK_STOP = -6,               /* stop button (STOP, RUN, VIDEO, linearisation buttons) */
    LINK_ERR_LINE = -7,           /* line error: overrun, framing, break (or parity) */
    LINK_BTN_SEND_PARA = -8,      /* send-parameter button */
    LINK_BTN_READ_PARA = -9,      /* read-parameter button */
    LINK_BTN_REC_STORE = -10,     /* recorder: store one data set */
    LINK_BTN_REC_START = -11,     /* recorder: start */
    LINK_BTN_REC_STOP = -12,      /* recorder: stop */
    LINK_ERR_FRAME_SIZE = -13,    /* reply shorter than asked for */
    LINK_ERR_PLAUSIBILITY = -14,  /* the unit reported plausibility errors */
    LINK_ERR_UNKNOWN_ORDER = -15, /* the unit answered with order 0 */
    LINK_BTN_NORM = -16,          /* norm-now button */
    LINK_ERR_NO_CONNECTION = -17, /* link not open */
    LINK_BTN_RESET = -18,         /* channel reset button */
    LINK_ERR_WRITE_INDEX = -19,   /* a recording's write index outside the ring (VIDEO mode) */
    LINK_ERR_VERIFY = -20,        /* a sent block read back different */
    LINK_ERR_VERSION_REFUSED = -21, /* pairing: the user refused a unit of another version */
    LINK_ERR_OVERSIZE = -1000     /* reply header announces more than 1024 bytes */
};

/* Long text: for the status line or a message ("Timeout while receiving.").
 * -14 gives the template "%i plausibility check errors!", -19 a template
 * with the write index, -20 the template "Read back differs: %s." for the
 * names of the differing parameters. "" for codes
 * without one. */
const char *link_long_text(int code);
/* Short upper-case text that the connection dialog keeps as the link's
 * status ("TIMEOUT WHILE RECEIVING"); "" for codes without one. */
const char *link_short_text(int code);
/* Summary text as switch_status writes it ("Stopped.", "Done. "); "" for
 * codes without one. */
const char *link_summary_text(int code);

/* Text the VIDEO loop shows for the result of its poll: the long text for
 * link failures, "Misplaced AUTO frame received." (2), "Not allowed in
 * VIDEO mode." (recorder start and store, -11 and -10), "Stopped." (-6,
 * recorder stop -12), "Unknown error." for codes outside the table and
 * -13, -14; "" for the codes the loop acts on (0, 3..5, -8, -9, -16, -18). */
const char *link_video_text(int code);

/* Normalises a result code and puts its summary text into buffer (size
 * bytes, always terminated when size > 0): 0, 3, 4, 5 give 0 and append
 * "Done. "; -6, -8..-12, -16, -18 give -6 with "Stopped."; 1, -1..-5, -7, -13,
 * -17 give themselves with their text; any other code gives -1000 with
 * "Unknown error.". Texts other than "Done. " replace the buffer. A null
 * buffer only normalises. */
int switch_status(int code, char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif

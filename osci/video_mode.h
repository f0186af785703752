/*
 * VIDEO mode: the polling loop of the VIDEO button that refreshes the live
 * values and fetches each channel's oscillograph recording when the unit
 * reports it ready, the transfer of one recording in blocks, the two
 * recordings themselves, and the button that opens the oscillograph
 * window.
 *
 * Talks to the unit only through exchange_frame; every status text comes
 * from the link's result table. A recording is replaced only by a complete
 * and valid transfer of that channel.
 */
#ifndef KORVEX_OSCI_VIDEO_MODE_H
#define KORVEX_OSCI_VIDEO_MODE_H

#include <stdint.h>

#include "osci/video_data.h"

struct live_data;

/* The last recording of each channel in chronological order (index 0 the
 * oldest); zero at start. */
extern uint16_t video_dataA[VIDEO_SAMPLES];
extern uint16_t video_dataB[VIDEO_SAMPLES];
/* 1 once a channel's recording has been fetched in this program run. */
extern int video_fetched[2];

/* Size of the status buffer videodata_exchange extends. */
#define VIDEO_STATUS_SIZE 256

/* Fetches one recording: orders 9 for channel 0 (A) or 1 (B) in the block
 * order of the block count (1, 2 or 4), then order 8 with 84 (A) / 168 (B)
 * whose live data goes to data (not requested when data is null). status
 * (VIDEO_STATUS_SIZE bytes) gets "." per block, ". " after the last, then
 * "Done. "; it is shown in the status control when panel is not 0. On
 * success the blocks are merged and rotated by the write index the last
 * block reported into dest (count samples).
 * Returns 0; LINK_ERR_CALL ("Function call error.") for another block
 * count; the switch_status code of a failed exchange (its text in status);
 * LINK_ERR_WRITE_INDEX when the unit reported a write index outside the
 * ring (its text with the index in status). dest is unchanged unless 0 is
 * returned. */
int videodata_exchange(int panel, int control, int channel, int blocks, char *status, live_data *data,
                       uint16_t *dest, int count);

int CC_CBTN_VIDEO(int panel, int control, int event, int data1, int data2);
int CC_CMDB_ACVIDEO(int panel, int control, int event, int data1, int data2);

/* The oscillograph settings panel, the oscillograph window and the VIDEO
 * button put their callbacks into the platform's registry. */
void register_osci_callbacks(void);

#endif

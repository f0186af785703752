/*
 * Baselines of the link benchmarks: the plainest possible clients of the
 * simulated unit that send one request and read its reply, either blocking
 * in read() or waiting the way the program's exchange loop does over TCP (a
 * short non-blocking spin after the request, then polls). POSIX only; no frames
 * beyond fixed bytes, no user interface.
 */
#ifndef KORVEX_BENCH_BARE_CLIENTS_H
#define KORVEX_BENCH_BARE_CLIENTS_H

#include <stddef.h>
#include <stdint.h>

/* Opens a blocking TCP connection to 127.0.0.1:port / a blocking raw
 * terminal at path. Returns the descriptor or -1. */
int bare_tcp_open(int port);
int bare_pty_open(const char *path);
void bare_close(int fd);

/* Writes the request and reads exactly reply_size bytes, blocking. Returns
 * 0, or -1 on failure. */
int bare_round_trip(int fd, const uint8_t *request, size_t request_size, uint8_t *reply, size_t reply_size);

/* Makes fd non-blocking for bare_polling_round_trip. Returns 0 or -1. */
int bare_make_polling(int fd);

/* Drops what waits to be read, then writes the request and reads exactly
 * reply_size bytes from a non-blocking descriptor, waiting as the program
 * does: reads without waiting for up to
 * spin_seconds after the request, then polls in slices of a millisecond.
 * Gives up after 2 s. Returns 0, or -1 on failure. */
int bare_polling_round_trip(int fd, const uint8_t *request, size_t request_size, uint8_t *reply,
                            size_t reply_size, double spin_seconds);

/* The program's spin after a request: 200 us on TCP; none on a terminal,
 * where the program sleeps through the line time and the bare client,
 * waking on every byte that comes, is the quicker of the two. */
#define BARE_SPIN_TCP      0.0002
#define BARE_SPIN_TERMINAL 0.0

#endif

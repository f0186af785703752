/*
 * Baselines of the link benchmark: the plainest possible clients of the
 * simulated unit, a blocking TCP socket and a blocking terminal, that send
 * one request and read its reply. POSIX only; no frames beyond fixed bytes,
 * no user interface.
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

#endif

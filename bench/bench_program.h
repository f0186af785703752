/*
 * Starts the whole program for a benchmark: a scratch project folder with
 * the files it reads beside itself, popups answered by script (an
 * unexpected one is printed, never waited for), and the real start-up.
 */
#ifndef KORVEX_BENCH_BENCH_PROGRAM_H
#define KORVEX_BENCH_BENCH_PROGRAM_H

#include <string>
#include <vector>

/* Copies files (names of files in the build's bin folder) into a new
 * scratch folder, makes it the project folder and runs the program's
 * start-up there. Returns the folder, or "" when a copy or the start-up
 * failed (said on stderr). ui_init must have run. */
std::string bench_start_program(const std::vector<std::string> &files = {"UserIF.uir"});

/* A commit of a control, as from the top-level event loop. */
void bench_press(int panel, int control);

/* Pairs over TCP with a unit on 127.0.0.1:port through the connection panel,
 * as a user would. true when the link is open and the unit identified. */
bool bench_pair_tcp(int port);

#endif

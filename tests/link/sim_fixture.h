/*
 * Starts the simulated control unit (korvex-sim) for a test, talks to its
 * control channel and tears it down: on a free loopback TCP port or on a
 * pseudo-terminal with a ports/comN link in a scratch folder. Waits only on
 * the simulator's own output, with a bound; never sleeps. The simulator also
 * ends by itself when the test process goes away (its control channel
 * closes).
 *
 * Uses no socket or Qt headers, so test files that include the link headers
 * can include it.
 */
#ifndef KORVEX_TESTS_LINK_SIM_FIXTURE_H
#define KORVEX_TESTS_LINK_SIM_FIXTURE_H

#include <string>
#include <vector>

struct sim_process {
    int pid = -1;        // process id of korvex-sim, -1 when not running
    int to_sim = -1;     // its standard input: control commands
    int from_sim = -1;   // its standard output: announcements and answers
    int tcp_port = 0;    // TCP port it serves, 0 on a terminal
    std::string pty;     // terminal path, empty on TCP
    std::string link;    // the ports/comN link it made, if any
    std::string pending; // output read and not yet consumed
};

/* Starts korvex-sim with --control and the given arguments and waits (at
 * most 10 s) until it is ready. Returns true, or false with a reason. */
bool sim_start(sim_process *s, const std::vector<std::string> &args, std::string *error);

/* Sends one control command and waits (at most 10 s) for its answer line.
 * Returns true when the answer starts with "ok"; the whole answer goes to
 * answer when given. */
bool sim_command(sim_process *s, const std::string &command, std::string *answer = nullptr);

/* Ends the simulator: closes its control channel, waits at most 5 s for it
 * to exit, then kills it. Safe to call twice. */
void sim_stop(sim_process *s);

/* A new empty scratch folder under the system's temporary folder, and its
 * removal with everything in it. */
std::string make_scratch_dir();
void remove_scratch_dir(const std::string &dir);

#endif

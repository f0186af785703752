/*
 * The simulator fixture (see sim_fixture.h): process start with pipes,
 * line-oriented control channel with bounded waits, teardown.
 */
#include "tests/link/sim_fixture.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Runs korvex-sim as a child process whose standard input and output are pipes, and reads its
// output one line at a time through read_line. Bytes read past a line stay in the sim_process's
// pending buffer, so several lines from one read are served in turn. sim_start forks, collects the
// announced TCP port, terminal and link, and returns on the ready line. sim_command writes one
// command and takes the next line as its answer. sim_stop closes the command pipe, drains the
// output until end of file or a deadline, and then reaps or kills the child. Every wait is bounded
// by a deadline on the monotonic clock.
double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Reads one line of the simulator's output, waiting at most until deadline.
bool read_line(sim_process *s, std::string *line, double deadline) {
    for (;;) {
        size_t nl = s->pending.find('\n');
        if (nl != std::string::npos) {
            *line = s->pending.substr(0, nl);
            s->pending.erase(0, nl + 1);
            return true;
        }
        double left = deadline - now_seconds();
        if (left <= 0) return false;
        pollfd pfd = {s->from_sim, POLLIN, 0};
        // The millisecond timeout is rounded up by one, so a remainder below 1 ms still waits
        // instead of polling with a zero timeout.
        int r = poll(&pfd, 1, (int)(left * 1000) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buf[512];
        ssize_t n = read(s->from_sim, buf, sizeof buf);
        // A read of 0 means the simulator closed its output; sim_stop uses that to see it exit.
        if (n <= 0) return false;
        s->pending.append(buf, (size_t)n);
    }
}

} // namespace

bool sim_start(sim_process *s, const std::vector<std::string> &args, std::string *error) {
    int in[2], out[2];
    // Both pipes are close-on-exec; dup2 gives the child copies without that flag, so after exec
    // it keeps only its standard input and output.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    std::string program = std::string(KORVEX_BIN_DIR) + "/korvex-sim";
    std::vector<std::string> all = {program, "--control"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings of all, which therefore must live until execv.
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before fork, so the child can see that its parent died before the death signal was
    // armed, and exit.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
        if (getppid() != parent) _exit(1);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // If execv fails, the child exits with 127; the parent then reads end of file and
        // sim_start fails.
        _exit(127);
    }
    // The parent drops the child's ends at once, so from_sim reaches end of file when the child
    // exits.
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        *error = "fork failed";
        return false;
    }
    s->pid = pid;
    s->to_sim = in[1];
    s->from_sim = out[0];
    const double deadline = now_seconds() + 10.0;
    std::string line;
    while (read_line(s, &line, deadline)) {
        if (line.rfind("tcp ", 0) == 0)
            s->tcp_port = atoi(line.c_str() + line.rfind(' ') + 1);
        else if (line.rfind("pty ", 0) == 0)
            s->pty = line.substr(4);
        else if (line.rfind("link ", 0) == 0)
            s->link = line.substr(5);
        else if (line == "ready")
            return true;
    }
    *error = "korvex-sim did not get ready (" + program + ")";
    // Kills and reaps a child that never got ready.
    sim_stop(s);
    return false;
}

bool sim_command(sim_process *s, const std::string &command, std::string *answer) {
    // After sim_stop, to_sim is -1, so commands fail without writing.
    if (s->to_sim < 0) return false;
    std::string c = command + "\n";
    if (write(s->to_sim, c.data(), c.size()) != (ssize_t)c.size()) return false;
    std::string line;
    if (!read_line(s, &line, now_seconds() + 10.0)) return false;
    if (answer) *answer = line;
    return line.rfind("ok", 0) == 0;
}

void sim_stop(sim_process *s) {
    if (s->to_sim >= 0) close(s->to_sim);
    s->to_sim = -1;
    if (s->pid > 0) {
        const double deadline = now_seconds() + 5.0;
        int status;
        bool gone = false;
        // The simulator exits when its control channel closes; its output
        // pipe closing tells when.
        std::string line;
        // Discards whatever output is left; the loop ends at end of file or at the 5 s deadline.
        while (!gone && read_line(s, &line, deadline)) {}
        gone = waitpid(s->pid, &status, WNOHANG) == s->pid;
        if (!gone) {
            // A child not yet exited gets SIGKILL and a blocking waitpid, so it is always reaped.
            kill(s->pid, SIGKILL);
            waitpid(s->pid, &status, 0);
        }
    }
    // The reset fields make a second call close and kill nothing.
    s->pid = -1;
    if (s->from_sim >= 0) close(s->from_sim);
    s->from_sim = -1;
}

std::string make_scratch_dir() {
    std::string t = (std::filesystem::temp_directory_path() / "korvex-link-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder; on failure the empty string is
    // returned, and remove_scratch_dir ignores it.
    if (!mkdtemp(t.data())) return "";
    return t;
}

void remove_scratch_dir(const std::string &dir) {
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

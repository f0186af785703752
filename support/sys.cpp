/*
 * Files and time: monotonic seconds, date and time strings, the program's
 * directory, path joining and splitting, file tests. Standard C++ and POSIX
 * (or Win32) only; no user interface.
 */
#include "support/sys.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Together with has_override this holds the folder set by sys_set_project_dir; the flag is what
// tells an override to the empty string apart from no override, since both leave the string empty.
std::string override_dir;
bool has_override = false;

#ifdef _WIN32
const char sep = '\\';
// On Windows both slashes count as separators when paths are trimmed or split, while joined paths
// always get the backslash.
bool is_sep(char c) {
    return c == '\\' || c == '/';
}
#else
const char sep = '/';
bool is_sep(char c) {
    return c == '/';
}
#endif

// Copies s with its terminator only when it fits whole: size 5 holds at most 4 characters. A
// too-small buffer gets an empty string and -1, so callers never see a cut path. A null buffer or
// a size of zero or less writes nothing and returns -1.
int copy_to(const std::string &s, char *buf, int size) {
    if (!buf || size <= 0) return -1;
    if ((int)s.size() >= size) {
        buf[0] = '\0';
        return -1;
    }
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return 0;
}

std::string executable_dir() {
    char path[4096];
#ifdef _WIN32
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return ".";
    path[n] = '\0';
#else
    // readlink does not terminate its result, so one byte is kept free and the terminator is added
    // by hand. Any failure falls back to ".".
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
#endif
    std::string p(path);
    size_t cut = p.find_last_of(sep == '/' ? "/" : "\\/");
    // Keeps everything before the last separator; a program in the root ("/prog") gives "/" rather
    // than an empty string.
    return cut == std::string::npos ? "." : (cut == 0 ? p.substr(0, 1) : p.substr(0, cut));
}

// The current local time, broken down.
std::tm local_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    // The reentrant variants fill this caller-owned struct instead of the shared static one that
    // std::localtime returns.
    localtime_r(&t, &tm);
#endif
    return tm;
}

} // namespace

extern "C" {

double sys_timer(void) {
    using namespace std::chrono;
    // The start point is fixed on the first call, so that call returns about 0 and later calls
    // count from it. The steady clock does not move back when the wall clock is changed.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void sys_sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void sys_date_string(char *buf, int size) {
    if (!buf || size <= 0) return;
    const std::tm tm = local_now();
    // Month first; tm_mon counts from 0 and tm_year from 1900. snprintf cuts the text to size - 1
    // characters and terminates it, so a short buffer gets a cut date instead of an overflow.
    std::snprintf(buf, (size_t)size, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

void sys_time_string(char *buf, int size) {
    if (!buf || size <= 0) return;
    const std::tm tm = local_now();
    std::snprintf(buf, (size_t)size, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

int sys_project_dir(char *buf, int size) {
    // The real folder is looked up once; a set override takes priority over it. The result is
    // copy_to's 0 or -1.
    static const std::string real = executable_dir();
    return copy_to(has_override ? override_dir : real, buf, size);
}

void sys_set_project_dir(const char *dir) {
    has_override = dir != nullptr;
    override_dir = dir ? dir : "";
    // Trailing separators are dropped, but one character always stays: "/tmp/x//" becomes "/tmp/x"
    // and "/" stays "/".
    while (override_dir.size() > 1 && is_sep(override_dir.back()))
        override_dir.pop_back();
}

int sys_make_path(const char *dir, const char *file, char *out, int size) {
    if (!dir || !file) return -1;
    std::string d(dir);
    while (!d.empty() && is_sep(d.back()))
        d.pop_back();
    const char *f = file;
    while (*f && is_sep(*f))
        f++;
    // Trailing separators of dir and leading ones of file are removed before exactly one is
    // inserted, so "a/" and "/b" give "a/b". When dir is empty or only separators, the result is
    // the file alone, with "/" in front if dir began with a separator.
    std::string r = d.empty() ? std::string(dir[0] && is_sep(dir[0]) ? "/" : "") + f : d + sep + f;
    return copy_to(r, out, size);
}

int sys_split_path(const char *path, char *drive, int drive_size, char *dir, int dir_size, char *file,
                   int file_size) {
    if (!path) return -1;
    std::string p(path), dr;
#ifdef _WIN32
    if (p.size() >= 2 && p[1] == ':') {
        dr = p.substr(0, 2);
        p = p.substr(2);
    }
#endif
    size_t cut = std::string::npos;
    // The scan runs from the end to find the last separator; the i-- > 0 form stops at index 0
    // without the size_t wrapping round.
    for (size_t i = p.size(); i-- > 0;)
        if (is_sep(p[i])) {
            cut = i;
            break;
        }
    std::string d = cut == std::string::npos ? "" : p.substr(0, cut + 1);
    std::string f = cut == std::string::npos ? p : p.substr(cut + 1);
    int r = 0;
    if (drive && copy_to(dr, drive, drive_size)) r = -1;
    if (dir && copy_to(d, dir, dir_size)) r = -1;
    // Each output that does not fit is emptied and makes the result -1, but the other outputs are
    // still filled.
    if (file && copy_to(f, file, file_size)) r = -1;
    return r;
}

int sys_file_exists(const char *path, long long *size) {
    if (!path) return 0;
    struct stat st;
    // stat follows symbolic links. Directories and devices count as absent, and size is written
    // only on success.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    if (size) *size = (long long)st.st_size;
    return 1;
}

int sys_dir_exists(const char *path) {
    if (!path) return 0;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

} // extern "C"

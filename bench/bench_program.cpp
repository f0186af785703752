#include "bench/bench_program.h"

#include "app/main.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string bench_start_program(const std::vector<std::string> &files) {
    const std::string dir = make_scratch_dir();
    for (const auto &f : files) {
        std::error_code ec;
        std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/" + f, dir + "/" + f, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy %s: %s\n", f.c_str(), ec.message().c_str());
            return "";
        }
    }
    sys_set_project_dir(dir.c_str());
    ui_script_enable(1);
    ui_script_set_failure_hook([](int, const char *title, const char *text) {
        std::fprintf(stderr, "unexpected popup: %s / %s\n", title, text);
    });
    if (scope_start() != 0) {
        std::fprintf(stderr, "start-up failed\n");
        return "";
    }
    return dir;
}

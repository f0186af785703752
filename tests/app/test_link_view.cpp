/*
 * The link health line of the connection panel against the simulated unit:
 * empty until paired, the counts of faults the unit injects, and the reset
 * when the unit is paired again.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/link_panel.h"
#include "link/serial_com.h"
#include "platform/ui.h"

#include <string>

namespace {

std::string health_line() {
    show_link_health();
    char text[256] = "";
    ui_get_text(tab1, TAB1_HEALTH, text, sizeof text);
    return text;
}

} // namespace

TEST_F(AppTest, LinkHealthLineCountsFaultsAndStartsAgainOnPairing) {
    EXPECT_EQ(health_line(), "") << "nothing to show without a link";
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_STREQ(connect.unit_id, "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}");
    EXPECT_NE(health_line().find("CRC errors 0, time-outs 0, stray bytes 0, reconnects 0"), std::string::npos)
        << health_line();

    uint16_t words[FRAME_MAX_WORDS];
    int count = 0;
    ASSERT_TRUE(sim_command(&sim, "fault payload-crc"));
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count),
              LINK_ERR_CRC);
    ASSERT_TRUE(sim_command(&sim, "fault garbage"));
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count), 0);
    const std::string line = health_line();
    EXPECT_NE(line.find("frames/s, RTT "), std::string::npos) << line;
    EXPECT_NE(line.find(" ms, CRC errors 1, time-outs 0, stray bytes 24, reconnects 0"), std::string::npos)
        << line;

    press(tab1, TAB1_TRY_CONNECT); // pairing again starts the counts anew
    ASSERT_EQ(connect.status, 1);
    EXPECT_NE(health_line().find("CRC errors 0, time-outs 0, stray bytes 0, reconnects 0"), std::string::npos)
        << health_line();
}

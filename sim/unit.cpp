/*
 * The simulated control unit's state and answers (see unit.h). Pure: no
 * sockets, terminals, clocks or faults; time comes in as an argument.
 */
#include "sim/unit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

const double two_pi = 6.283185307179586;
const int baud_rates[] = {9600, 19200, 38400, 57600, 115200};

// Word indices of the parameter block used here.
enum {
    P_NORM_A = 4,
    P_TRIGGER1_A = 5,
    P_HYST1_A = 6,
    P_AVERAGING_A = 29,
    P_OSCI_SKIP_A = 30,
    P_PRETRIGGER_A = 31,
    P_REFERENCE0_A = 36,
    P_IIR_GAIN_A = 60,
    P_IIR_USE_A = 77,
    P_NORM_B = 78,
    P_TRIGGER1_B = 79,
    P_HYST1_B = 80,
    P_AVERAGING_B = 103,
    P_OSCI_SKIP_B = 104,
    P_PRETRIGGER_B = 105,
    P_REFERENCE0_B = 110,
    P_IIR_GAIN_B = 134,
    P_IIR_USE_B = 151,
    P_SCAN_INTERVAL = 152,
    P_INPUT_SOURCE_B = 153,
    P_DERIVATION_A = 221,
    P_DERIVATION_B = 222
};

// The 32-bit fields of the block (first word of each).
bool is_word_pair_start(int w) {
    return (w >= 36 && w <= 58 && (w - 36) % 2 == 0) || (w >= 110 && w <= 132 && (w - 110) % 2 == 0) ||
           w == 200 || w == 204 || w == 208 || w == 212;
}

void set16(sim_unit *u, int w, int def, int lo, int hi) {
    u->ram[w] = (uint16_t)def;
    u->min[w] = (uint16_t)lo;
    u->max[w] = (uint16_t)hi;
}

void set32(sim_unit *u, int w, int32_t def, int32_t lo, int32_t hi) {
    u->ram[w] = (uint16_t)(def & 0xFFFF);
    u->ram[w + 1] = (uint16_t)((uint32_t)def >> 16);
    u->min[w] = (uint16_t)(lo & 0xFFFF);
    u->min[w + 1] = (uint16_t)((uint32_t)lo >> 16);
    u->max[w] = (uint16_t)(hi & 0xFFFF);
    u->max[w + 1] = (uint16_t)((uint32_t)hi >> 16);
}

int32_t get32(const uint16_t *b, int w) {
    return (int32_t)((uint32_t)b[w] | ((uint32_t)b[w + 1] << 16));
}

// Defaults and limits of one channel's fields; base is 0 for A, 74 for B
// where the layouts run in parallel.
void channel_defaults(sim_unit *u, int trigger, int conditions, int comb, int eval_mode, int teach, int iir) {
    set16(u, trigger, 2000, 0, 4095);                  // trigger level 1
    set16(u, trigger + 1, 50, 0, 4095);                // its hysteresis
    set16(u, trigger + 2, 3000, 0, 4095);              // trigger level 2
    set16(u, trigger + 3, 50, 0, 4095);                // its hysteresis
    for (int w = conditions; w < conditions + 19; w++) // four event conditions, the evaluation condition
        set16(u, w, 0, -32768, 32767);
    set16(u, comb, 0, 0, 3);               // combination code of the evaluation condition
    set16(u, eval_mode, 0, 0, 21);         // evaluation mode
    set16(u, eval_mode + 1, 4, 1, 1000);   // averaging
    set16(u, eval_mode + 2, 1, 0, 1000);   // oscillograph skip count
    set16(u, eval_mode + 3, 256, 0, 1023); // pretrigger
    for (int s = 0; s < 4; s++) {
        set32(u, teach + 6 * s, 2000 << 16, 0, 4095 << 16);    // reference
        set32(u, teach + 6 * s + 2, 100 << 16, 0, 4095 << 16); // low tolerance
        set32(u, teach + 6 * s + 4, 100 << 16, 0, 4095 << 16); // high tolerance
    }
    set16(u, iir, 0, 0, 32767); // initial gain: filter off
    for (int w = iir + 1; w < iir + 16; w++)
        set16(u, w, 0, -32768, 32767);
    set16(u, iir + 16, 0, 0, 15); // final shift
    set16(u, iir + 17, 0, 0, 1);  // use filtered value
}

void parameter_defaults(sim_unit *u) {
    for (int w = 0; w < UNIT_PARA_WORDS; w++)
        set16(u, w, 0, -32768, 32767);
    set16(u, 0, 512, 0, 1023); // laser power A
    set16(u, 1, 512, 0, 1023); // laser power B
    set16(u, 2, 0, 0, 32767);  // timers
    set16(u, 3, 0, 0, 32767);
    set16(u, P_NORM_A, 0, 0, 1);
    channel_defaults(u, P_TRIGGER1_A, 9, 27, 28, P_REFERENCE0_A, P_IIR_GAIN_A);
    set16(u, 32, 0, -32768, 32767); // application word
    set16(u, 33, 0, 0, 1);          // linearisation A
    set16(u, 34, 0, 0, 15);
    set16(u, 35, 0, 0, 15);
    set16(u, P_NORM_B, 0, 0, 1);
    channel_defaults(u, P_TRIGGER1_B, 83, 101, 102, P_REFERENCE0_B, P_IIR_GAIN_B);
    set16(u, 107, 0, 0, 1); // linearisation B
    set16(u, 108, 0, 0, 15);
    set16(u, 109, 0, 0, 15);
    set16(u, P_SCAN_INTERVAL, 1200, 0, 32767); // 20 us
    set16(u, P_INPUT_SOURCE_B, 0, -1, 1);
    set16(u, 154, 10, 1, 32767); // normalisation time base, s
    set16(u, 155, 0, 0, 1);      // dirt accumulation output
    set16(u, 156, 3500, 0, 4095);
    set16(u, 157, 60, 0, 32767);
    set16(u, 158, 3500, 0, 4095);
    set16(u, 159, 60, 0, 32767);
    set16(u, 160, 0, 0, 3); // external teach modes
    set16(u, 161, 0, 0, 3);
    for (int c = 162; c < 190; c += 7)
        set16(u, c + 6, 0, 0, 3); // combination codes of the output and norm conditions
    for (int w = 190; w < 196; w++)
        set16(u, w, 0, 0, 32767); // hold times
    set16(u, 196, 0, 0, 11);      // analog output source
    set16(u, 197, 0, 0, 3);       // analog output switch
    for (int k = 0; k < 4; k++) {
        set16(u, 198 + 4 * k, 256, -32768, 32767);                          // gain
        set16(u, 199 + 4 * k, 8, 0, 15);                                    // shift
        set32(u, 200 + 4 * k, 0, (int32_t)0x80000001, (int32_t)0x7FFFFFFF); // offset
    }
    set16(u, 214, 0, 0, 100); // previous samples at reset
    set16(u, 215, 0, 0, 100);
    set16(u, 219, 0, 0, 3); // counter effects
    set16(u, 220, 0, 0, 3);
    set16(u, P_DERIVATION_A, 0, 0, 1);
    set16(u, P_DERIVATION_B, 0, 0, 1);
    set16(u, 223, 0, 0, 3); // potentiometer usage
    set16(u, 225, 0, 0, 1); // timer modes
    set16(u, 226, 0, 0, 1);
}

// Fields outside their limits.
int plausibility_errors(const sim_unit *u, const uint16_t *b) {
    int errors = 0;
    for (int w = 0; w < UNIT_PARA_WORDS; w++) {
        if (is_word_pair_start(w)) {
            int32_t v = get32(b, w);
            if (v < get32(u->min, w) || v > get32(u->max, w)) errors++;
            w++;
            continue;
        }
        int16_t v = (int16_t)b[w];
        if (v < (int16_t)u->min[w] || v > (int16_t)u->max[w]) errors++;
    }
    return errors;
}

// Small deterministic noise generator (xorshift), -1 .. 1.
double noise(sim_unit *u) {
    uint32_t x = u->noise;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    u->noise = x;
    return (double)(x % 2001) / 1000.0 - 1.0;
}

double triangle(double x) {
    double f = x - floor(x);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

int clamp12(double v) {
    return v < 0 ? 0 : (v > 4095 ? 4095 : (int)v);
}

// Raw signal of a channel at time t (digits), without noise.
double signal(int channel, double t) {
    if (channel == 0) return 2048 + 1200 * sin(two_pi * t / 2.5) + 150 * sin(two_pi * t / 0.37);
    return 1800 + 900 * triangle(t / 4.0) + 60 * sin(two_pi * t / 0.9);
}

void reset_channel(unit_channel *c) {
    c->counter = 0;
    c->max_raw = 0;
    c->min_val = 4095;
    c->max_val = 0;
}

void arm(sim_unit *u, int ch, double now) {
    u->osci[ch].ready = 0;
    u->osci[ch].armed_at = now;
    u->osci[ch].polls_since_armed = 0;
}

// Freezes a recording: 1024 samples around the trigger, in ring order.
// The trigger sits at sample 1023 - pretrigger. In deterministic mode the
// recording is predictable: for the n-th recording of a channel (from 0)
// sample k holds the value (4k + 512n) mod 4096 (A) or (4095 - 4k + 512n)
// mod 4096 (B), IN0 while k / 64 is odd, IN1 while k / 100 is a multiple
// of 3, an evaluation begin mark at the trigger and an end mark 100 samples
// later; the write index starts at 1000 (A) and 0 (B) and moves on by 389
// with every recording.
void freeze(sim_unit *u, int ch, double now) {
    unit_osci *o = &u->osci[ch];
    int skip = (int16_t)u->ram[ch == 0 ? P_OSCI_SKIP_A : P_OSCI_SKIP_B];
    int pre = (int16_t)u->ram[ch == 0 ? P_PRETRIGGER_A : P_PRETRIGGER_B];
    if (skip < 1) skip = 1;
    if (pre < 0 || pre >= UNIT_OSCI_SAMPLES) pre = 256;
    const int trigger = UNIT_OSCI_SAMPLES - 1 - pre;
    double dt = 0.00005 * skip; // 20 kHz sampling, stretched by the skip count
    double t0 = u->deterministic ? 0.0 : now - u->start;
    const int n = o->recordings++;
    if (u->deterministic)
        o->write_index = ((ch == 0 ? 1000 : 0) + 389 * n) % UNIT_OSCI_SAMPLES;
    else
        o->write_index = (int)(u->noise % UNIT_OSCI_SAMPLES);
    for (int k = 0; k < UNIT_OSCI_SAMPLES; k++) {
        uint16_t word;
        if (u->deterministic) {
            int v = ch == 0 ? 4 * k + 512 * n : 4095 - 4 * k + 512 * n;
            word = (uint16_t)(v & 0x0FFF);
            if ((k / 64) % 2 == 1) word |= 1u << 12;  // IN0
            if ((k / 100) % 3 == 0) word |= 1u << 13; // IN1
        } else {
            double t = t0 + (k - trigger) * dt;
            word = (uint16_t)clamp12(signal(ch, t * 40.0) + 10 * noise(u));
            if (fmod(t * 40.0, 3.0) < 1.5) word |= 1u << 12; // IN0
            if (fmod(t * 40.0, 5.0) < 1.0) word |= 1u << 13; // IN1
        }
        if (k == trigger) word |= 1u << 14;       // evaluation begins at the trigger
        if (k == trigger + 100) word |= 1u << 15; // and ends 100 samples later
        o->ring[(o->write_index + k) % UNIT_OSCI_SAMPLES] = word;
    }
    o->ready = 1;
}

// Reports whether a channel's recording is ready, freezing it when due.
// A scheduled report (scheduled 0 or 1) overrides the unit's own timing.
int poll_ready(sim_unit *u, int ch, double now, int scheduled) {
    unit_osci *o = &u->osci[ch];
    if (scheduled == 0) return 0;
    if (scheduled == 1) {
        if (!o->ready) freeze(u, ch, now);
        return 1;
    }
    if (o->ready) return 1;
    o->polls_since_armed++;
    int due = u->deterministic ? o->polls_since_armed >= (ch == 0 ? 2 : 3)
                               : now - o->armed_at >= (ch == 0 ? 0.30 : 0.45);
    if (due) freeze(u, ch, now);
    return o->ready;
}

void histogram_defaults(sim_unit *u) {
    u->hist_setup = (2047 << 4) | 4; // centre 2047, zoom 4: bins of one digit from 1791
    for (int i = 0; i < UNIT_HIST_BINS; i++) {
        double x = (i - 256) / 40.0;
        u->hist[i] = (uint32_t)(1000.0 * exp(-x * x / 2) + 0.5);
    }
}

void histogram_add(sim_unit *u, double digits) {
    if (u->hist_fixed) return;
    int c = u->hist_setup >> 4, k = u->hist_setup & 7;
    if (k > 4) return;
    int d = 4096 >> k, w = 16 >> k;
    int low = c - d < 0 ? 0 : c - d;
    int bin = ((int)digits - low) / w;
    if (digits >= low && bin >= 0 && bin < UNIT_HIST_BINS) u->hist[bin]++;
}

void storage_defaults(sim_unit *u) {
    memset(u->store, 0, sizeof u->store);
    const char *a = "Simulated sensor A\nStandard transfer curve\n*****\n";
    const char *b = "Simulated sensor B\nStandard transfer curve\n*****\n";
    uint8_t info[512] = {0};
    memcpy(info, a, strlen(a));
    memcpy(info + 256, b, strlen(b));
    for (int i = 0; i < 256; i++)
        u->store[0][i] = (uint16_t)(info[2 * i] | (info[2 * i + 1] << 8));
    for (int blk = 1; blk < UNIT_STORE_BLOCKS; blk++)
        for (int i = 0; i < 256; i++)
            u->store[blk][i] = (uint16_t)(32767 - ((blk - 1) % 4 * 256 + i) * 32);
}

int store_block(int address) {
    if (address < UNIT_STORE_FIRST || (address & 0xFF) != 0) return -1;
    int blk = (address - UNIT_STORE_FIRST) >> 8;
    return blk < UNIT_STORE_BLOCKS ? blk : -1;
}

int reply_words(frame_data *reply, int order, int argument, const uint16_t *words, int count) {
    frame_build_request(reply, order, argument, words, count);
    return 1;
}

int unknown(frame_data *reply) {
    return reply_words(reply, 0, 0, nullptr, 0);
}

} // namespace

int unit_set_ready_schedule(sim_unit *u, const char *list) {
    int entries[UNIT_READY_MAX];
    int n = 0;
    const char *p = list ? list : "";
    while (*p == ' ')
        p++;
    while (*p) {
        if (*p < '0' || *p > '3' || n == UNIT_READY_MAX) return -1;
        entries[n++] = *p++ - '0';
        if (*p == ',') {
            p++;
            if (!*p) return -1;
        } else if (*p && *p != ' ' && *p != '\n') {
            return -1;
        } else {
            break;
        }
    }
    memcpy(u->ready_schedule, entries, sizeof(int) * (size_t)n);
    u->ready_count = n;
    u->ready_next = 0;
    return 0;
}

void unit_osci_chronological(const sim_unit *u, int channel, uint16_t out[UNIT_OSCI_SAMPLES]) {
    const unit_osci *o = &u->osci[channel & 1];
    for (int k = 0; k < UNIT_OSCI_SAMPLES; k++)
        out[k] = o->ring[(o->write_index + k) % UNIT_OSCI_SAMPLES];
}

int unit_baud_rate(int index) {
    return index >= 0 && index <= 4 ? baud_rates[index] : 0;
}

void unit_init(sim_unit *u, int deterministic, double now) {
    memset(u, 0, sizeof *u);
    u->deterministic = deterministic;
    u->start = now;
    u->noise = 0x12345678u;
    parameter_defaults(u);
    memcpy(u->rom, u->ram, sizeof u->rom);
    storage_defaults(u);
    histogram_defaults(u);
    snprintf(u->version, sizeof u->version, "%s", UNIT_VERSION_TEXT);
    u->baud_index = 4;
    for (int ch = 0; ch < 2; ch++) {
        reset_channel(&u->chan[ch]);
        arm(u, ch, now);
    }
}

void unit_set_histogram(sim_unit *u, uint16_t setup, double mean, double sigma, double peak) {
    u->hist_setup = setup;
    u->hist_fixed = 1;
    memset(u->hist, 0, sizeof u->hist);
    int c = setup >> 4, k = setup & 7;
    if (setup == 0 || k > 4 || sigma <= 0) return;
    int d = 4096 >> k, w = 16 >> k;
    int low = c - d < 0 ? 0 : c - d;
    int high = c + d > 4095 ? 4095 : c + d;
    int last = (high - low) / w;
    int o = w == 1 ? 0 : w / 2;
    for (int i = 0; i <= last && i < UNIT_HIST_BINS; i++) {
        double x = low + w * i + o - mean;
        u->hist[i] = (uint32_t)(peak * exp(-x * x / (2 * sigma * sigma)) + 0.5);
    }
}

void unit_live_frame(sim_unit *u, double now, uint16_t *words) {
    double t = u->deterministic ? (double)u->frames * 0.01 : now - u->start;
    u->frames++;
    uint8_t b[UNIT_LIVE_WORDS * 2];
    memset(b, 0, sizeof b);
    int source_b = (int16_t)u->ram[P_INPUT_SOURCE_B];
    int io = 0;
    for (int ch = 0; ch < 2; ch++) {
        unit_channel *c = &u->chan[ch];
        const int base = ch * 32;
        int raw = 0;
        if (ch == 0 || source_b >= 0) {
            int from = ch == 1 && source_b == 1 ? 0 : ch;
            raw = clamp12(signal(from, t) + (u->deterministic ? 0 : 20 * noise(u)));
        }
        if (raw > c->max_raw) c->max_raw = (int16_t)raw;
        int normalise = u->ram[ch == 0 ? P_NORM_A : P_NORM_B] != 0;
        int val = normalise && c->max_raw > 0 ? clamp12(raw * 4000.0 / c->max_raw) : raw;
        int gain = (int16_t)u->ram[ch == 0 ? P_IIR_GAIN_A : P_IIR_GAIN_B];
        c->filtered = gain ? c->filtered + (val - c->filtered) * 0.2 : val;
        int derivated = val - c->last_val;
        c->last_val = (int16_t)val;
        c->smoothed += (val - c->smoothed) * 0.05;
        if (val < c->min_val) c->min_val = (int16_t)val;
        if (val > c->max_val) c->max_val = (int16_t)val;
        int trigger = (int16_t)u->ram[ch == 0 ? P_TRIGGER1_A : P_TRIGGER1_B];
        int hyst = (int16_t)u->ram[ch == 0 ? P_HYST1_A : P_HYST1_B];
        if (!c->above && val > trigger + hyst) {
            c->above = 1;
            c->counter++;
        } else if (c->above && val < trigger - hyst) {
            c->above = 0;
        }
        int evaluated = val;
        if (u->ram[ch == 0 ? P_IIR_USE_A : P_IIR_USE_B])
            evaluated = (int)c->filtered;
        else if (u->ram[ch == 0 ? P_DERIVATION_A : P_DERIVATION_B])
            evaluated = derivated;
        int averaging = (int16_t)u->ram[ch == 0 ? P_AVERAGING_A : P_AVERAGING_B];
        c->result += (evaluated - c->result) / (averaging < 1 ? 1 : averaging);
        if (ch == 0) histogram_add(u, c->result);
        if (c->above) io |= 1 << ch;

        int32_t result = (int32_t)lround(c->result * 65536.0);
        int32_t reference = get32(u->ram, ch == 0 ? P_REFERENCE0_A : P_REFERENCE0_B);
        int16_t words16[10] = {
            (int16_t)raw,         c->max_raw, (int16_t)val, (int16_t)c->filtered, (int16_t)derivated,
            (int16_t)c->smoothed, c->min_val, c->max_val,   (int16_t)trigger,     0};
        for (int k = 0; k < 4; k++) {
            b[base + k] = (uint8_t)((uint32_t)result >> (8 * k));
            b[base + 4 + k] = (uint8_t)((uint32_t)c->counter >> (8 * k));
            b[base + 28 + k] = (uint8_t)((uint32_t)reference >> (8 * k));
        }
        for (int k = 0; k < 10; k++) {
            b[base + 8 + 2 * k] = (uint8_t)((uint16_t)words16[k] & 0xFF);
            b[base + 9 + 2 * k] = (uint8_t)((uint16_t)words16[k] >> 8);
        }
    }
    int scan = (int16_t)u->ram[P_SCAN_INTERVAL];
    uint16_t scan_ticks = (uint16_t)(scan > 0 ? scan : 480);
    uint16_t ad_ticks = 90;
    int16_t anaout = (int16_t)(u->chan[0].last_val * 10000 / 4095);
    if (fmod(t, 3.0) < 1.5) io |= 1 << 8; // IN0
    if (fmod(t, 5.0) < 1.0) io |= 1 << 9; // IN1
    uint16_t common[4] = {scan_ticks, ad_ticks, (uint16_t)anaout, (uint16_t)io};
    for (int k = 0; k < 4; k++) {
        b[64 + 2 * k] = (uint8_t)(common[k] & 0xFF);
        b[65 + 2 * k] = (uint8_t)(common[k] >> 8);
    }
    for (int i = 0; i < UNIT_LIVE_WORDS; i++)
        words[i] = (uint16_t)(b[2 * i] | (b[2 * i + 1] << 8));
}

int unit_handle(sim_unit *u, const frame_data *req, double now, frame_data *reply, unit_action *act) {
    act->new_baud_index = -1;
    act->autosend = -1;
    act->store_failed = 0;
    const int arg = req->argument;
    const int words = req->length / 2;
    if (req->order != 30 && u->autosend) {
        u->autosend = 0; // any other order ends autosend
        act->autosend = 0;
    }
    switch (req->order) {
    case 1: { // write the parameter block into RAM
        int n = words < UNIT_PARA_WORDS ? words : UNIT_PARA_WORDS;
        memcpy(u->ram, req->data, (size_t)n * 2);
        return reply_words(reply, 1, plausibility_errors(u, u->ram), nullptr, 0);
    }
    case 2:
        return reply_words(reply, 2, plausibility_errors(u, u->ram), u->ram, UNIT_PARA_WORDS);
    case 3:
        memcpy(u->rom, u->ram, sizeof u->rom);
        return reply_words(reply, 3, plausibility_errors(u, u->rom), nullptr, 0);
    case 4:
        memcpy(u->ram, u->rom, sizeof u->ram);
        return reply_words(reply, 4, plausibility_errors(u, u->ram), nullptr, 0);
    case 5: // pairing probe
        return reply_words(reply, 5, 0, nullptr, 0);
    case 7: { // identification text, two characters per word, zero-terminated
        uint16_t text[64] = {0};
        size_t len = strnlen(u->version, sizeof u->version - 1);
        if (len > 2 * 64 - 1) len = 2 * 64 - 1;
        for (size_t i = 0; i < len; i++)
            text[i / 2] |= (uint16_t)((uint8_t)u->version[i] << (8 * (i % 2)));
        return reply_words(reply, 7, 0, text, (int)(len + 2) / 2);
    }
    case 8: { // live data; with bits 0/1 the recording state of A/B
        if (arg == 84) arm(u, 0, now);
        if (arg == 168) arm(u, 1, now);
        int ready = 0, scheduled = -1;
        if ((arg & 3) && u->ready_next < u->ready_count) scheduled = u->ready_schedule[u->ready_next++];
        for (int ch = 0; ch < 2; ch++)
            if ((arg & (1 << ch)) && poll_ready(u, ch, now, scheduled < 0 ? -1 : (scheduled >> ch) & 1))
                ready |= 1 << ch;
        uint16_t live[UNIT_LIVE_WORDS];
        unit_live_frame(u, now, live);
        return reply_words(reply, 8, ready, live, UNIT_LIVE_WORDS);
    }
    case 9: { // one 256-word block of a recording
        if (arg < 0 || arg > 11) return unknown(reply);
        const unit_osci *o = &u->osci[arg & 1];
        int phase = arg >= 8 ? (arg >= 10 ? 2 : 0) : arg / 2;
        uint16_t block[256];
        for (int i = 0; i < 256; i++)
            block[i] = o->ring[4 * i + phase];
        return reply_words(reply, 9, o->write_index, block, 256);
    }
    case 28: // acquire the normalisation factor now
        for (int ch = 0; ch < 2; ch++)
            u->chan[ch].max_raw = 0;
        return reply_words(reply, 28, 0, nullptr, 0);
    case 29: // reset channels
        if (arg < 1 || arg > 3) return unknown(reply);
        for (int ch = 0; ch < 2; ch++)
            if (arg & (1 << ch)) reset_channel(&u->chan[ch]);
        return reply_words(reply, 29, 0, nullptr, 0);
    case 30: // autosend on (1) or off (0)
        if (arg > 1) return unknown(reply);
        u->autosend = arg;
        act->autosend = arg;
        return reply_words(reply, 30, 0, nullptr, 0);
    case 104: // limit blocks
        if (arg == 1) return reply_words(reply, 104, 0, u->min, UNIT_PARA_WORDS);
        if (arg == 2) return reply_words(reply, 104, 0, u->max, UNIT_PARA_WORDS);
        return unknown(reply);
    case 109: { // one quarter of the histogram
        if (arg > 3) return unknown(reply);
        uint16_t block[256];
        for (int i = 0; i < 128; i++) {
            uint32_t v = u->hist[128 * arg + i];
            block[2 * i] = (uint16_t)(v & 0xFFFF);
            block[2 * i + 1] = (uint16_t)(v >> 16);
        }
        return reply_words(reply, 109, u->hist_setup, block, 256);
    }
    case 180: { // prepare a storage block
        int blk = store_block(arg);
        if (blk < 0) return unknown(reply);
        u->prepared[blk] = 1;
        return reply_words(reply, 180, 0, nullptr, 0);
    }
    case 182: { // write a storage block (after its prepare)
        int blk = store_block(arg);
        if (blk < 0) return unknown(reply);
        int n = words < 256 ? words : 256;
        if (u->fail_store_address && arg == u->fail_store_address) {
            // A write chosen to fail: nothing is stored, the reply goes out damaged.
            u->fail_store_address = 0;
            u->prepared[blk] = 0;
            act->store_failed = 1;
            return reply_words(reply, 182, 1, nullptr, 0);
        }
        if (u->prepared[blk]) memcpy(u->store[blk], req->data, (size_t)n * 2);
        int refused = !u->prepared[blk];
        u->prepared[blk] = 0;
        return reply_words(reply, 182, refused, nullptr, 0);
    }
    case 184: { // read a storage block: the request word tells how many words
        int blk = store_block(arg);
        if (blk < 0) return unknown(reply);
        int n = words >= 1 ? req->data[0] : 256;
        if (n > 256) n = 256;
        return reply_words(reply, 184, 0, u->store[blk], n);
    }
    case 190: // baud rate: answered at the old rate, then switched
        if (arg > 4) return unknown(reply);
        act->new_baud_index = arg;
        return reply_words(reply, 190, 0, nullptr, 0);
    default:
        return unknown(reply);
    }
}

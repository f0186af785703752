/*
 * Conversions between parameter block fields and control values, and the
 * IIR filter words and presets (see para_convert.h). Pure.
 */
#include "params/para_convert.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct iir_preset {
    int16_t gain;              // initial gain
    int16_t coeff[IIR_COEFFS]; // stages 0..2, each a2, a1, b0, b1, b2 as the block stores them
    int16_t shift;             // final shift
};

const iir_preset iir_presets[3] = {
    {7, {-15698, 32075, 2, 4, 2, -15780, 32155, 2, 5, 2, -15974, 32348, 4096, 8192, 4096}, 1},
    {946, {-9577, 25015, 268, 537, 268, -10255, 25564, 362, 724, 362, -12008, 26943, 4096, 8192, 4096}, 1},
    {267, {-12541, 28657, 75, 150, 75, -12957, 29041, 98, 197, 98, -13998, 29987, 4095, 8191, 4095}, 1}};

/* The 18 filter words are consecutive 16-bit fields; they are addressed by
 * byte offset so that no pointer walks from one struct member to the next. */
size_t iir_offset(int channel, int word) {
    return (channel == 0 ? offsetof(para_block, iir_gain_a) : offsetof(para_block, iir_gain_b)) +
           2 * (size_t)word;
}

int16_t to16(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

} // namespace

int16_t iir_get(const para_block *b, int channel, int word) {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const char *>(b) + iir_offset(channel, word), 2);
    return v;
}

void iir_set(para_block *b, int channel, int word, int16_t v) {
    std::memcpy(reinterpret_cast<char *>(b) + iir_offset(channel, word), &v, 2);
}

int32_t fixed_from_digits(double value) {
    if (std::isnan(value)) return 0;
    const double v = std::trunc(value * 65536.0);
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int16_t timer_from_controls(int timer_switch, int interval) {
    return to16(timer_switch & interval);
}

int16_t scan_interval_from_controls(int mode, int interval_us) {
    return to16(static_cast<int>(static_cast<unsigned>(interval_us) * 60u) & mode);
}

uint16_t qdx_word_from_controls(int reference, int selection) {
    return static_cast<uint16_t>((static_cast<unsigned>(reference) << 4) |
                                 static_cast<unsigned>(selection & 7));
}

void iir_apply_selection(para_block *block, int channel, int selection, int use_filtered) {
    if (!block || channel < 0 || channel > 1) return;
    if (selection == IIR_OFF) {
        iir_set(block, channel, IIR_GAIN, 0);
        iir_set(block, channel, IIR_USE_FILTERED, 0);
    } else if (selection >= IIR_PRESET_1 && selection <= IIR_PRESET_3) {
        const iir_preset &p = iir_presets[selection - IIR_PRESET_1];
        iir_set(block, channel, IIR_GAIN, p.gain);
        for (int i = 0; i < IIR_COEFFS; i++)
            iir_set(block, channel, IIR_COEFF + i, p.coeff[i]);
        iir_set(block, channel, IIR_SHIFT, p.shift);
        iir_set(block, channel, IIR_USE_FILTERED, use_filtered ? 1 : 0);
    }
}

#pragma once

/* The USB analog-output board's device library: board range and DAC output.
   This build is a virtual board that plays what it is given and can trace it
   (see README). Every call answers 0 on success, another status otherwise. */

#include <stdint.h>

#if defined(__GNUC__)
#define KIVUSB_API __attribute__((visibility("default")))
#else
#define KIVUSB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KIVUSB_OK = 0,
    KIVUSB_ERR_DEVICE = 1, /* no board at this device index (only 0 exists) */
    KIVUSB_ERR_RANGE = 2,  /* range code outside 0 to 3 */
    KIVUSB_ERR_CLOCK = 3,  /* null clock address, or a clock that cannot pace rows */
    KIVUSB_ERR_WORDS = 4,  /* negative word count or not whole rows of 8 words */
    KIVUSB_ERR_BUFFER = 5, /* null buffer with a non-zero word count */
    KIVUSB_ERR_TRACE = 6   /* the trace folder could not be written */
};

/* Sets the output range of every channel: 0 "0-5V", 1 "±5V", 2 "0-10V", 3 "±10V". */
KIVUSB_API uint32_t DACSetBoardRange(int32_t device, int32_t rangeCode);

/* Plays `words` words (8 per row, one per channel, interleaved by row) at 2 × *clock rows per
   second and returns when done. A null buffer is allowed only with 0 words. */
KIVUSB_API uint32_t DACOutputProcess(int32_t device, double* clock, int32_t words, uint16_t* buffer);

#ifdef __cplusplus
}
#endif

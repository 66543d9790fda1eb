/* A board library that is not the virtual board: it answers every call with a status of its own,
   so a test sees which library the installed player loaded. */
#include "kivusb/KivUSB.h"

uint32_t DACSetBoardRange(int32_t device, int32_t rangeCode) {
    (void)device;
    (void)rangeCode;
    return 77;
}

uint32_t DACOutputProcess(int32_t device, double* clock, int32_t words, uint16_t* buffer) {
    (void)device;
    (void)clock;
    (void)words;
    (void)buffer;
    return 78;
}

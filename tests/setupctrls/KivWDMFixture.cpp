// A stand-in for the card driver library: exports every entry name, except WDGPet when built
// with QX_LACK_WDGPET. The tests set the card count through the extra entry.

#include <cstdint>

namespace {
std::int32_t numCards = 0;
} // namespace

extern "C" {

std::int32_t GetNumCards() {
    return numCards;
}
void FixtureSetNumCards(std::int32_t count) {
    numCards = count;
}

void QueryCardInfo() {}
void QueryBARBase() {}
void WaitForIRQ() {}
void COSWaitForIRQ() {}
void WDGHandleIRQ() {}
void AbortRequest() {}
void CloseCard() {}
void WDGInit() {}
void WDGSetTimeout() {}
void WDGSetResetDuration() {}
#ifndef QX_LACK_WDGPET
void WDGPet() {}
#endif
void WDGReadTemp() {}
void WDGReadStatus() {}
void WDGStart() {}
void WDGStop() {}
void EmergencyReboot() {}
void InPortB() {}
void OutPortB() {}
void InPort() {}
void OutPort() {}
void InPortL() {}
void OutPortL() {}
void InPortDWord() {}
void OutPortDWord() {}
void RelInPortB() {}
void RelOutPortB() {}
void RelInPort() {}
void RelOutPort() {}
void RelInPortL() {}
void RelOutPortL() {}
void RelInPortDWord() {}
void RelOutPortDWord() {}

} // extern "C"

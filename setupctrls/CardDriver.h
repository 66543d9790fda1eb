#pragma once

#include <array>
#include <cstdint>

// The binding to the card driver library, which is loaded by name when first needed rather than
// linked: a system without the driver still runs the setup guide.
namespace CardDriver {

// An entry that this system only looks up and never calls.
using TDriverEntry = void (*)();
using TGetNumCards = std::int32_t (*)();

// The installed cards; 0 or fewer means none.
extern TGetNumCards GetNumCards;

extern TDriverEntry QueryCardInfo;
extern TDriverEntry QueryBARBase;
extern TDriverEntry WaitForIRQ;
extern TDriverEntry COSWaitForIRQ;
extern TDriverEntry WDGHandleIRQ;
extern TDriverEntry AbortRequest;
extern TDriverEntry CloseCard;
extern TDriverEntry WDGInit;
extern TDriverEntry WDGSetTimeout;
extern TDriverEntry WDGSetResetDuration;
extern TDriverEntry WDGPet;
extern TDriverEntry WDGReadTemp;
extern TDriverEntry WDGReadStatus;
extern TDriverEntry WDGStart;
extern TDriverEntry WDGStop;
extern TDriverEntry EmergencyReboot;
extern TDriverEntry InPortB;
extern TDriverEntry OutPortB;
extern TDriverEntry InPort;
extern TDriverEntry OutPort;
extern TDriverEntry InPortL;
extern TDriverEntry OutPortL;
extern TDriverEntry InPortDWord;
extern TDriverEntry OutPortDWord;
extern TDriverEntry RelInPortB;
extern TDriverEntry RelOutPortB;
extern TDriverEntry RelInPort;
extern TDriverEntry RelOutPort;
extern TDriverEntry RelInPortL;
extern TDriverEntry RelOutPortL;
extern TDriverEntry RelInPortDWord;
extern TDriverEntry RelOutPortDWord;

struct DriverEntry {
    const char* name;
    TDriverEntry* variable;
};

// The entries after GetNumCards, in lookup order.
extern const std::array<DriverEntry, 32> OtherEntries;

// True once every entry variable is bound.
extern bool DriverLoaded;

// Loads libKivWDM.so through the ordinary library search and looks up every entry, GetNumCards
// first. Does nothing once fully bound; a missing library leaves every variable as it was, a
// missing name leaves its variable null while the others are bound.
void BindDriver();

} // namespace CardDriver

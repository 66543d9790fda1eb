/*
 * Binds the card driver's entry points at run time. A table pairs each looked-up name with the
 * pointer variable it fills, and BindDriver loads the library, walks the table and keeps the
 * library handle for the rest of the process. The pointers start null, and DriverLoaded turns true
 * only when a single pass has found them all.
 */
#include "setupctrls/CardDriver.h"

#include <algorithm>
#include <memory>

#include "platform/RuntimeLibrary.h"

namespace CardDriver {

TGetNumCards GetNumCards = nullptr;

TDriverEntry QueryCardInfo = nullptr;
TDriverEntry QueryBARBase = nullptr;
TDriverEntry WaitForIRQ = nullptr;
TDriverEntry COSWaitForIRQ = nullptr;
TDriverEntry WDGHandleIRQ = nullptr;
TDriverEntry AbortRequest = nullptr;
TDriverEntry CloseCard = nullptr;
TDriverEntry WDGInit = nullptr;
TDriverEntry WDGSetTimeout = nullptr;
TDriverEntry WDGSetResetDuration = nullptr;
TDriverEntry WDGPet = nullptr;
TDriverEntry WDGReadTemp = nullptr;
TDriverEntry WDGReadStatus = nullptr;
TDriverEntry WDGStart = nullptr;
TDriverEntry WDGStop = nullptr;
TDriverEntry EmergencyReboot = nullptr;
TDriverEntry InPortB = nullptr;
TDriverEntry OutPortB = nullptr;
TDriverEntry InPort = nullptr;
TDriverEntry OutPort = nullptr;
TDriverEntry InPortL = nullptr;
TDriverEntry OutPortL = nullptr;
TDriverEntry InPortDWord = nullptr;
TDriverEntry OutPortDWord = nullptr;
TDriverEntry RelInPortB = nullptr;
TDriverEntry RelOutPortB = nullptr;
TDriverEntry RelInPort = nullptr;
TDriverEntry RelOutPort = nullptr;
TDriverEntry RelInPortL = nullptr;
TDriverEntry RelOutPortL = nullptr;
TDriverEntry RelInPortDWord = nullptr;
TDriverEntry RelOutPortDWord = nullptr;

// The size must match the list: a shorter list still compiles, but leaves elements with a null
// variable pointer, which BindDriver would write through.
const std::array<DriverEntry, 32> OtherEntries = {{
    {"QueryCardInfo", &QueryCardInfo},
    {"QueryBARBase", &QueryBARBase},
    {"WaitForIRQ", &WaitForIRQ},
    {"COSWaitForIRQ", &COSWaitForIRQ},
    {"WDGHandleIRQ", &WDGHandleIRQ},
    {"AbortRequest", &AbortRequest},
    {"CloseCard", &CloseCard},
    {"WDGInit", &WDGInit},
    {"WDGSetTimeout", &WDGSetTimeout},
    {"WDGSetResetDuration", &WDGSetResetDuration},
    {"WDGPet", &WDGPet},
    {"WDGReadTemp", &WDGReadTemp},
    {"WDGReadStatus", &WDGReadStatus},
    {"WDGStart", &WDGStart},
    {"WDGStop", &WDGStop},
    {"EmergencyReboot", &EmergencyReboot},
    {"InPortB", &InPortB},
    {"OutPortB", &OutPortB},
    {"InPort", &InPort},
    {"OutPort", &OutPort},
    {"InPortL", &InPortL},
    {"OutPortL", &OutPortL},
    {"InPortDWord", &InPortDWord},
    {"OutPortDWord", &OutPortDWord},
    {"RelInPortB", &RelInPortB},
    {"RelOutPortB", &RelOutPortB},
    {"RelInPort", &RelInPort},
    {"RelOutPort", &RelOutPort},
    {"RelInPortL", &RelInPortL},
    {"RelOutPortL", &RelOutPortL},
    {"RelInPortDWord", &RelInPortDWord},
    {"RelOutPortDWord", &RelOutPortDWord},
}};

// One missing name keeps this false even when GetNumCards is bound, so it does not tell whether
// that one pointer is usable.
bool DriverLoaded = false;

namespace {

// The library stays loaded until the process ends: bound entries point into it.
std::unique_ptr<platform::RuntimeLibrary>& keptLibrary() {
    static std::unique_ptr<platform::RuntimeLibrary> library;
    return library;
}

} // namespace

void BindDriver() {
    if (DriverLoaded)
        return;
    auto library = std::make_unique<platform::RuntimeLibrary>();
    // On failure the local handle is dropped before any variable is written, and a library kept by
    // an earlier partial binding stays in place.
    if (!library->load("libKivWDM.so"))
        return;
    GetNumCards = reinterpret_cast<TGetNumCards>(library->entry("GetNumCards"));
    // A name that is not found overwrites its variable with null. After a partial binding the next
    // call loads again and looks up every name afresh. The cast gives all of these one placeholder
    // signature, so a call would first need a cast to the entry's real type.
    for (const DriverEntry& entry : OtherEntries)
        *entry.variable = reinterpret_cast<TDriverEntry>(library->entry(entry.name));
    // All 33 pointers must be set: GetNumCards, which is not in the table, and the 32 in it.
    DriverLoaded = GetNumCards != nullptr && std::all_of(OtherEntries.begin(), OtherEntries.end(),
                                                         [](const DriverEntry& e) { return *e.variable; });
    // Replacing an earlier handle of the same library only lowers its reference count.
    keptLibrary() = std::move(library);
}

} // namespace CardDriver

// Built once per stand-in library: QX_DRIVER_FIXTURE names the one on the library search path.
#include <QTest>

#include <string_view>

#include <dlfcn.h>

#include "setupctrls/CardDriver.h"

namespace {

constexpr std::string_view fixture = QX_DRIVER_FIXTURE;
// string_view compares the characters, and does so at compile time. Any name other than these two
// stands for a build in which no library is expected to load.
constexpr bool full = fixture == "full";
constexpr bool lacking = fixture == "lacking";

std::int32_t sentinelCount() {
    return -7;
}
void sentinelEntry() {}

// RTLD_NOLOAD never loads anything: the result is null unless the library is already in the
// process. A handle returned adds a reference, which the caller has to close.
void* loadedFixture() {
    return dlopen("libKivWDM.so", RTLD_NOW | RTLD_NOLOAD);
}

} // namespace

// The slots share the global state of CardDriver and run in the order declared: the first needs it
// untouched, the last builds on what firstCall() bound.
class TestCardDriver final : public QObject {
    Q_OBJECT
private slots:
    void unboundAtStart();
    void firstCall();
    void laterCall();
};

void TestCardDriver::unboundAtStart() {
    QVERIFY(!CardDriver::DriverLoaded);
    QVERIFY(!CardDriver::GetNumCards);
    for (const CardDriver::DriverEntry& entry : CardDriver::OtherEntries)
        QVERIFY2(!*entry.variable, entry.name);
}

void TestCardDriver::firstCall() {
    CardDriver::BindDriver();
    void* library = loadedFixture();
    if (!full && !lacking) {
        QVERIFY(!library);
        QVERIFY(!CardDriver::DriverLoaded);
        QVERIFY(!CardDriver::GetNumCards);
        for (const CardDriver::DriverEntry& entry : CardDriver::OtherEntries)
            QVERIFY2(!*entry.variable, entry.name);
        return;
    }
    QVERIFY(library);
    // One missing entry is enough to keep this false, although the library is open and the other
    // entries are bound.
    QCOMPARE(CardDriver::DriverLoaded, full);
    QCOMPARE(reinterpret_cast<void*>(CardDriver::GetNumCards), dlsym(library, "GetNumCards"));
    for (const CardDriver::DriverEntry& entry : CardDriver::OtherEntries) {
        void* exported = dlsym(library, entry.name);
        QCOMPARE(exported == nullptr, lacking && qstrcmp(entry.name, "WDGPet") == 0);
        QCOMPARE(reinterpret_cast<void*>(*entry.variable), exported);
    }
    // The bound GetNumCards reaches the library.
    const auto setNumCards = reinterpret_cast<void (*)(std::int32_t)>(dlsym(library, "FixtureSetNumCards"));
    setNumCards(3);
    QCOMPARE(CardDriver::GetNumCards(), 3);
    // Drops only the reference taken by loadedFixture(). The library stays loaded, and laterCall()
    // still reads the 3 set above from it.
    dlclose(library);
}

void TestCardDriver::laterCall() {
    // The sentinels differ from anything the library exports, so they show whether BindDriver()
    // wrote to the variables again.
    CardDriver::GetNumCards = sentinelCount;
    CardDriver::WDGPet = sentinelEntry;
    CardDriver::BindDriver();
    if (lacking) {
        // Partly bound: the lookups are repeated and overwrite what was stored.
        QCOMPARE(CardDriver::GetNumCards(), 3);
        QVERIFY(!CardDriver::WDGPet);
        QVERIFY(!CardDriver::DriverLoaded);
    } else {
        // Fully bound, or nothing to load: either way nothing is looked up.
        QVERIFY(CardDriver::GetNumCards == &sentinelCount);
        QVERIFY(CardDriver::WDGPet == &sentinelEntry);
        QCOMPARE(CardDriver::DriverLoaded, full);
    }
}

QTEST_GUILESS_MAIN(TestCardDriver)
#include "tst_carddriver.moc"

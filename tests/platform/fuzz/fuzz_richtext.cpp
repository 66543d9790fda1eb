// Feeds arbitrary bytes to the RTF reader and lays the result out as the help view would.
#include <cstddef>
#include <cstdint>

#include <QGuiApplication>
#include <QTextDocument>

#include "platform/RichText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "fuzz_richtext";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument document;
    platform::readRtf(&document,
                      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    document.setTextWidth(305);
    document.size();
    return 0;
}

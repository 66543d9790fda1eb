/*
 * Loads the C maths library through RuntimeLibrary, calls a function found in it and checks how
 * failures are reported.
 */
#include <QTest>

#include "platform/RuntimeLibrary.h"

using namespace platform;

class TestRuntimeLibrary final : public QObject {
    Q_OBJECT
private slots:
    void loadsBySystemSearchAndFindsEntries() {
        RuntimeLibrary library;
        QVERIFY(!library.isLoaded());
        QVERIFY(!library.entry("cos"));
        QVERIFY2(library.load("libm.so.6"), qPrintable(library.errorString()));
        QVERIFY(library.isLoaded());
        // The compiler can't check this cast; it must match the C signature of cos,
        // double(double).
        auto* cosine = reinterpret_cast<double (*)(double)>(library.entry("cos"));
        QVERIFY(cosine);
        QCOMPARE(cosine(0.0), 1.0);
        QVERIFY(!library.entry("NoSuchEntry"));
    }

    void missingLibraryFailsWithReason() {
        RuntimeLibrary library;
        // Loaded first so that the failed second load is seen to drop the earlier library and its
        // entries.
        QVERIFY(library.load("libm.so.6"));
        QVERIFY(!library.load("libNoSuchLibrary.so"));
        QVERIFY(!library.isLoaded());
        QVERIFY(!library.entry("cos"));
        QVERIFY2(library.errorString().contains(QStringLiteral("libNoSuchLibrary.so")),
                 qPrintable(library.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeLibrary)
#include "tst_runtimelibrary.moc"

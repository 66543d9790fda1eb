// The real settings program started in a Wayland session (a headless compositor with an X server
// for X11 programs): it shows its windows through that X server, where it can place them itself.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "XdoTool.h"

class TestSettingsWaylandX11 final : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QProcess m_settings;
    QString m_display;

    QString compositorLog() const {
        QFile log(m_runtime.filePath(u"weston.log"_qs));
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        // Without the Wayland plugin Qt would use X11 anyway, and this test would prove nothing.
        QVERIFY(QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                              u"/platforms/libqwayland-generic.so"_qs));
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime.path());
        m_compositor.setProcessEnvironment(env);
        m_compositor.start(u"weston"_qs,
                           {u"--backend=headless-backend.so"_qs, u"--xwayland"_qs,
                            u"--socket=wayland-settings"_qs, u"--width=1280"_qs, u"--height=1024"_qs,
                            u"--idle-time=0"_qs, u"--log="_qs + m_runtime.filePath(u"weston.log"_qs)});
        QVERIFY(m_compositor.waitForStarted());
        const QRegularExpression listening(u"xserver listening on display (:\\d+)"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(listening.match(compositorLog()).hasMatch(), 20000);
        m_display = listening.match(compositorLog()).captured(1);

        env.insert(u"WAYLAND_DISPLAY"_qs, u"wayland-settings"_qs);
        env.insert(u"XDG_SESSION_TYPE"_qs, u"wayland"_qs);
        env.insert(u"DISPLAY"_qs, m_display);
        env.remove(u"QT_QPA_PLATFORM"_qs);
        m_settings.setProcessEnvironment(env);
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        // xdotool talks to the compositor's X server from now on.
        qputenv("DISPLAY", m_display.toLatin1());
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(10000))
            m_compositor.kill();
    }

    void windowsAreX11Windows() {
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(u"^Setup$"_qs).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(u"^Instructions for Settings utility$"_qs).isEmpty(), 30000);
        QVERIFY2(m_settings.state() == QProcess::Running, m_settings.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestSettingsWaylandX11)
#include "tst_settingswayland_x11.moc"

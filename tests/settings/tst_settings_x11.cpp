// Starts the real settings program on the test's X display and drives it with the real pointer
// and keyboard through xdotool. Windows are found by their captions; menus by the popup that an
// accelerator opens, without screenshots.
#include <QProcess>
#include <QTest>

#include "XdoTool.h"

class TestSettingsX11 final : public QObject {
    Q_OBJECT

    QProcess m_settings;
    QString m_main;
    QRect m_frame;
    QPoint m_board; // BoardImage1's top left on the screen

    // The centre of a circle given by its bounds on the board picture panel.
    QPoint circle(const QRect& bounds) const { return m_board + bounds.center(); }
    // Inside the main window, away from the board and from every popup.
    QPoint away() const { return m_frame.bottomRight() - QPoint(20, 20); }

    // The menu popup that is open now: the program's only unnamed visible window besides the main one.
    QRect openMenu() const {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--class", "^settings$"})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (w != m_main && xdotool({"getwindowname", w}).trimmed() == QLatin1String("settings"))
                return geometryOf(w);
        }
        return {};
    }

    QRect menuAfterKey(const QString& key) const {
        xdotool({"windowfocus", "--sync", m_main});
        xdotool({"key", key});
        QRect menu;
        [&] { QTRY_VERIFY((menu = openMenu()).isValid()); }();
        return menu;
    }

    void closeMenus() const {
        xdotool({"key", "Escape", "Escape"});
        QTRY_VERIFY(!openMenu().isValid());
    }

    // The help window opens by itself at start, over the board. Its Start (Esc) begins the walk,
    // which pins the first circle's window; that window's Done closes it again.
    void dismissHelpAndTour() const {
        const QString help = QStringLiteral("^Instructions for Settings utility$");
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(help).isEmpty(), 20000);
        xdotool({"windowfocus", "--sync", visibleWindows(help).first()});
        xdotool({"key", "Escape"});
        const QString first = QStringLiteral("^5V/3.3V Digital$");
        QTRY_VERIFY(visibleWindows(help).isEmpty() && !visibleWindows(first).isEmpty());
        // Done sits 64 pixels from the right edge and 44 from the bottom, 58 x 25.
        const QRect popup = geometryOf(visibleWindows(first).first());
        pointTo(popup.bottomRight() + QPoint(1, 1) - QPoint(64 - 29, 44 - 12));
        xdotool({"click", "1"});
        QTRY_VERIFY(visibleWindows(first).isEmpty());
    }

private slots:
    void initTestCase() {
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(QStringLiteral("^Setup$")).isEmpty(), 20000);
        m_main = visibleWindows(QStringLiteral("^Setup$")).first();
        m_frame = geometryOf(m_main);
        dismissHelpAndTour();
        // The circles register their menu groups when first painted; "&Settings" is one of them.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                xdotool({"windowfocus", "--sync", m_main});
                xdotool({"key", "alt+s"});
                QTest::qWait(200);
                const bool open = openMenu().isValid();
                xdotool({"key", "Escape", "Escape"});
                return open;
            }(),
            20000);
        // The File menu opens right under the menu bar; the board is centred in the window below it.
        const QRect file = menuAfterKey(QStringLiteral("alt+f"));
        closeMenus();
        const int menuBar = file.top() - m_frame.top();
        m_board =
            m_frame.topLeft() + QPoint((m_frame.width() - 600) / 2, menuBar + (m_frame.height() - 642) / 2);
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
    }

    // "&File", "&Settings", "&Options", "&Help" from left to right, and no other menu: moving right
    // from File through the bar comes back to File after four steps. The heights tell the groups'
    // entries apart: one in File, two in Settings and Help, five in Options.
    void menuBar() {
        const QRect file = menuAfterKey(QStringLiteral("alt+f"));
        closeMenus();
        const QRect settings = menuAfterKey(QStringLiteral("alt+s"));
        closeMenus();
        const QRect options = menuAfterKey(QStringLiteral("alt+o"));
        closeMenus();
        const QRect help = menuAfterKey(QStringLiteral("alt+h"));
        closeMenus();
        QVERIFY(file.left() < settings.left());
        QVERIFY(settings.left() < options.left());
        QVERIFY(options.left() < help.left());
        QVERIFY(file.height() < settings.height());
        QCOMPARE(settings.height(), help.height());
        QVERIFY(options.height() > settings.height());

        QList<int> lefts{menuAfterKey(QStringLiteral("alt+f")).left()};
        for (int i = 0; i < 4; ++i) {
            const int previous = lefts.last();
            xdotool({"key", "Right"});
            [&] { QTRY_VERIFY(openMenu().isValid() && openMenu().left() != previous); }();
            lefts << openMenu().left();
        }
        closeMenus();
        QCOMPARE(lefts, (QList<int>{file.left(), settings.left(), options.left(), help.left(), file.left()}));
    }

    void usbPopupFollowsThePointer() {
        const QString caption = QStringLiteral("^USB Connector$");
        QVERIFY(visibleWindows(caption).isEmpty());
        pointTo(circle({0, 252, 110, 72}));
        QTRY_COMPARE(visibleWindows(caption).size(), 1);
        pointTo(away());
        QTRY_VERIFY(visibleWindows(caption).isEmpty());
    }

    // The two connector circles are linked: either shows the group's one window.
    void connectorCirclesShareOnePopup() {
        const QString caption = QStringLiteral("^37-pin Connectors$");
        pointTo(circle({104, 514, 424, 127}));
        QTRY_COMPARE(visibleWindows(caption).size(), 1);
        pointTo(away());
        QTRY_VERIFY(visibleWindows(caption).isEmpty());
        pointTo(circle({104, 0, 425, 127}));
        QTRY_COMPARE(visibleWindows(caption).size(), 1);
        pointTo(away());
    }

    void clickPinsDigitalLevelPopup() {
        const QString caption = QStringLiteral("^5V/3.3V Digital$");
        pointTo(circle({233, 156, 71, 41}));
        QTRY_COMPARE(visibleWindows(caption).size(), 1);
        xdotool({"click", "1"});
        pointTo(away());
        // A popup shown by hover alone closes here (see the USB case); a pinned one stays.
        QTest::qWait(500);
        QCOMPARE(visibleWindows(caption).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsX11)
#include "tst_settings_x11.moc"

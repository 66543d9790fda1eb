/*
 * Checks the wave preview by its pixels. load() writes a table and presses the window's Load
 * button; the tests then change range boxes or the window's size, grab the preview and either
 * count pixels of one exact colour with pixelsOf() or compare whole images. init() gives each data
 * row a new window and directory, so loads and range choices do not carry over. voltLabels() alone
 * needs no table, as it calls the label function directly.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "Choose.h"
#include "PlayerControls.h"
#include "window/PlayerWindow.h"
#include "window/WavePreview.h"

// The preview as a user sees it in the window: it shows what was loaded, and follows the channel
// and board range boxes as they are changed with the keyboard, marking what a range clamps.
class TestWavePreview final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void clampedSamplesShowInWarningColour_data();
    void clampedSamplesShowInWarningColour();
    void followsTheBoardRange();
    void eachChannelInItsColour();
    void failedLoadClearsThePlot();
    void showsAfterAResizeWhatALoadShows_data();
    void showsAfterAResizeWhatALoadShows();
    void voltLabels_data();
    void voltLabels();
    void hugeValuesLeaveTheOtherLanesReadable();

private:
    void load(const QByteArray& table);
    int pixelsOf(const QColor& colour) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlayerWindow> m_form;
};

namespace {

// ±4 V sines on two channels, as a user exports them.
QByteArray bipolarSines() {
    QByteArray table = "sine\tcosine\n";
    // 1000 steps of 0.0126 make 12.6 radians, about two full cycles, so both signs occur on both
    // channels. The peaks of 4 V stay inside ±5V.
    for (int r = 0; r < 1000; ++r)
        table += QByteArray::number(4 * std::sin(r * 0.0126), 'f', 4) + '\t' +
                 QByteArray::number(4 * std::cos(r * 0.0126), 'f', 4) + '\n';
    return table;
}

} // namespace

void TestWavePreview::init() {
    qputenv("KIVUSB_REALTIME", "0");
    m_dir = std::make_unique<QTemporaryDir>();
    m_form = std::make_unique<PlayerWindow>();
    m_form->arrangeControls();
    m_form->makeRoomForPreview();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestWavePreview::load(const QByteArray& table) {
    QFile file(m_dir->filePath("table.txt"));
    // WriteOnly truncates, so a second load in the same test replaces the table under the same
    // path.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(table) == table.size());
    file.close();
    controls(*m_form).MainFileEdit->setText(file.fileName());
    QTest::mouseClick(controls(*m_form).LoadButton, Qt::LeftButton);
    // The button is enabled again once the load has ended; grabbing the preview earlier could show
    // the old plot.
    QTRY_VERIFY(controls(*m_form).LoadButton->isEnabled());
}

int TestWavePreview::pixelsOf(const QColor& colour) const {
    // In RGB32 each pixel reads back as opaque, as QColor::rgb() does, so the two can be compared
    // directly. The match is exact: a pixel blended with its background by smoothing is not
    // counted.
    const QImage image = controls(*m_form).Preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb();
    return count;
}

void TestWavePreview::clampedSamplesShowInWarningColour_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("clamped");
    // The sine reaches -4 V, so the two ranges that start at 0 V clamp it and the two symmetric
    // ones do not.
    QTest::newRow("0-5V cuts the negative half") << 0 << true;
    QTest::newRow("±5V holds it") << 1 << false;
    QTest::newRow("0-10V cuts the negative half") << 2 << true;
    QTest::newRow("±10V holds it") << 3 << false;
}

void TestWavePreview::clampedSamplesShowInWarningColour() {
    QFETCH(int, range);
    QFETCH(bool, clamped);
    QVERIFY(choose(controls(*m_form).BoardRangeCombo, 1));
    load(bipolarSines());
    // The next steps index the first box, and two boxes also show that the header row did not
    // change the number of channels.
    QCOMPARE(m_form->channelRangeCombos().size(), 2);
    // The baseline must be zero: if the warning colour appeared anywhere in an unclamped preview,
    // a count above zero would prove nothing.
    QCOMPARE(pixelsOf(WavePreview::warningColour), 0);
    QVERIFY(choose(m_form->channelRangeCombos()[0], range));
    QCOMPARE(pixelsOf(WavePreview::warningColour) > 0, clamped);
    // Back to the range that holds it: the marks go.
    QVERIFY(choose(m_form->channelRangeCombos()[0], 1));
    QCOMPARE(pixelsOf(WavePreview::warningColour), 0);
}

void TestWavePreview::followsTheBoardRange() {
    load(bipolarSines());
    const QImage before = controls(*m_form).Preview->grab().toImage();
    QVERIFY(choose(controls(*m_form).BoardRangeCombo, 3));
    const QImage wide = controls(*m_form).Preview->grab().toImage();
    QVERIFY(wide != before);
    QVERIFY(choose(controls(*m_form).BoardRangeCombo, 1));
    // Compared with the wide picture and not with the first one, because this test does not set
    // the range it starts from.
    QVERIFY(controls(*m_form).Preview->grab().toImage() != wide);
}

void TestWavePreview::eachChannelInItsColour() {
    load("1\t2\t3\n2\t3\t4\n");
    for (int c = 0; c < 3; ++c)
        QVERIFY2(pixelsOf(WavePreview::channelColour(c)) > 0, qPrintable(QString::number(c)));
    // The fourth colour must be absent with three channels; this also shows that the colour is not
    // used for the preview's other parts.
    QCOMPARE(pixelsOf(WavePreview::channelColour(3)), 0);
}

void TestWavePreview::failedLoadClearsThePlot() {
    load("1\t2\t3\n2\t3\t4\n");
    QVERIFY(pixelsOf(WavePreview::channelColour(0)) > 0);
    controls(*m_form).MainFileEdit->setText(m_dir->filePath("missing.txt"));
    QTest::mouseClick(controls(*m_form).LoadButton, Qt::LeftButton);
    // The plot from the first load stays until the failed one is dealt with, so the count is
    // retried until it falls to zero.
    QTRY_COMPARE(pixelsOf(WavePreview::channelColour(0)), 0);
}

void TestWavePreview::showsAfterAResizeWhatALoadShows_data() {
    QTest::addColumn<int>("widthChange");
    QTest::newRow("wider") << 240;
    QTest::newRow("narrower") << -150;
}

void TestWavePreview::showsAfterAResizeWhatALoadShows() {
    QFETCH(int, widthChange);
    // From a roomy window, so that the window's smallest size leaves room to narrow it.
    const int roomy = m_form->width() + 300;
    m_form->resize(roomy, m_form->height());
    // The platform may apply a new size later than the call, and the widths below are measured
    // from this one.
    QTRY_COMPARE(m_form->width(), roomy);
    load(bipolarSines());
    WavePreview* preview = controls(*m_form).Preview;
    const int previewWidth = preview->width();
    // The preview keeps its distance to both sides of the window, so it changes as much.
    m_form->resize(m_form->width() + widthChange, m_form->height());
    QTRY_COMPARE(preview->width(), previewWidth + widthChange);
    const QImage resized = preview->grab().toImage();
    // Loading the same table at the new width gives the reference. A resize that merely stretched
    // the old picture would differ from it.
    load(bipolarSines());
    QCOMPARE(preview->grab().toImage(), resized);
}

void TestWavePreview::voltLabels_data() {
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<QString>("label");
    QTest::newRow("a range's volts") << -10.0 << 5.0 << 10.5 << "-10 V";
    QTest::newRow("tenths") << 2.5 << 0.5 << 5.2 << "2.5 V";
    QTest::newRow("hundreds of volts") << 250.0 << 50.0 << 300.0 << "250 V";
    QTest::newRow("kilovolts") << 40000.0 << 20000.0 << 61000.0 << "40 kV";
    // Prefix and decimals follow the size of the numbers: with steps of 0.2 MV, 1200000 needs one
    // decimal and reads 1.2 MV, while 40000 in steps of 20 kV reads 40 kV. Past the giga prefix
    // the label falls back to an exponent.
    QTest::newRow("a formula's megavolts") << 1200000.0 << 200000.0 << 1234567.0 << "1.2 MV";
    QTest::newRow("gigavolts") << -3e9 << 1e9 << 4e9 << "-3 GV";
    QTest::newRow("beyond the prefixes") << 2e12 << 1e12 << 3e12 << "2e+12 V";
}

void TestWavePreview::voltLabels() {
    QFETCH(double, volts);
    QFETCH(double, step);
    QFETCH(double, magnitude);
    QFETCH(QString, label);
    QCOMPARE(WavePreview::voltLabel(volts, step, magnitude), label);
}

// A channel a million volts high is drawn to its lane's edge with a mark, and the other lanes
// keep the height their own volts need.
void TestWavePreview::hugeValuesLeaveTheOtherLanesReadable() {
    QByteArray table;
    // The first channel climbs from 0 to about 1.23 million volts, the second is the ±4 V sine,
    // the third a sawtooth from 0 to 4.95 V. Values from a million up are written with an
    // exponent, such as 1.23333e+06.
    for (int r = 0; r < 1000; ++r)
        table += QByteArray::number(1234567.0 * r / 1000) + '\t' +
                 QByteArray::number(4 * std::sin(r * 0.02)) + '\t' + QByteArray::number(r % 100 / 20.0) +
                 '\n';
    load(table);
    WavePreview* preview = controls(*m_form).Preview;
    const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QRect> lanes = preview->laneAreas();
    QCOMPARE(lanes.size(), 3);
    // The sine of ±4 V spans most of its lane's height.
    int top = lanes[1].bottom(), bottom = lanes[1].top();
    for (int y = lanes[1].top(); y <= lanes[1].bottom(); ++y)
        for (int x = lanes[1].left(); x <= lanes[1].right(); ++x)
            if (image.pixel(x, y) == WavePreview::channelColour(1).rgb()) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The sine's pixels must extend over at least a quarter of the lane: 20 pixels in a lane 80
    // high. Had the lanes shared the first channel's scale, the sine would be a flat line.
    QVERIFY2(bottom - top >= lanes[1].height() / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(bottom - top).arg(lanes[1].height())));
    // The huge channel is marked at its lane's top edge.
    int marks = 0;
    for (int x = lanes[0].left(); x <= lanes[0].right(); ++x)
        for (int y = lanes[0].top(); y < lanes[0].top() + 7; ++y)
            marks += image.pixel(x, y) == WavePreview::warningColour.rgb();
    QVERIFY(marks > 0);
}

QTEST_MAIN(TestWavePreview)
#include "tst_wavepreview.moc"

#include "window/WavePreview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QPainter>

#include "core/play/RangeClip.h"
#include "core/play/preview/PlayedEnvelopes.h"
#include "platform/AccessibleClasses.h"

const QColor WavePreview::warningColour(0xd0, 0x10, 0x10);

namespace {

// A chart to assistive technology, whose description sums up what it shows.
const platform::AccessibleAtStart accessible(WavePreview::staticMetaObject, QAccessible::Chart);

// Eight colours told apart at a glance, none of them the warning red.
const QColor channelPalette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                 QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0x17, 0xbe, 0xcf),
                                 QColor(0xbc, 0xbd, 0x22), QColor(0x7f, 0x7f, 0x7f)};

constexpr int laneGap = 3;

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `count` parts.
double niceStep(double span, int count) {
    const double raw = span / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

QString tickText(double value, double step) {
    const int decimals = std::max(0, -int(std::floor(std::log10(step))));
    return QString::number(value, 'f', decimals);
}

// Marks where a channel goes on beyond the plot's edge: a small triangle pointing out of it.
QPolygonF edgeMark(double x, double edgeY, bool up) {
    const double tip = up ? edgeY + 1 : edgeY - 1;
    const double base = up ? edgeY + 6 : edgeY - 6;
    return QPolygonF({QPointF(x - 3, base), QPointF(x + 3, base), QPointF(x, tip)});
}

} // namespace

QString WavePreview::voltLabel(double volts, double step, double magnitude) {
    struct Prefix {
        double factor;
        const char* unit;
    };
    static constexpr Prefix prefixes[] = {{1e9, " GV"}, {1e6, " MV"}, {1e3, " kV"}};
    if (magnitude >= 1e12) // beyond the prefixes: still short
        return QString::number(volts, 'g', 3) + QStringLiteral(" V");
    for (const Prefix& prefix : prefixes)
        if (magnitude >= prefix.factor)
            return tickText(volts / prefix.factor, step / prefix.factor) + QLatin1StringView(prefix.unit);
    return tickText(volts, step) + QStringLiteral(" V");
}

QColor WavePreview::channelColour(int channel) {
    return channelPalette[std::size_t(channel) % std::size(channelPalette)];
}

WavePreview::WavePreview(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::size_t WavePreview::plotWidth() const {
    return std::size_t(std::max(plotArea().width(), 0));
}

void WavePreview::setTable(EnvelopeSummary table, double rowsPerSecond) {
    m_table = std::move(table);
    m_rowsPerSecond = rowsPerSecond;
    m_envelopes.clear();
    updateGeometry(); // the lanes' room follows the channel count
    invalidate();
}

void WavePreview::setRowsPerSecond(double rowsPerSecond) {
    if (rowsPerSecond == m_rowsPerSecond)
        return;
    m_rowsPerSecond = rowsPerSecond;
    invalidate();
}

void WavePreview::setChannelRanges(const QList<BoardRange>& ranges) {
    if (ranges == m_ranges)
        return;
    m_ranges = ranges;
    m_envelopes.clear(); // what a channel plays before its first number follows its range
    invalidate();
}

void WavePreview::setBoardRange(std::optional<BoardRange> range) {
    if (range == m_boardRange)
        return;
    m_boardRange = range;
    m_envelopes.clear();
    invalidate();
}

void WavePreview::invalidate() {
    m_drawing = QPixmap();
    update();
}

void WavePreview::resizeEvent(QResizeEvent* event) {
    invalidate();
    QWidget::resizeEvent(event);
}

QRect WavePreview::plotArea() const {
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("-10.0 V")) + 6;
    // Room for the legend above, the volts on the left and half a time label on the right.
    return rect().adjusted(left, metrics.height() + 6,
                           -metrics.horizontalAdvance(QStringLiteral("00.0 s")) / 2 - 2,
                           -metrics.height() - 6);
}

QList<QRect> WavePreview::laneAreas() const {
    QList<QRect> areas;
    for (const PlotFrame& lane : laneFrames({plotArea(), {0, 1}}))
        areas.append(lane.area);
    return areas;
}

QSize WavePreview::minimumSizeHint() const {
    const int lanes = laneCount();
    const QSize margins = size() - plotArea().size();
    return margins + QSize(minimumLaneHeight, lanes * minimumLaneHeight + (lanes - 1) * laneGap);
}

void WavePreview::updateEnvelopes() {
    const std::size_t width = plotWidth();
    if (m_envelopes.size() != m_table.channels().size() ||
        (!m_envelopes.empty() && m_envelopes.front().size() != width))
        m_envelopes = playedEnvelopes(m_table, width, m_ranges, m_boardRange);
}

void WavePreview::paintEvent(QPaintEvent*) {
    if (m_drawing.size() != size() * devicePixelRatioF()) {
        updateEnvelopes();
        m_drawing = QPixmap(size() * devicePixelRatioF());
        m_drawing.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(&m_drawing);
        draw(painter);
    }
    // The painter keeps to the region that needs painting.
    QPainter(this).drawPixmap(0, 0, m_drawing);
}

void WavePreview::draw(QPainter& painter) const {
    painter.setFont(font());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const PlotFrame whole{plotArea(), voltScale()};
    painter.fillRect(whole.area, Qt::white);
    if (whole.area.width() <= 0 || whole.area.height() <= 0)
        return;
    const QList<PlotFrame> lanes = laneFrames(whole);
    if (m_boardRange) {
        const RangeLimits board = rangeLimits(*m_boardRange);
        for (const PlotFrame& lane : lanes)
            painter.fillRect(QRectF(lane.area.left(), lane.y(board.high), lane.area.width(),
                                    lane.y(board.low) - lane.y(board.high)),
                             QColor(0xee, 0xf2, 0xf7));
    }
    drawAxes(painter, whole, lanes);
    for (int c = 0; c < int(m_envelopes.size()); ++c) {
        const PlotFrame& lane = lanes[std::min<qsizetype>(c, lanes.size() - 1)];
        painter.setClipRect(lane.area);
        drawTrace(painter, lane, c);
    }
    painter.setClipping(false);
    drawLegend(painter, whole);
}

int WavePreview::laneCount() const {
    // Two channels read well on one plot; more would hide one another, so each gets a lane of its
    // own, on the same volt scale.
    const int channels = int(m_table.channels().size());
    return channels <= 2 ? 1 : channels;
}

QList<WavePreview::PlotFrame> WavePreview::laneFrames(const PlotFrame& whole) const {
    const int count = laneCount();
    const int height = (whole.area.height() - (count - 1) * laneGap) / count;
    QList<PlotFrame> lanes;
    for (int c = 0; c < count; ++c)
        lanes.append({QRect(whole.area.left(), whole.area.top() + c * (height + laneGap), whole.area.width(),
                            std::max(height, 1)),
                      whole.scale});
    return lanes;
}

WavePreview::VoltScale WavePreview::voltScale() const {
    // Every limit, so that no limit lies off the plot, and the samples' volts.
    VoltScale scale{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto include = [&scale](double v) {
        if (std::isfinite(v)) {
            scale.low = std::min(scale.low, v);
            scale.high = std::max(scale.high, v);
        }
    };
    QList<BoardRange> ranges = m_ranges.mid(0, qsizetype(m_table.channels().size()));
    if (m_boardRange)
        ranges.append(*m_boardRange);
    for (const BoardRange range : ranges) {
        include(rangeLimits(range).low);
        include(rangeLimits(range).high);
    }
    // A channel far beyond every range would flatten the others: the scale reaches one span of
    // the limits past them at most, and a trace beyond is drawn to the edge with a mark.
    const VoltScale limits = scale;
    const double span = limits.high - limits.low;
    const auto includeSample = [&](double v) {
        include(ranges.isEmpty() ? v : std::clamp(v, limits.low - span, limits.high + span));
    };
    for (const auto& envelope : m_envelopes)
        for (const EnvelopePixel& pixel : envelope) {
            includeSample(pixel.min);
            includeSample(pixel.max);
        }
    if (!(scale.low < scale.high)) // nothing to show, or one flat level
        scale = std::isfinite(scale.low) ? VoltScale{scale.low - 1, scale.low + 1} : VoltScale{0, 5};
    const double margin = (scale.high - scale.low) * 0.04;
    return {scale.low - margin, scale.high + margin};
}

void WavePreview::drawAxes(QPainter& painter, const PlotFrame& whole, const QList<PlotFrame>& lanes) const {
    // Volts on the left of each lane, seconds at the play rate below, with a light grid.
    const QFontMetrics metrics = painter.fontMetrics();
    const QColor grid(0xd8, 0xd8, 0xd8);
    const QColor text = palette().color(QPalette::WindowText);
    for (const PlotFrame& lane : lanes) {
        const QRect& area = lane.area;
        // A lane too low for two labels gets none rather than labels over one another.
        const bool labelled = area.height() >= 2 * metrics.height();
        const double voltStep =
            niceStep(lane.scale.high - lane.scale.low, std::max(1, area.height() / (2 * metrics.height())));
        for (double v = std::ceil(lane.scale.low / voltStep) * voltStep; v <= lane.scale.high;
             v += voltStep) {
            const double y = lane.y(v);
            painter.setPen(grid);
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            if (!labelled)
                continue;
            painter.setPen(text);
            const double magnitude = std::max(std::fabs(lane.scale.low), std::fabs(lane.scale.high));
            painter.drawText(QRectF(0, y - metrics.height(), area.left() - 4, 2 * metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, voltLabel(v, voltStep, magnitude));
        }
    }
    const QRect& area = whole.area;
    const double seconds = double(m_table.rows()) / m_rowsPerSecond;
    if (seconds > 0) {
        const int labelWidth = metrics.horizontalAdvance(QStringLiteral("000.000 s"));
        const double timeStep = niceStep(seconds, std::max(2, area.width() / labelWidth));
        for (double t = 0; t <= seconds; t += timeStep) {
            const double x = area.left() + t / seconds * area.width();
            painter.setPen(grid);
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            painter.setPen(text);
            painter.drawText(QRectF(x - labelWidth, area.bottom() + 3, 2 * labelWidth, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, tickText(t, timeStep) + QStringLiteral(" s"));
        }
    }
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    for (const PlotFrame& lane : lanes)
        painter.drawRect(lane.area.adjusted(0, 0, -1, -1));
}

void WavePreview::drawTrace(QPainter& painter, const PlotFrame& frame, int c) const {
    // A span per pixel column and a line joining it to the next; the part of a span beyond the
    // channel's range is what the board clamps: drawn in the channel's colour on a warning halo,
    // with a pale warning veil from the range's limit to it.
    const std::vector<EnvelopePixel>& envelope = m_envelopes[std::size_t(c)];
    const BoardRange* range = c < m_ranges.size() ? &m_ranges[c] : nullptr;
    QList<QLineF> trace;
    QList<QLineF> cut;      // between the range's limit and the samples beyond it
    QList<QLineF> clipped;  // the samples beyond it
    QList<QPolygonF> marks; // where the trace goes on beyond the plot's edge
    constexpr double markSpacing = 12;
    double lastTopMark = -markSpacing;
    double lastBottomMark = -markSpacing;
    const EnvelopePixel* previous = nullptr;
    for (std::size_t p = 0; p < envelope.size(); ++p) {
        const EnvelopePixel& pixel = envelope[p];
        if (std::isnan(pixel.first)) {
            previous = nullptr;
            continue;
        }
        const double x = frame.area.left() + double(p) + 0.5;
        if (previous)
            trace.append(QLineF(x - 1, frame.y(previous->last), x, frame.y(pixel.first)));
        // A flat pixel is a dot: a line of no length draws nothing.
        trace.append(QLineF(x, frame.y(pixel.min), x, frame.y(pixel.max) - 0.01));
        // One mark every few pixels along a stretch beyond the edge, not a solid band.
        if (pixel.max > frame.scale.high && x - lastTopMark >= markSpacing) {
            marks.append(edgeMark(x, frame.area.top(), true));
            lastTopMark = x;
        }
        if (pixel.min < frame.scale.low && x - lastBottomMark >= markSpacing) {
            marks.append(edgeMark(x, frame.area.bottom(), false));
            lastBottomMark = x;
        }
        if (range) {
            const RangeLimits limits = rangeLimits(*range);
            if (clipOf(pixel.max, *range) == Clip::High) {
                cut.append(QLineF(x, frame.y(pixel.max), x, frame.y(limits.high)));
                clipped.append(
                    QLineF(x, frame.y(pixel.max) - 0.01, x, frame.y(std::max(pixel.min, limits.high))));
            }
            if (clipOf(pixel.min, *range) == Clip::Low) {
                cut.append(QLineF(x, frame.y(limits.low), x, frame.y(pixel.min)));
                clipped.append(
                    QLineF(x, frame.y(std::min(pixel.max, limits.low)), x, frame.y(pixel.min) + 0.01));
            }
        }
        previous = &pixel;
    }
    QColor veil = warningColour;
    veil.setAlpha(60);
    painter.setPen(QPen(veil, 1));
    painter.drawLines(cut);
    painter.setPen(QPen(channelColour(c), 1));
    painter.drawLines(trace);
    painter.setPen(QPen(warningColour, 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(clipped);
    painter.setPen(QPen(channelColour(c), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(clipped);
    painter.setPen(Qt::NoPen);
    painter.setBrush(warningColour);
    for (const QPolygonF& mark : std::as_const(marks))
        painter.drawPolygon(mark);
    painter.setBrush(Qt::NoBrush);
    if (range) {
        const RangeLimits limits = rangeLimits(*range);
        painter.setPen(QPen(channelColour(c), 1, Qt::DashLine));
        for (const double v : {limits.low, limits.high})
            painter.drawLine(QPointF(frame.area.left(), frame.y(v)), QPointF(frame.area.right(), frame.y(v)));
    }
}

void WavePreview::drawLegend(QPainter& painter, const PlotFrame& frame) const {
    // Above the plot, right-aligned, where no sample is drawn: a short line in each channel's
    // colour, then its name.
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineLength = 14;
    const int y = frame.area.top() - metrics.height() - 3;
    int x = frame.area.right() - 2;
    for (int c = int(m_table.channels().size()) - 1; c >= 0; --c) {
        const QString name = QStringLiteral("Ch %1").arg(c + 1);
        x -= metrics.horizontalAdvance(name);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(x, y + metrics.ascent()), name);
        painter.setPen(QPen(channelColour(c), 2));
        painter.drawLine(x - lineLength - 4, y + metrics.height() / 2, x - 4, y + metrics.height() / 2);
        x -= lineLength + 12;
    }
}

#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/board/BoardRange.h"
#include "core/play/preview/EnvelopeSummary.h"

// The loaded table as the board will play it: each channel's volts against time at the play rate,
// one colour per channel with its "Ch n" in the legend above the plot, each channel's range limits
// dashed, and the samples its range will clamp marked by a warning halo around the channel's own
// colour. More than two channels get a lane each. The board's range shows as a band.
//
// It draws from a per-pixel min/max envelope, taken from the table's summary when the table or the
// plot's width changes (a new width costs no pass over the rows), and keeps the drawing until
// something it shows changes: a repaint costs one copy whatever the table's size.
class WavePreview final : public QWidget {
    Q_OBJECT
public:
    static const QColor warningColour;
    static QColor channelColour(int channel);
    // A volt axis label: `volts` written to the precision of `step`, in V, kV, MV or GV as the
    // axis's largest `magnitude` suits ("1.2 MV"), so that every label is short.
    static QString voltLabel(double volts, double step, double magnitude);
    // The least height of a lane that its volts and traces can be read in.
    static constexpr int minimumLaneHeight = 40;

    explicit WavePreview(QWidget* parent);

    // The table's channels at `rowsPerSecond`, summed up off the GUI thread for a large table; the
    // caller keeps the summary's views valid until the next call. No channels show an empty plot.
    void setTable(EnvelopeSummary table, double rowsPerSecond);
    // The play rate, which sets the time axis.
    void setRowsPerSecond(double rowsPerSecond);
    // Each shown channel's range.
    void setChannelRanges(const QList<BoardRange>& ranges);
    // The board's range; none when none is chosen.
    void setBoardRange(std::optional<BoardRange> range);

    // Where each lane's samples are drawn at the plot's present size, top to bottom.
    QList<QRect> laneAreas() const;
    // Room for every lane at its least height, with the legend and the time axis.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct VoltScale {
        double low;
        double high;
    };
    // Where the samples go, and the volts at its bottom and top edges.
    struct PlotFrame {
        QRect area;
        VoltScale scale;
        double y(double volts) const {
            return area.bottom() + 1 - (volts - scale.low) / (scale.high - scale.low) * area.height();
        }
    };

    QRect plotArea() const;
    // The pixel columns of the plot, as it is now.
    std::size_t plotWidth() const;
    VoltScale voltScale() const;
    void invalidate();
    void updateEnvelopes();
    void draw(QPainter& painter) const;
    int laneCount() const;
    QList<PlotFrame> laneFrames(const PlotFrame& whole) const;
    void drawAxes(QPainter& painter, const PlotFrame& whole, const QList<PlotFrame>& lanes) const;
    void drawTrace(QPainter& painter, const PlotFrame& frame, int channel) const;
    void drawLegend(QPainter& painter, const PlotFrame& frame) const;

    EnvelopeSummary m_table;
    double m_rowsPerSecond = 1;
    QList<BoardRange> m_ranges;
    std::optional<BoardRange> m_boardRange;

    EnvelopeSummary::Envelopes m_envelopes; // per channel, one per pixel column
    QPixmap m_drawing;
};

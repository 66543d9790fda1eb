#pragma once

#include <QColor>
#include <QFrame>
#include <QStringList>

#include "platform/Layout.h"
#include "setupctrls/NotifyEvent.h"

class QPlainTextEdit;

using TRadioPanelChangeEvent = TNotifyEvent;

// One option group of the board guide: explanatory text and the controls that go with it. It
// stays hidden on the main window until a highlight circle's popup window takes it in for good.
class TRadioPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool RadioEnabled READ RadioEnabled WRITE setRadioEnabled)
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)
    Q_PROPERTY(int MemoHeight READ MemoHeight WRITE setMemoHeight)
    Q_PROPERTY(platform::Anchors FinalAnchors READ FinalAnchors WRITE setFinalAnchors)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    explicit TRadioPanel(QWidget* owner);

    bool RadioEnabled() const { return m_radioEnabled; }
    void setRadioEnabled(bool value) { m_radioEnabled = value; }

    TRadioPanelChangeEvent OnRadioChange;

    const QStringList& Lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }
    // The lines as one text, as the popup's memo shows them.
    QString explanation() const { return m_lines.join(u'\n'); }

    // The popup window's memo, set when the popup is built; not owned.
    QPlainTextEdit* FPopupMemo = nullptr;

    int MemoHeight() const { return m_memoHeight; }
    void setMemoHeight(int value) { m_memoHeight = value; }

    bool FDesignHidden = false;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    platform::Anchors FinalAnchors() const { return m_finalAnchors; }
    void setFinalAnchors(platform::Anchors anchors);

    // Set once the panel lives in its popup window; from then on FinalAnchors apply at once.
    bool FInPopup = false;

    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_radioEnabled = false;
    QStringList m_lines;
    int m_memoHeight = 58;
    platform::Anchors m_finalAnchors;
    QColor m_color;
};

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "setupctrls/NotifyEvent.h"

enum TJumperState { jsOpen, jsLeft, jsRight };

// The side the top edge of the unturned drawing faces. Up and down form the horizontal family,
// left and right the vertical one.
enum TOrientationType { otUp, otDown, otLeft, otRight };

enum TBorderStyle { bsNone, bsSingle };

// A three-pin jumper block drawn as a small picture: a rounded base, three pins and, unless open,
// a cap over the left or right pair. A click moves the cap on, as the user would on the board.
class TThreeJumper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TJumperState JumperState READ JumperState WRITE setJumperState)
    Q_PROPERTY(QColor BaseColor READ BaseColor WRITE setBaseColor)
    Q_PROPERTY(QColor PinColor READ PinColor WRITE setPinColor)
    Q_PROPERTY(QColor JumperColor READ JumperColor WRITE setJumperColor)
    Q_PROPERTY(TOrientationType Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE setAllowOpen)

public:
    explicit TThreeJumper(QWidget* owner);

    TOrientationType Orientation() const { return m_orientation; }
    void setOrientation(TOrientationType value);
    TJumperState JumperState() const { return m_jumperState; }
    void setJumperState(TJumperState value);
    QColor BaseColor() const { return m_baseColor; }
    void setBaseColor(const QColor& value);
    QColor JumperColor() const { return m_jumperColor; }
    void setJumperColor(const QColor& value);
    QColor PinColor() const { return m_pinColor; }
    void setPinColor(const QColor& value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);
    bool AllowOpen() const { return m_allowOpen; }
    void setAllowOpen(bool value);

    TNotifyEvent OnClick;

    // Names the drawing for assistive technology by what it sets and the choice that the cap's
    // position stands for, for example "Digital Bits 0-7: 5V"; the name follows the cap.
    void setSpokenNames(const QString& subject, const QString& leftChoice, const QString& rightChoice);

    // Moves the cap on, then raises OnClick, so that a handler sees the new state.
    virtual void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawUnturned();
    void turn();
    void updateAccessibleName();

    TOrientationType m_orientation = otUp;
    TJumperState m_jumperState = jsOpen;
    QImage FOutBitmap;
    QImage FDrawBitmap;
    bool FSwapPending = false;
    bool FPainted = false;
    QColor m_baseColor{128, 128, 128};
    QColor m_jumperColor{128, 0, 0};
    QColor m_pinColor{255, 255, 0};
    TBorderStyle m_borderStyle = bsSingle;
    bool m_allowOpen = true;
    bool m_pressed = false;
    QString m_subject;
    QString m_leftChoice;
    QString m_rightChoice;
};

#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "setupctrls/DrawRing.h"
#include "setupctrls/NotifyEvent.h"
#include "setupctrls/RadioPanel.h"

class QMenuBar;
class QPainter;
class TBoardImage;
class TPopupForm;

// Kind of a highlight circle; selects its colour, its menu group and its popup window's tag.
enum THighlightType { htOptions, htSettings, htCalibration };

// A soft coloured ring over one spot of the board photograph. Hovering lights it and opens its
// popup window with the option panel; circles sharing Title and HighlightType on one board picture
// panel are linked: they light, pin and go out together and share one popup window and menu entry.
class TBoardHighlight : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE setCreatePopup)
    Q_PROPERTY(THighlightType HighlightType READ HighlightType WRITE setHighlightType)
    Q_PROPERTY(TRadioPanel* RadioPanel READ RadioPanel WRITE setRadioPanel)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)

public:
    explicit TBoardHighlight(QWidget* owner);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return m_createPopup; }
    void setCreatePopup(bool value) { m_createPopup = value; }
    THighlightType HighlightType() const { return m_highlightType; }
    void setHighlightType(THighlightType value);
    TRadioPanel* RadioPanel() const { return m_radioPanel; }
    void setRadioPanel(TRadioPanel* value);
    QString Title() const { return m_title; }
    void setTitle(const QString& value);

    TNotifyEvent OnClick;

    bool Lit() const { return FLit; }
    bool Pinned() const { return FPinned; }
    bool PopupActive() const { return FPopupActive; }
    TPopupForm* Popup() const { return FPopup; }
    QString PopupCaption() const { return FPopupCaption; }
    QString NameBase() const { return FNameBase; }

    // Raises OnClick, then pins the group's popup window.
    virtual void Click();

    // As if the pointer came onto the circle, clicked it and left: the group lights up and its
    // popup window opens, pinned. Enter, Space and assistive technology press the circle this way.
    void visit(std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // The same from an event handler: an exception goes to the error report, not into Qt.
    void activate();

    // What the popup window explains: its option panel's text.
    QString explanation() const;

    void ShowPopup();
    void Pin();
    void PinPopup();
    void SetPopupActive(bool Value, bool Propagate);
    void PopupClosed();
    void Unlight();
    void DoneClick();

    void AddMenuEntry();
    void CheckMenuEntry(bool Value);
    void MenuEntryClick(QObject* Sender);
    void PreviousClick();
    void NextClick();

    // The circles linked to this one in child order, itself included; none unless the parent is
    // exactly a board picture panel.
    QList<TBoardHighlight*> linkedCircles() const;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MouseEnter(std::intptr_t wParam);
    void MouseLeave(std::intptr_t wParam);
    void RenderBitmaps();
    QImage ringBitmap(float intensity, bool glow) const;
    const QImage& shownBitmap();
    void Prepare();
    void drawFocusMark(QPainter& painter) const;
    void broadcast(unsigned message);
    void walk(int step);
    TBoardImage* boardImage() const;
    bool sharesKey(const TBoardHighlight* other) const;

    bool m_createPopup = true;
    THighlightType m_highlightType = htOptions;
    QPointer<TRadioPanel> m_radioPanel;
    QString m_title;

    TColor FRingColor = 0;
    float FIdleIntensity = 0;
    float FGlowIntensity = 0;
    float FLitIntensity = 0;
    QImage m_background; // what lies under the circle, captured at its first paint
    QImage FIdleBitmap;
    QImage FGlowBitmap;
    QImage FLitBitmap;
    bool FLit = false;
    bool FPinned = false;
    bool FPopupActive = false;
    bool FPrepared = false;
    TPopupForm* FPopup = nullptr;
    QString FPopupCaption;
    QString FNameBase;
    QPointer<QMenuBar> FBoardMenu;
    bool m_pressed = false;
    // The focus came from the keyboard: only then is it marked, so a pointer user sees no change.
    bool m_focusMarked = false;
};

// Exactly this class: descendants of the circle class take no part in linking or panel checks.
bool isExactHighlight(const QObject* object);

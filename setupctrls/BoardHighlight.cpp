/*
 * Turns pointer and keyboard input into a ring that lights up, a popup window that opens or stays
 * pinned, and the same change in the linked circles. Pointer events are first sent as control
 * messages, so event() leads hovering, visit() and broadcasts alike into MouseEnter and
 * MouseLeave. A click or key press ends in Pin, which keeps the popup open once the pointer has
 * gone. Outside design mode the first paint captures the background and adds the menu entry; later
 * paints only pick a ring by FLit and FPopupActive.
 */
#include "setupctrls/BoardHighlight.h"

#include <QCursor>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include "platform/AccessibleClasses.h"

#include "platform/ControlMessage.h"
#include "platform/Handler.h"
#include "platform/MessageBox.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/DesignMode.h"
#include "setupctrls/ExactClass.h"
#include "setupctrls/HighlightAccessible.h"
#include "setupctrls/HighlightTitle.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"

namespace {

struct RingLook {
    TColor color;
    // Ring strength when the circle is neither lit nor has an active popup, when both hold, and
    // when just one does; shownBitmap makes the choice.
    float idle, glow, lit;
};

// htSettings leaves the switch for the final return, so a value outside the enum gets the same
// look.
RingLook ringLook(THighlightType type) {
    switch (type) {
    case htOptions:
        return {0x00FF0000, 0.25f, 1.0f, 0.5f};
    case htCalibration:
        return {0x000000FF, 0.5f, 1.0f, 0.75f};
    case htSettings:
        break;
    }
    return {0x0000FFFF, 0.5f, 1.0f, 0.75f};
}

const platform::AccessibleAtStart accessible(TBoardHighlight::staticMetaObject, [](QWidget* widget) {
    return new HighlightAccessible(static_cast<TBoardHighlight*>(widget));
});

} // namespace

bool isExactHighlight(const QObject* object) {
    return hasExactClass(object, "TBoardHighlight");
}

TBoardHighlight::TBoardHighlight(QWidget* owner)
    : QWidget(owner) {
    resize(65, 65);
    // Tab only: a click does what it always did and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The member starts as htOptions, so this call passes the setter's equality check and fills in
    // colour and intensities. Starting with htOptions here would return early and leave them all
    // zero.
    setHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() = default;

void TBoardHighlight::setHighlightType(THighlightType value) {
    if (value == m_highlightType)
        return;
    m_highlightType = value;
    const RingLook look = ringLook(value);
    FRingColor = look.color;
    FIdleIntensity = look.idle;
    FGlowIntensity = look.glow;
    FLitIntensity = look.lit;
    update();
}

void TBoardHighlight::setTitle(const QString& value) {
    if (value == m_title)
        return;
    m_title = value;
    // The title itself stays unstripped, because linking and the search for the menu entry compare
    // it as it was set.
    FPopupCaption = StripAmpersands(value);
    FNameBase = MakeIdentifier(value);
    platform::notifyAccessibleName(this);
}

// The panel is held by a QPointer, so the text is empty both before one is set and after it has
// been destroyed.
QString TBoardHighlight::explanation() const {
    return m_radioPanel ? m_radioPanel->explanation() : QString();
}

TBoardImage* TBoardHighlight::boardImage() const {
    QWidget* parent = parentWidget();
    return hasExactClass(parent, "TBoardImage") ? static_cast<TBoardImage*>(parent) : nullptr;
}

// Title and type must both match: circles with one title but different types stay separate, while
// two untitled circles of one type do match.
bool TBoardHighlight::sharesKey(const TBoardHighlight* other) const {
    return other->m_title == m_title && other->m_highlightType == m_highlightType;
}

// Built from the parent's children on each call, so a new or retitled circle is linked without any
// registration.
QList<TBoardHighlight*> TBoardHighlight::linkedCircles() const {
    QList<TBoardHighlight*> linked;
    if (const TBoardImage* board = boardImage()) {
        for (QObject* child : board->children()) {
            if (isExactHighlight(child) && sharesKey(static_cast<TBoardHighlight*>(child)))
                linked.append(static_cast<TBoardHighlight*>(child));
        }
    }
    return linked;
}

// Refuses a panel that a sibling circle with another title or type already uses; the old panel
// then stays, and only design mode shows a message. Clearing the panel skips this check.
void TBoardHighlight::setRadioPanel(TRadioPanel* value) {
    if (value == m_radioPanel)
        return;
    if (!value) {
        m_radioPanel = nullptr;
        return;
    }
    QWidget* parent = parentWidget();
    const bool designing = parent && isDesigning(parent);
    if (parent) {
        for (QObject* child : parent->children()) {
            if (child == this || !isExactHighlight(child))
                continue;
            const auto* other = static_cast<const TBoardHighlight*>(child);
            if (other->m_radioPanel == value && !sharesKey(other)) {
                if (designing) {
                    platform::messageBox(value->objectName() + " has already been assigned to " +
                                             other->objectName() + ".",
                                         "Error", platform::MB_OK | platform::MB_ICONSTOP, window());
                }
                return;
            }
        }
    }
    m_radioPanel = value;
    if (!designing)
        return;
    for (TBoardHighlight* other : linkedCircles()) {
        if (other == this || other->m_radioPanel == value)
            continue;
        const int answer = platform::messageBox(
            objectName() + "'s RadioPanel property changed. Synchronize linked component " +
                other->objectName() + "?",
            "Confirm", platform::MB_YESNO | platform::MB_ICONQUESTION, window());
        // Written to the member directly: the setter would start its own round of questions for
        // the same linked circles.
        if (answer == platform::IDYES)
            other->m_radioPanel = value;
    }
}

bool TBoardHighlight::event(QEvent* event) {
    // The type check must come first, as the static cast relies on it.
    if (event->type() == platform::ControlMessage::eventType()) {
        const auto* message = static_cast<platform::ControlMessage*>(event);
        if (message->message == platform::CM_MOUSEENTER) {
            MouseEnter(message->wParam);
            return true;
        }
        if (message->message == platform::CM_MOUSELEAVE) {
            MouseLeave(message->wParam);
            return true;
        }
    }
    return QWidget::event(event);
}

void TBoardHighlight::enterEvent(QEnterEvent*) {
    platform::sendControlMessage(this, platform::CM_MOUSEENTER);
}

void TBoardHighlight::leaveEvent(QEvent*) {
    platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
}

// WParam 1 marks a message passed on between linked circles, which pass it on no further.
void TBoardHighlight::broadcast(unsigned message) {
    for (TBoardHighlight* circle : linkedCircles())
        platform::sendControlMessage(circle, message, 1, 0);
}

// Lights the circle and opens its popup once; while FLit is set, further enter messages do
// nothing.
void TBoardHighlight::MouseEnter(std::intptr_t wParam) {
    if (FLit)
        return;
    // Set before the broadcast, because linkedCircles includes this circle: its own copy of the
    // message then stops at the check above.
    FLit = true;
    update();
    if (m_createPopup)
        ShowPopup();
    if (wParam == 1)
        return;
    broadcast(platform::CM_MOUSEENTER);
}

// Decides what becomes of an unpinned popup; FLit is not cleared here but in Unlight.
void TBoardHighlight::MouseLeave(std::intptr_t wParam) {
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        // Both positions are in screen coordinates, and the frame includes the title bar. A
        // pointer that went from the circle onto any part of the popup therefore pins it instead
        // of closing it.
        if (FPopup->frameGeometry().contains(QCursor::pos())) {
            FPopup->FEntered = true;
            Pin();
        } else {
            FPopup->close();
        }
    }
    if (wParam == 1)
        return;
    broadcast(platform::CM_MOUSELEAVE);
}

void TBoardHighlight::Click() {
    if (OnClick)
        OnClick(this);
    Pin();
}

// The click must come between the two messages: it pins the popup, and MouseLeave would otherwise
// close it unless the pointer happened to be over it. If the circle is already lit, the enter
// message does nothing and the click still pins.
void TBoardHighlight::visit(std::intptr_t wParam, std::intptr_t lParam) {
    platform::sendControlMessage(this, platform::CM_MOUSEENTER, wParam, lParam);
    Click();
    platform::sendControlMessage(this, platform::CM_MOUSELEAVE, wParam, lParam);
}

void TBoardHighlight::activate() {
    platform::handler([this] { visit(); })();
}

void TBoardHighlight::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, so the left release no
    // longer counts as a click.
    m_pressed = event->button() == Qt::LeftButton;
}

void TBoardHighlight::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the widget's rectangle cancels the click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        platform::handler(this, &TBoardHighlight::Click)();
}

void TBoardHighlight::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The keypad's Enter carries KeypadModifier, so that one is let through; a key with Ctrl,
    // Shift or Alt goes to the base class. Auto-repeat is excluded so that a held key visits the
    // circle once.
    if (!press || event->isAutoRepeat() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    activate();
}

// The mark stays while the focus is away in another window (the popup it opened) and comes back
// with it; moving the focus within the window by any other means than the keyboard drops it.
void TBoardHighlight::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_focusMarked = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        m_focusMarked = false;
        break;
    }
    QWidget::focusInEvent(event);
}

void TBoardHighlight::focusOutEvent(QFocusEvent* event) {
    // These are the two reasons for which focusInEvent keeps the mark; both places must name the
    // same ones, or the mark is lost on the way back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_focusMarked = false;
    QWidget::focusOutEvent(event);
}

// Pins the circle's own popup, then the one held by a linked circle. On a board this circle is in
// the list too, so its popup is also activated; without a board it is pinned but not activated.
void TBoardHighlight::Pin() {
    if (FPopup) {
        FPinned = true;
        CheckMenuEntry(true);
    }
    if (boardImage()) {
        for (TBoardHighlight* circle : linkedCircles())
            circle->PinPopup();
    }
}

void TBoardHighlight::PinPopup() {
    if (!FPopup)
        return;
    FPinned = true;
    CheckMenuEntry(true);
    FPopup->activateWindow();
}

// Linked circles are called with Propagate false, which keeps them from calling each other in
// turn.
void TBoardHighlight::SetPopupActive(bool Value, bool Propagate) {
    FPopupActive = Value;
    raise();
    update();
    if (!Propagate || !boardImage())
        return;
    // Raising moves a circle to the end of the child list: work from the list as it stood.
    for (TBoardHighlight* circle : linkedCircles()) {
        if (circle != this)
            circle->SetPopupActive(Value, false);
    }
}

// Changes this circle alone; linked circles have to be told separately.
void TBoardHighlight::Unlight() {
    FLit = false;
    update();
}

void TBoardHighlight::RenderBitmaps() {
    QImage background(size(), QImage::Format_RGB32);
    background.fill(Qt::black);
    if (QWidget* parent = parentWidget()) {
        // What the parent has drawn under the circle so far: its picture and the controls below
        // this one in the stacking order.
        parent->render(&background, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        // The call above draws the parent without its children, so they are added here from the
        // bottom up. Stopping at this circle keeps its own ring out of the background.
        for (QObject* child : parent->children()) {
            if (child == this)
                break;
            auto* sibling = qobject_cast<QWidget*>(child);
            // The offset is relative to the circle: a sibling at (100, 40) under a circle at (90,
            // 30) is drawn at (10, 10).
            if (sibling && !sibling->isWindow() && sibling->isVisibleTo(parent) &&
                sibling->geometry().intersects(geometry()))
                sibling->render(&background, sibling->pos() - pos());
        }
    }
    // The lit and glowing rings are drawn on this background when first shown: at start every
    // circle is idle, and the first paint need not wait for rings nobody sees yet.
    m_background = background;
    FIdleBitmap = ringBitmap(FIdleIntensity, false);
    // A null image tells shownBitmap to draw the ring anew, so no ring on an older background
    // survives.
    FGlowBitmap = QImage();
    FLitBitmap = QImage();
}

QImage TBoardHighlight::ringBitmap(float intensity, bool glow) const {
    QImage bitmap = m_background;
    // Passes the last pixel's index, 64 and 64 for the default size of 65 by 65. Drawing goes to a
    // copy, so m_background stays without a ring for the next call.
    DrawRing(bitmap, bitmap.width() - 1, bitmap.height() - 1, intensity, FRingColor, glow);
    return bitmap;
}

// Both flags give the glowing ring, either one alone the lit ring, neither the idle one. A hovered
// circle whose popup is not active is therefore only lit.
const QImage& TBoardHighlight::shownBitmap() {
    if (FLit && FPopupActive) {
        if (FGlowBitmap.isNull())
            FGlowBitmap = ringBitmap(FGlowIntensity, true);
        return FGlowBitmap;
    }
    if (FLit || FPopupActive) {
        if (FLitBitmap.isNull())
            FLitBitmap = ringBitmap(FLitIntensity, false);
        return FLitBitmap;
    }
    return FIdleBitmap;
}

void TBoardHighlight::Prepare() {
    RenderBitmaps();
    const TBoardImage* board = boardImage();
    // Without a board the menu stays null, and the menu methods return at once.
    FBoardMenu = board ? board->Menu() : nullptr;
    if (board)
        AddMenuEntry();
    FPrepared = true;
}

void TBoardHighlight::paintEvent(QPaintEvent*) {
    // In design mode the background is captured at every paint, so changes to properties and
    // layout show; at run time it is captured once.
    if (isDesigning(this))
        RenderBitmaps();
    else if (!FPrepared)
        Prepare();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shownBitmap());
    if (m_focusMarked && hasFocus())
        drawFocusMark(painter);
}

// A white line under black dashes along the rim shows on any part of the photograph.
void TBoardHighlight::drawFocusMark(QPainter& painter) const {
    // The inset is half the white pen's width: at 65 pixels the rim runs from 1.5 to 63.5, and the
    // stroke just fills 0 to 65 uncut.
    const QRectF rim = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(rim);
    painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
    painter.drawEllipse(rim);
}

/*
 * Keeps aligned and anchored controls in place while their parents change size. One keeper object,
 * a child of the application object, stores the settings by widget pointer and filters the events
 * of the controls and their parents. A parent's resize lays out its direct children, anchored ones
 * first, then aligned ones, which ignore their anchors. An aligned control that is resized, shown
 * or hidden makes its parent lay out again. Fitting a window to its controls works on its own,
 * without the keeper's records.
 */
#include "platform/Layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/Handler.h"

namespace platform {

namespace {

// Where an anchored control stood against which parent size, and what was last applied. A control
// found elsewhere than last applied was moved by its program: that position becomes the new base.
struct AnchorState {
    Anchors anchors;
    QRect base;
    QSize baseParent;
    QRect applied;
    QSize appliedParent;
};

// Watches the parents (and the controls, for re-parenting and resizing) of every control that has
// an alignment or anchors, and lays them out again when needed.
class LayoutKeeper final : public QObject {
public:
    explicit LayoutKeeper(QObject* parent)
        : QObject(parent) {}

    static LayoutKeeper& instance() {
        static QPointer<LayoutKeeper> keeper;
        if (!keeper)
            keeper = new LayoutKeeper(QCoreApplication::instance());
        return *keeper;
    }

    QHash<const QWidget*, Align> aligns;
    QHash<const QWidget*, AnchorState> anchorStates;

    void track(QWidget* control) {
        // Called again for each new setting; the check keeps the destroyed connection from being
        // made twice. Installing the same filter again on the parent does not double it.
        if (!m_tracked.contains(control)) {
            m_tracked.insert(control);
            control->installEventFilter(this);
            // The pointer serves only as a key here. Without this removal, a new widget at the
            // same address would inherit the old settings.
            connect(control, &QObject::destroyed, this, handler([this, control] { forget(control); }));
        }
        if (QWidget* parent = control->parentWidget())
            parent->installEventFilter(this);
    }

    void rebase(QWidget* control) {
        const auto it = anchorStates.find(control);
        if (it == anchorStates.end() || !control->parentWidget())
            return;
        const QSize parentSize = control->parentWidget()->size();
        *it = {it->anchors, control->geometry(), parentSize, control->geometry(), parentSize};
    }

    void apply(QWidget* parent) {
        // Placing a child sends it a Resize, whose filter asks for this same parent again; the set
        // stops that recursion while still letting the child lay out its own children.
        if (!parent || m_applying.contains(parent))
            return;
        m_applying.insert(parent);
        applyAnchors(parent);
        applyAlign(parent);
        m_applying.remove(parent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Resize:
            apply(widget);
            if (aligns.value(widget, Align::None) != Align::None)
                apply(widget->parentWidget());
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (aligns.value(widget, Align::None) != Align::None)
                apply(widget->parentWidget());
            break;
        case QEvent::ParentChange:
            // The event comes after the change, so the filter goes on the new parent and the
            // anchor distances are measured afresh against it.
            if (m_tracked.contains(widget)) {
                track(widget);
                rebase(widget);
                apply(widget->parentWidget());
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void forget(QWidget* control) {
        m_tracked.remove(control);
        aligns.remove(control);
        anchorStates.remove(control);
    }

    static QList<QWidget*> controlsOf(QWidget* parent) {
        return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    void applyAnchors(QWidget* parent) {
        const QSize size = parent->size();
        for (QWidget* control : controlsOf(parent)) {
            const auto it = anchorStates.find(control);
            if (it == anchorStates.end() || aligns.value(control, Align::None) != Align::None)
                continue;
            // The program moved the control after the last layout, so its new place is measured
            // against the parent size of that time. Moved to x 30 with width 50 in a parent 200
            // wide, a right-anchored control keeps 120 to the edge and lands at 130 when the
            // parent becomes 300.
            if (control->geometry() != it->applied) {
                it->base = control->geometry();
                it->baseParent = it->appliedParent;
            }
            const auto [x, width] =
                span(it->anchors.testFlag(akLeft), it->anchors.testFlag(akRight), it->base.x(),
                     it->base.width(), it->baseParent.width(), size.width());
            const auto [y, height] =
                span(it->anchors.testFlag(akTop), it->anchors.testFlag(akBottom), it->base.y(),
                     it->base.height(), it->baseParent.height(), size.height());
            // Computed from the base rather than the previous result, so rounding does not add up
            // over many resizes while the control stays where it was put.
            it->applied = QRect(x, y, width, height);
            it->appliedParent = size;
            control->setGeometry(it->applied);
        }
    }

    // One axis of an anchored control: start and length for the parent's new length.
    static std::pair<int, int> span(bool nearAnchored, bool farAnchored, int start, int length,
                                    int baseParent, int parent) {
        // With start 150, length 40 and a parent going from 200 to 300, the far distance is 10.
        // Both sides anchored give length 140, the far side alone gives start 250, and neither
        // gives centre 255, so start 235.
        const int farDistance = baseParent - start - length;
        if (nearAnchored && farAnchored)
            return {start, std::max(0, parent - start - farDistance)};
        if (farAnchored)
            return {parent - farDistance - length, length};
        // An empty base parent has no proportion to keep and would divide by zero.
        if (nearAnchored || baseParent <= 0)
            return {start, length};
        const double centre = (start + length / 2.0) * parent / baseParent;
        return {int(std::lround(centre - length / 2.0)), length};
    }

    void applyAlign(QWidget* parent) {
        // Indexed by the Align value minus one: top, bottom, left, right, client.
        QList<QWidget*> stacked[5];
        for (QWidget* control : controlsOf(parent)) {
            const Align a = aligns.value(control, Align::None);
            // Asks whether the control would show along with its parent, so the layout also works
            // before the window is shown.
            if (a != Align::None && control->isVisibleTo(parent))
                stacked[int(a) - 1].append(control);
        }
        // The outermost control is placed first, hence the negated keys for bottom and right; ties
        // keep the child order.
        auto byKey = [](auto key) { return [key](QWidget* a, QWidget* b) { return key(a) < key(b); }; };
        std::ranges::stable_sort(stacked[0], byKey([](QWidget* w) { return w->y(); }));
        std::ranges::stable_sort(stacked[1], byKey([](QWidget* w) { return -w->geometry().bottom(); }));
        std::ranges::stable_sort(stacked[2], byKey([](QWidget* w) { return w->x(); }));
        std::ranges::stable_sort(stacked[3], byKey([](QWidget* w) { return -w->geometry().right(); }));

        // Each placed control cuts its strip off this rectangle. In 300 x 200, a top control 30
        // high leaves 170 for a left one 80 wide, and the client control gets 220 x 170 at (80,
        // 30).
        QRect free = parent->contentsRect();
        for (QWidget* w : stacked[0]) {
            w->setGeometry(free.left(), free.top(), free.width(), w->height());
            free.setTop(free.top() + w->height());
        }
        for (QWidget* w : stacked[1]) {
            w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
            free.setBottom(free.bottom() - w->height());
        }
        for (QWidget* w : stacked[2]) {
            w->setGeometry(free.left(), free.top(), w->width(), std::max(0, free.height()));
            free.setLeft(free.left() + w->width());
        }
        for (QWidget* w : stacked[3]) {
            w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), std::max(0, free.height()));
            free.setRight(free.right() - w->width());
        }
        for (QWidget* w : stacked[4])
            w->setGeometry(free.left(), free.top(), std::max(0, free.width()), std::max(0, free.height()));
    }

    QSet<const QWidget*> m_tracked;
    QSet<const QWidget*> m_applying;
};

} // namespace

void setAlign(QWidget* control, Align align) {
    LayoutKeeper& keeper = LayoutKeeper::instance();
    keeper.aligns.insert(control, align);
    keeper.track(control);
    keeper.apply(control->parentWidget());
}

Align align(const QWidget* control) {
    return LayoutKeeper::instance().aligns.value(control, Align::None);
}

void setAnchors(QWidget* control, Anchors anchors) {
    LayoutKeeper& keeper = LayoutKeeper::instance();
    // Only the anchors are known here; rebase() fills in the rest, or for a control without a
    // parent, the later ParentChange does.
    keeper.anchorStates.insert(control, {anchors, {}, {}, {}, {}});
    keeper.track(control);
    keeper.rebase(control);
}

Anchors anchors(const QWidget* control) {
    const auto& states = LayoutKeeper::instance().anchorStates;
    const auto it = states.constFind(control);
    return it == states.cend() ? Anchors(akLeft | akTop) : it->anchors;
}

void fitToControls(QWidget* window) {
    QWidget* client = window;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        client = main->centralWidget();
    if (!client)
        return;
    QRect box;
    const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        if (!control->isWindow() && control->isVisibleTo(client))
            box |= control->geometry();
    }
    if (box.isNull())
        return;
    // Hidden controls do not count towards the box but shift with the others, keeping their
    // relative places.
    for (QWidget* control : controls) {
        if (!control->isWindow())
            control->move(control->pos() - box.topLeft());
    }
    // The difference between window and client is what a main window's bars take up: 400 x 330
    // around 400 x 300 with a box of 250 x 120 becomes 250 x 150.
    window->resize(window->size() - client->size() + box.size());
}

} // namespace platform

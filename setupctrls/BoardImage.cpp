#include "setupctrls/BoardImage.h"

#include <QHash>
#include <QMainWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/AccessibleClasses.h"
#include "platform/ControlMessage.h"
#include "platform/Handler.h"
#include "platform/Layout.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/DesignMode.h"
#include "setupctrls/MenuGroup.h"

namespace {

// The photograph, named by the host; its circles are its children.
const platform::AccessibleAtStart accessible(TBoardImage::staticMetaObject, QAccessible::Graphic);

// The picture as drawn at the given size: a transparent picture leaves out the colour of its
// bottom-left pixel.
QImage drawnImage(QImage image, bool transparent, const QSize& size) {
    if (transparent) {
        const QRgb key = image.pixel(0, image.height() - 1);
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == key)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The scroll area whose canvas the widget is, if it is one.
const QScrollArea* scrollAreaOf(const QWidget* canvas) {
    const QWidget* viewport = canvas->parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == canvas ? area : nullptr;
}

} // namespace

TBoardImage::TBoardImage(QWidget* owner)
    : QWidget(owner)
    , FPicture(new platform::Picture(this)) {
    connect(FPicture, &platform::Picture::changed, this,
            platform::handler(this, &TBoardImage::PictureUpdated));
    resize(105, 105);
    // It may hold the focus, where a screen reader names it, but Tab passes it by for its circles.
    setFocusPolicy(Qt::ClickFocus);
}

void TBoardImage::setPicture(const platform::Picture* value) {
    if (value)
        FPicture->assign(*value);
    else
        FPicture->setImage({});
}

void TBoardImage::setStretch(bool value) {
    if (m_stretch == value)
        return;
    m_stretch = value;
    PictureUpdated();
}

void TBoardImage::setCenter(bool value) {
    if (m_center == value)
        return;
    m_center = value;
    PictureUpdated();
}

void TBoardImage::setTransparent(bool value) {
    if (m_transparent == value)
        return;
    m_transparent = value;
    PictureUpdated();
}

void TBoardImage::setScale(bool value) {
    if (m_scale == value)
        return;
    m_scale = value;
    PictureUpdated();
}

void TBoardImage::orderCircleFocus() {
    QList<TBoardHighlight*> circles;
    for (QObject* child : children()) {
        if (isExactHighlight(child))
            circles.append(static_cast<TBoardHighlight*>(child));
    }
    QHash<const TBoardHighlight*, std::pair<int, qsizetype>> entryPlace;
    for (const TBoardHighlight* circle : circles)
        entryPlace.insert(
            circle, {groupRank(circle->HighlightType()), circles.indexOf(circle->linkedCircles().first())});
    std::stable_sort(circles.begin(), circles.end(),
                     [&entryPlace](const TBoardHighlight* a, const TBoardHighlight* b) {
                         return entryPlace.value(a) < entryPlace.value(b);
                     });
    QWidget* previous = this;
    for (TBoardHighlight* circle : circles) {
        QWidget::setTabOrder(previous, circle);
        previous = circle;
    }
}

QRect TBoardImage::PictureRect() const {
    if (m_stretch)
        return rect();
    const int w = FPicture->width();
    const int h = FPicture->height();
    if (m_center)
        return QRect((width() - w) / 2, (height() - h) / 2, w, h);
    return QRect(0, 0, w, h);
}

bool TBoardImage::CanAutoSize(int& NewWidth, int& NewHeight) const {
    if (isDesigning(this) && (FPicture->width() <= 0 || FPicture->height() <= 0))
        return true;
    const platform::Align a = platform::align(this);
    if (a == platform::Align::None || a == platform::Align::Left || a == platform::Align::Right)
        NewWidth = FPicture->width();
    if (a == platform::Align::None || a == platform::Align::Top || a == platform::Align::Bottom)
        NewHeight = FPicture->height();
    return true;
}

QSize TBoardImage::sizeHint() const {
    int w = width();
    int h = height();
    if (m_autoSize)
        CanAutoSize(w, h);
    return {w, h};
}

bool TBoardImage::event(QEvent* event) {
    if (event->type() == platform::ControlMessage::eventType()) {
        auto* message = static_cast<platform::ControlMessage*>(event);
        if (message->message == platform::WM_STARTTOUR) {
            // The walk starts as if the mouse had come onto the first circle and clicked it.
            if (TBoardHighlight* first = m_first)
                first->visit(message->wParam, message->lParam);
            return true;
        }
    }
    if (event->type() == QEvent::Show && m_drawn.isNull() && !m_drawing.valid()) {
        // Scaling the photograph is the largest part of its first paint: another core does it
        // while the window manager maps the window. This thread stays free to answer the manager.
        if (const QRect target = PictureRect(); !FPicture->isEmpty() && !target.isEmpty()) {
            try {
                m_drawing = std::async(std::launch::async, drawnImage, FPicture->image(),
                                       FPicture->transparent(), target.size());
                m_drawingSize = target.size();
            } catch (const std::system_error&) {
                // No thread to be had: the first paint scales it here.
            }
        }
    }
    return QWidget::event(event);
}

void TBoardImage::PictureUpdated() {
    const int w = FPicture->width();
    const int h = FPicture->height();
    if (w > 0 && h > 0) {
        FRatio = double(h) / double(w);
        if (m_autoSize)
            setGeometry(x(), y(), w, h);
    }
    m_drawn = QPixmap();
    m_drawing = {};
    if (!FPicture->isEmpty()) {
        FPicture->setTransparent(m_transparent);
        // This display has no palettes, so there is no palette change to realise.
        const bool covers = m_stretch || (w >= width() && h >= height());
        setAttribute(Qt::WA_OpaquePaintEvent, !FPicture->transparent() && covers);
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    if (!FPainting)
        update();
}

// The parent, or for a panel in a scroll area the widget that holds the area.
const QWidget* TBoardImage::formClient() const {
    const QWidget* parent = parentWidget();
    if (const QScrollArea* area = parent ? scrollAreaOf(parent) : nullptr)
        return area->parentWidget();
    return parent;
}

QPoint TBoardImage::positionOnForm() const {
    const QWidget* client = formClient();
    return client ? mapTo(client, QPoint(0, 0)) : pos();
}

QPoint TBoardImage::centredPos() const {
    const QWidget* client = formClient();
    if (!client)
        return pos();
    // The form's outer size counts, also when the panel sits in a main window's client area.
    QSize outer = client->size();
    if (client->isWindow())
        outer = client->frameGeometry().size();
    else if (auto* main = qobject_cast<const QMainWindow*>(client->parentWidget());
             main && main->centralWidget() == client)
        outer = main->frameGeometry().size();
    const QPoint centred((outer.width() - width()) / 2, (outer.height() - height()) / 2);
    const QScrollArea* area = scrollAreaOf(parentWidget());
    if (!area)
        return centred;
    // Where it would stand on the form, moved only as far as it takes to fit the view; in a view
    // too small for it, it starts at the view's edge and the area scrolls to the rest.
    const QWidget* view = area->viewport();
    const QPoint inView = centred - view->mapTo(client, QPoint(0, 0));
    return {std::clamp(inView.x(), 0, std::max(0, view->width() - width())),
            std::clamp(inView.y(), 0, std::max(0, view->height() - height()))};
}

const QPixmap& TBoardImage::drawnPixmap(const QSize& size) {
    if (m_drawn.size() != size) {
        const bool ahead = m_drawing.valid() && m_drawingSize == size;
        m_drawn = QPixmap::fromImage(ahead ? m_drawing.get()
                                           : drawnImage(FPicture->image(), FPicture->transparent(), size));
        m_drawing = {};
    }
    return m_drawn;
}

void TBoardImage::paintEvent(QPaintEvent*) {
    if (!FOriginSaved) {
        const QPoint origin = positionOnForm();
        FOriginLeft = origin.x();
        FOriginTop = origin.y();
        FOriginSaved = true;
    }
    const bool designing = isDesigning(this);
    if (m_centerOnForm && !designing) {
        const QPoint centred = centredPos();
        // Moving while painting leaves the window system with stale regions: move once this paint
        // is over. The picture is still drawn here, at the old place, because the circles capture
        // what lies under them from this drawing at their first paint.
        if (centred != pos())
            QTimer::singleShot(0, this, platform::handler([this] { move(centredPos()); }));
    }

    QPainter painter(this);
    if (designing) {
        if (m_scale)
            resize(width(), int(std::lround(width() * FRatio)));
        painter.setPen(Qt::DashLine);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, width(), height()).adjusted(0, 0, -1, -1));
    }

    const QScopedValueRollback painting(FPainting, true);
    const QRect target = PictureRect();
    if (!FPicture->isEmpty() && !target.isEmpty())
        painter.drawPixmap(target.topLeft(), drawnPixmap(target.size()));
}

#pragma once

#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <future>

#include "platform/Picture.h"

class TBoardHighlight;

// The panel that shows the board photograph and hosts the highlight circles as its children.
// It draws the picture stretched, centred or at natural size, centres itself on its parent form
// at run time, and remembers where it stood at its first paint: the circles place their popup
// windows relative to that position. In a scroll area on the form (BoardScrollArea) it centres
// on the form all the same, as far as the area's view allows, and counts its place on the form as
// seen, scrolling included.
class TBoardImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(platform::Picture* Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool Center READ Center WRITE setCenter)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool Scale READ Scale WRITE setScale)
    Q_PROPERTY(bool CenterOnForm READ CenterOnForm WRITE setCenterOnForm)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(QMenuBar* Menu READ Menu WRITE setMenu)

public:
    explicit TBoardImage(QWidget* owner);

    // The owned picture; setting copies the given one into it.
    platform::Picture* Picture() const { return FPicture; }
    void setPicture(const platform::Picture* value);

    bool Stretch() const { return m_stretch; }
    void setStretch(bool value);
    bool Center() const { return m_center; }
    void setCenter(bool value);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value);
    // Design mode only: the height follows the width at the picture's aspect ratio.
    bool Scale() const { return m_scale; }
    void setScale(bool value);
    bool CenterOnForm() const { return m_centerOnForm; }
    void setCenterOnForm(bool value) { m_centerOnForm = value; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value) { m_autoSize = value; }

    // The circle that the walk-start message opens; not owned.
    TBoardHighlight* First() const { return m_first; }
    void setFirst(TBoardHighlight* value) { m_first = value; }
    // The menu into which the circles add their groups; not owned.
    QMenuBar* Menu() const { return m_menu; }
    void setMenu(QMenuBar* value) { m_menu = value; }

    // Where the panel stood on its form at its first paint, before any centring.
    int originLeft() const { return FOriginLeft; }
    int originTop() const { return FOriginTop; }
    bool originSaved() const { return FOriginSaved; }
    // Where the panel stands on its form's client area as seen: its position, or in a scroll area
    // its position in the area's view plus the area's place on the form.
    QPoint positionOnForm() const;

    QRect PictureRect() const;

    // Puts the circles in the focus chain right after the panel, as their menus list them: the
    // groups in menu-bar order, within a group in child order, linked circles side by side at the
    // place of the first.
    void orderCircleFocus();

    // The auto-size query: adjusts the proposed size to the picture; always agrees.
    bool CanAutoSize(int& NewWidth, int& NewHeight) const;
    QSize sizeHint() const override;

protected:
    // Control messages to the panel arrive here.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PictureUpdated();
    QPoint centredPos() const;
    const QWidget* formClient() const;
    const QPixmap& drawnPixmap(const QSize& size);

    platform::Picture* FPicture;
    double FRatio = 1.0;
    bool FPainting = false;
    bool FOriginSaved = false;
    qint32 FOriginLeft = 0;
    qint32 FOriginTop = 0;

    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_scale = true;
    bool m_centerOnForm = true;
    bool m_autoSize = true;
    TBoardHighlight* m_first = nullptr;
    QPointer<QMenuBar> m_menu;

    // The picture as last drawn, at the size last drawn; dropped whenever the picture changes.
    QPixmap m_drawn;
    // The picture being made ready for the first paint at the size shown, on another thread.
    std::future<QImage> m_drawing;
    QSize m_drawingSize;
};

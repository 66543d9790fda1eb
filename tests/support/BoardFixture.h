/*
 * Sets up a window around one board panel entirely in the constructor, after which tests add to it
 * through addCircle and addPanel. The client widget fills the window as its central widget.
 * Circles go on the board by default while panels go on the client, so the two are placed in
 * different coordinates.
 */
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"

// A main window with a menu bar and a board picture panel showing a plain grey photograph, on
// which tests place highlight circles and option panels as a form definition would.
struct BoardFixture {
    // Declared before client because members are initialised in this order and client takes form
    // as its parent.
    QMainWindow form;
    QWidget* client;
    TBoardImage* board;

    explicit BoardFixture(const QImage& photo = plainPhoto())
        : client(new QWidget(&form)) {
        form.setObjectName("MainForm");
        form.setCentralWidget(client);
        form.resize(900, 560);
        form.menuBar()->addMenu("&File")->setObjectName("File1");
        form.menuBar()->addMenu("&Help")->setObjectName("Help1");
        board = new TBoardImage(client);
        board->setObjectName("BoardImage1");
        board->setCenterOnForm(false);
        board->move(100, 40);
        board->Picture()->setImage(photo);
        board->setMenu(form.menuBar());
    }

    // Static, because the constructor's default argument calls it without a fixture object.
    static QImage plainPhoto() {
        QImage photo(300, 300, QImage::Format_RGB32);
        photo.fill(QColor(100, 100, 100));
        return photo;
    }

    TBoardHighlight* addCircle(const QString& name, const QString& title, THighlightType type,
                               const QRect& bounds, QWidget* parent = nullptr) {
        // Bounds count from the chosen parent's corner: from the board's own when no parent is
        // given.
        auto* circle = new TBoardHighlight(parent ? parent : board);
        circle->setObjectName(name);
        circle->setGeometry(bounds);
        circle->setHighlightType(type);
        circle->setTitle(title);
        return circle;
    }

    TRadioPanel* addPanel(const QString& name, const QRect& designBounds) {
        auto* panel = new TRadioPanel(client);
        panel->setObjectName(name);
        panel->setGeometry(designBounds);
        return panel;
    }
};

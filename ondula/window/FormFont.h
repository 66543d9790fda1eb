#pragma once

#include <QFont>
#include <QString>

// A window font as a form declares it: a face, a height in pixels (negative: the character
// height without internal leading) and the pixels per inch that relate that height to points.
struct FormFont {
    QString name;
    int height = 0;
    int pixelsPerInch = 96;

    // -(height × 72 ÷ pixels per inch), halves rounded away from zero.
    int size() const;
    // height := -(points × pixels per inch ÷ 72), halves rounded away from zero.
    void setSize(int points);
    // The font to draw with: the face at |height| pixels.
    QFont toQFont() const;
};

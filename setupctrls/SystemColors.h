#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The platform's button-face colour, the background of panels and of controls drawn on windows.
inline QColor clBtnFace() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

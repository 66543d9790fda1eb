#pragma once

#include <QByteArray>
#include <QImage>

// Test pictures: four flat colour quadrants, so that decoded pixels can be checked despite the loss.
QImage quadrantImage(int width, int height, bool grey = false);

// Encodes image as a JPEG through libjpeg, baseline or progressive.
QByteArray encodeJpeg(const QImage& image, bool progressive);

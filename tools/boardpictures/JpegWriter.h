#pragma once

#include <QByteArray>
#include <QImage>

// Encodes an image as a progressive JPEG through libjpeg. Throws std::runtime_error with
// libjpeg's reason when encoding fails.
QByteArray encodeProgressiveJpeg(const QImage& image, int quality);

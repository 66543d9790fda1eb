#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Decodes a baseline or progressive JPEG through libjpeg. Throws std::runtime_error with
// libjpeg's reason for corrupt or truncated data; never answers a partial image.
QImage decodeJpeg(const QByteArray& data);

} // namespace platform

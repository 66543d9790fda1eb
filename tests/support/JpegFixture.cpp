/*
 * Makes test pictures and compresses them in memory, so no file is involved. The pixel format
 * links the two functions: quadrantImage yields either RGB888 or Grayscale8, and encodeJpeg tells
 * the number of components from that format.
 */
#include "JpegFixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

QImage quadrantImage(int width, int height, bool grey) {
    QImage image(width, height, QImage::Format_RGB888);
    const QColor colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index is row half plus column half: 0 and 1 on top, 2 and 3 below. With an odd
            // width of 5, columns 0 and 1 are left and 2 to 4 right.
            const QColor c = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            image.setPixelColor(x, y, grey ? QColor(qGray(c.rgb()), qGray(c.rgb()), qGray(c.rgb())) : c);
        }
    }
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

QByteArray encodeJpeg(const QImage& image, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null makes libjpeg allocate the buffer, which stays the caller's to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    const bool grey = image.format() == QImage::Format_Grayscale8;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Must follow jpeg_set_defaults, which would reset the scan script.
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return data;
}

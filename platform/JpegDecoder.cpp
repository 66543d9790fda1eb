#include "platform/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace platform {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "QImage::Format_RGB32 is B, G, R, 0xFF in memory");

// libjpeg reports errors through this manager; we jump back out of the library with its message.
// Only trivially destructible state lives between setjmp and longjmp: the steps below hold no
// C++ objects, and the image is allocated between them.
struct Decoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave(j_common_ptr info) {
    auto* decoder = reinterpret_cast<Decoder*>(info->client_data);
    info->err->format_message(info, decoder->message);
    std::longjmp(decoder->jump, 1);
}

// Warnings (level -1) mean corrupt or missing data, such as a premature end of file, after which
// libjpeg would fill the rest with grey; an image like that must not pass as decoded.
void emitMessage(j_common_ptr info, int level) {
    if (level < 0)
        leave(info);
}

bool readHeader(Decoder& d, const QByteArray& data) {
    if (setjmp(d.jump))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.info, TRUE);
    // Colour comes out in the screen's own pixel layout (QImage::Format_RGB32: B, G, R, 0xFF in
    // memory), so that drawing the picture needs no conversion on the way.
    d.info.out_color_space = d.info.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

bool readPixels(Decoder& d, unsigned char* bits, qsizetype bytesPerLine) {
    if (setjmp(d.jump))
        return false;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = bits + d.info.output_scanline * bytesPerLine;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data) {
    Decoder d{};
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = leave;
    d.errors.emit_message = emitMessage;
    d.info.client_data = &d;

    auto fail = [&d](const char* reason) {
        jpeg_destroy_decompress(&d.info);
        throw std::runtime_error(reason);
    };
    if (!readHeader(d, data))
        fail(d.message);
    QImage image(int(d.info.output_width), int(d.info.output_height),
                 d.info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        fail("Not enough memory for the JPEG image");
    if (!readPixels(d, image.bits(), image.bytesPerLine()))
        fail(d.message);
    jpeg_destroy_decompress(&d.info);
    return image;
}

} // namespace platform

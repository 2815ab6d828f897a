#include "chart/artists/pixel_blend.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <iterator>

using namespace chart;

namespace {
// Premultiplied pixels: opaque, transparent, half and faint, of several colours.
const quint32 kPixels[] = {0xff1f77b4, 0x00000000, 0x80400020, 0x7f7f7f7f,
                           0x10100000, 0xffffffff, 0x01000001, 0xc0302010};
}  // namespace

// One pixel over another gives what the painter's "source over" gives on premultiplied
// pixels, and four at a time give what one at a time gives.
TEST(PixelBlend, OverAsThePainterAndFourAtATimeAsOne) {
    for (const quint32 src : kPixels)
        for (const quint32 dst : kPixels) {
            QImage under(1, 1, QImage::Format_ARGB32_Premultiplied);
            under.setPixel(0, 0, dst);
            QImage over(1, 1, QImage::Format_ARGB32_Premultiplied);
            over.setPixel(0, 0, src);
            {
                QPainter p(&under);
                p.drawImage(0, 0, over);
            }
            EXPECT_EQ(blend::over(src, dst), under.pixel(0, 0)) << std::hex << src << " " << dst;
        }
#if defined(__SSE2__)
    for (std::size_t k = 0; k + 4 <= std::size(kPixels); ++k) {
        quint32 dst[4], each[4];
        const quint32* src = kPixels + (k + 3) % 5;
        for (std::size_t i = 0; i < 4; ++i) dst[i] = each[i] = kPixels[(k + i) % 4];
        blend::over4(src, dst);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(dst[i], blend::over(src[i], each[i])) << k;
    }
#endif
}

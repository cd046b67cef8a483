// Counting the pixels of one colour in a picture of the screen or of printed paper.
#pragma once

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdlib>

// Pixels of a box within a small distance of a colour; the box is cut to the image.
inline int ColourCount(const QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                    std::abs(qBlue(pixel) - qBlue(colour)) <
                24)
                ++count;
        }
    return count;
}

// The same over the whole image.
inline int ColourCount(const QImage& image, QRgb colour) {
    return ColourCount(image, 0, 0, INT_MAX, INT_MAX, colour);
}

// How large a picture the readers decode. A plan's page is a few thousand pixels each way even at a
// printer's resolution; a file that claims more is refused before anything is allocated for it,
// so a damaged or hostile header costs neither memory nor minutes.
#pragma once

// The largest number of pixels of a decoded image: 16 million, a photograph of 4,900 by 3,400.
inline constexpr long long kMaxPicturePixels = 1LL << 24;

// Whether a width and height given by a file can be decoded.
inline bool PictureSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// How large a picture the readers decode. A plan's page is a few thousand pixels each way even at a
// printer's resolution; a file that claims more is refused before anything is allocated for it,
// so a damaged or hostile header costs neither memory nor minutes.
#pragma once

// The largest number of pixels of a decoded image: 16 million, a photograph of 4,900 by 3,400.
inline constexpr long long kMaxPicturePixels = 1LL << 24;
// The largest side a picture is decoded, drawn and laid out with, in pixels: the reach of a 16-bit
// coordinate, about eight metres on the screen. A decoded strip one pixel wide and millions tall
// would otherwise pass the count and cost seconds in its rows; sizes that files or parameters give
// an object are kept as given but drawn at this size.
inline constexpr int kMaxPictureSide = 32767;

// The most pixels that the bitmaps of one document's pictures hold together: 8 million, a photograph
// of 3,500 by 2,400. A bitmap group of an RTF file declares its size in a few bytes; past this a
// document's load is refused, so that a small file cannot cost gigabytes to load, draw and save.
inline constexpr long long kMaxDocumentPixels = 1LL << 23;
// The most pixels of a document's bitmap groups that their data does not hold: half a million. A group
// holding a fraction of its size is damaged; one that holds a few bytes of a large size costs in every
// save and reopen as much as the whole bitmap would, so a small file could still cost seconds.
inline constexpr long long kMaxUnbackedPixels = 1LL << 19;

// Whether a width and height given by a file can be decoded.
inline bool PictureSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

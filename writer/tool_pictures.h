// The pictures of the editor's tool-bar and section buttons, built into the program (writer/icons,
// the Tango theme's pictures) rather than looked up in an icon theme: a theme lookup reads the
// theme's whole index, which cost the start-up more than all the rest of the editor window.
#pragma once

#include <QIcon>
#include <cstdint>

namespace writer {

// One picture at one size: size x size ARGB32 words (0xAARRGGBB, not premultiplied).
struct ToolPictureBits {
    const char* name;
    int size;
    const std::uint32_t* pixels;
};

// Every picture at 16 pixels and at 32 for doubled screens (written at build time).
extern const ToolPictureBits kToolPictureBits[];
extern const int kToolPictureBitsCount;

// The named picture, at all its sizes; a null icon for a name without a picture.
QIcon ToolPicture(const char* name);

}  // namespace writer

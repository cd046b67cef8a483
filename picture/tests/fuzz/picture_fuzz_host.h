// The picture fuzz targets' host: a host window and the module bound to the program's entries,
// made once; each input's picture is drawn onto a small canvas (near and far), written as an RTF picture group,
// and disposed of.
#pragma once

#include "picture/picture_object.h"

namespace fuzzing {

// A new picture object of the host window (the caller's, until DrawWriteAndDispose).
PictureObject* NewFuzzPicture();
void DrawWriteAndDispose(PictureObject* picture);

}  // namespace fuzzing

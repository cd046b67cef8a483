// The control's member properties: the values the control keeps itself, persisted or mirrored for
// their getters, with the defaults of a new control.
#pragma once

#include <string>

#include "platform/ole/ole_control.h"
#include "platform/ole/picture.h"

// The plain values, whose defaults a reset restores by assignment.
struct CtrlPropValues {
    ole::BOOL DirectScreenOut = 1;
    ole::BOOL BufferedKbd = 1;
    ole::OLE_COLOR FontColor = 0;  // the colour the engine reported after the last set
    ole::SHORT ObjectRefreshMethod = 1;
    ole::LONG DataChanged = 0;  // the control's own data-changed flag
    ole::SHORT WriteProtect = 0;
    ole::LONG DocWidth = 6000;
    ole::LONG BackPictureX = 0;
    ole::LONG BackPictureY = 0;
    ole::SHORT dpAlignment = 0;
    std::string dpText;
    ole::LONG DPtoParP = 0;
    ole::LONG DPtoParF = 0;
    ole::LONG ParToDPP = 0;
    ole::LONG ParToDPF = 0;
    ole::LONG ParToDP = 0;
    ole::LONG DPAdd = 0;
    ole::SHORT ScrollBarV = 0;
    ole::SHORT ScrollBarH = 0;
    ole::BOOL F2ON = 1;
    ole::BOOL FormatPaste = 1;
    ole::BOOL Overtype = 0;
    ole::SHORT BackStyle = 1;
    std::string FileName;
    ole::LONG DPBottomIndent = 0;
    ole::SHORT DPLineSpacing = 0;
    ole::SHORT DPFirstLineIndent = 0;
    ole::SHORT CaretWidth = 1;
    ole::BOOL TabEnabled = 1;
    ole::SHORT MouseHPointer = 0;
    ole::SHORT DataType = 0;
    ole::SHORT OleCode = 64;
    ole::LONG ChangeEventMask = 3;
    ole::SHORT DropFileMode = 0;
    ole::BOOL PrinterDC = 0;
    ole::SHORT OleVerb = 0;
    ole::SHORT SelFType = 4;
    ole::BOOL F3ON = 1;
    ole::BOOL ShowHidden = 1;  // not persisted
    ole::SHORT MousePointer = 0;
    ole::SHORT BorderStyle = 1;
};

// The values and the pictures the control owns.
struct CtrlPropBlock : CtrlPropValues {
    CtrlPropBlock() = default;
    CtrlPropBlock(const CtrlPropBlock&) = delete;
    CtrlPropBlock& operator=(const CtrlPropBlock&) = delete;

    ole::PictureHolder BackPicture;
    ole::PictureHolder Palette;
    ole::PictureHolder ExtObjPicture;  // the picture last put into ExtObjPicture
};

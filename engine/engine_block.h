// The engine's data for one control, held inside the control object, which zeroes it at construction.
#pragma once

#include <cstdint>

struct RYXTEXT;
struct ParRecord;

struct EngineBlock {
    std::int32_t FontHidden;
    std::int8_t ShowHidden;  // 1: hidden text shown (unfolded)
    std::int32_t ChangeEventMask;
    std::int32_t DocWidth;      // pixels
    std::int32_t BackPictureX;  // twips, as set; the document takes them in pixels
    std::int32_t BackPictureY;
    std::int32_t selectionFlag;  // -1 when the last caret snapshot found a selection

    // Caret snapshot for the getters.
    std::int32_t CurPar;
    std::int32_t CurChar;
    std::int32_t SelToPar;
    std::int32_t SelToChar;

    // Current character values for the getters.
    std::int32_t fontFamily;
    std::int32_t fontCharSet;
    std::int32_t fontSize;
    std::int32_t fontWidth;
    std::int32_t fontBold;
    std::int32_t fontItalic;
    std::int32_t fontUnderline;
    std::int32_t fontStrike;
    std::int32_t fontShadow;

    // DP paragraph values, copied into the DP paragraph before every DP operation.
    std::int32_t dpAlignment;
    std::int32_t dpLeftIndent;
    std::int32_t dpRightIndent;
    std::int32_t dpSpaceBefore;
    std::int32_t dpTabStep;
    std::int32_t lastDPPar;

    std::int32_t ScrollBarV;
    std::int32_t ScrollBarH;
    std::int32_t F2ON;
    std::int32_t FormatPaste;
    std::int32_t Overtype;
    std::int32_t FontSubSup;
    std::int32_t transparent;  // nonzero: painting keeps an off-screen copy of what lies under the window

    std::int32_t FileLoad;
    std::int32_t FileSave;
    std::int32_t FileNameState;

    std::int32_t dpBottomIndent;  // kept for the control's getter; no operation applies it
    std::int32_t dpLineSpacing;   // likewise
    std::int32_t dpFirstIndent;

    std::int32_t TabEnabled;  // nonzero: the Tab key goes into the text
    std::int32_t dpTabAlignment;
    std::int32_t selTabAlignment;
    std::int32_t MouseHPointer;
    std::int32_t DataType;
    std::int32_t ExtDataType;

    RYXTEXT* document;  // owned: created on the control's first engine call, freed at WM_DESTROY
    ParRecord* DPPar;   // owned: the scratch paragraph of the dp properties

    std::int32_t vScrollShown;
    std::int32_t hScrollShown;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
    std::int32_t ScrollHorz;
    std::int32_t ScrollVert;
    std::int32_t leftButtonHeld;  // a drag-selection runs

    // Property settings.
    char16_t* fileName;               // owned OLE string: the path of FileLoad and FileSave
    char16_t* dpText;                 // owned OLE string: the scratch text, freed when replaced
    std::int32_t lastDPOperation[6];  // the paragraph of the last DPtoParP .. DPAdd, in code order
};

// The engine block of the control being served, for routines that have no call context at hand.
extern EngineBlock* CurrentEngineBlock;

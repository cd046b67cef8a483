// The code around libjpeg: the data source, the error methods, the choice of output and the output
// stage that stores quantised rows bottom-up in a packed DIB and makes the bitmap of it.
//
// libjpeg reports errors through its error exit, from deep inside its own C code; the exit goes back
// to the driver with longjmp, so nothing between the driver and the library holds C++ objects.
#include "picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "picture/file_io.h"
#include "picture/picture_limits.h"
#include "platform/win/global_memory.h"
#include "platform/win/message_box.h"
#include "platform/win/paint.h"

using namespace win;

namespace {

constexpr std::size_t kInputBuffer = 4096;
constexpr std::size_t kPushBack = 2;
constexpr int kMaxColors = 256;
// A progressive file refines the whole image with every scan; real files have a dozen or so, and a
// damaged one with thousands would keep the decoder busy for minutes.
constexpr int kMaxScans = 256;

// The module's own messages, numbered after the library's.
enum JpegGlueMessage {
    kFirstGlueMessage = 1000,
    JERR_INPUT_EOF = kFirstGlueMessage,
    JERR_UNSUPPORTED_FORMAT,
    JERR_GIF_COLORS,
    JERR_GIF_COLORSPACE,
    JERR_GIF_BUG,
    JERR_IMAGE_TOO_BIG,
    JERR_TOO_MANY_SCANS,
    kLastGlueMessage = JERR_TOO_MANY_SCANS
};

const char* const kGlueMessages[] = {"Unexpected EOF in JPEG file",    "Unsupported output file format",
                                     "GIF can only handle 256 colors", "GIF output must be grayscale or RGB",
                                     "GIF output got confused",        "JPEG image is too large",
                                     "JPEG file has too many scans",   nullptr};

// The output record of one decode.
struct DibOutput {
    HGLOBAL header = nullptr;  // info header and colour table
    HPALETTE palette = nullptr;
    HGLOBAL pixels = nullptr;       // rows padded to 4 bytes, the last image row first
    unsigned char* bits = nullptr;  // pixels, locked: the library decodes each row straight into it
    HBITMAP bitmap = nullptr;
    bool quantized = false;
};

struct JpegSource {
    jpeg_source_mgr pub;
    std::FILE* file;
    JOCTET* buffer;  // kPushBack + kInputBuffer bytes from the library's small-block pool
};

struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    void (*libraryEmitMessage)(j_common_ptr, int);  // the library's own: it shows the first warning
    jpeg_progress_mgr progress;
    JpegSource source;
    DibOutput output;
    std::jmp_buf jump;
};

JpegDecodeState* StateOf(j_common_ptr cinfo) {
    return static_cast<JpegDecodeState*>(cinfo->client_data);
}

// ---- Error methods ------------------------------------------------------------------------------

void ShowJpegMessage(j_common_ptr cinfo) {
    char text[256];
    cinfo->err->format_message(cinfo, text);
    MessageBox(nullptr, text, "Message", MB_OK);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    ShowJpegMessage(cinfo);
    std::longjmp(StateOf(cinfo)->jump, 1);
}

// Whether a warning of the library means that the file does not hold its picture, which the library
// would otherwise make up as flat blocks, all of them decoded and dithered however large the header
// says the picture is: a scan whose data stops (at a marker) before its blocks are all decoded, a
// file cut short; or a progressive scan of AC coefficients for a component whose DC coefficients
// (the mean of every block) never came, which a file can give for millions of blocks in a few bytes.
bool WarningMeansNoPicture(j_decompress_ptr cinfo) {
    const jpeg_error_mgr* err = cinfo->err;
    if (err->msg_code == JWRN_HIT_MARKER) return true;
    if (err->msg_code != JWRN_BOGUS_PROGRESSION || !cinfo->progressive_mode || !cinfo->coef_bits)
        return false;
    const int component = err->msg_parm.i[0];
    return cinfo->Ss > 0 && component >= 0 && component < cinfo->num_components &&
           cinfo->coef_bits[component][0] < 0;
}

// Such a warning ends the decode as an error does, with the library's text.
void EmitJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->is_decompressor &&
        WarningMeansNoPicture(reinterpret_cast<j_decompress_ptr>(cinfo)))
        JpegErrorExit(cinfo);
    StateOf(cinfo)->libraryEmitMessage(cinfo, level);
}

void InitJpegErrorMethods(JpegDecodeState* state) {
    jpeg_std_error(&state->err);
    state->libraryEmitMessage = state->err.emit_message;
    state->err.emit_message = EmitJpegMessage;
    state->err.error_exit = JpegErrorExit;
    state->err.output_message = ShowJpegMessage;
    state->err.trace_level = 0;
    state->err.addon_message_table = kGlueMessages;
    state->err.first_addon_message = kFirstGlueMessage;
    state->err.last_addon_message = kLastGlueMessage;
}

// Called by the library as it works: a file that goes on scanning beyond any real one is stopped.
void LimitScans(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_TOO_MANY_SCANS);
}

// ---- Data source --------------------------------------------------------------------------------

void InitSource(j_decompress_ptr) {}

boolean ReadJpegData(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
    const std::size_t read = std::fread(source->buffer + kPushBack, 1, kInputBuffer, source->file);
    if (read < 1) ERREXIT(cinfo, JERR_INPUT_EOF);
    source->pub.next_input_byte = source->buffer + kPushBack;
    source->pub.bytes_in_buffer = read;
    return TRUE;
}

void SkipJpegData(j_decompress_ptr cinfo, long count) {
    while (count > 0) {
        if (cinfo->src->bytes_in_buffer == 0) ReadJpegData(cinfo);
        const auto skip = std::min(static_cast<std::size_t>(count), cinfo->src->bytes_in_buffer);
        cinfo->src->next_input_byte += skip;
        cinfo->src->bytes_in_buffer -= skip;
        count -= static_cast<long>(skip);
    }
}

void TermSource(j_decompress_ptr) {}

void InstallSource(JpegDecodeState* state, std::FILE* file) {
    j_decompress_ptr cinfo = &state->cinfo;
    JpegSource& source = state->source;
    source.file = file;
    source.buffer = static_cast<JOCTET*>(cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo),
                                                                 JPOOL_PERMANENT, kPushBack + kInputBuffer));
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = ReadJpegData;
    source.pub.skip_input_data = SkipJpegData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    cinfo->src = &source.pub;
}

// ---- Output -------------------------------------------------------------------------------------

int DibOutputEmitHeader(j_decompress_ptr cinfo, DibOutput* out, int colors, JSAMPARRAY map) {
    if (colors > kMaxColors) ERREXIT(cinfo, JERR_GIF_COLORS);
    int bits = 1;
    while ((1 << bits) < colors) ++bits;
    const int entries = 1 << bits;
    const int width = static_cast<int>(cinfo->output_width), height = static_cast<int>(cinfo->output_height);
    out->header =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD));
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(out->header));
    if (!info) return 0;
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),   width, height, 1, 8, BI_RGB, 0, 0, 0,
                                       static_cast<DWORD>(colors), 0};
    auto record = std::make_unique<unsigned char[]>(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.get());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries);
    const bool grey = cinfo->out_color_space == JCS_GRAYSCALE;
    for (int i = 0; i < entries; ++i) {
        int r = 0, g = 0, b = 0;
        if (i < colors && map) {
            r = map[0][i];
            g = grey ? r : map[1][i];
            b = grey ? r : map[2][i];
        } else if (i < colors) {
            r = g = b = colors > 1 ? (255 * i + (colors - 1) / 2) / (colors - 1) : 0;
        }
        info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
        palette->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), 0};
    }
    GlobalUnlock(out->header);
    out->palette = CreatePalette(palette);
    const std::size_t stride = static_cast<std::size_t>((width + 3) & ~3);
    out->pixels = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, stride * static_cast<std::size_t>(height));
    out->bits = out->pixels ? static_cast<unsigned char*>(GlobalLock(out->pixels)) : nullptr;
    return out->palette && out->bits ? 1 : 0;
}

// The bitmap's row that the library's next scanline goes to.
JSAMPROW DibOutputRow(j_decompress_ptr cinfo, DibOutput* out) {
    const int width = static_cast<int>(cinfo->output_width), height = static_cast<int>(cinfo->output_height);
    const std::size_t stride = static_cast<std::size_t>((width + 3) & ~3);
    return out->bits +
           stride * static_cast<std::size_t>(height - 1 - static_cast<int>(cinfo->output_scanline));
}

HBITMAP DibOutputMakeBitmap(DibOutput* out) {
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(out->header));
    const unsigned char* pixels = out->bits;
    HBITMAP bitmap = nullptr;
    if (info && pixels) {
        HDC screen = GetDC(nullptr);
        HPALETTE old = SelectPalette(screen, out->palette, FALSE);
        RealizePalette(screen);
        bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, pixels, info, DIB_RGB_COLORS);
        SelectPalette(screen, old, TRUE);
        RealizePalette(screen);
        ReleaseDC(nullptr, screen);
    }
    if (info) GlobalUnlock(out->header);
    return bitmap;
}

void DibOutputInit(j_decompress_ptr cinfo, DibOutput* out) {
    if (cinfo->output_components != 1) ERREXIT(cinfo, JERR_GIF_BUG);
    if (!out->quantized && !DibOutputEmitHeader(cinfo, out, kMaxColors, nullptr))
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

void DibOutputPutColorMap(j_decompress_ptr cinfo, DibOutput* out, int colors, JSAMPARRAY map) {
    if (!DibOutputEmitHeader(cinfo, out, colors, map)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

void DibOutputTerm(DibOutput* out) {
    out->bitmap = DibOutputMakeBitmap(out);
    if (!out->bitmap) {
        GlobalFree(out->pixels);
        out->pixels = nullptr;
        out->bits = nullptr;
    }
}

void SelectDibOutput(j_decompress_ptr cinfo, DibOutput* out) {
    if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
        ERREXIT(cinfo, JERR_GIF_COLORSPACE);
    out->quantized = !(cinfo->out_color_space == JCS_GRAYSCALE && cinfo->data_precision <= 8);
    cinfo->quantize_colors = out->quantized ? TRUE : FALSE;
    if (out->quantized) cinfo->desired_number_of_colors = kMaxColors;
}

// The method-selection step: the output colour space follows the file's, and the only output there
// is the bitmap. Arithmetic-coded files are refused.
void SelectJpegOutput(j_decompress_ptr cinfo, DibOutput* out) {
    if (cinfo->arith_code) ERREXIT(cinfo, JERR_ARITH_NOTIMPL);
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo->out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo->out_color_space = JCS_CMYK;
            break;
        default:
            cinfo->out_color_space = JCS_RGB;
            break;
    }
    SelectDibOutput(cinfo, out);
}

void SetDecodeParameters(j_decompress_ptr cinfo) {
    cinfo->err->trace_level = -1;
    cinfo->output_gamma = 1.0;
    cinfo->two_pass_quantize = FALSE;
    cinfo->dither_mode = JDITHER_FS;
    cinfo->do_block_smoothing = FALSE;
    cinfo->do_fancy_upsampling = FALSE;
}

// Whether the file's scans carried every component of the picture. A file of several scans is read
// whole by the start of decompression; one that ends before a component came in any scan does not
// hold its picture, and the library would make up that component for every pixel.
bool EveryComponentHasData(j_decompress_ptr cinfo) {
    for (int c = 0; c < cinfo->num_components; ++c) {
        if (!cinfo->comp_info[c].quant_table) return false;  // latched by the component's first scan
    }
    return true;
}

// Runs the decoder; false when the error exit interrupted it. Holds no C++ objects, as the error
// exit jumps back here past everything in between.
bool RunDecompression(JpegDecodeState* state) {
    j_decompress_ptr cinfo = &state->cinfo;
    if (setjmp(state->jump) != 0) return false;
    jpeg_read_header(cinfo, TRUE);
    if (!PictureSizeAllowed(cinfo->image_width, cinfo->image_height)) ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
    SelectJpegOutput(cinfo, &state->output);
    SetDecodeParameters(cinfo);
    jpeg_start_decompress(cinfo);
    if (!EveryComponentHasData(cinfo)) ERREXIT(cinfo, JERR_INPUT_EOF);
    DibOutputInit(cinfo, &state->output);
    if (state->output.quantized)
        DibOutputPutColorMap(cinfo, &state->output, cinfo->actual_number_of_colors, cinfo->colormap);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = DibOutputRow(cinfo, &state->output);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    DibOutputTerm(&state->output);
    return true;
}

}  // namespace

JpegImage DecodeJpegFile(const char* path) {
    JpegImage image;
    std::FILE* file = OpenForReading(path);
    if (!file) return image;
    const FileCloser closer(file);
    auto state = std::make_unique<JpegDecodeState>();
    InitJpegErrorMethods(state.get());
    state->cinfo.err = &state->err;
    state->cinfo.client_data = state.get();
    if (setjmp(state->jump) != 0) return image;  // the library could not even start
    jpeg_create_decompress(&state->cinfo);
    state->progress.progress_monitor = LimitScans;
    state->cinfo.progress = &state->progress;
    InstallSource(state.get(), file);
    const bool done = RunDecompression(state.get());
    jpeg_destroy_decompress(&state->cinfo);
    DibOutput& out = state->output;
    GlobalFree(out.header);
    if (done && out.bitmap) {
        image.bitmap = out.bitmap;
        image.palette = out.palette;
        image.width = static_cast<int>(state->cinfo.output_width);
        image.height = static_cast<int>(state->cinfo.output_height);
    } else if (out.palette) {
        DeleteObject(out.palette);
    }
    GlobalFree(out.pixels);
    return image;
}

/* Writes the JPEG fixtures of the picture tests with libjpeg:
 *   cc make_jpegs.c -ljpeg -o /tmp/make_jpegs && /tmp/make_jpegs
 * Each image is 16 x 16: colour ones red on the left half and blue on the right, the grey one a
 * ramp from black (left) to white (right). */
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>

enum kind { BASELINE, GREY, PROGRESSIVE, ARITHMETIC, CMYK, RESTART };

static void write_jpeg(const char *path, enum kind kind) {
    struct jpeg_compress_struct cinfo;
    struct jpeg_error_mgr jerr;
    FILE *out = fopen(path, "wb");
    unsigned char row[16 * 4];
    int x, y;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = kind == GREY ? 1 : kind == CMYK ? 4 : 3;
    cinfo.in_color_space = kind == GREY ? JCS_GRAYSCALE : kind == CMYK ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == PROGRESSIVE) jpeg_simple_progression(&cinfo);
    if (kind == ARITHMETIC) cinfo.arith_code = TRUE;
    if (kind == RESTART) {
        /* Blocks of 8 x 8 for every component and a restart marker after each: three markers. */
        int c;
        for (c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.restart_interval = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    for (y = 0; y < 16; ++y) {
        JSAMPROW rows[1] = {row};
        for (x = 0; x < 16; ++x) {
            if (kind == GREY) {
                row[x] = (unsigned char)(x * 17);
            } else if (kind == CMYK) {
                row[x * 4] = 0, row[x * 4 + 1] = 255, row[x * 4 + 2] = 255, row[x * 4 + 3] = 0;
            } else {
                row[x * 3] = x < 8 ? 255 : 0;
                row[x * 3 + 1] = 0;
                row[x * 3 + 2] = x < 8 ? 0 : 255;
            }
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(out);
}

int main(void) {
    write_jpeg("baseline.jpg", BASELINE);
    write_jpeg("grey.jpg", GREY);
    write_jpeg("progressive.jpg", PROGRESSIVE);
    write_jpeg("arithmetic.jpg", ARITHMETIC);
    write_jpeg("cmyk.jpg", CMYK);
    write_jpeg("restart.jpg", RESTART);
    return 0;
}

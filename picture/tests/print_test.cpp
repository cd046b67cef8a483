/*
 * Prints a metafile picture to a PDF printer and checks the rendered page, so that a picture
 * measured in screen pixels keeps its physical size on paper. PrintAndRender sets KELVOR_PRINTER
 * before the device context is created and draws one page. It then looks for the single PDF in
 * KELVOR_PRINT_DIR and rasterizes it with pdftoppm at 100 dots per inch. The test samples one
 * point in each half of the picture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <cstdlib>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/win/window.h"

using namespace win;

namespace {

QImage PrintAndRender(PictureObject* picture, int frame) {
    setenv("KELVOR_PRINTER", "pdf", 1);
    HDC printer = CreateDC(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(printer, nullptr);
    DOCINFO info{sizeof(DOCINFO), "Picture", nullptr, nullptr, 0};
    EXPECT_GT(StartDoc(printer, &info), 0);
    StartPage(printer);
    picture->frameBits = static_cast<std::uint16_t>(frame);
    picture->DrawToDevice(printer, 0, 0);
    EndPage(printer);
    EndDoc(printer);
    DeleteDC(printer);
    const QDir dir(QString::fromLocal8Bit(qgetenv("KELVOR_PRINT_DIR")));
    const QStringList jobs = dir.entryList({"*.pdf"}, QDir::Files);
    // The test expects exactly one job. When the directory holds none, jobs[0] would not exist, so
    // a null image is returned and the caller's isNull assertion stops the test.
    EXPECT_EQ(jobs.size(), 1);
    if (jobs.isEmpty()) return {};
    // With -singlefile, pdftoppm writes page.png without a page-number suffix, which is the name
    // read back below.
    QProcess::execute("pdftoppm",
                      {"-r", "100", "-png", "-singlefile", dir.filePath(jobs[0]), dir.filePath("page")});
    return QImage(dir.filePath("page.png"));
}

}  // namespace

TEST(PrintedPicture, MetafileIsScaledFromScreenToPrinterResolution) {
    hostWindow = MakeHostWindow();
    BindHostEntries();
    auto* picture = static_cast<PictureObject*>(New_EXTOBJ(hostWindow, "RYXpic", 3));
    ASSERT_EQ(picture->LoadFromFile(("RYXpic " + DataPath("halves.wmf")).c_str()), 1);
    // 192 x 96 screen pixels: two inches by one, the left inch red, wherever the page's margin puts it.
    const QImage page = PrintAndRender(picture, 0);
    ASSERT_FALSE(page.isNull());
    // At 100 dots per inch, one inch is 100 page pixels. x = 60 lands in the red left inch and x =
    // 250 in white only if the metafile was scaled from screen to printer resolution.
    EXPECT_EQ(page.pixel(60, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixel(250, 60) & 0xFFFFFF, 0xFFFFFFu);
    ExtObjectDispose(picture);
    DestroyWindow(hostWindow);
}

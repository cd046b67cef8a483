/*
 * Tests the error box routines by swapping the message box for a hook that records each caption,
 * text and style and answers with a chosen button. The cases check how the text is laid out, which
 * style each routine asks for, and that the array destructor and the paragraph replacer report bad
 * input through the box while still leaving a consistent state behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/dyn_array.h"
#include "engine/error_box.h"
#include "engine/paragraph.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"

namespace {

// One call that reached the hook, kept so the test can compare the caption, text and box style
// afterwards.
struct ShownBox {
    std::string caption;
    std::string text;
    win::UINT type;
};

// Answers every box with the given button and keeps what was shown.
class BoxAnswer {
  public:
    explicit BoxAnswer(int answer) {
        // The previous hook is saved so the destructor can put it back. Copying is deleted because
        // the hook captures `this`, and a copy would leave the hook writing into the original's
        // vector.
        previous_ = win::SetMessageBoxHook(
            [this, answer](std::string_view caption, std::string_view text, win::UINT type) {
                shown.push_back({std::string(caption), std::string(text), type});
                return answer;
            });
    }
    ~BoxAnswer() { win::SetMessageBoxHook(previous_); }
    BoxAnswer(const BoxAnswer&) = delete;
    BoxAnswer& operator=(const BoxAnswer&) = delete;
    std::vector<ShownBox> shown;

  private:
    win::MessageBoxHook previous_;
};

TEST(ErrorBox, WarningWithEachGivenLineOnItsOwn) {
    BoxAnswer answer(win::IDOK);
    // A null line is skipped, and each given line is preceded by "\r\n". Traced: "first", null,
    // "third" becomes "\r\nfirst\r\nthird", so the text starts with a line break.
    EXPECT_EQ(ErrorBox("first", nullptr, "third"), win::IDOK);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].caption, "Error");
    EXPECT_EQ(answer.shown[0].text, "\r\nfirst\r\nthird");
    EXPECT_EQ(answer.shown[0].type, win::MB_TASKMODAL | win::MB_ICONWARNING | win::MB_OK);
}

TEST(ErrorBox, NumbersFollowTheTextAndCancelIsOnlyAnAnswer) {
    BoxAnswer answer(win::IDCANCEL);
    // The numbers are appended straight after the text with no separator, so 0 and 12 give the
    // suffix "012".
    EXPECT_EQ(ErrorBoxNumbers("Cannot VBFireEvent in FireRYXPUT", 0, 12), win::IDCANCEL);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].text, "Cannot VBFireEvent in FireRYXPUT012");
    EXPECT_EQ(answer.shown[0].type, win::MB_TASKMODAL | win::MB_ICONERROR | win::MB_OKCANCEL);
    win::MSG quit{};
    // Removing WM_QUIT from the queue must fail: a Cancel answer is only returned to the caller
    // and does not end the message loop.
    EXPECT_FALSE(win::PeekMessage(&quit, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE));
}

TEST(ErrorBox, CorruptArrayHeaderIsReportedAndItsStorageLeftAlone) {
    BoxAnswer answer(win::IDOK);
    DynArray array;
    DAInit(sizeof(int), &array, 2, 3);
    void* storage = array.data;
    array.elemSizeLess1 = 0;  // one-byte elements: no list of the engine has them
    // The bad element size is reported and the header's count is zeroed, but the block is not
    // released, so the test frees the saved pointer itself.
    DADestruct(&array);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].text, "\r\nInternal Error DADestruct__ !");
    EXPECT_EQ(array.count, 0u);
    std::free(storage);
}

TEST(ErrorBox, ReplacingWithMoreThanOneParagraphWarnsAndInsertsOne) {
    BoxAnswer answer(win::IDOK);
    RYXTEXT* document = DocCreate();
    ParRecord par;
    ParInit(document, &par);
    ASSERT_TRUE(PAInsert(&document->pars, 0, &par));
    ParInit(document, &par);
    // Asking to insert two paragraphs only warns; just one is inserted in place of the replaced
    // one, so the count stays 1.
    PAReplace(&document->pars, 0, 1, &par, 2);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].text, "\r\nPAReplace ERROR : try to insert more then 1 par");
    EXPECT_EQ(document->pars.count, 1u);
    ParFree(&par);
    DocDelete(document);
}

}  // namespace

/*
 * Tests the base extension object. It checks the header values set on construction, the fixed
 * answers of its default operation table, and comparison by address. It also checks the destroy
 * and dispose order, using a logging object that appends each call it receives to a vector owned
 * by the test.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/ext_object.h"
#include "engine/tests/logging_object.h"

namespace {

using Log = std::vector<std::string>;

TEST(ExtObject, BaseHeaderIsVersionThreeModuleKindAtOrigin) {
    ExtObject object;
    // A new object points at the shared default table, so every operation below reaches the base
    // behaviour.
    EXPECT_EQ(object.ops, &kExtObjectDefaultOps);
    EXPECT_EQ(object.version, 3);
    EXPECT_EQ(object.x, 0);
    EXPECT_EQ(object.y, 0);
    EXPECT_EQ(object.descent, 0);
    EXPECT_EQ(object.kind, 1000);
}

// An object that replaces nothing: empty extent, draws nothing, writes no RTF, reads its group
// successfully, and knows no parameter.
TEST(ExtObject, DefaultOperationsAnswerTheirFixedValues) {
    ExtObject object;
    EXPECT_EQ(object.Create("RYXpic"), 1);
    EXPECT_EQ(object.LoadFromFile("file.bmp"), 1);
    EXPECT_EQ(object.BeforeDraw(nullptr, 1, 2), 0);
    EXPECT_EQ(object.GetName(), nullptr);
    EXPECT_EQ(object.GetNumber(), 0);
    EXPECT_EQ(object.WriteRtf(nullptr, "pict"), 1);
    EXPECT_EQ(object.ReadRtf(nullptr, "pict"), 1);
    EXPECT_EQ(object.GetKind(), 0);
    // An unknown parameter answers -1, and the type record passed in stays untouched (its kind is
    // still 7).
    EXPECT_EQ(object.SetParam("RYXpic", 0, "5", 0), -1);
    ParamTypeRecord record{7, 8, nullptr};
    EXPECT_EQ(object.GetParamType("RYXpic", "Width", &record), -1);
    EXPECT_EQ(record.kind, 7);
    object.Draw(nullptr, 0, 0);
    object.DrawToDevice(nullptr, 0, 0);
    object.PlaceInWindow(nullptr, 0, 0);
    object.DoAction(nullptr, 2);
    object.Release();
    object.Detach(nullptr);
    object.NotifyInView(4);
}

// Callers read what comes back through the pointers, so the defaults must write something defined.
TEST(ExtObject, DefaultOutputsAreEmptyExtentAndNoString) {
    ExtObject object;
    // The extent starts non-zero so the test can see that the default really writes an empty
    // rectangle.
    win::RECT extent{5, 6, 70, 80};
    object.GetExtent(&extent);
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.top, 0);
    EXPECT_EQ(extent.right, 0);
    EXPECT_EQ(extent.bottom, 0);

    char16_t junk[] = u"junk";
    // The string pointers start at a stack buffer; the defaults must set them to null, so a caller
    // never takes the buffer for a returned string.
    ole::BSTR value = junk;
    EXPECT_EQ(object.GetParam("RYXpic", 0, &value, 0), -1);
    EXPECT_EQ(value, nullptr);
    ole::BSTR name = junk;
    EXPECT_EQ(object.GetParamName("RYXpic", 0, &name), -1);
    EXPECT_EQ(name, nullptr);
}

TEST(ExtObject, IsSameOnlyForTheObjectItself) {
    ExtObject one;
    ExtObject two;
    // Identity is by address only: two default objects with equal fields are not the same, and
    // null is never the same.
    EXPECT_EQ(one.IsSame(&one), 1);
    EXPECT_EQ(one.IsSame(&two), 0);
    EXPECT_EQ(one.IsSame(nullptr), 0);
}

TEST(ExtObject, DestroyWithoutFreeKeepsTheStorageAndPutsTheBaseTableBack) {
    Log log;
    // Placement new into a stack buffer, because Destroy(0) must not free the storage. It returns
    // the same address with the default table restored, so later calls reach the base code.
    alignas(LoggingObject) unsigned char storage[sizeof(LoggingObject)];
    ExtObject* object = new (storage) LoggingObject(&log, "kept");
    ExtObject* kept = object->Destroy(0);
    ASSERT_EQ(static_cast<void*>(kept), static_cast<void*>(storage));
    EXPECT_EQ(kept->ops, &kExtObjectDefaultOps);
    EXPECT_EQ(kept->GetName(), nullptr);  // the module's code is no longer reached
    EXPECT_EQ(log, (Log{"Destroy kept"}));
}

TEST(ExtObject, DisposeDetachesThenDestroysAndFreesOnce) {
    Log log;
    // Dispose calls Detach before Destroy, as the log order shows, and a null object is ignored,
    // so the log stays at two entries.
    ExtObjectDispose(NewLoggingObject(&log, "pic"));
    EXPECT_EQ(log, (Log{"Detach pic none", "Destroy pic"}));
    ExtObjectDispose(nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST(ExtObject, DestroyWithFreeAnswersNone) {
    ExtObject* object = new ExtObject;
    // With kExtObjectFree the storage is released and null is returned, so the caller must drop
    // its pointer.
    EXPECT_EQ(object->Destroy(kExtObjectFree), nullptr);
}

}  // namespace

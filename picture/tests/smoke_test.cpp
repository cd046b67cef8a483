/*
 * Checks that the module reports interface version 3.
 */
#include <gtest/gtest.h>

#include "picture/exports.h"

TEST(PictureModule, AnswersItsInterfaceVersion) {
    EXPECT_EQ(GET_EXTOBJ_VERSION(), 3);
}

/*
 * Checks that a label's height comes from its lines, 24 each at font size 20, while the width it
 * was given stays.
 */
#include "ui/Label.h"

#include "ModelFixture.h"

namespace {

using LabelTest = ModelFixture;

TEST_F(LabelTest, LabelHeightFollowsItsText) {
    ui::TLabel* caption = form->Add<ui::TLabel>("caption");
    caption->SetBounds({100, 180, 300, 40});
    caption->SetFont({"Sans", 20});
    EXPECT_FLOAT_EQ(caption->Height(), 24);
    caption->SetText("one\ntwo\nthree");
    EXPECT_FLOAT_EQ(caption->Height(), 72);
    EXPECT_FLOAT_EQ(caption->Width(), 300);
}

}  // namespace

// The edit field with a leave-check: previous text, put-back, hint and the check's answer.
#include "platform/ValidatedEdit.h"

#include <gtest/gtest.h>

using platform::ValidatedEdit;

TEST(ValidatedEdit, CheckSeesTheNewTextAndThePreviousOne) {
    ValidatedEdit e;
    e.setText("OLD");
    e.InitializeOrigText();
    QString seenOld, seenNew;
    e.OnValueValidate = [&](ValidatedEdit* s, const QString& v, bool& ok) {
        seenOld = s->OrigText();
        seenNew = v;
        ok = v != "BAD";
        if (!ok) {
            s->ShowValidation("Enter a valid Class Code");
            s->PutBack(s->OrigText());
        }
    };
    e.setText("NEW");
    EXPECT_TRUE(e.Validate());
    EXPECT_EQ(seenOld, "OLD");
    EXPECT_EQ(seenNew, "NEW");
    EXPECT_EQ(e.OrigText(), "OLD"); // only a display or a put-back changes it
    e.setText("BAD");
    EXPECT_FALSE(e.Validate());
    EXPECT_EQ(e.text(), "OLD");
    EXPECT_TRUE(e.ValidationShown());
    EXPECT_EQ(e.ValidationText(), "Enter a valid Class Code");
    e.HideValidation();
    EXPECT_FALSE(e.ValidationShown());
}

TEST(ValidatedEdit, DetachedCheckAcceptsEverything) {
    ValidatedEdit e;
    e.setText("x");
    EXPECT_TRUE(e.Validate());
}

// Prompts with nobody to answer: every question takes the safe answer.
#include "base/Prompts.h"

#include <gtest/gtest.h>

IPrompts* CurrentPromptsForScope();

namespace {

// Nothing installed while it lives.
struct NoPrompts {
    NoPrompts() : Previous(CurrentPromptsForScope()) { SetPrompts(nullptr); }
    ~NoPrompts() { SetPrompts(Previous); }
    IPrompts* Previous;
};

} // namespace

TEST(UnansweredPrompts, BoxesTakeCancelOrNoAndNothingIsEnteredOrChosen) {
    NoPrompts none;
    const struct {
        Buttons Set;
        Answer Default;
        Answer Expected;
    } cases[] = {
        {Buttons::Ok, Answer::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Ok, Answer::Cancel},
        {Buttons::YesNo, Answer::Yes, Answer::No},
        {Buttons::YesNo, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::Yes, Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Set));
        EXPECT_EQ(Prompts().Box("Валдор", "Записать?", Icon::Question, c.Set, c.Default), c.Expected);
    }
    Prompts().Message("Готово");
    QString value = "старое";
    EXPECT_FALSE(Prompts().Input("Валдор", "Имя", value));
    EXPECT_EQ(value, "старое");
    FileDialogSetup setup;
    EXPECT_TRUE(Prompts().OpenFileName(setup).isEmpty());
    EXPECT_TRUE(Prompts().SaveFileName(setup).isEmpty());
}

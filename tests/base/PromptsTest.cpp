// Prompts with nobody to answer: every question takes the safe answer.
#include "base/Prompts.h"
#include "base/DeskIo.h"

#include <gtest/gtest.h>

TEST(UnansweredPrompts, BoxesTakeCancelOrNoAndNothingIsEnteredOrChosen) {
    // A desk given no prompts asks the safe answers; so does a copy of it.
    const TDeskIo given;
    const TDeskIo io = given;
    IPrompts& prompts = io.Prompts();
    EXPECT_NE(&prompts, &given.Prompts());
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
        EXPECT_EQ(prompts.Box("Валдор", "Записать?", Icon::Question, c.Set, c.Default), c.Expected);
    }
    prompts.Message("Готово");
    QString value = "старое";
    EXPECT_FALSE(prompts.Input("Валдор", "Имя", value));
    EXPECT_EQ(value, "старое");
    FileDialogSetup setup;
    EXPECT_TRUE(prompts.OpenFileName(setup).isEmpty());
    EXPECT_TRUE(prompts.SaveFileName(setup).isEmpty());
}

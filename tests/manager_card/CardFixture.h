#pragma once
// A sportsman card over an empty view in a temporary program folder, with scripted answers.
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Spinform.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

class CardFixture : public ::testing::Test {
protected:
    TempAppDir App;
    TKelStrGrid View;
    ScopedScriptedPrompts Prompts{&App.Io.Files, &View.FileState()};
    RecordedTableEvents Hooks{View};
    TAddSp* Card = nullptr;

    void SetUp() override {
        Card = new TAddSp(View.Base, App.Io);
        View.Base->Card = Card;
    }
    void TearDown() override { delete Card; }
};

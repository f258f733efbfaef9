/*
 * Checks that a row entered through the card widens the surname column at once, both when it is
 * added and when it is inserted. Each case starts a new table with one short surname, measures the
 * column, runs the command with a card that confirms a long one, and compares the width with a
 * full fitting.
 */
#include "sportsmen/Card.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A card that answers OK with one fixed sportsman.
struct FixedCard : ICard {
    QStringList Fields;
    bool ShowNew() override { return true; }
    bool EditRow(int) override { return true; }
    bool EditQuery() override { return false; }
    void SetQuery(const QStringList&) override {}
    QStringList GetFields() const override { return Fields; }
};

TEST(NewRow, AddingAndInsertingFitTheColumnsToTheNewRow) {
    const struct {
        const char* Command;
        std::function<bool(TKelStrGrid&)> Run;
        // The table has one sportsman, in row 1 under the cursor: adding puts the new one after
        // him, inserting takes his place.
        int NewRow;
    } cases[] = {{"add", [](TKelStrGrid& v) { return v.AddSportsman(); }, 2},
                 {"insert", [](TKelStrGrid& v) { return v.InsertSportsman(); }, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        TKelStrGrid view;
        ScopedScriptedPrompts prompts{view.FileState()};
        view.AutoSave = false;
        FixedCard card;
        card.Fields = {"", QString::fromUtf8("Вставленный-Длиннофамильный"), "", "", "", "", "", "", "", ""};
        view.Base->Card = &card;
        view.AppendRow({"", QString::fromUtf8("Ли"), "", "", "", "", "", "", "", ""});
        view.SetCursorRow(1);
        view.AutoSizeColumns();
        const int before = view.ColWidths[ColSurname];

        ASSERT_TRUE(c.Run(view));
        EXPECT_EQ(view.Cell(ColSurname, c.NewRow), card.Fields[ColSurname]);
        const int after = view.ColWidths[ColSurname];
        EXPECT_GT(after, before);
        view.AutoSizeColumns();
        EXPECT_EQ(view.ColWidths[ColSurname], after); // what a fresh fitting gives
        // The table holds a plain pointer to the card, which is declared later and so destroyed
        // first.
        view.Base->Card = nullptr;
    }
}

} // namespace

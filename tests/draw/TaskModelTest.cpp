// The draw task: pairs mirrored in the partner lists, the default team task, and the TASK lines of the work
// file.
#include "DrawSupport.h"

namespace {

// The names stand in stored order, Sp1 first, so a pair entered as (В, А) with weight 0 reads
// "В-А:0" and not "А-В:0".
QString PairNames(Category& c, const TCLine* l) {
    return c.Surname(l->Sp1) + u'-' + c.Surname(l->Sp2) + u':' + QString::number(l->Weight);
}

// Follows the order of the list, so a comparison with it checks the order of the pairs as well as
// their content.
QStringList TaskNames(Category& c) {
    QStringList out;
    for (int i = 0; i < c.Task.Count(); ++i)
        out.append(PairNames(c, c.Task.Items(i)));
    return out;
}

class TaskModel : public ::testing::Test {
protected:
    TDrawSettings Settings;
    TempAppDir Dir;
};

TEST_F(TaskModel, PartnerListsMirrorEveryChangeOfTheTask) {
    Category c = Category::Named({"А", "Б", "В"});
    TSp *a = c.Sp(0), *b = c.Sp(1), *v = c.Sp(2);
    c.Task.AddLine(a, b, 4);
    c.Task.AddLine(v, a, 0);
    c.Task.AddLine(b, a, 16); // the same pair again: kept, and found first from the end
    // One entry for each stored pair, in the order of adding: Б from the first, В from the second,
    // Б again from the third. Which side of the pair А stood on makes no difference.
    EXPECT_EQ(c.Names(*a->Partners), "Б В Б");
    EXPECT_EQ(c.Names(*b->Partners), "А А");
    EXPECT_EQ(c.Names(*v->Partners), "А");
    EXPECT_EQ(c.Task.FindLine(a, b)->Weight, 16);
    EXPECT_EQ(c.Task.FindLine(a, v)->Weight, 0);
    EXPECT_EQ(c.Task.FindLine(b, v), nullptr);

    // Both stored pairs count for the sum of weights.
    EXPECT_EQ(a->SumWeight([&c](const TSp* x, const TSp* y) { return c.Task.PairWeight(x, y); }),
              16 + 0 + 16);

    c.Task.DeleteLine(a, b); // only the later of the two
    EXPECT_EQ(TaskNames(c), QStringList({"А-Б:4", "В-А:0"}));
    // The pair went from the end of the task, but the partner entry went from the front: "Б В Б"
    // became "В Б". The number of entries still matches the number of pairs; their order need not.
    EXPECT_EQ(c.Names(*a->Partners), "В Б");
    EXPECT_EQ(c.Names(*b->Partners), "А");

    // Deleting a pair that is not in the task changes nothing, so a caller need not look for it
    // first.
    c.Task.DeleteLine(b, v); // no such pair
    EXPECT_EQ(c.Task.Count(), 2);

    c.Task.ClearLines();
    EXPECT_TRUE(c.Task.IsEmpty());
    for (int i = 0; i < c.Count(); ++i)
        EXPECT_TRUE(c.Sp(i)->Partners->IsEmpty());
}

TEST_F(TaskModel, MaxLevelIsTheHighestLevelOfThePairs) {
    // The level is the power of two in the weight: 2 gives 1, 8 gives 3, 16 gives 4. Weights 0 and
    // 1 both give level 0, and so does a task without pairs.
    struct Case {
        QList<int> Weights;
        int Level;
    };
    const QList<Case> cases{{{}, 0}, {{0, 0}, 0}, {{1}, 0}, {{2}, 1}, {{8, 4}, 3}, {{0, 16, 1}, 4}};
    for (const Case& k : cases) {
        Category c = Category::Named({"А", "Б"});
        // The weights go to one and the same pair, so the highest must come from going over the
        // stored lines. For {8, 4} a lookup of the pair would find the later 4, level 2, while the
        // expected level is 3.
        for (int w : k.Weights)
            c.Task.AddLine(c.Sp(0), c.Sp(1), w);
        EXPECT_EQ(c.Task.MaxLevel(), k.Level) << k.Weights.size();
    }
}

TEST_F(TaskModel, LineTextQuotesTheShortNamesAndReadsBack) {
    Category c({Row("Иванов", "Пётр", "Т1"), Row("О\"Нил", "джон", "Т2")});
    TCLine line{c.Sp(0), c.Sp(1), 16};
    const QString text = LineText(line);
    // A quote inside a name is doubled, the initial keeps its letter case, and the short name ends
    // in a blank that belongs to it. ParseLine compares names exactly, so a change to any of these
    // makes stored lines unreadable.
    EXPECT_EQ(text, QStringLiteral("\"Иванов П. \",\"О\"\"Нил д. \",16"));
    TCLine back;
    ASSERT_TRUE(ParseLine(text, c.List(), back));
    // The names are resolved against the list, so reading back gives the very same sportsmen and
    // not copies.
    EXPECT_EQ(back.Sp1, c.Sp(0));
    EXPECT_EQ(back.Sp2, c.Sp(1));
    EXPECT_EQ(back.Weight, 16);
}

TEST_F(TaskModel, DamagedLinesAreRefused) {
    Category c({Row("Иванов", "Пётр", "Т1"), Row("Петров", "Иван", "Т2")});
    struct Case {
        const char* Line;
        bool Ok;
    };
    const QList<Case> cases{
        {"\"Иванов П. \",\"Петров И. \",4", true},
        {"\"Иванов П. \",\"Петров И. \",4,лишнее", true}, // fields after the third are ignored
        {"\"Иванов П. \",\"Петров И. \"", false},
        {"\"Иванов П. \",\"Сидоров С. \",4", false},
        {"\"иванов П. \",\"Петров И. \",4", false}, // the name must match exactly
        {"\"Иванов П.\",\"Петров И. \",4", false},  // without the final blank
        {"\"Иванов П. \",\"Петров И. \",четыре", false},
        {"", false},
    };
    for (const Case& k : cases) {
        TCLine line;
        EXPECT_EQ(ParseLine(QString::fromUtf8(k.Line), c.List(), line), k.Ok) << k.Line;
    }
}

TEST_F(TaskModel, TaskRoundTripsThroughTheWorkFile) {
    const QList<QStringList> rows{Row("Иванов", "Пётр", "Т1"), Row("Петров", "Иван", "Т2"),
                                  Row("Сидоров", "Олег", "Т3"), Row("Козлов", "Юрий", "Т4")};
    const QList<int> weights{0, 1, 2, 4, 8, 16};
    {
        // This category ends with the block, so the one below can get its pairs only from the
        // file.
        Category c(rows);
        c.Work.SetFileName(Dir.Path("t.wrk"));
        // The term i / 4 shifts the partner by one more from the fifth pair on. The indices run
        // 0-1, 1-2, 2-3, 3-0, then 0-2 and 1-3: the six different pairs of four sportsmen, one for
        // each weight.
        for (int i = 0; i < weights.size(); ++i)
            c.Task.AddLine(c.Sp(i % 4), c.Sp((i + 1 + i / 4) % 4), weights[i]);
        ASSERT_TRUE(c.Task.SaveTask());
    }
    const QByteArray bytes = Dir.Read("t.wrk");
    // The bytes themselves are compared, because a round trip alone would also pass if writer and
    // reader changed the encoding, the indent or the line ends together.
    EXPECT_TRUE(bytes.contains(Cp("    \"Петров И. \",\"Козлов Ю. \",16\r\n"))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(Cp("  TASK BEGIN\r\n    \"Иванов П. \",\"Петров И. \",0\r\n")));

    Category c(rows);
    c.Work.SetFileName(Dir.Path("t.wrk"));
    ASSERT_TRUE(c.Task.LoadTask());
    EXPECT_EQ(TaskNames(c), QStringList({"Иванов-Петров:0", "Петров-Сидоров:1", "Сидоров-Козлов:2",
                                         "Козлов-Иванов:4", "Иванов-Сидоров:8", "Петров-Козлов:16"}));
    // The pairs are added again in file order, which restores the order of the partners too:
    // Иванов meets Петров in the first pair, Козлов in the fourth and Сидоров in the fifth.
    EXPECT_EQ(c.Names(*c.Sp(0)->Partners), "Петров Козлов Сидоров");
    EXPECT_EQ(c.Names(*c.Sp(1)->Partners), "Иванов Сидоров Козлов");
    EXPECT_TRUE(c.Prompts.Log.isEmpty());

    // Storing again replaces the category's lines.
    c.Task.DeleteLine(c.Sp(3), c.Sp(1));
    ASSERT_TRUE(c.Task.SaveTask());
    // Six pairs less the deleted one. Had the second save added to the old lines, there would be
    // eleven, and the only line of weight 16 would still be in the file.
    EXPECT_EQ(c.Work.GetTaskLines("60").size(), 5);
    EXPECT_FALSE(Dir.Read("t.wrk").contains(Cp(",16\r\n")));
}

// A work file holding one category "60" with the given TASK lines (UTF-8).
QByteArray WorkFileWithTask(const QList<const char*>& task) {
    // The sections before TASK are present but empty. With no lines given, TASK BEGIN is followed
    // directly by TASK END, which is a valid empty task.
    QByteArray b = Cp("WEIGHT BEGIN\r\n60\r\n  CHESS BEGIN\r\n  CHESS END\r\n  PRIZE BEGIN\r\n  PRIZE END\r\n"
                      "  TASK BEGIN\r\n");
    for (const char* l : task)
        b += Cp("    ") + Cp(l) + "\r\n";
    return b + Cp("  TASK END\r\nWEIGHT END\r\n");
}

TEST_F(TaskModel, RestoreFailsWhenASportsmanLeftTheCategory) {
    Dir.Write("t.wrk",
              WorkFileWithTask({"\"Иванов П. \",\"Петров И. \",4", "\"Иванов П. \",\"Сидоров О. \",2",
                                "\"Петров И. \",\"Иванов П. \",1"}));
    Category c({Row("Иванов", "Пётр", "Т1"), Row("Петров", "Иван", "Т2")});
    c.Work.SetFileName(Dir.Path("t.wrk"));
    // Сидоров О. in the second line is not in this category. The third line names two known
    // sportsmen, yet it is not read either: loading ends at the first line that cannot be
    // resolved.
    EXPECT_FALSE(c.Task.LoadTask());
    ASSERT_EQ(c.Prompts.Log.size(), 1);
    EXPECT_EQ(c.Prompts.Log[0].Text, QStringLiteral("Невозможно восстановить задание.\r\nФайл ") +
                                         Dir.Path("t.wrk") +
                                         QStringLiteral("\r\n отсутствует или поврежден."));
    EXPECT_EQ(c.Prompts.Log[0].Caption, QString()); // a plain message
    // The lines before the damaged one stay; the caller replaces the task.
    EXPECT_EQ(TaskNames(c), QStringList({"Иванов-Петров:4"}));
}

TEST_F(TaskModel, EmptyOrMissingTaskRestoresAsAnEmptyTask) {
    for (const QByteArray& file : {WorkFileWithTask({}), QByteArray()}) {
        Dir.Write("t.wrk", file);
        Category c({Row("Иванов", "Пётр", "Т1"), Row("Петров", "Иван", "Т1")});
        c.Work.SetFileName(Dir.Path("t.wrk"));
        // A pair set beforehand shows that loading clears the task and the partner lists; without
        // it, a load that did nothing would pass as well.
        c.Task.AddLine(c.Sp(0), c.Sp(1), 4);
        EXPECT_TRUE(c.Task.LoadTask());
        EXPECT_TRUE(c.Task.IsEmpty());
        EXPECT_TRUE(c.Sp(0)->Partners->IsEmpty());
        EXPECT_TRUE(c.Prompts.Log.isEmpty());
    }
}

TEST_F(TaskModel, PairNamingASharedShortNameIsDroppedAndNamed) {
    // Иванов Илья and Иванов Игорь are both "Иванов И. ": the first pair could mean either of them.
    Dir.Write("t.wrk",
              WorkFileWithTask({"\"Иванов И. \",\"Петров П. \",8", "\"Петров П. \",\"Сидоров С. \",4"}));
    Category c({Row("Петров", "Пётр", "Т1"), Row("Иванов", "Илья", "Т2"), Row("Иванов", "Игорь", "Т3"),
                Row("Сидоров", "Сергей", "Т4")});
    c.Work.SetFileName(Dir.Path("t.wrk"));
    // A shared short name is no failure, unlike an unknown one: the pair is left out, reading goes
    // on with the next line and the load succeeds with one message.
    ASSERT_TRUE(c.Task.LoadTask());
    EXPECT_EQ(TaskNames(c), QStringList({"Петров-Сидоров:4"}));
    EXPECT_TRUE(c.Sp(1)->Partners->IsEmpty());
    EXPECT_TRUE(c.Sp(2)->Partners->IsEmpty());
    ASSERT_EQ(c.Prompts.Log.size(), 1);
    EXPECT_EQ(c.Prompts.LastText(),
              "Пары задания на жеребьёвку категории 60, названные кратким именем нескольких "
              "участников, отброшены:\r\nИванов И. – Петров П.");
}

TEST_F(TaskModel, DefaultTeamTaskPairsSportsmenOfOneKey) {
    struct Case {
        const char* What;
        bool ByClub;
        QList<QStringList> Rows;
        QStringList Pairs;
    };
    const QString d = QStringLiteral("Динамо"), s = QStringLiteral("Спартак");
    // Pairs come out with the later sportsman first, each joined to those before him in list
    // order, so three of one key give Б-А, В-А, В-Б and four give 4 * 3 / 2 = 6 pairs. With ByClub
    // set, team and club must both agree.
    const QList<Case> cases{
        {"one team, two clubs, team only",
         false,
         {Row("А", "И", "Москва", d), Row("Б", "И", "Москва", s), Row("В", "И", "Тула", d)},
         {"Б-А:0"}},
        {"one team, two clubs, with club",
         true,
         {Row("А", "И", "Москва", d), Row("Б", "И", "Москва", s), Row("В", "И", "Тула", d)},
         {}},
        {"team and club",
         true,
         {Row("А", "И", "Москва", d), Row("Б", "И", "Москва", d), Row("В", "И", "Тула", d)},
         {"Б-А:0"}},
        {"letter case does not count",
         false,
         {Row("А", "И", "Москва"), Row("Б", "И", "МОСКВА"), Row("В", "И", "москва")},
         {"Б-А:0", "В-А:0", "В-Б:0"}},
        {"a trailing blank does", false, {Row("А", "И", "Москва"), Row("Б", "И", "Москва ")}, {}},
        {"empty teams share a key",
         false,
         {Row("А", "И", ""), Row("Б", "И", "Тула"), Row("В", "И", ""), Row("Г", "И", "")},
         {"В-А:0", "Г-А:0", "Г-В:0"}},
        {"empty teams with clubs",
         true,
         {Row("А", "И", "", d), Row("Б", "И", "", s), Row("В", "И", "", d)},
         {"В-А:0"}},
        {"a team of four",
         false,
         {Row("А", "И", "Т"), Row("Б", "И", "Т"), Row("В", "И", "Т"), Row("Г", "И", "Т")},
         {"Б-А:0", "В-А:0", "В-Б:0", "Г-А:0", "Г-Б:0", "Г-В:0"}},
        {"all different", false, {Row("А", "И", "Т1"), Row("Б", "И", "Т2")}, {}},
    };
    for (const Case& k : cases) {
        Settings.SpreadByClub = k.ByClub;
        Category c(k.Rows);
        c.Task.AddLine(c.Sp(0), c.Sp(1), 16); // replaced by the team task
        TCmList teams{Settings};
        teams.BuildTeamTask(c.List(), c.Task);
        EXPECT_EQ(TaskNames(c), k.Pairs) << k.What;
        // The flag must agree with the result in both directions, also where the task held a pair
        // before the build.
        EXPECT_EQ(teams.TeamTaskEmpty, k.Pairs.isEmpty()) << k.What;
        // Looks from the partner lists back to the task. An entry left over from the replaced pair
        // would have no line here, for example in "all different", where nobody may keep a
        // partner.
        for (int i = 0; i < c.Count(); ++i)
            for (int j = 0; j < c.Sp(i)->Partners->Count(); ++j)
                EXPECT_NE(c.Task.FindLine(c.Sp(i), c.Sp(i)->Partners->Items(j)), nullptr) << k.What;
    }
}

} // namespace

namespace {

TEST(DrawSettings, ResetTaskOptionsBringsBackTheDefaultsAndKeepsTheHintPause) {
    TDrawSettings s;
    // Options are moved away from their defaults first, so that a reset which forgot one of them
    // would show.
    s.LevelColours[4] = Qt::cyan;
    s.HintDelay = 75;
    s.CheckTask = false;
    s.AutoLevels = false;
    s.LevelCount = 3;
    s.SpreadByClub = true;
    s.HintPause = 75;
    s.ResetTaskOptions();
    const TDrawSettings defaults;
    EXPECT_EQ(s.LevelColours, DefaultLevelColours());
    // Compared with a newly built object as well, so that the constructor and the reset cannot
    // drift apart.
    EXPECT_EQ(s.LevelColours, defaults.LevelColours);
    EXPECT_EQ(s.HintDelay, DefaultHintDelay);
    EXPECT_TRUE(s.CheckTask);
    EXPECT_TRUE(s.AutoLevels);
    EXPECT_EQ(s.LevelCount, -1);
    EXPECT_FALSE(s.SpreadByClub);
    // The hint pause is the task dialog's to put back.
    EXPECT_EQ(s.HintPause, 75);
    EXPECT_EQ(defaults.HintPause, DefaultHintPause);
}

TEST(DrawSettings, EachTeamListFollowsItsOwnSettings) {
    TDrawSettings byTeam, byClub;
    byClub.SpreadByClub = true;
    Category c({Row("А", "И", "Т", "Динамо"), Row("Б", "И", "Т", "Спартак")});
    TCmList teams{byTeam}, clubs{byClub};
    // The same two sportsmen share a key by team but not by team and club, since Динамо and
    // Спартак differ.
    EXPECT_EQ(teams.TeamKey(*c.Sp(0)), teams.TeamKey(*c.Sp(1)));
    EXPECT_NE(clubs.TeamKey(*c.Sp(0)), clubs.TeamKey(*c.Sp(1)));
    // A separate task over the same sportsmen, so that the build by club does not go into c.Task.
    TCLineList other(&c.List());
    clubs.BuildTeamTask(c.List(), other);
    teams.BuildTeamTask(c.List(), c.Task);
    EXPECT_EQ(c.Task.Count(), 1);
    // Each flag tells of its own list's last build; the later build by team leaves the one of the
    // club list as it was.
    EXPECT_FALSE(teams.TeamTaskEmpty);
    EXPECT_TRUE(clubs.TeamTaskEmpty);
}

} // namespace

/*
 * Keeps the separation pairs of a category as heap objects and mirrors each one in the Partners of
 * its two sportsmen. Pairs come in along two paths: LoadTask turns stored comma text into pairs
 * through ParseLine, and TCmList::BuildTeamTask groups a list by team key and pairs the members of
 * each group. Both empty the task first and add through AddLine, so pairs and partners change
 * together. SaveTask goes the other way, from the pairs through LineText into the work file's
 * lines.
 */
#include "draw/NewDraw2.h"

#include "base/CommaText.h"
#include "base/Common.h"
#include "base/Text.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"
#include "sportsmen/Namesakes.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

// Turns a weight back into its level: a pair set by hand at level 3 carries 2 to the power of 3 =
// 8, and 8 gives 3 again.
int LevelOfWeight(int weight) {
    return RoundsFor(weight);
}

// TCLineList

TCLineList::TCLineList(TSportsmenList* sportsmen, TWorkFile* workFile)
    : Sportsmen(sportsmen), WorkFile(workFile) {}

IPrompts& TCLineList::Ask() const {
    // Unanswered is mutable so that this const method can hand it out as a non-const reference.
    return WorkFile ? WorkFile->FileState().Ask() : Unanswered;
}

TCLineList::~TCLineList() {
    // The sportsmen may already be gone: only the pairs are freed.
    qDeleteAll(Lines);
    Lines.clear();
}

// A result of 0 has two meanings: no pair at all, or a pair of the team task, whose weight is 0. A
// caller that must tell them apart needs FindLine.
int TCLineList::PairWeight(const TSp* a, const TSp* b) const {
    const TCLine* line = FindLine(a, b);
    return line ? line->Weight : 0;
}

TCLine* TCLineList::Items(int i) const {
    if (i < 0 || i >= Lines.size()) RaiseListIndexError(int(Lines.size()), i);
    return Lines[i];
}

TCLine* TCLineList::FindLine(const TSp* a, const TSp* b) const {
    // Searching from the end lets the newest pair win when the same two sportsmen were added more
    // than once.
    for (qsizetype i = Lines.size() - 1; i >= 0; --i) {
        TCLine* l = Lines[i];
        if ((l->Sp1 == a && l->Sp2 == b) || (l->Sp1 == b && l->Sp2 == a)) return l;
    }
    return nullptr;
}

void TCLineList::AddLine(TSp* a, TSp* b, int weight) {
    Lines.append(new TCLine{a, b, weight});
    a->Partners->Add(b);
    b->Partners->Add(a);
}

void TCLineList::DeleteLine(TSp* a, TSp* b) {
    TCLine* line = FindLine(a, b);
    if (!line) return;
    // One entry goes on each side for the one pair removed, so after a double AddLine the earlier
    // pair still has its partner entries.
    a->Partners->Remove(b);
    b->Partners->Remove(a);
    Lines.removeOne(line);
    // Pointers to this pair taken earlier from Items or FindLine dangle from here on.
    delete line;
}

void TCLineList::ClearLines() {
    qDeleteAll(Lines);
    Lines.clear();
    if (Sportsmen)
        for (int i = 0; i < Sportsmen->Count(); ++i)
            Sportsmen->Items(i)->Partners->Clear();
}

int TCLineList::MaxLevel() const {
    int level = 0;
    for (const TCLine* l : Lines)
        level = Max(level, LevelOfWeight(l->Weight));
    return level;
}

bool TCLineList::LoadTask() {
    // Emptying comes before the check for a work file, so without one the result is an empty task
    // and true.
    ClearLines();
    if (!WorkFile || !Sportsmen) return true;
    // A copy: adding pairs must not depend on the work file's lists staying put.
    const QString category = WeightCategory ? *WeightCategory : QString();
    const QStringList lines = WorkFile->GetTaskLines(category);
    QStringList dropped;
    for (const QString& text : lines) {
        // A ShortName two sportsmen share, without a start number, cannot say which of them the pair meant.
        const QStringList fields = Text::FromCommaText(text);
        // Must stand before ParseLine, which would simply take the first sportsman of that name. A
        // line with fewer than three fields skips this test and is rejected there as damaged.
        if (fields.size() >= 3 && (NamedBy(*Sportsmen, fields[0]).size() > 1 ||
                                   NamedBy(*Sportsmen, fields[1]).size() > 1)) {
            dropped.append(Text::Trim(fields[0]) + QStringLiteral(" – ") + Text::Trim(fields[1]));
            continue;
        }
        TCLine line;
        if (!ParseLine(text, *Sportsmen, line)) {
            ShowPlainMessage(Ask(), TaskRestoreFailedText(WorkFile->FileName));
            return false;
        }
        AddLine(line.Sp1, line.Sp2, line.Weight);
    }
    if (!dropped.isEmpty())
        ShowPlainMessage(Ask(),
                         QStringLiteral("Пары задания на жеребьёвку категории %1, названные кратким именем "
                                        "нескольких участников, отброшены:\r\n")
                                 .arg(Text::Trim(category)) +
                             dropped.join(QStringLiteral("\r\n")));
    return true;
}

bool TCLineList::SaveTask() {
    if (!WorkFile) return false;
    // A reference, unlike the copy in LoadTask: clearing and appending change the work file's own
    // lines, which Save then writes. An empty task leaves the category without lines.
    QStringList& lines = WorkFile->GetTaskLines(WeightCategory ? *WeightCategory : QString());
    lines.clear();
    const TCategoryNames names = Sportsmen ? TCategoryNames(*Sportsmen) : TCategoryNames();
    for (const TCLine* l : Lines)
        lines.append(LineText(*l, names));
    return WorkFile->Save();
}

// Lines of the work file

QString LineText(const TCLine& line, const TCategoryNames& names) {
    return Text::ToCommaText({names.Name(*line.Sp1), names.Name(*line.Sp2), QString::number(line.Weight)});
}

bool ParseLine(const QString& text, const TSportsmenList& sportsmen, TCLine& line) {
    const QStringList fields = Text::FromCommaText(text);
    if (fields.size() < 3) return false;
    const QList<TSp*> named1 = NamedBy(sportsmen, fields[0]);
    const QList<TSp*> named2 = NamedBy(sportsmen, fields[1]);
    // Gives null when nobody has the name, where indexing the empty list would be out of bounds.
    TSp* a = named1.value(0, nullptr);
    TSp* b = named2.value(0, nullptr);
    bool ok = false;
    const int weight = fields[2].toInt(&ok, 10);
    if (!a || !b || !ok) return false;
    // Assigned only after all three fields proved good, so a false result leaves the caller's pair
    // untouched.
    line.Sp1 = a;
    line.Sp2 = b;
    line.Weight = weight;
    return true;
}

QString TaskRestoreFailedText(const QString& workFileName) {
    return QStringLiteral("Невозможно восстановить задание.\r\n") + QStringLiteral("Файл ") + workFileName +
           QStringLiteral("\r\n отсутствует или поврежден.");
}

// TCmList

TCmList::~TCmList() {
    ClearTeams();
}

const QString& TCmList::Key(int i) const {
    if (i < 0 || i >= Keys.size()) RaiseListIndexError(int(Keys.size()), i);
    return Keys[i];
}

TSportsmenList* TCmList::Team(int i) const {
    if (i < 0 || i >= Teams.size()) RaiseListIndexError(int(Teams.size()), i);
    return Teams[i];
}

int TCmList::IndexOf(const QString& key) const {
    for (qsizetype i = 0; i < Keys.size(); ++i)
        if (Text::SameNoCase(Keys[i], key)) return int(i);
    return -1;
}

// Entry i of Keys belongs to entry i of Teams, so the two are emptied together.
void TCmList::ClearTeams() {
    qDeleteAll(Teams);
    Teams.clear();
    Keys.clear();
}

QString TCmList::TeamKey(const TSp& sp) const {
    return Settings.SpreadByClub ? sp.GetTeamSociety() : sp.GetTeam();
}

void TCmList::BuildTeamTask(TSportsmenList& list, TCLineList& task) {
    ClearTeams();
    task.ClearLines();
    // ClearLines has emptied only the partners of the task's own list; sportsmen of another list
    // would otherwise keep old entries beside the new ones.
    if (task.Sportsmen != &list)
        for (int i = 0; i < list.Count(); ++i)
            list.Items(i)->Partners->Clear();
    for (int i = 0; i < list.Count(); ++i) {
        TSp* s = list.Items(i);
        const QString key = TeamKey(*s);
        const int entry = IndexOf(key);
        if (entry < 0) {
            auto* team = new TSportsmenList;
            team->Add(s);
            Keys.append(key);
            Teams.append(team);
            continue;
        }
        TSportsmenList* team = Teams[entry];
        // The newcomer is paired with everyone met before him and joins the team only afterwards,
        // so he is never paired with himself. A team of four gives 0 + 1 + 2 + 3 = 6 pairs.
        for (int k = 0; k < team->Count(); ++k)
            task.AddLine(s, team->Items(k), TeamPairWeight);
        team->Add(s);
    }
    TeamTaskEmpty = task.IsEmpty();
}

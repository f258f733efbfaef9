/*
 * Makes repeatable tournament data for the benchmarks from fixed word lists and one random
 * generator seeded by the setup. GenerateTournamentLines draws the team names, then the club
 * names, takes its categories from GeneratedCategories, and then draws the rows one after another
 * from the same generator. Because that sequence is shared, an added or removed draw changes
 * everything drawn after it. GenerateTournamentFile encodes those lines as file bytes, and
 * GeneratedTournamentPath stores the bytes on disk and remembers the path for later calls with the
 * same rows and seed.
 */
#include "Generator.h"

#include "base/Text.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <random>

namespace {
// The words are drawn by index, so adding, removing or reordering entries in these lists changes
// the output of a given seed and makes timings hard to compare with earlier ones.
const char* const Surnames[] = {
    "Иванов",     "Петров",      "Сидоров",   "Смирнов",    "Кузнецов",   "Попов",     "Васильев",
    "Соколов",    "Михайлов",    "Новиков",   "Фёдоров",    "Морозов",    "Волков",    "Алексеев",
    "Лебедев",    "Семёнов",     "Егоров",    "Павлов",     "Козлов",     "Степанов",  "Николаев",
    "Орлов",      "Андреев",     "Макаров",   "Никитин",    "Захаров",    "Зайцев",    "Соловьёв",
    "Борисов",    "Яковлев",     "Григорьев", "Романов",    "Воробьёв",   "Сергеев",   "Кузьмин",
    "Фролов",     "Александров", "Дмитриев",  "Королёв",    "Гусев",      "Киселёв",   "Ильин",
    "Максимов",   "Поляков",     "Сорокин",   "Виноградов", "Ковалёв",    "Белов",     "Медведев",
    "Антонов",    "Тарасов",     "Жуков",     "Баранов",    "Филиппов",   "Комаров",   "Давыдов",
    "Беляев",     "Герасимов",   "Богданов",  "Осипов",     "Сидоренко",  "Матвеев",   "Титов",
    "Марков",     "Миронов",     "Крылов",    "Куликов",    "Карпов",     "Власов",    "Мельников",
    "Денисов",    "Гаврилов",    "Тихонов",   "Казаков",    "Афанасьев",  "Данилов",   "Савельев",
    "Тимофеев",   "Фомин",       "Чернов",    "Абрамов",    "Мартынов",   "Ефимов",    "Федотов",
    "Щербаков",   "Назаров",     "Калинин",   "Исаев",      "Чернышёв",   "Быков",     "Маслов",
    "Родионов",   "Коновалов",   "Лазарев",   "Воронин",    "Климов",     "Филатов",   "Пономарёв",
    "Голубев",    "Кудрявцев",   "Прохоров",  "Наумов",     "Потапов",    "Журавлёв",  "Овчинников",
    "Трофимов",   "Леонов",      "Соболев",   "Ермаков",    "Колесников", "Гончаров",  "Емельянов",
    "Никифоров",  "Грачёв",      "Котов",     "Гришин",     "Ефремов",    "Архипов",   "Громов",
    "Кириллов",   "Малышев",     "Панов",     "Моисеев",    "Румянцев",   "Акимов",    "Кондратьев",
    "Бирюков",    "Горбунов",    "Анисимов",  "Ерёмин",     "Тихомиров",  "Галкин",    "Лукьянов",
    "Михеев",     "Скворцов",    "Юдин",      "Белоусов",   "Нестеров",   "Симонов",   "Прокофьев",
    "Харитонов",  "Князев",      "Цветков",   "Левин",      "Митрофанов", "Воронов",   "Аксёнов",
    "Софронов",   "Мальцев",     "Логинов",   "Горшков",    "Савин",      "Краснов",   "Майоров",
    "Демидов",    "Елисеев",     "Рыбаков",   "Сафонов",    "Плотников",  "Дёмин",     "Хохлов",
    "Хабибуллин", "Щукин",       "Юсупов",    "Гаджиев",    "Алиев",      "Магомедов", "Ахмедов",
    "Шевченко",   "Бондаренко",  "Ткаченко"};
const char* const Names[] = {
    "Александр", "Алексей",    "Андрей",   "Антон",     "Артём",    "Борис",     "Вадим",   "Валерий",
    "Василий",   "Виктор",     "Владимир", "Владислав", "Вячеслав", "Геннадий",  "Георгий", "Глеб",
    "Григорий",  "Денис",      "Дмитрий",  "Евгений",   "Егор",     "Иван",      "Игорь",   "Илья",
    "Кирилл",    "Константин", "Леонид",   "Максим",    "Михаил",   "Никита",    "Николай", "Олег",
    "Павел",     "Пётр",       "Роман",    "Руслан",    "Сергей",   "Станислав", "Степан",  "Тимур",
    "Фёдор",     "Юрий",       "Ярослав",  "Эдуард",    "Ёсиф"};
// Holds 30 towns, the number at which GenerateTournamentLines starts adding an index to team
// names; keep the two in step.
const char* const Towns[] = {
    "Москва",    "Санкт-Петербург", "Казань",   "Самара",   "Омск",    "Тула",  "Рязань",  "Курск",
    "Орёл",      "Тверь",           "Пермь",    "Уфа",      "Томск",   "Чита",  "Псков",   "Калуга",
    "Брянск",    "Вологда",         "Иваново",  "Кострома", "Липецк",  "Пенза", "Саратов", "Тамбов",
    "Ярославль", "Владимир",        "Смоленск", "Белгород", "Воронеж", "Киров"};
// Holds 20 clubs, matching the limit of 20 in GenerateTournamentLines.
const char* const ClubNames[] = {
    "Динамо",      "Спартак", "ЦСКА",     "Локомотив", "Торпедо", "Трудовые резервы",
    "Буревестник", "Урожай",  "Самбо-70", "Витязь",    "Юность",  "Олимп",
    "Атлант",      "Сокол",   "Стрела",   "Факел",     "Звезда",  "Заря",
    "Искра",       "Ермак"};
const char* const Ranks[] = {"МСМК", "МС", "КМС", "1", "2", "3", "1ю", "б/р"};
const char* const Coaches[] = {"Петров А.И.",   "Сидоренко В.В.", "Хабибуллин Р.Р.", "Щукин Е.М.",
                               "Соловьёв П.Н.", "Ильин Г.Г.",     "Королёв Д.А.",    "Белов Ю.С."};

// The literals are UTF-8 bytes and must be decoded as such to give Cyrillic text.
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// N is deduced from the array, so a list can grow without a change here. The distribution includes
// both ends, hence N - 1.
template <size_t N> QString Pick(const char* const (&a)[N], std::mt19937& r) {
    return U(a[std::uniform_int_distribution<size_t>(0, N - 1)(r)]);
}
} // namespace

// The weight changes fastest, then the group, then a numeric suffix, so names never repeat: i = 0
// gives "30 кг юноши", i = 14 "30 кг юниоры", and i = 112, after 14 weights in 8 groups, "30 кг
// юноши1". A count of zero or less gives an empty list.
QStringList GeneratedCategories(int count) {
    static const int weights[] = {30, 34, 38, 42, 46, 50, 55, 60, 66, 73, 81, 90, 100, 120};
    QStringList out;
    const QStringList groups{U("юноши"),   U("юниоры"),  U("мужчины"), U("ветераны"),
                             U("девушки"), U("женщины"), U("кадеты"),  U("мальчики")};
    for (int i = 0; out.size() < count; ++i) {
        const int w = weights[i % 14];
        const QString g = groups[(i / 14) % groups.size()];
        // Stays empty for the first 112 categories, then counts the full rounds: i = 299 gives 299
        // / 112 = 2.
        const QString suffix = i / (14 * groups.size()) > 0 ? QString::number(i / (14 * groups.size())) : "";
        out.append(QStringLiteral("%1 кг %2%3").arg(w).arg(g, suffix));
    }
    return out;
}

// Teams, Clubs and Categories must be at least 1, because rows pick from these lists modulo their
// size. Blank and duplicate lines count towards Rows, so the result has exactly Rows lines.
QStringList GenerateTournamentLines(const TournamentSetup& setup) {
    std::mt19937 r(setup.Seed);
    QStringList teams, clubs;
    // The first 30 teams are bare town names drawn at random and can coincide; from index 30 on
    // the appended index makes each name distinct.
    for (int i = 0; i < setup.Teams; ++i)
        teams.append(Pick(Towns, r) + (i >= 30 ? QStringLiteral("-%1").arg(i) : QString()));
    for (int i = 0; i < setup.Clubs; ++i)
        clubs.append(Pick(ClubNames, r) + (i >= 20 ? QStringLiteral(" %1").arg(i) : QString()));
    const QStringList cats = GeneratedCategories(setup.Categories);
    std::uniform_real_distribution<double> u(0, 1);
    QStringList lines;
    lines.reserve(setup.Rows);
    while (lines.size() < setup.Rows) {
        // One draw decides the kind of line. With the default shares, x below 0.005 gives a blank
        // line, from 0.005 to below 0.015 a duplicate, and anything higher a new row.
        const double x = u(r);
        if (x < setup.BlankShare) {
            // Two forms of blank line in about equal numbers: an empty string and a row of
            // separators without values.
            lines.append(r() % 2 ? QString() : QStringLiteral(";;;;;;;;;;"));
            continue;
        }
        // With no earlier line to copy, the draw falls through to a new row. The copied line may
        // itself be blank or a duplicate.
        if (x < setup.BlankShare + setup.DuplicateShare && !lines.isEmpty()) {
            lines.append(lines[std::uniform_int_distribution<qsizetype>(0, lines.size() - 1)(r)]);
            continue;
        }
        // A braced list is evaluated left to right, so the draws reach the cells in a fixed order;
        // reordering the cells changes the data of a seed. Start numbers run from 0 to 64 and
        // repeat, years run from 1960 to 2009, and about a quarter of the rows get a place from 1
        // to 5 instead of "б/м".
        const QStringList cells{QString::number(r() % 65),
                                Pick(Surnames, r),
                                Pick(Names, r),
                                teams[r() % teams.size()],
                                clubs[r() % clubs.size()],
                                cats[r() % cats.size()],
                                QString::number(1960 + r() % 50),
                                Pick(Ranks, r),
                                Pick(Coaches, r),
                                r() % 4 ? QStringLiteral("б/м") : QString::number(1 + r() % 5)};
        // The last cell is followed by a separator too.
        lines.append(cells.join(u';') + u';');
    }
    return lines;
}

QByteArray GenerateTournamentFile(const TournamentSetup& setup) {
    QByteArray out;
    for (const QString& l : GenerateTournamentLines(setup)) {
        out += Text::ToCp1251(l);
        // The last line also gets its line end.
        out += "\r\n";
    }
    return out;
}

// Callers share the file behind the returned path, so one that needs to change it must work on a
// copy.
QString GeneratedTournamentPath(int rows, unsigned seed) {
    // Static, so the folder outlives the call; it is removed with its files when the program ends.
    static QTemporaryDir folder;
    static std::map<std::pair<int, unsigned>, QString> files;
    auto it = files.find({rows, seed});
    if (it != files.end()) return it->second;
    // Rows and seed are the only settings that vary, which is why they suffice as the key and in
    // the file name.
    TournamentSetup cup;
    cup.Rows = rows;
    cup.Seed = seed;
    const QString path = folder.filePath(QStringLiteral("cup_%1_%2.trn").arg(rows).arg(seed));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(GenerateTournamentFile(cup));
    f.close();
    files[{rows, seed}] = path;
    return path;
}

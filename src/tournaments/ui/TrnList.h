#pragma once
// The tournament list "Список турниров": the registry in a table and the buttons to create, open, rename and
// delete a tournament. It lives for the whole run; ChooseTournament runs it.
#include "tournaments/Registry.h"
#include "tournaments/TournamentList.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFrame;
class QPushButton;
class TSortGridView;

class TTournListForm : public QDialog, public ITournamentList {
    Q_OBJECT
public:
    explicit TTournListForm(TDeskIo& io, QWidget* parent = nullptr);
    ~TTournListForm() override;

    TTournamentRegistry Registry;
    QFrame* GridPanel;
    TSortGridView* Grid;
    QPushButton* BitBtn2; // "Создать", tag 1
    QPushButton* BitBtn3; // "Открыть", tag 2, default
    QPushButton* BitBtn5; // "Переименовать", tag 3
    QPushButton* BitBtn4; // "Удалить", tag 4
    QPushButton* BitBtn1; // "Закрыть", tag 666

    // Runs the dialog: 0 nothing, 1 created, 2 chosen for opening, 3 renamed, 4 deleted. For 1 and 2 the
    // entry is in the registry's TournamentInfo and the work file has followed it.
    int ChooseTournament() override;
    QStringList OpenTournamentInfo() const override { return Registry.TournamentInfo; }
    // The four cells of the table's current row (the print header takes the name, dates and place from it).
    QStringList CurrentRowValues() const override;

    // The four button actions by tag, each followed by writing the registry file.
    void ControlButtClick(int tag);

    // The creation form used by the create and rename actions; tests may put their own in place.
    std::function<std::unique_ptr<ITrnCreateForm>()> MakeCreateForm;

protected:
    void showEvent(QShowEvent* event) override;
};

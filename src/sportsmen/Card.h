#pragma once
// What the tables need of the sportsman card: the card is a dialog, the tables are logic, so they meet here.
#include <QStringList>

class ICard {
public:
    virtual ~ICard() = default;
    // Shows the card for a new row: start number 0 and place "б/м", no surname, name, year or rank; team,
    // club, weight category and coach as the card last held them. True on OK.
    virtual bool ShowNew() = 0;
    // Shows the card for a view row; true on OK.
    virtual bool EditRow(int row) = 0;
    // The query entry; true on OK (the card then has set the query values and conditions).
    virtual bool EditQuery() = 0;
    // The ten values become the query values and the card shows them.
    virtual void SetQuery(const QStringList& values) = 0;
    // The ten field texts, trimmed, in column order.
    virtual QStringList GetFields() const = 0;
};

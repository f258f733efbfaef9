#pragma once
// The splash window shown while the main window is created.
#include <QWidget>

class TSpace : public QWidget {
public:
    explicit TSpace(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

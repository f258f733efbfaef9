#include "app/ui/Startup.h"

#include <QApplication>

int RunValdor(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}

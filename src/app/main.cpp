#include "app/ui/Startup.h"

int main(int argc, char* argv[]) {
    return RunValdor(argc, argv);
}

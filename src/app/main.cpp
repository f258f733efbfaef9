#include "app/CommandLine.h"
#include "app/ui/Startup.h"

int main(int argc, char* argv[]) {
    // With arguments the program runs one command and shows no window; without, it is the desk.
    if (IsCommandLine(argc, argv)) return RunCommandLine(argc, argv);
    return RunValdor(argc, argv);
}

// Writes the manual page of morvane-cli, made from the table of commands that makes its
// --help: run by the build, which installs what it writes.
//   morvane-cli-manual VERSION DATE OUT
#include "Cli.h"
#include "CommandLine.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: morvane-cli-manual VERSION DATE OUT\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << morvane::cli::manualPage(morvane::cli::commands(), argv[1], argv[2]);
    out.close();
    if (!out) {
        std::cerr << "morvane-cli-manual: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

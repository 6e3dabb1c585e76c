/*
 * Answers a lone --version itself and passes other command lines, without the program name, to
 * runCli with the standard streams.
 */
#include "Cli.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "morvane-cli " MORVANE_VERSION_TEXT "\n";
        return 0;
    }
    return morvane::cli::runCli(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                std::cout, std::cerr);
}

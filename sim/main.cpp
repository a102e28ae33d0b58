#include <iostream>

#include "http_front.h"
#include "sim_options.h"

int main(int argc, char* argv[]) {
    bool help = false;
    const std::optional<SimOptions> options =
        ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), help);
    if (help) {
        std::cout << kSimUsage;
        return 0;
    }
    if (!options) return 2;
    return ServeGateway(*options) ? 0 : 1;
}

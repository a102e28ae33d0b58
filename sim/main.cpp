/*
 * Runs the simulated gateway: a --help or --version request prints and exits 0, bad usage exits 2,
 * and a gateway that cannot listen exits 1.
 */
#include <iostream>

#include "http_front.h"
#include "sim_options.h"

int main(int argc, char* argv[]) {
    SimInfo info = SimInfo::None;
    const std::optional<SimOptions> options =
        ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), info);
    if (info == SimInfo::Help) {
        std::cout << kSimUsage;
        return 0;
    }
    if (info == SimInfo::Version) {
        std::cout << "vuvozaz-gateway-sim " VUVOZAZ_VERSION "\n";
        return 0;
    }
    if (!options) return 2;
    return ServeGateway(*options) ? 0 : 1;
}

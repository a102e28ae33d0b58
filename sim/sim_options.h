#pragma once

#include <optional>
#include <string>
#include <vector>

// How the stand-in gateway is started.
struct SimOptions {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8080;
    int portCount = 8;
    std::vector<int> portStates;  // the first codes; the rest are idle
    std::string user = "XwqOgssSngvq";
    std::string password;
    long long firstTaskId = 0;
    int deliverAfterMs = 2000;
    int failRatePercent = 10;
    unsigned seed = 1;
    int ussdAfterMs = 1000;
    bool noUssd = false;
    int inboundEverySeconds = 0;
    bool quiet = false;
};

extern const char kSimUsage[];

// What the command line asks to be shown instead of serving.
enum class SimInfo { None, Help, Version };

// Parses the command line; on bad usage prints why and returns nothing.
// `info` is set when --help or --version was asked for.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, SimInfo& info);

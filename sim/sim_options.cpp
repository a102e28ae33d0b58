/*
 * Turns the simulator's command line into SimOptions. ParseSimOptions walks the words. It handles
 * the value-less flags itself, splits "--name=value" or takes the next word as the value, and
 * hands each pair to Apply, which checks the range and writes the field. --password-file is only
 * remembered during the walk; ChoosePassword settles the password after every word is seen. Any
 * usage failure prints one line on standard error through UsageError and yields no options.
 */
#include "sim_options.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "password_file.h"

// main prints this text as is for --help and -h.
const char kSimUsage[] =
    "usage: vuvozaz-gateway-sim --password PASS | --password-file FILE [options]\n"
    "       VUVOZAZ_SIM_PASSWORD=PASS vuvozaz-gateway-sim [options]\n"
    "\n"
    "A stand-in GSM gateway that answers the gateway's HTTP API, for demos and tests.\n"
    "\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8080; port 0 picks a free\n"
    "                         port). The first line printed is 'listening on ADDR:PORT'.\n"
    "  --ports N              number of ports: 4, 8, 16 or 32 (default 8)\n"
    "  --states C1,C2,...     state codes of the first ports (default all 0, idle;\n"
    "                         11 unusable, 14 Need PIN, 15 Need PUK)\n"
    "  --user NAME            API user name (default XwqOgssSngvq)\n"
    "  --password PASS        API password (it shows in the process list; the next two\n"
    "                         do not)\n"
    "  --password-file FILE   API password: the first line of FILE\n"
    "  VUVOZAZ_SIM_PASSWORD   (environment) API password when neither option is given\n"
    "  --first-task-id N      first task id of txsms (default 0); ids wrap after 255\n"
    "                         unless N is above 255\n"
    "  --deliver-after MS     time until a sent SMS is final (default 2000)\n"
    "  --fail-rate PCT        percent of SMS deliveries that fail (default 10)\n"
    "  --seed N               seed of the failure choice (default 1)\n"
    "  --ussd-after MS        time until a USSD answer arrives (default 1000)\n"
    "  --no-ussd              answer every USSD event with the gateway's refusal\n"
    "  --inbound-every SEC    an SMS arrives every SEC seconds (default 0: never)\n"
    "  --quiet                no log line per request\n"
    "  --help                 this text\n"
    "  --version              show the version\n"
    "\n"
    "Admin paths (for loopback clients only, whatever the listen address; others get\n"
    "403; same authentication):\n"
    "  POST /sim/inbound {\"port\":3,\"sender\":\"+4911\",\"body\":\"hi\",\"time\":\"YYYYMMDDhhmmss\"}\n"
    "  POST /sim/ports   {\"count\":4,\"states\":[0,0,2,14]}\n"
    "  POST /sim/fault   {\"mode\":\"close|delay|status500|no-ok|bad-utf8\",\"count\":1,\"delayMs\":1000}\n"
    "  GET  /sim/state\n";

namespace {

// The whole text must be a decimal integer: from_chars takes a leading minus but no plus sign or
// spaces, fails on an empty text, and reports result_out_of_range beyond long long.
bool ParseNumber(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end;
}

// Codes are appended, not replaced, so a second --states adds after the first. Looping while start
// <= size also parses the piece after a trailing comma, and since that piece is empty it fails;
// "1,2," and "" are both refused. Trace of "0,14": piece "0", start 2; no comma, so comma = 4,
// piece "14", start 5, loop ends.
bool ParseStates(const std::string& text, std::vector<int>& states) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        long long code = 0;
        if (!ParseNumber(text.substr(start, comma - start), code) || code < 0 || code > 65535) {
            return false;
        }
        states.push_back(int(code));
        start = comma + 1;
    }
    return true;
}

// Always false, so callers can write return UsageError(...).
bool UsageError(const std::string& why) {
    std::cerr << "vuvozaz-gateway-sim: " << why << " (see --help)\n";
    return false;
}

// Takes the password from exactly one place. The file and the environment
// keep it out of the process list, where --password shows it.
bool ChoosePassword(bool given, const std::optional<std::string>& file, std::string& password) {
    // --password was already stored by Apply; only the file, if named, still has to be read here.
    if (given && file) return UsageError("give --password or --password-file, not both");
    if (file) {
        std::string why;
        const std::optional<std::string> line = ReadFirstLine(*file, why);
        if (!line) return UsageError("cannot read --password-file " + *file + ": " + why);
        // A file whose first line is empty is refused rather than giving an empty password.
        if (line->empty()) {
            return UsageError("--password-file " + *file + " has no password on its first line");
        }
        password = *line;
        return true;
    }
    if (given) return true;
    const char* fromEnvironment = std::getenv("VUVOZAZ_SIM_PASSWORD");
    // An empty variable counts as unset.
    if (fromEnvironment == nullptr || *fromEnvironment == '\0') {
        return UsageError(
            "a password is required: --password PASS, --password-file FILE or "
            "VUVOZAZ_SIM_PASSWORD");
    }
    password = fromEnvironment;
    return true;
}

// Applies one "--name value" pair; false on a bad value or an unknown name.
bool Apply(SimOptions& options, const std::string& name, const std::string& value) {
    long long number = 0;
    // The value is parsed once up front; options that are not numbers simply ignore the result.
    const bool isNumber = ParseNumber(value, number);
    // Yields true or UsageError's false, which names the option and its bounds.
    auto needNumber = [&](long long low, long long high) {
        return isNumber && number >= low && number <= high ? true
                                                           : UsageError(name + " takes a number from " +
                                                                        std::to_string(low) + " to " +
                                                                        std::to_string(high));
    };
    if (name == "--listen") {
        // The port follows the last colon, so a host such as ::1 keeps its own colons ("::1:8080"
        // gives host "::1", port 8080); colon 0 means an empty host and is refused, while port 0
        // is allowed.
        const size_t colon = value.rfind(':');
        long long port = 0;
        if (colon == std::string::npos || !ParseNumber(value.substr(colon + 1), port) || port < 0 ||
            port > 65535 || colon == 0) {
            return UsageError("--listen takes ADDR:PORT");
        }
        options.listenHost = value.substr(0, colon);
        options.listenPort = int(port);
    } else if (name == "--ports") {
        if (!isNumber || (number != 4 && number != 8 && number != 16 && number != 32)) {
            return UsageError("--ports takes 4, 8, 16 or 32");
        }
        options.portCount = int(number);
    } else if (name == "--states") {
        // The size limit is checked on the whole list after appending, so repeated --states count
        // together toward 32.
        if (!ParseStates(value, options.portStates) || options.portStates.size() > 32) {
            return UsageError("--states takes up to 32 comma-separated codes");
        }
    } else if (name == "--user") {
        options.user = value;
    } else if (name == "--password") {
        options.password = value;
    } else if (name == "--first-task-id") {
        if (!needNumber(0, 1'000'000'000)) return false;
        options.firstTaskId = number;
    } else if (name == "--deliver-after") {
        if (!needNumber(0, 86'400'000)) return false;
        options.deliverAfterMs = int(number);
    } else if (name == "--fail-rate") {
        if (!needNumber(0, 100)) return false;
        options.failRatePercent = int(number);
    } else if (name == "--seed") {
        // The upper bound is 2^32 - 1, the largest value a 32-bit unsigned holds.
        if (!needNumber(0, 4'294'967'295LL)) return false;
        options.seed = unsigned(number);
    } else if (name == "--ussd-after") {
        if (!needNumber(0, 86'400'000)) return false;
        options.ussdAfterMs = int(number);
    } else if (name == "--inbound-every") {
        if (!needNumber(0, 86'400)) return false;
        options.inboundEverySeconds = int(number);
    } else {
        return UsageError("unknown option " + name);
    }
    return true;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, SimInfo& info) {
    SimOptions options;
    // Reset first, so a caller never sees a value left from an earlier call.
    info = SimInfo::None;
    bool passwordGiven = false;
    std::optional<std::string> passwordFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once with options only partly filled and no password chosen, which is why
        // main checks info before it looks at the options.
        if (arg == "--help" || arg == "-h") {
            info = SimInfo::Help;
            return options;
        }
        if (arg == "--version") {
            info = SimInfo::Version;
            return options;
        }
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (arg == "--no-ussd") {
            options.noUssd = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        // The "=" form is only for words beginning with "--"; otherwise the next word is the value
        // even when it looks like an option, so "--user --quiet" makes "--quiet" the user name. A
        // stray word such as "foo" is taken as a name with the next word as its value, then
        // refused by Apply.
        if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            // The value is missing because the name was the last word.
            UsageError(arg + " needs a value");
            return std::nullopt;
        }
        if (name == "--password-file") {
            // Only remembered, last one winning; the file is read once, after the loop, by
            // ChoosePassword.
            passwordFile = value;
            continue;
        }
        if (!Apply(options, name, value)) return std::nullopt;
        // Set only after Apply succeeds, so it marks an accepted --password for the either-or
        // check.
        passwordGiven = passwordGiven || name == "--password";
    }
    if (!ChoosePassword(passwordGiven, passwordFile, options.password)) return std::nullopt;
    return options;
}

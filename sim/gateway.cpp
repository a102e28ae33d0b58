/*
 * Simulates the gateway's SMS and USSD API. Handle checks that a JSON event belongs to the
 * endpoint it arrived on and hands it to one handler, which reads or changes the port table, the
 * task map, the received and sent boxes or the USSD list. Sent SMS become tasks whose per-segment
 * delivery codes are worked out at query time from the time since submission, so nothing runs in
 * the background. USSD answers are stored at once but only show after their answer time. Answers
 * are strings in the gateway's own colon and semicolon format, and times are YYYYMMDDhhmmss
 * strings, so comparing them as strings orders them by time.
 */
#include "gateway.h"

#include <algorithm>
#include <charconv>

namespace {

using json = nlohmann::json;

constexpr char kNoUssd[] = "result:error:\"CDMA not supported ussd";

// Request values travel as JSON strings; a number is taken as its digits.
std::string Field(const json& request, const char* name) {
    // A missing member, and any float, boolean, array or object, gives an empty string.
    const auto it = request.find(name);
    if (it == request.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

// Whole-text parse: "12" succeeds while "12a", " 12" and "" fail; for "12a" from_chars has still
// stored 12, which callers that ignore the result go on to use.
bool ToInt(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end && !text.empty();
}

// The pieces of a comma-separated list, empty pieces skipped.
std::vector<std::string> SplitList(const std::string& text) {
    // "a,,b," gives {a, b} and "" gives nothing; the loop runs one step past the last comma so the
    // final piece is kept.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

// Keeps only whole numbers from 1 to 32, so "-1" yields no port; the callers that accept "-1"
// check for it themselves.
std::vector<int> PortNumbers(const std::string& list) {
    std::vector<int> ports;
    for (const std::string& piece : SplitList(list)) {
        long long port = 0;
        if (ToInt(piece, port) && port >= 1 && port <= 32) ports.push_back(int(port));
    }
    return ports;
}

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two-byte "é" counts as
// one.
size_t CodePoints(const std::string& utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// *100# gets the balance text; every other code gets the same menu.
std::string UssdAnswerFor(const std::string& code) {
    if (code == "*100#") return "Your balance is 5.00 EUR. Valid until 31.12.2027.";
    return "Menu\n1 Balance\n2 Bundles\n3 Help\n0 Exit";
}

Gateway::Answer Refuse(const std::string& why) { return {false, why}; }

}  // namespace

// States past the 32-entry table are dropped and ports without a given state start at 0; the
// random source is seeded from the options, so the same seed repeats the same draws.
Gateway::Gateway(const SimOptions& options)
    : options_(options),
      portCount_(options.portCount),
      portStates_(32, 0),
      nextTaskId_(options.firstTaskId),
      random_(options.seed) {
    std::copy_n(options.portStates.begin(), std::min<size_t>(options.portStates.size(), 32),
                portStates_.begin());
}

Gateway::Answer Gateway::Handle(Endpoint endpoint, const json& request, SteadyTime now) {
    const std::string event = Field(request, "event");
    struct Route {
        const char* event;
        Endpoint endpoint;
    };
    // Each known event is served on exactly one endpoint; an unknown event and a known one on the
    // other endpoint get different refusals.
    static constexpr Route kRoutes[] = {
        {"getportinfo", Endpoint::QueryInfo}, {"querytxsms", Endpoint::QueryInfo},
        {"queryrxsms", Endpoint::QueryInfo},  {"querysxsms", Endpoint::QueryInfo},
        {"rxussd", Endpoint::QueryInfo},      {"txsms", Endpoint::TaskHandle},
        {"deletesms", Endpoint::TaskHandle},  {"txussd", Endpoint::TaskHandle},
        {"deleteussd", Endpoint::TaskHandle},
    };
    const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                    [&](const Route& r) { return event == r.event; });
    if (route == std::end(kRoutes)) return Refuse("unknown event");
    if (route->endpoint != endpoint) return Refuse("event sent to the wrong endpoint");

    if (event == "getportinfo") return GetPortInfo();
    if (event == "txsms") return TxSms(request, now);
    if (event == "querytxsms") return QueryTxSms(request, now);
    if (event == "queryrxsms") return QueryBox(received_, false, request);
    if (event == "querysxsms") return QueryBox(sent_, true, request);
    if (event == "deletesms") return DeleteSms(request);
    // SMS events are all dispatched above, so noUssd only turns the three USSD events into a
    // successful answer that carries the unsupported text.
    if (options_.noUssd) return {true, kNoUssd};
    if (event == "txussd") return TxUssd(request, now);
    if (event == "rxussd") return RxUssd(request, now);
    return DeleteUssd(request);
}

// Ports outside 1..portCount_, and ports in state 11, 14 or 15, are not used for sending.
bool Gateway::Usable(int port) const {
    if (port < 1 || port > portCount_) return false;
    const int state = portStates_[size_t(port - 1)];
    return state != 11 && state != 14 && state != 15;
}

// "-1" stands for every port up to portCount_, otherwise the listed ports; unusable ones are then
// dropped, so "1,2,9" with 4 ports gives at most {1, 2}.
std::vector<int> Gateway::UsablePorts(const std::string& portList) const {
    std::vector<int> candidates;
    if (portList == "-1") {
        for (int port = 1; port <= portCount_; ++port) candidates.push_back(port);
    } else {
        candidates = PortNumbers(portList);
    }
    std::erase_if(candidates, [this](int port) { return !Usable(port); });
    return candidates;
}

// With 4 ports in states 0,0,11,0 the content is "portnum:4;portstate:0,0,11,0;".
Gateway::Answer Gateway::GetPortInfo() const {
    std::string content = "portnum:" + std::to_string(portCount_) + ";portstate:";
    for (int i = 0; i < portCount_; ++i) {
        if (i > 0) content += ',';
        content += std::to_string(portStates_[size_t(i)]);
    }
    return {true, content + ";"};
}

Gateway::Answer Gateway::TxSms(const json& request, SteadyTime now) {
    const std::vector<std::string> numbers = SplitList(Field(request, "num"));
    if (numbers.empty()) return Refuse("no number given");
    const std::vector<int> ports = UsablePorts(Field(request, "port"));
    if (ports.empty()) return Refuse("no usable port");
    const std::string message = Field(request, "smsinfo");
    // Encoding "8" fits 70 code points per segment and any other encoding 160, so 150 code points
    // with encoding 8 give (150+69)/70 = 3 segments; an empty message still counts as one.
    const size_t perSegment = Field(request, "encoding") == "8" ? 70 : 160;
    const size_t segments = std::max<size_t>(1, (CodePoints(message) + perSegment - 1) / perSegment);

    // Every record shares the task's submission time, which DeliveryCode measures from.
    Task task{now, {}};
    const std::string time = DeviceTimeNow();
    // Whether each segment fails is drawn here, with chance failRatePercent/100, so repeated
    // queries report the same outcome.
    std::uniform_int_distribution<int> percent(0, 99);
    for (const std::string& number : numbers) {
        // nextAutoPort_ persists across requests and hands out segments round robin: with ports
        // {2,5} and 3 segments the first number gets 2,5,2 and the second 5,2,5, and the sent box
        // stores the first port of each.
        const int firstPort = ports[nextAutoPort_ % ports.size()];
        for (size_t i = 0; i < segments; ++i) {
            const int port = ports[nextAutoPort_++ % ports.size()];
            task.records.push_back({port, number, percent(random_) < options_.failRatePercent});
        }
        // One sent-box entry per number rather than per segment, always stored with code 2.
        InsertByTime(sent_, {time, firstPort, number, 2, message});
    }
    const long long id = nextTaskId_;
    tasks_[id] = std::move(task);
    // When the first id is at most 255 ids wrap modulo 256, so 255 is followed by 0; a repeated id
    // replaces the older task in tasks_.
    nextTaskId_ = options_.firstTaskId <= 255 ? (nextTaskId_ + 1) % 256 : nextTaskId_ + 1;
    return {true, "taskid:" + std::to_string(id)};
}

// Worked out on every query: with deliverAfterMs 2000, 900 ms after submission gives 1, 1500 ms
// gives 2, and from 2000 ms a record gives 4 if it was drawn to fail, else 3.
int Gateway::DeliveryCode(const Task& task, const DeliveryRecord& record, SteadyTime now) const {
    const auto elapsed = now - task.sentAt;
    const auto deliverAfter = std::chrono::milliseconds(options_.deliverAfterMs);
    if (elapsed >= deliverAfter) return record.fails ? 4 : 3;
    return elapsed >= deliverAfter / 2 ? 2 : 1;
}

Gateway::Answer Gateway::QueryTxSms(const json& request, SteadyTime now) const {
    const std::string idText = Field(request, "taskid");
    const std::string number = Field(request, "num");
    // Text with no leading number leaves id at -1; the reply echoes the id text as it was sent,
    // not the parsed value.
    long long id = -1;
    ToInt(idText, id);
    std::string records;
    int count = 0;
    int pending = 0;
    if (const auto task = tasks_.find(id); task != tasks_.end()) {
        for (const DeliveryRecord& record : task->second.records) {
            // Only records for exactly this number are reported, one per segment, so a 3-segment
            // message reports 3 records.
            if (record.number != number) continue;
            const int code = DeliveryCode(task->second, record, now);
            if (count++ > 0) records += ';';
            records += std::to_string(record.port) + ':' + record.number + ':' + std::to_string(code);
            // pending counts records not yet at code 3 or 4; the reply reads
            // taskid:<id>:<count>:<pending>; followed by the records.
            pending += code != 3 && code != 4;
        }
    }
    return {true, "taskid:" + idText + ':' + std::to_string(count) + ':' + std::to_string(pending) +
                      ';' + records};
}

Gateway::Answer Gateway::QueryBox(const std::vector<Sms>& box, bool withCode,
                                  const json& request) const {
    const std::string begin = Field(request, "begintime");
    std::string records;
    int count = 0;
    for (const Sms& sms : box) {
        // String comparison orders these fixed-width times by time.
        if (sms.time < begin) continue;
        ++count;
        records += sms.time + ':' + std::to_string(sms.port) + ':' + sms.number + ':';
        if (withCode) records += std::to_string(sms.code) + ':';
        // Each record ends in "|E;": received ones as time:port:number:body, sent ones with the
        // code before the body.
        records += sms.body + "|E;";
    }
    return {true, "total:" + std::to_string(count) + ';' + records};
}

Gateway::Answer Gateway::DeleteSms(const json& request) {
    const std::string boxLetter = Field(request, "smsbox");
    if (boxLetter != "r" && boxLetter != "s") return Refuse("smsbox must be r or s");
    std::vector<Sms>& box = boxLetter == "r" ? received_ : sent_;
    const std::string clear = Field(request, "clear");
    // clear 2 empties the whole box whatever the filters; clear 1 deletes by the filters below.
    if (clear == "2") {
        const size_t deleted = box.size();
        box.clear();
        return {true, "total:" + std::to_string(deleted)};
    }
    if (clear != "1") return Refuse("clear must be 1 or 2");

    const std::vector<int> ports = PortNumbers(Field(request, "port"));
    const std::vector<std::string> numbers = SplitList(Field(request, "phonenum"));
    const std::string begin = Field(request, "begintime");
    const std::string end = Field(request, "endtime");
    // A message is removed only when it passes every given filter, an empty filter matching all
    // and the time range inclusive at both ends.
    const size_t deleted = std::erase_if(box, [&](const Sms& sms) {
        return (ports.empty() || std::ranges::find(ports, sms.port) != ports.end()) &&
               (numbers.empty() || std::ranges::find(numbers, sms.number) != numbers.end()) &&
               (begin.empty() || sms.time >= begin) && (end.empty() || sms.time <= end);
    });
    return {true, "total:" + std::to_string(deleted)};
}

Gateway::Answer Gateway::TxUssd(const json& request, SteadyTime now) {
    long long port = 0;
    ToInt(Field(request, "port"), port);
    // A bad port, or one in state 11, is still an ok reply, with result:0 instead of result:1.
    if (port < 1 || port > portCount_ || portStates_[size_t(port - 1)] == 11) {
        return {true, "result:0"};
    }
    const std::string code = Field(request, "ussd");
    // The answer is fixed now but hidden from RxUssd and State until ussdAfterMs has passed;
    // record numbers only count up from 1.
    ussd_.push_back({int(port), nextUssdNum_++, DeviceTimeNow(), code, 1, UssdAnswerFor(code),
                     now + std::chrono::milliseconds(options_.ussdAfterMs)});
    return {true, "result:1"};
}

Gateway::Answer Gateway::RxUssd(const json& request, SteadyTime now) const {
    const std::string portText = Field(request, "port");
    long long port = 0;
    ToInt(portText, port);
    // Without begintime the reply holds just the answer of the last answered record for the port
    // in insertion order, or nothing after "port:<port>;".
    if (!request.contains("begintime")) {
        std::string answer;
        for (const UssdRecord& record : ussd_) {
            if (record.port == port && record.answeredAt <= now) answer = record.answer;
        }
        return {true, "port:" + portText + ';' + answer};
    }
    const std::string begin = Field(request, "begintime");
    std::string records;
    int count = 0;
    for (const UssdRecord& record : ussd_) {
        if (record.port != port || record.answeredAt > now || record.time < begin) continue;
        ++count;
        // The list form writes the port zero-based, so port 3 appears as 2.
        records += std::to_string(record.port - 1) + '|' + std::to_string(record.num) + '|' +
                   record.time + '|' + record.sent + '|' + std::to_string(record.state) + '|' +
                   record.answer + "|E;";
    }
    return {true, "total:" + std::to_string(count) + ';' + records};
}

Gateway::Answer Gateway::DeleteUssd(const json& request) {
    const std::string portList = Field(request, "port");
    const std::vector<int> ports = PortNumbers(portList);
    // "-1" means all ports for port and all record numbers for num; a port list with no valid
    // entry deletes nothing.
    const bool allPorts = portList == "-1";
    const std::string numText = Field(request, "num");
    long long num = 0;
    if (numText != "-1" && !ToInt(numText, num)) return Refuse("num must be a record number or -1");
    const size_t deleted = std::erase_if(ussd_, [&](const UssdRecord& record) {
        const bool portMatches = allPorts || std::ranges::find(ports, record.port) != ports.end();
        return portMatches && (numText == "-1" || record.num == num);
    });
    return {true, "result:deleted:" + std::to_string(deleted)};
}

// upper_bound keeps the box sorted by time and places a message after others with the same time,
// so equal times stay in arrival order.
void Gateway::InsertByTime(std::vector<Sms>& box, Sms sms) {
    const auto at = std::upper_bound(box.begin(), box.end(), sms.time,
                                     [](const std::string& time, const Sms& other) { return time < other.time; });
    box.insert(at, std::move(sms));
}

void Gateway::AddReceived(int port, const std::string& sender, const std::string& body,
                          const std::string& time) {
    // An empty time stamps the message with the current device time.
    InsertByTime(received_, {time.empty() ? DeviceTimeNow() : time, port, sender, 0, body});
}

void Gateway::AddRandomReceived() {
    static const char* const kSenders[] = {"+491701234567", "+447700900123", "10086", "+12025550143"};
    static const char* const kBodies[] = {
        "Your code is 482913", "Meeting moved to 15:00", "Top-up of 10.00 EUR received. Thank you!",
        "Hi, are you there?"};
    const std::vector<int> ports = UsablePorts("-1");
    // With no usable port nothing is added; sender and body are drawn independently.
    if (ports.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, 3);
    std::uniform_int_distribution<size_t> pickPort(0, ports.size() - 1);
    AddReceived(ports[pickPort(random_)], kSenders[pick(random_)], kBodies[pick(random_)], {});
}

// Only counts of 4, 8, 16 or 32 with no more states than ports are accepted; every port without a
// given state, including those past the new count, is reset to 0.
bool Gateway::SetPorts(int count, const std::vector<int>& states) {
    if ((count != 4 && count != 8 && count != 16 && count != 32) || states.size() > size_t(count)) {
        return false;
    }
    portCount_ = count;
    std::fill(portStates_.begin(), portStates_.end(), 0);
    std::copy(states.begin(), states.end(), portStates_.begin());
    return true;
}

// Shows only the first portCount_ states and blanks USSD answers until their answer time, as the
// API would.
json Gateway::State(SteadyTime now) const {
    json state;
    state["portCount"] = portCount_;
    state["portStates"] = std::vector<int>(portStates_.begin(), portStates_.begin() + portCount_);
    state["nextTaskId"] = nextTaskId_;
    auto boxJson = [](const std::vector<Sms>& box, bool sent) {
        json list = json::array();
        for (const Sms& sms : box) {
            json item = {{"time", sms.time}, {"port", sms.port}, {"body", sms.body}};
            item[sent ? "number" : "sender"] = sms.number;
            if (sent) item["code"] = sms.code;
            list.push_back(item);
        }
        return list;
    };
    state["received"] = boxJson(received_, false);
    state["sent"] = boxJson(sent_, true);
    state["ussd"] = json::array();
    for (const UssdRecord& record : ussd_) {
        state["ussd"].push_back({{"port", record.port}, {"num", record.num}, {"time", record.time},
                                 {"sent", record.sent}, {"state", record.state},
                                 {"answer", record.answeredAt <= now ? record.answer : ""}});
    }
    return state;
}

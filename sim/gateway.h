#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "device_time.h"
#include "sim_options.h"

// The gateway's state and its answer to every event. Not thread-safe: the
// HTTP front holds one lock around every call.
class Gateway {
public:
    enum class Endpoint { QueryInfo, TaskHandle };

    struct Answer {
        bool ok;
        std::string content;  // written raw into the reply
    };

    explicit Gateway(const SimOptions& options);

    // The event named in `request`, answered at `now` on `endpoint`.
    Answer Handle(Endpoint endpoint, const nlohmann::json& request, SteadyTime now);

    void AddReceived(int port, const std::string& sender, const std::string& body,
                     const std::string& time);
    // A made-up SMS from one of a few senders on a random usable port.
    void AddRandomReceived();
    bool SetPorts(int count, const std::vector<int>& states);
    nlohmann::json State(SteadyTime now) const;

private:
    struct DeliveryRecord {
        int port;
        std::string number;
        bool fails;
    };
    struct Task {
        SteadyTime sentAt;
        std::vector<DeliveryRecord> records;
    };
    struct Sms {
        std::string time;
        int port;
        std::string number;
        int code;  // submission channel; received SMS have none
        std::string body;
    };
    struct UssdRecord {
        int port;
        int num;
        std::string time;
        std::string sent;
        int state;
        std::string answer;
        SteadyTime answeredAt;
    };

    Answer GetPortInfo() const;
    Answer TxSms(const nlohmann::json& request, SteadyTime now);
    Answer QueryTxSms(const nlohmann::json& request, SteadyTime now) const;
    Answer QueryBox(const std::vector<Sms>& box, bool withCode, const nlohmann::json& request) const;
    Answer DeleteSms(const nlohmann::json& request);
    Answer TxUssd(const nlohmann::json& request, SteadyTime now);
    Answer RxUssd(const nlohmann::json& request, SteadyTime now) const;
    Answer DeleteUssd(const nlohmann::json& request);

    bool Usable(int port) const;
    std::vector<int> UsablePorts(const std::string& portList) const;
    int DeliveryCode(const Task& task, const DeliveryRecord& record, SteadyTime now) const;
    static void InsertByTime(std::vector<Sms>& box, Sms sms);

    const SimOptions options_;
    int portCount_;
    std::vector<int> portStates_;  // always 32 entries
    long long nextTaskId_;
    std::map<long long, Task> tasks_;
    std::vector<Sms> received_;
    std::vector<Sms> sent_;
    std::vector<UssdRecord> ussd_;
    int nextUssdNum_ = 1;
    size_t nextAutoPort_ = 0;
    std::mt19937 random_;
};

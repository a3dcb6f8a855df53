// Online rounds through one local server: 100 four-player matches at once, each
// device with its own connection, writing and awaiting a round's decisions as
// the round engine does (the start-of-round actions, the program, then a weapon
// choice in each of five registers). Every exchange ends when each of the four
// devices' listeners has a confirmed snapshot of the round document holding
// all four players' records. Reported: the median and 99th percentile of the
// time from the last write of an exchange to the moment every listener has
// seen it, the writes per second the server took, and the server's time per
// write (in the function alone, and all of its main thread's time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "tests/cloud/server/RedisTestServer.h"

namespace gs {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int matches = 100;
constexpr int playersPerMatch = 4;
constexpr int rounds = 3;
constexpr int registers = 5;

// One exchange of a round: the field path of the decision and the record written.
struct Exchange {
    std::string action;
    int phase = -1;
};

std::vector<Exchange> RoundExchanges() {
    std::vector<Exchange> exchanges{{"action", -1}, {"instructions", -1}};
    for (int r = 0; r < registers; ++r) exchanges.push_back({"shooting", r});
    return exchanges;
}

CloudMap Record(const Exchange& exchange) {
    if (exchange.action == "action") {
        FirebaseManager::ActionData data;
        data.consumables = {"Mine"};
        return data.InitServerTimestamp(), data.ToFields();
    }
    if (exchange.action == "instructions") {
        FirebaseManager::InstructionData data;
        data.instructions = {"Forward", "Forward2", "LTurn", "UTurn", "Back"};
        return data.InitServerTimestamp(), data.ToFields();
    }
    FirebaseManager::ShootingData data;
    data.weapon = "Twin Laser";
    return data.InitServerTimestamp(), data.ToFields();
}

struct Player {
    std::string id;
    std::shared_ptr<RedisCloudDatabase> database;
    // Players of the current exchange this device's listener has seen, confirmed.
    int seen = 0;
    CloudDatabase::ListenerId listener = 0;
};

struct Match {
    std::string collection;
    std::vector<Player> players;
    int round = 1;
    size_t exchange = 0;
    Clock::time_point lastWrite;
    bool done = false;
};

std::string FieldPath(const Exchange& exchange) {
    return exchange.phase < 0 ? exchange.action
                              : exchange.action + "." + MultiplayerManager::PhaseKey(exchange.phase);
}

// The number after `name` in the part of an INFO answer that starts at `section`, or 0.
double InfoNumber(const std::string& info, const std::string& section, const std::string& name) {
    const size_t at = info.find(section);
    if (at == std::string::npos) return 0;
    const size_t value = info.find(name, at);
    return value == std::string::npos ? 0 : std::atof(info.c_str() + value + name.size());
}

// The processor time the server's main thread has used, in seconds.
double ServerCpuSeconds(const test::RedisTestServer& server) {
    const std::string info = server.Admin({"INFO", "cpu"}).text;
    return InfoNumber(info, "# CPU", "used_cpu_sys_main_thread:") +
           InfoNumber(info, "# CPU", "used_cpu_user_main_thread:");
}

// Plays one match's rounds on its own thread (standing for the four devices'
// frame loops) and adds the latency of each exchange to `latencies`.
void PlayMatch(Match& match, const std::vector<Exchange>& exchanges, std::vector<double>& latencies,
               long& writes, bool& failed) {
    const auto giveUp = Clock::now() + std::chrono::minutes(2);
    while (!match.done) {
        const Exchange& exchange = exchanges[match.exchange];
        const std::string path = FieldPath(exchange);
        const std::string document = MultiplayerManager::RoundDocumentName(match.round);
        for (Player& player : match.players) {
            // Each exchange has its own listener, as each wait of the round engine
            // does: the new one starts, then the old one stops.
            const CloudDatabase::ListenerId old = player.listener;
            player.seen = 0;
            player.listener = player.database->Listen(
                {match.collection, document}, [&player, path](const DocumentSnapshot& s) {
                    if (s.hasPendingWrites || !s.exists) return;
                    const CloudValue* entries = CloudValue::Find(s.fields, path);
                    player.seen =
                        entries && entries->AsMap() ? static_cast<int>(entries->AsMap()->size()) : 0;
                });
            if (old) player.database->StopListening(old);
        }
        for (Player& player : match.players) {
            CloudMap entry{{player.id, Record(exchange)}};
            if (exchange.phase >= 0) entry = CloudMap{{MultiplayerManager::PhaseKey(exchange.phase), entry}};
            player.database->Set({match.collection, document}, CloudMap{{exchange.action, entry}});
            ++writes;
        }
        match.lastWrite = Clock::now();
        while (true) {
            Player* waiting = nullptr;
            for (Player& player : match.players) {
                player.database->Pump();
                if (player.seen < playersPerMatch && !waiting) waiting = &player;
            }
            if (!waiting) break;
            if (Clock::now() > giveUp) {
                failed = true;
                return;
            }
            waiting->database->WaitForCallbacks(std::chrono::milliseconds(100));
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - match.lastWrite).count());
        if (++match.exchange == exchanges.size()) {
            match.exchange = 0;
            if (++match.round > rounds) match.done = true;
        }
    }
}

void BM_OnlineRounds(benchmark::State& state) {
    // The server in a session of its own: the 400 devices' threads of this
    // process stand for devices elsewhere and should not crowd out its thread.
    test::RedisTestServer server(true, test::RedisTestServer::Session::OWN);
    if (!server.Ready()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    const std::vector<Exchange> exchanges = RoundExchanges();
    for (auto _ : state) {
        std::vector<Match> all(matches);
        for (int m = 0; m < matches; ++m) {
            all[m].collection = "open_bench" + std::to_string(m);
            for (int p = 0; p < playersPerMatch; ++p)
                all[m].players.push_back(
                    {"m" + std::to_string(m) + "p" + std::to_string(p),
                     std::make_shared<RedisCloudDatabase>(server.Endpoint(), server.GameCredentials(),
                                                          RedisCloudDatabase::Options{}),
                     0, 0});
        }
        // The devices of a match are connected long before its rounds: the
        // clock starts once every one of them is.
        const auto connecting = Clock::now() + std::chrono::seconds(30);
        const auto connected = [&] {
            for (const Match& match : all)
                for (const Player& player : match.players)
                    if (!player.database->IsConnected()) return false;
            return true;
        };
        while (!connected() && Clock::now() < connecting)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!connected()) {
            state.SkipWithError("the devices did not connect within 30 s");
            break;
        }
        server.Admin({"CONFIG", "RESETSTAT"});
        const double cpuBefore = ServerCpuSeconds(server);
        std::vector<std::vector<double>> latencies(matches);
        std::vector<long> writes(matches, 0);
        std::vector<char> failed(matches, 0);
        const auto begin = Clock::now();
        {
            std::vector<std::jthread> threads;
            for (int m = 0; m < matches; ++m)
                threads.emplace_back([&, m] {
                    bool f = false;
                    PlayMatch(all[m], exchanges, latencies[m], writes[m], f);
                    failed[m] = f;
                });
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        const double cpu = ServerCpuSeconds(server) - cpuBefore;
        if (std::count(failed.begin(), failed.end(), 1) > 0) {
            state.SkipWithError("a match did not end within 2 minutes");
            break;
        }
        std::vector<double> all_latencies;
        long total = 0;
        for (int m = 0; m < matches; ++m) {
            all_latencies.insert(all_latencies.end(), latencies[m].begin(), latencies[m].end());
            total += writes[m];
        }
        std::sort(all_latencies.begin(), all_latencies.end());
        state.counters["median_ms"] = all_latencies[all_latencies.size() / 2];
        state.counters["p99_ms"] =
            all_latencies[std::min(all_latencies.size() - 1, all_latencies.size() * 99 / 100)];
        state.counters["writes_per_s"] = total / seconds;
        state.counters["exchanges"] = static_cast<double>(all_latencies.size());
        // The server's time per write: in the function (gs_doc_set) alone, and all
        // of its main thread's time (reading requests, writing replies and
        // notices, the append-only file) shared out over the writes.
        const std::string stats = server.Admin({"INFO", "commandstats"}).text;
        state.counters["server_us_per_write"] = InfoNumber(stats, "cmdstat_fcall:", "usec_per_call=");
        state.counters["server_cpu_us_per_write"] = cpu * 1e6 / total;
    }
}

BENCHMARK(BM_OnlineRounds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();

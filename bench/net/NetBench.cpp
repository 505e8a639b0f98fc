// Measures the file downloader against the curl command line on the same loopback server, and
// the rate of small REST calls. Prints figures and ratios; run it from a release build:
//   build/release/bench/net/tavlo_net_bench [megabytes] [calls]

#include "net/FileDownloader.h"
#include "net/JsonRestServiceBase.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Logger.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tavlo;
using Clock = std::chrono::steady_clock;

// Lets only errors through, so logging adds little to the timings, and sends them to stderr, apart
// from the figures on stdout.
class QuietLogger : public base::ILogger {
public:
    bool IsEnabled(base::LogLevel level) const override { return level >= base::LogLevel::Error; }
    void Write(base::LogLevel, std::string_view message) override
    {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
    }
};

class QuietLoggers : public base::ILoggerFactory {
public:
    std::shared_ptr<base::ILogger> CreateLogger(std::string_view) override
    {
        return std::make_shared<QuietLogger>();
    }
};

class Folder : public net::DownloadFolderSource {
public:
    explicit Folder(std::string path) : path_(std::move(path)) {}
    std::string DownloadFolder() override { return path_; }

private:
    std::string path_;
};

class Settings : public net::RestServiceSettings {
public:
    std::string MediaType() const override { return "application/json"; }
    std::int32_t MaxResponseContentBufferSize() const override { return 20'480'000; }
    std::int32_t MaxReauthenticationAttempts() const override { return 3; }
};

// Does nothing on purpose: the client keeps the setup its factory gave it.
class NoConfiguration : public net::HttpClientConfiguration {
public:
    void Configure(net::HttpClient&) override {}
};

double Seconds(Clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

} // namespace

int main(int argc, char** argv)
{
    // Both values should be positive whole numbers: atol and atoi turn other text into 0, and the
    // figures below divide by `calls`.
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
    const int calls = argc > 2 ? std::atoi(argv[2]) : 1000;
    // Computed as long because `megabytes` is one; the default of 200 gives 209715200 bytes, the
    // size both downloads are checked against.
    const auto bytes = megabytes * 1024 * 1024;
    const auto folder = std::filesystem::temp_directory_path() / "tavlo-net-bench";
    // An early return leaves its files behind, so each run starts by clearing what a failed one
    // may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    net::fake::FakeApiServer server(net::fake::FakeApiServer::KeepAlive::On);
    const auto url = server.Url("/test/bytes/" + std::to_string(bytes));

    net::FileDownloader downloader(std::make_shared<Folder>(folder.string()),
                                   std::make_shared<QuietLogger>());
    // Each side runs twice, alternating, and keeps its better run: the first transfer of a run
    // also pays for warming the page cache.
    double oursSeconds = 1e9;
    double curlSeconds = 1e9;
    for (int round = 0; round < 2; ++round) {
        const auto theirs = (folder / "curl.bin").string();
        // Without this, a full-size file from the first round could pass the size check after a
        // second transfer that wrote nothing.
        std::filesystem::remove(theirs);
        const auto command = "curl -s -o '" + theirs + "' '" + url + "'";
        auto start = Clock::now();
        // The time includes starting a shell and curl, a fixed cost that weighs more the smaller
        // the download is.
        const int status = std::system(command.c_str());
        curlSeconds = std::min(curlSeconds, Seconds(Clock::now() - start));
        // The clock has been read by now, so the check is not timed. The size matters as well as
        // the status, because curl without its fail option exits with 0 even when the server
        // answers with an HTTP error.
        if (status != 0 || std::filesystem::file_size(theirs) != std::uintmax_t(bytes)) {
            std::fprintf(stderr, "curl failed (%d)\n", status);
            return 1;
        }

        const auto ours = (folder / "ours.bin").string();
        std::filesystem::remove(ours);
        start = Clock::now();
        // SyncWait holds this thread until the transfer is over, so the span covers the whole
        // download, as it does for curl.
        const auto written =
            async::SyncWait(downloader.CopyWithProgressAsync(url, {}, ours, nullptr));
        oursSeconds = std::min(oursSeconds, Seconds(Clock::now() - start));
        // The size is taken from the path the downloader returned, so an empty result, a wrong
        // path and a short file all end the run.
        if (!written || std::filesystem::file_size(*written) != std::uintmax_t(bytes)) {
            std::fprintf(stderr, "the downloader did not write %ld bytes\n", bytes);
            return 1;
        }
    }
    const double mb = double(bytes) / (1024.0 * 1024.0);
    // The ratio divides curl's time by ours, so above 1 the downloader is faster: 0.5 s against
    // 0.4 s prints 1.25x.
    std::printf("download %ld MiB: FileDownloader %.1f MiB/s, curl %.1f MiB/s, ratio %.2fx\n",
                megabytes, mb / oursSeconds, mb / curlSeconds, curlSeconds / oursSeconds);

    // Small REST calls, one after another.
    auto service = std::make_shared<net::AnonymousJsonRestService>(
        std::make_shared<net::DefaultHttpClientFactory>(), std::make_shared<Settings>(),
        std::make_shared<NoConfiguration>(), std::make_shared<QuietLoggers>());
    const auto small = server.Url("/test/text");
    // Started after the service is built, so its construction stays out of the rate.
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        // Each call is awaited before the next begins, so the figure shows the delay of a single
        // call, not what parallel calls could reach.
        const auto result = async::SyncWait(service->RequestAsync<std::string>(small));
        // One failure ends the run, since a quick error would otherwise count as a fast call and
        // raise the rate.
        if (!result.Data) {
            std::fprintf(stderr, "call %d failed: %s\n", i, result.ToString().c_str());
            return 1;
        }
    }
    const double callSeconds = Seconds(Clock::now() - start);
    // Both figures come from the same total: 1000 calls in 0.5 s print as 2000 calls/s and 0.50 ms
    // each.
    std::printf("%d small REST calls: %.0f calls/s (%.2f ms each)\n", calls, calls / callSeconds,
                callSeconds * 1000.0 / calls);
    std::filesystem::remove_all(folder);
    return 0;
}

/*
 * Gives player tests real media and a way to wait for it: a clip generated with ffmpeg, a
 * main-thread pump, fast engine settings and a loopback HTTP server. The clip is made on first
 * use, and the server asks for it by itself, so no test has to prepare it beforehand. Tests wait
 * through the pump rather than by sleeping, because work posted to the main thread gets done only
 * while something runs that loop. The server listens on its own thread, which the constructor
 * starts and the destructor joins.
 */
#include "player/tests/PlayerTestSupport.h"

#include "platform/async/MainThread.h"
#include "testing/TempDir.h"

#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavlo::player::testing {

namespace {

std::filesystem::path MakeClip()
{
    // Static, so that the folder object outlives this call and the returned path stays usable.
    static tavlo::testing::TempDir folder("tavlo-player-media");
    const auto subtitles = folder / "clip.srt";
    {
        // The inner scope closes the stream, so the text is on disk before ffmpeg reads it.
        std::ofstream out(subtitles);
        out << "1\n00:00:00,000 --> 00:00:01,900\nHello\n";
    }
    const auto clip = folder / "clip.mkv";
    // Inputs are numbered in order: 0 is the picture, 1 and 2 are the tones, 3 is the subtitle
    // file. Each -map takes streams from one of them, and the metadata options tag the two audio
    // tracks eng and fre.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y"
                                " -f lavfi -i testsrc=size=160x120:rate=25:duration=2"
                                " -f lavfi -i sine=frequency=440:duration=2"
                                " -f lavfi -i sine=frequency=880:duration=2"
                                " -i '" +
                                subtitles.string() +
                                "'"
                                " -map 0:v -map 1:a -map 2:a -map 3:s -c:v mpeg4 -c:a mp2 -c:s srt"
                                " -metadata:s:a:0 language=eng -metadata:s:a:1 language=fre"
                                " -metadata:s:s:0 language=eng '" +
                                clip.string() + "'";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(clip))
        throw std::runtime_error("ffmpeg could not make the test clip: " + command);
    // libVLC would find a subtitle file beside the clip and list it as one more track.
    std::filesystem::remove(subtitles);
    return clip;
}

} // namespace

const std::filesystem::path& TestClip()
{
    // A local static is initialised once even when several threads call; if MakeClip throws, the
    // next call tries again.
    static const auto clip = MakeClip();
    return clip;
}

std::string FileUri(const std::filesystem::path& path)
{
    return "file://" + path.string();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // `done` is asked before the clock is looked at, so a condition that already holds succeeds
    // even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> TestEngineOptions(bool withVideoOutput)
{
    std::vector<std::string> options = {"--aout=dummy", "--no-xlib", "--quiet",
                                        "--no-media-library", "--no-lua"};
    if (!withVideoOutput)
        options.push_back("--vout=dummy");
    return options;
}

PlaybackSettings FastSettings()
{
    PlaybackSettings settings;
    settings.FileCaching = base::TimeSpan::FromMilliseconds(100);
    settings.NetworkCaching = base::TimeSpan::FromMilliseconds(100);
    settings.HardwareDecoding = false;
    return settings;
}

ClipServer::ClipServer() : server_(std::make_unique<httplib::Server>())
{
    const auto folder = TestClip().parent_path();
    server_->set_mount_point("/range", folder.string());
    server_->Get("/plain/clip.mkv", [](const httplib::Request&, httplib::Response& response) {
        // Shared, because the content provider is still called after this handler has returned and
        // needs the bytes until the body is complete.
        auto data = std::make_shared<std::string>();
        {
            std::ifstream in(TestClip(), std::ios::binary);
            data->assign(std::istreambuf_iterator<char>(in), {});
        }
        // An explicit 200 keeps the server from answering a range request with 206.
        response.status = 200;
        response.set_chunked_content_provider(
            "video/x-matroska", [data](std::size_t offset, httplib::DataSink& sink) {
                // A body of 40000 bytes goes out as 16384, 16384 and 7232; the call that reaches
                // the end also closes the stream. An empty body closes at once.
                const std::size_t chunk = std::min<std::size_t>(16384, data->size() - offset);
                if (chunk > 0)
                    sink.write(data->data() + offset, chunk);
                if (offset + chunk >= data->size())
                    sink.done();
                return true;
            });
    });
    // Binding happens before the thread starts, so the port is known when the constructor returns
    // and the address methods can be used at once.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

ClipServer::~ClipServer()
{
    // The thread stays in listen_after_bind until the server is stopped, so joining first would
    // not return.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string ClipServer::RangeAddress() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/range/clip.mkv";
}

std::string ClipServer::PlainAddress() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/plain/clip.mkv";
}

} // namespace tavlo::player::testing

#if defined(__SANITIZE_ADDRESS__)
// libVLC unloads the plugins it scanned but did not keep, and what they allocated is then
// reported as leaked from an unknown module that no suppression can name. Leak checking is off
// for this binary; the sanitizer still checks every access.
extern "C" const char* __asan_default_options()
{
    // The sanitizer runtime looks this function up by its exact name at startup, hence the C
    // linkage.
    return "detect_leaks=0";
}
#endif

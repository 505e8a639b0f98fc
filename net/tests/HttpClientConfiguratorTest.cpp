#include "net/HttpClientConfigurator.h"
#include "net/HttpClient.h"

#include <gtest/gtest.h>

namespace tavlo::net {
namespace {

class Providers : public IAppFormatSource, public IDeviceIdSource, public IPlatformSource {
public:
    std::string MediaType() const override { return "application/json"; }
    std::string Version() const override { return version; }
    std::string DeviceId() const override { return device; }
    std::int32_t OsMajorVersion() const override { return os; }
    std::string PlatformName() const override { return "linux"; }

    std::string version = "1.0";
    std::string device = "dev-1";
    std::int32_t os = 6;
};

TEST(HttpClientConfiguratorTest, HeadersFollowTheProvidersAtEachConfiguration)
{
    auto providers = std::make_shared<Providers>();
    HttpClientConfigurator configurator(providers, providers, providers);
    using Fields = std::vector<HttpHeaders::Field>;

    HttpClient first;
    configurator.Configure(first);
    EXPECT_EQ(first.DefaultRequestHeaders().Fields(), (Fields{{"Accept", "application/json; q=1.0"},
                                                              {"User-Agent", "Tavlo/1.0"},
                                                              {"X-Tavlo-Device", "dev-1"},
                                                              {"X-Tavlo-Os-Version", "os-6"},
                                                              {"X-Tavlo-Platform", "linux"}}));
    EXPECT_EQ(first.Timeout(), base::TimeSpan::FromMinutes(2));

    providers->version = "1.1";
    providers->device = "dev-2";
    providers->os = 7;
    HttpClient second;
    configurator.Configure(second);
    EXPECT_EQ(second.DefaultRequestHeaders().Get("User-Agent"), "Tavlo/1.1");
    EXPECT_EQ(second.DefaultRequestHeaders().Get("X-Tavlo-Device"), "dev-2");
    EXPECT_EQ(second.DefaultRequestHeaders().Get("X-Tavlo-Os-Version"), "os-7");
    EXPECT_EQ(second.DefaultRequestHeaders().Fields().size(), 5u);

    EXPECT_EQ(configurator.MaxResponseContentBufferSize(), 20'480'000);
    EXPECT_EQ(configurator.MaxReauthenticationAttempts(), 3);
    EXPECT_EQ(configurator.MediaType(), "application/json");
}

TEST(HttpHeadersTest, RefusesLineBreaksAndBadNames)
{
    HttpHeaders headers;
    EXPECT_THROW(headers.Add("X-A", "one\r\nX-Injected: two"), std::invalid_argument);
    EXPECT_THROW(headers.Add("Bad Name", "v"), std::invalid_argument);
    EXPECT_THROW(headers.Add("", "v"), std::invalid_argument);
    headers.Add("X-A", "1");
    headers.Set("x-a", "2");
    EXPECT_EQ(headers.Fields().size(), 1u);
    EXPECT_EQ(headers.Get("X-A"), "2");
}

} // namespace
} // namespace tavlo::net

#include "core/app/GuideLayoutMetrics.h"

#include "platform/di/ServiceCollection.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

class FixedDeviceKind : public IDeviceKindService {
public:
    explicit FixedDeviceKind(std::int32_t kind) : kind_(kind) {}
    std::int32_t DeviceKind() const override { return kind_; }

private:
    std::int32_t kind_;
};

class GuideLayoutMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { GuideLayoutMetrics::ResetForTesting(); }
    void TearDown() override { GuideLayoutMetrics::ResetForTesting(); }
};

TEST_F(GuideLayoutMetricsTest, MeasuresFollowTheDeviceKind)
{
    const struct {
        std::optional<int> Kind;
        double RowHeight;
        double PointsPerMinute;
        double TotalWidth;
    } cases[] = {
        {std::nullopt, 60, 3, 4320},
        {3, 100, 5, 7200},
        {0, 60, 3, 4320},
        {1, 60, 3, 4320},
        {2, 60, 3, 4320},
        {4, 60, 3, 4320},
    };
    for (const auto& c : cases) {
        GuideLayoutMetrics::ResetForTesting();
        di::ServiceCollection services;
        if (c.Kind)
            services.AddInstance<IDeviceKindService>(std::make_shared<FixedDeviceKind>(*c.Kind));
        const auto provider = services.Build();
        EXPECT_TRUE(GuideLayoutMetrics::Initialize(*provider));
        EXPECT_EQ(GuideLayoutMetrics::RowHeight(), c.RowHeight);
        EXPECT_EQ(GuideLayoutMetrics::PointsPerMinute(), c.PointsPerMinute);
        EXPECT_EQ(GuideLayoutMetrics::TotalWidth(), c.TotalWidth);
        // A programme of 30 minutes.
        EXPECT_EQ(30 * GuideLayoutMetrics::PointsPerMinute(), c.PointsPerMinute == 5 ? 150 : 90);
    }
}

TEST_F(GuideLayoutMetricsTest, TheFirstFixingWins)
{
    di::ServiceCollection large;
    large.AddInstance<IDeviceKindService>(std::make_shared<FixedDeviceKind>(3));
    const auto largeProvider = large.Build();

    EXPECT_EQ(GuideLayoutMetrics::RowHeight(), 60);
    EXPECT_FALSE(GuideLayoutMetrics::Initialize(*largeProvider));
    EXPECT_EQ(GuideLayoutMetrics::RowHeight(), 60);

    GuideLayoutMetrics::ResetForTesting();
    EXPECT_TRUE(GuideLayoutMetrics::Initialize(*largeProvider));
    const auto empty = di::ServiceCollection().Build();
    EXPECT_FALSE(GuideLayoutMetrics::Initialize(*empty));
    EXPECT_EQ(GuideLayoutMetrics::PointsPerMinute(), 5);
}

} // namespace
} // namespace tavlo::app

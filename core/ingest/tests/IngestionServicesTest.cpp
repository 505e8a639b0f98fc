/*
 * Builds a service container from the ingestion registrations and checks that each interface
 * resolves and that a clock supplied by the caller is kept.
 */
#include "core/ingest/IngestionServices.h"
#include "core/ingest/GuideDocumentParser.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/SimplePlaylistParser.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

TEST(IngestionServicesTest, EveryServiceResolvesUnderItsInterface)
{
    di::ServiceCollection services;
    RegisterIngestionServices(services);
    auto provider = services.Build();
    EXPECT_NE(provider->Resolve<IPlaylistFormatDetector>(), nullptr);
    EXPECT_NE(provider->Resolve<IGuideChannelCheck>(), nullptr);
    EXPECT_NE(provider->Resolve<IGuideProgrammeCheck>(), nullptr);
    EXPECT_NE(provider->Resolve<IChannelListXmlParser>(), nullptr);
    EXPECT_NE(provider->Resolve<IProgrammeGuideXmlParser>(), nullptr);
    EXPECT_NE(provider->Resolve<IGuideDocumentParser>(), nullptr);
    const auto resolver = provider->Resolve<IPlaylistParserResolver>();
    // The resolver finds its parsers by kind, so each one returned has to report the number it was
    // asked for.
    EXPECT_EQ(resolver->GetParser(0)->Kind(), 0);
    EXPECT_EQ(resolver->GetParser(1)->Kind(), 1);
    // Compares pointers: the resolver and the container must share one instance, not two equal
    // parsers.
    EXPECT_EQ(resolver->GetParser(0), provider->Resolve<SimplePlaylistParser>());
}

TEST(IngestionServicesTest, KeepsAClockRegisteredBefore)
{
    auto clock = std::make_shared<base::ManualClock>();
    di::ServiceCollection services;
    // The clock has to be added before the registration call, because the test is about a
    // registration that finds one already present. Replacing it would make the pointers below
    // differ.
    services.AddInstance<base::IClock>(clock);
    RegisterIngestionServices(services);
    auto provider = services.Build();
    EXPECT_EQ(provider->Resolve<base::IClock>(), clock);
}

} // namespace
} // namespace tavlo::ingest
